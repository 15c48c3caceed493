#pragma once

#include <QString>

#include <optional>

class QWidget;

// The file questions of the panel: "which project?" (asked when it has none, and from the
// settings screen) and "which picture?" (the main area's picture, on the settings screen). The
// screens ask through this seam so that tests can answer without a dialog.
class ProjectDialog
{
public:
    virtual ~ProjectDialog() = default;

    // The full name of the file chosen (a project's "MTNav.xml"), or nothing when the user
    // cancelled. initialFolder may be empty or missing.
    virtual std::optional<QString> chooseProjectFile(QWidget *parent, const QString &initialFolder) = 0;
    // The full name of the picture chosen, or nothing when the user cancelled.
    virtual std::optional<QString> choosePictureFile(QWidget *parent, const QString &initial) = 0;
};

// Qt's own file dialog, non-native and sized for a finger: title "Select a Project", file name
// "MTNav.xml", filter "*.xml"; for a picture title "Selecteer een foto", file name and filter
// "*.png".
class QtProjectDialog final : public ProjectDialog
{
public:
    std::optional<QString> chooseProjectFile(QWidget *parent, const QString &initialFolder) override;
    std::optional<QString> choosePictureFile(QWidget *parent, const QString &initial) override;
};
