# halvane_add_library_folders(<target> <folder>...)
#
# Adds the subfolders of a library, each of which lists its files with
# target_sources(<target> ...) in its own CMakeLists.txt, and keeps the library's moc output
# complete in an existing build folder.
#
# Why: with Ninja, AUTOMOC runs again only when a file on its dependency list changes: the
# target's sources, the headers they include, and the list files of the folder that created the
# target (with that folder's CMAKE_CONFIGURE_DEPENDS). A subfolder's CMakeLists.txt is not on that
# list. A header newly listed in a subfolder therefore made CMake configure again but not moc:
# the library was built without the new class's meta-object code (undefined signals and vtables
# at link time) until some file AUTOMOC already knew happened to change. Naming each subfolder's
# CMakeLists.txt as a configure dependency of the library's own folder puts it on AUTOMOC's list.
function(halvane_add_library_folders target)
    foreach(folder IN LISTS ARGN)
        set(list_file ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        if(EXISTS ${list_file})
            add_subdirectory(${folder})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
        endif()
    endforeach()
    # A folder that did not exist when the build folder last ran AUTOMOC is on no list AUTOMOC
    # knows, and neither are the headers it brings. The target's source list, kept in a file that
    # is rewritten only when the list changes, is on that list: any header newly listed, in a new
    # folder or an old one, changes it and makes AUTOMOC run again.
    get_target_property(sources ${target} SOURCES)
    string(JOIN "\n" source_list ${sources})
    set(list_copy ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    file(CONFIGURE OUTPUT ${list_copy} CONTENT "${source_list}\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_copy})
    halvane_check_moc_headers(${target})
endfunction()

# halvane_check_moc_headers(<target>)
#
# AUTOMOC looks only at the headers a target lists (and at a header beside a listed source with
# the same base name). A Q_OBJECT class in a header that is only included, never listed, gets no
# moc output at all. Configuring fails when a source of the target includes, directly or through
# other headers of the target's folder, such a header that declares Q_OBJECT, Q_GADGET or
# Q_NAMESPACE. The check reads #include lines only, without the preprocessor.
function(halvane_check_moc_headers target)
    get_target_property(root ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(listed)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${root} NORMALIZE)
        list(APPEND listed ${source})
    endforeach()

    set(include_regex "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
    set(seen ${listed})
    set(queue ${listed})
    set(unlisted)
    while(queue)
        list(POP_FRONT queue file)
        cmake_path(IS_PREFIX root ${file} NORMALIZE in_tree)
        if(NOT in_tree OR NOT EXISTS ${file} OR IS_DIRECTORY ${file})
            continue()
        endif()
        cmake_path(GET file PARENT_PATH file_dir)
        file(STRINGS ${file} include_lines REGEX "${include_regex}")
        foreach(line IN LISTS include_lines)
            string(REGEX REPLACE "${include_regex}.*$" "\\1" name "${line}")
            # As the compiler looks: beside the including file, then from the folder's root.
            set(header "")
            foreach(base IN ITEMS ${file_dir} ${root})
                cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE candidate)
                if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
                    set(header ${candidate})
                    break()
                endif()
            endforeach()
            if(header STREQUAL "" OR header IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${header})
            # A header whose own source beside it is not listed either is left out of this
            # configuration with it (the WebEngine view when HALVANE_WEBVIEW is OFF, included
            # under #ifdef).
            cmake_path(REPLACE_EXTENSION header .cpp OUTPUT_VARIABLE own_source)
            if(EXISTS ${own_source} AND NOT own_source IN_LIST listed)
                continue()
            endif()
            list(APPEND queue ${header})
            cmake_path(IS_PREFIX root ${header} NORMALIZE header_in_tree)
            if(header_in_tree)
                file(STRINGS ${header} meta_lines REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)")
                if(meta_lines)
                    list(APPEND unlisted ${header})
                endif()
            endif()
        endforeach()
    endwhile()

    if(unlisted)
        list(JOIN unlisted "\n  " unlisted_text)
        message(FATAL_ERROR
            "${target}: these headers declare Q_OBJECT, Q_GADGET or Q_NAMESPACE and are included by its "
            "sources, but are not listed in its target_sources(), so moc never sees them (undefined "
            "signals and vtables at link time):\n  ${unlisted_text}\n"
            "List each one in the CMakeLists.txt of its folder.")
    endif()
endfunction()
