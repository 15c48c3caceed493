#pragma once

// A small project with two clock modules, for the clock module screen's tests:
//  - "Klok woning" (M37, "RTC_82", address 40, group 2);
//  - "Klok tuin" (M38, "RTC_24", address 41, group 0), listed first (MTAddMembers is in group
//    order);
// and their targets "Keuken" (M05, address 10, group 4) and "Tuin" (M17, address 12, group 0).
//
// Switches of "Klok woning" (ActionNr 5 × (switch − 1)): 1 "Keuken" at 6:30 every day, enabled,
// pulse; 3 "Keuken" at 7:05 Monday to Friday, enabled, Set; 4 info text "Gordijnen" at 22:00,
// disabled; every other switch unused. "Klok tuin": 1 "Tuin" Set and "Keuken" Reset at 19:15
// Saturday and Sunday, enabled; 2 "Tuin" disabled.
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"

#include <QDir>
#include <QString>
#include <QVariantHash>

namespace ClockProject {

inline QVariantHash member(const char *id, const char *name, int group, int address, const char *version)
{
    return {{QStringLiteral("MemberID"), QString::fromLatin1(id)},
            {QStringLiteral("Name"), QString::fromLatin1(name)},
            {QStringLiteral("Group"), group},
            {QStringLiteral("Address"), address},
            {QStringLiteral("Version"), QString::fromLatin1(version)}};
}

struct Row
{
    int switchNr = 1;
    int reg = 1;
    const char *actionId = "";
    int function = 0;
    int flank = 0;
    bool on = false;
    int actionNr = 0;
    int minute = 0;
    int hour = 0;
    int dow = 0;
    int day = 0;
    int month = 0;
    const char *info = "";
};

inline QVariantHash clockRow(const char *module, const Row &r)
{
    return {{QStringLiteral("MemberID"), QString::fromLatin1(module)},
            {QStringLiteral("Switch"), r.switchNr},
            {QStringLiteral("Register"), r.reg},
            {QStringLiteral("ActionID"), QString::fromLatin1(r.actionId)},
            {QStringLiteral("Function"), r.function},
            {QStringLiteral("Flank"), r.flank},
            {QStringLiteral("On_Off"), r.on},
            {QStringLiteral("DataAd"), 0},
            {QStringLiteral("DataGr"), 0},
            {QStringLiteral("DataName"), QString()},
            {QStringLiteral("ActionNr"), r.actionNr},
            {QStringLiteral("Min"), r.minute},
            {QStringLiteral("Hrs"), r.hour},
            {QStringLiteral("Dow"), r.dow},
            {QStringLiteral("Day"), r.day},
            {QStringLiteral("Mon"), r.month},
            {QStringLiteral("ActionInfo"), QString::fromLatin1(r.info)}};
}

// Writes the project's files into `folder`.
inline void write(const QString &folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QList<QVariantHash> clocks{member("M37", "Klok woning", 2, 40, "RTC_82"),
                                     member("M38", "Klok tuin", 0, 41, "RTC_24")};
    QList<QVariantHash> members = clocks;
    members << member("M05", "Keuken", 4, 10, "OUT_8") << member("M17", "Tuin", 0, 12, "OUT_8");
    TableFiles::write(dir.filePath(QStringLiteral("Members.xml")), TableDeclarations::members(), members);
    TableFiles::write(dir.filePath(QStringLiteral("MTAddMembers.xml")), TableDeclarations::mtAddMembers(),
                      clocks);

    QList<QVariantHash> rows;
    for (int s = 1; s <= 24; ++s) {
        Row first{s, 1};
        Row second{s, 2};
        first.actionNr = second.actionNr = 5 * (s - 1);
        if (s == 1)
            first = {1, 1, "M05", 48, 1, true, 0, 30, 6, 0, 0, 0, ""};
        if (s == 3)
            first = {3, 1, "M05", 48, 0, true, 10, 5, 7, 8, 0, 0, ""};
        if (s == 4)
            first = {4, 1, "", 0, 0, false, 15, 0, 22, 0, 0, 0, "Gordijnen"};
        rows << clockRow("M37", first) << clockRow("M37", second);
    }
    for (int s = 1; s <= 24; ++s) {
        Row first{s, 1};
        Row second{s, 2};
        first.actionNr = second.actionNr = 5 * (s - 1);
        if (s == 1) {
            first = {1, 1, "M17", 48, 0, true, 0, 15, 19, 10, 0, 0, ""};
            second = {1, 2, "M05", 16, 0, true, 0, 0, 0, 0, 0, 0, ""};
        }
        if (s == 2)
            first = {2, 1, "M17", 48, 1, false, 5, 45, 20, 3, 0, 0, ""};
        rows << clockRow("M38", first) << clockRow("M38", second);
    }
    TableFiles::write(dir.filePath(QStringLiteral("RTC.xml")), TableDeclarations::rtc(), rows);
}

} // namespace ClockProject
