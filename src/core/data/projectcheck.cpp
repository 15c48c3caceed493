/*
 * Checks the open project tables for values the panel cannot use and returns each one as a Problem
 * naming the file, the 1-based row and a message, without changing any data. Values are read from
 * the stored columns of the underlying DataTable by column index, and a column the file lacks lets
 * its range checks pass. Member IDs are collected from Members first, and every later check that
 * an ActionID or MemberID exists runs only while Members is open. Views that are not active are
 * skipped entirely.
 */
#include "data/projectcheck.h"

#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/derivedfields.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using ProjectCheck::Problem;

// Stored values only: the derived columns of the same names are not what the file holds.
QVariant stored(const DataTable &t, int row, QStringView column)
{
    // A missing column gives an invalid QVariant, which checkRange treats as nothing to check.
    const int index = t.columnIndex(column);
    return index < 0 ? QVariant() : t.value(row, index);
}

QString storedText(const DataTable &t, int row, QStringView column)
{
    return stored(t, row, column).toString();
}

QString fileOf(const DataView &view)
{
    const QString path = view.table()->fileName();
    // Keeps the part after the last '/', so "C:/proj/MTBut.xml" gives "MTBut.xml". With no '/',
    // lastIndexOf gives -1 and the whole path is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void checkRange(QList<Problem> &problems, const DataView &view, int row, QStringView column, int low,
                int high, const QString &what)
{
    const QVariant v = stored(*view.table(), row, column);
    if (!v.isValid())
        return;
    // Bounds are inclusive, and text that does not convert reads as 0 and so passes. A Group of 16
    // checked against 0..15 gives "member Group 16 lies outside 0..15".
    const int value = v.toInt();
    if (value < low || value > high)
        problems.append(
            {fileOf(view), row + 1,
             u"%1 %2 %3 lies outside %4..%5"_s.arg(what, column.toString()).arg(value).arg(low).arg(high)});
}

QString rowName(const DataTable &t, int row)
{
    const QString name = storedText(t, row, u"Name");
    // The trailing ": " lets the name sit before the next word: "button 'Kitchen': names member
    // …", or "button names member …" when the row has no name.
    return name.isEmpty() ? QString() : u"'%1': "_s.arg(name);
}

} // namespace

