#pragma once

// A small house for the button screen's tests: four navigation screens and their buttons.
//
//   Indexer 1 "Hal"     (Caption "Hal", Image "54"): H1 (actions: flanks 1, 1, 2 and a disabled
//                        one; StartIt), H2 "EmptyButton", H3, H4 (Dim 7), H5 (caption from ActionCapt)
//   Indexer 2 "Keuken2" (Caption "Keuken boven", Image "geen"): K1
//   Indexer 3 "Keuken"  (Caption "Keuken", Image "57"): K2
//   Indexer 4 "Leeg"    (Caption "Leeg"): no buttons
//
// Members M1 12/5 "Plafond", M2 7/2 "Wand", M3 40/0 "Tuin".
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"

#include <QDir>
#include <QString>
#include <QVariantHash>

namespace ButtonScreenProject {

inline QVariantHash nav(const QString &name, const QString &caption, const QString &image, int indexer)
{
    return {{QStringLiteral("Name"), name},
            {QStringLiteral("Screen"), name},
            {QStringLiteral("Caption"), caption},
            {QStringLiteral("Image"), image},
            {QStringLiteral("Indexer"), indexer}};
}

inline QVariantHash button(const QString &name, const QString &screen, int indexer, const QString &butCap,
                           int address, int group, int dim = 1, const QString &actionId = {})
{
    return {{QStringLiteral("Name"), name},       {QStringLiteral("Screen"), screen},
            {QStringLiteral("Indexer"), indexer}, {QStringLiteral("ButCap"), butCap},
            {QStringLiteral("Address"), address}, {QStringLiteral("Group"), group},
            {QStringLiteral("Dim"), dim},         {QStringLiteral("ActionID"), actionId},
            {QStringLiteral("Active"), false}};
}

inline QVariantHash action(const QString &button, int reg, const QString &actionId, int function, int flank,
                           bool on)
{
    return {{QStringLiteral("Name"), button + QString::number(reg)},
            {QStringLiteral("Button"), button},
            {QStringLiteral("Screen"), QStringLiteral("Hal")},
            {QStringLiteral("Register"), reg},
            {QStringLiteral("ActionID"), actionId},
            {QStringLiteral("Function"), function},
            {QStringLiteral("Flank"), flank},
            {QStringLiteral("On_Off"), on}};
}

inline void write(const QString &folder)
{
    QDir().mkpath(folder);
    auto file = [&](const TableDeclaration &d, const QList<QVariantHash> &rows) {
        TableFiles::write(QDir(folder).filePath(d.fileName), d, rows);
    };
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    file(TableDeclarations::members(),
         {{{s("MemberID"), s("M1")}, {s("Name"), s("Plafond")}, {s("Group"), 5}, {s("Address"), 12}},
          {{s("MemberID"), s("M2")}, {s("Name"), s("Wand")}, {s("Group"), 2}, {s("Address"), 7}},
          {{s("MemberID"), s("M3")}, {s("Name"), s("Tuin")}, {s("Group"), 0}, {s("Address"), 40}}});
    file(TableDeclarations::mtNav(),
         {nav(s("Hal"), s("Hal"), s("54"), 1), nav(s("Keuken2"), s("Keuken boven"), s("geen"), 2),
          nav(s("Keuken"), s("Keuken"), s("57"), 3), nav(s("Leeg"), s("Leeg"), {}, 4)});
    QVariantHash h1 = button(s("H1"), s("Hal"), 1, s("Licht"), 12, 5);
    h1.insert(s("StartIt"), s("/nonexistent/hal.pdf"));
    file(TableDeclarations::mtBut(),
         {h1, button(s("H2"), s("Hal"), 2, s("EmptyButton"), 0, 0),
          button(s("H3"), s("Hal"), 3, s("Wand"), 7, 2), button(s("H4"), s("Hal"), 4, s("Tuin"), 40, 0, 7),
          button(s("H5"), s("Hal"), 5, {}, 12, 5, 1, s("M1")),
          button(s("K1"), s("Keuken2"), 1, s("Boven"), 7, 2),
          button(s("K2"), s("Keuken"), 1, s("Onder"), 40, 0)});
    file(TableDeclarations::mtAct(),
         {// Out of register order in the file: sent in register order.
          action(s("H1"), 3, s("M3"), 0x20, 2, true), action(s("H1"), 1, s("M1"), 0x30, 1, true),
          action(s("H1"), 2, s("M2"), 0x10, 1, true), action(s("H1"), 4, s("M1"), 0x20, 1, false)});
}

} // namespace ButtonScreenProject