namespace ProjectCheck {

// Accepts only ASCII letters, digits and underscores, with no digit first: "Btn_1" passes, while
// "1Btn" and names with blanks or accented letters fail.
bool isIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QList<Problem> check(const TDataModuleKVX &dm)
{
    QList<Problem> problems;

    QSet<QString> memberIds;
    if (dm.cdsMembers.isActive()) {
        const DataTable &members = *dm.cdsMembers.table();
        for (int r = 0; r < members.rowCount(); ++r) {
            memberIds.insert(storedText(members, r, u"MemberID"));
            checkRange(problems, dm.cdsMembers, r, u"Group", 0, 15, u"member"_s);
            checkRange(problems, dm.cdsMembers, r, u"Address", 0, 255, u"member"_s);
        }
    }
    if (dm.cdsMTAddMembers.isActive()) {
        const DataTable &add = *dm.cdsMTAddMembers.table();
        for (int r = 0; r < add.rowCount(); ++r) {
            checkRange(problems, dm.cdsMTAddMembers, r, u"Group", 0, 15, u"module"_s);
            checkRange(problems, dm.cdsMTAddMembers, r, u"Address", 0, 255, u"module"_s);
            const QString id = storedText(add, r, u"MemberID");
            // Modules are checked against Members only while it is open, since memberIds is
            // otherwise empty and every module would fail.
            if (dm.cdsMembers.isActive() && !memberIds.contains(id))
                problems.append({fileOf(dm.cdsMTAddMembers), r + 1,
                                 u"module %1is not a member (MemberID '%2')"_s.arg(rowName(add, r), id)});
        }
    }
    const bool haveMembers = dm.cdsMembers.isActive();

    // Buttons.
    for (const DataView *view : {&dm.cdsMTBut, &dm.cdsMTSpeedBut, &dm.cdsMTCommBut}) {
        if (!view->isActive())
            continue;
        const DataTable &t = *view->table();
        // Only navigation buttons are keyed by screen. Speed and comm buttons use an empty screen,
        // so their names must be unique across the whole table.
        const bool navigation = view == &dm.cdsMTBut;
        QHash<QString, int> firstRowOf; // screen + name -> first row
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString name = storedText(t, r, u"Name");
            const QString screen = navigation ? storedText(t, r, u"Screen") : QString();
            const QString where = navigation ? u" on screen '%1'"_s.arg(screen) : QString();
            if (name.isEmpty()) {
                problems.append({fileOf(*view), r + 1, u"button without a name"_s + where});
            } else {
                if (!isIdentifier(name))
                    problems.append(
                        {fileOf(*view), r + 1, u"button name '%1' is not a valid identifier"_s.arg(name)});
                // The newline keeps screen "ab" with name "c" apart from screen "a" with name
                // "bc". Only the first row of each key is stored, so every later repeat points
                // back to it: a name on rows 3, 7 and 9 reports row 3 twice.
                const QString key = screen + u'\n' + name;
                if (const auto it = firstRowOf.constFind(key); it != firstRowOf.cend())
                    problems.append(
                        {fileOf(*view), r + 1,
                         u"button name '%1' repeats row %2%3"_s.arg(name).arg(*it + 1).arg(where)});
                else
                    firstRowOf.insert(key, r);
            }
            const QString actionId = storedText(t, r, u"ActionID");
            // An ActionID of "EmptyButton" or an empty one skips this check, because neither needs
            // a caption lookup.
            if (haveMembers && DerivedFields::needsCaptionLookup(actionId) && !memberIds.contains(actionId))
                problems.append(
                    {fileOf(*view), r + 1,
                     u"button %1names member '%2', which does not exist"_s.arg(rowName(t, r), actionId)});
            checkRange(problems, *view, r, u"Dim", 0, 70, u"button %1picture"_s.arg(rowName(t, r)));
            // trimmed() drops the blank left by an empty name, so the message reads "button Group
            // 20 …" without a double space.
            checkRange(problems, *view, r, u"Group", 0, 15, u"button %1"_s.arg(rowName(t, r)).trimmed());
            checkRange(problems, *view, r, u"Address", 0, 255, u"button %1"_s.arg(rowName(t, r)).trimmed());
        }
    }

    // Actions, reactions and clock rows: their target member, or their explicit target's range.
    for (const DataView *view :
         {&dm.cdsMTAct, &dm.cdsMTSpeedAct, &dm.cdsMTCommAct, &dm.cdsMTReact, &dm.cdsRTC}) {
        if (!view->isActive())
            continue;
        const DataTable &t = *view->table();
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString actionId = storedText(t, r, u"ActionID");
            // DATAW and MISCW rows name their target directly, so only the target's group and
            // address ranges are checked. Any other non-empty ActionID must be a MemberID.
            if (DerivedFields::isExplicitTarget(actionId)) {
                checkRange(problems, *view, r, u"DataGr", 0, 15, u"explicit target"_s);
                checkRange(problems, *view, r, u"DataAd", 0, 255, u"explicit target"_s);
            } else if (haveMembers && !actionId.isEmpty() && !memberIds.contains(actionId)) {
                const QString button = storedText(t, r, u"Button");
                const QString owner = button.isEmpty() ? QString() : u" of button '%1'"_s.arg(button);
                problems.append({fileOf(*view), r + 1,
                                 u"action%1 names member '%2', which does not exist"_s.arg(owner, actionId)});
            }
        }
    }

    // Navigation screens: the picture number.
    if (dm.cdsMTNav.isActive()) {
        const DataTable &t = *dm.cdsMTNav.table();
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString image = storedText(t, r, u"Image");
            bool ok = false;
            // Blank text fails toInt and yields 0, so an empty picture falls through to the range
            // test as 0 and passes, while " 12 " is trimmed and read as 12.
            const int number = image.trimmed().toInt(&ok);
            if (!ok && !image.trimmed().isEmpty())
                problems.append({fileOf(dm.cdsMTNav), r + 1,
                                 u"screen %1picture '%2' is not a number"_s.arg(rowName(t, r), image)});
            else if (number < 0 || number > 70)
                problems.append({fileOf(dm.cdsMTNav), r + 1,
                                 u"screen %1picture %2 lies outside 0..70"_s.arg(rowName(t, r)).arg(number)});
        }
    }
    return problems;
}

} // namespace ProjectCheck
