#pragma once

#include "bus/telegram.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class BusPort;
class TDataModuleKVX;
struct ExchangeFields;

// What the clock module screen decides without a screen: the clock modules of the project, the 24
// switching programmes of the chosen one as list texts, a switch read back from the module and
// decoded, a switch written to the module (registers of time, date and month, and on modules other
// than "RTC_82" the two actions too), and the module's own clock set.
//
// A switch has two rows in the clock table (Register 1 and 2, one action each); the Register 1
// row holds its time and state. The module keeps a switch in five registers from the row's
// ActionNr n: the two actions (n, m + 1), the time (n + 2: minute, hour byte), the date (n + 3:
// day-of-week code, day) and the month (n + 4). In the hour byte bit 6 means enabled and bit 7
// pulse.
class ClockModuleLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClockModuleLogic)

public:
    static constexpr int SwitchCount = 24;
    // A read-out that has not completed by then stops waiting.
    static constexpr int ReadOutTimeoutMs = 5000;

    // The editor: day-of-week code, hour, minute, day, month, enabled, and the pulse indicator.
    struct Entry
    {
        int dow = 0;
        int hour = 0;
        int minute = 0;
        int day = 0;
        int month = 0;
        bool enabled = false;
        bool pulse = false;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    // The editor's columns and their ranges, in the order of the spinner.
    enum Column
    {
        DowColumn,
        HourColumn,
        MinuteColumn,
        DayColumn,
        MonthColumn,
        ColumnCount
    };
    static int columnMinimum(int column);
    static int columnMaximum(int column);
    // The editor with `value` in `column`, or as it was when the value is outside the column's
    // range.
    static Entry withColumn(Entry entry, int column, int value);
    // The days a month allows in the editor: 30 for April, June, September and November, 29 for
    // February, 31 for the others (month 0 included).
    static int dayMaximum(int month);

    // The time written to a module's clock: weekday 1 (Monday) to 7 (Sunday).
    struct ModuleTime
    {
        int second = 0;
        int minute = 0;
        int hour = 0;
        int weekday = 1;
        int day = 0;
        int month = 0;
        static ModuleTime from(const QDateTime &time);
    };

    // What a completed read-out shows: the two action texts (from the project), the editor from
    // the module, and the switch list with the switch written back into the project.
    struct ReadOut
    {
        QString action1;
        QString action2;
        Entry entry;
        QStringList list;
    };

    ClockModuleLogic(BusPort &bus, TDataModuleKVX &data, ExchangeFields &fields, QObject *parent = nullptr);
    ~ClockModuleLogic() override;

    // ---- the modules ---------------------------------------------------------------------------
    // FillModuleList: MTAddMembers filtered to "version = 'RTC*'", on its first record; the Names
    // of the clock modules in that order (empty: the project has none).
    QStringList FillModuleList();
    static QString noClockText();
    // Choosing module `index` of that list: KeepConAlive, its record current, SelectedModule; the
    // 24 list texts (FillProgramList). The caller then sets the module's clock (SendModuleTime).
    QStringList selectModule(int index);
    // The module's MemberID.
    QString SelectedModule;
    QString selectedName() const;

    // ---- the switches --------------------------------------------------------------------------
    // The module made current in Members; the clock table unfiltered; the 24 list texts.
    QStringList FillProgramList();
    // The list text of a day-of-week code ("Ma t/m vr"), and the editor's ("Maandag - Vrijdag").
    static QString DowText(int code);
    static QString dowEditorText(int code);
    static QStringList dowEditorTexts();

    // Selecting switch `index` (0..23): the clock table filtered to it. Null when the switch has
    // neither target nor info text ("Niet gebruikt": nothing is read); otherwise the editor from
    // the project row (ShowEntry) with the read-out started.
    std::optional<Entry> selectSwitch(int index, const Entry &editor);
    int selectedSwitch() const { return m_switch; }
    // ShowEntry: the editor from the selected switch's Register 1 row (the pulse indicator is the
    // editor's own).
    Entry ShowEntry(const Entry &editor) const;
    // StartReadOut: an empty read-out table, DSFunct = switch + 17, ReadData = 2, RTCReadOut, and
    // SendDS; the read-out stops waiting after ReadOutTimeoutMs.
    void StartReadOut();
    bool isReading() const { return m_reading; }
    // CheckReadOut: the completed read-out decoded over the editor (a value outside a column's
    // range leaves the column as it was), written back into the project row. Null when no
    // read-out of this screen was waiting.
    std::optional<ReadOut> CheckReadOut(const Entry &editor);
    QTimer &readOutTimer() { return m_readOutTimer; }
    void readOutTimedOut();
    static QString noAnswerText();

    // "Opslaan": the editor stored in the project row and written to the module (WriteProgramTimes
    // for "RTC_82", WriteProgramEntry for the others); the switch list again.
    QStringList save(const Entry &editor);
    // The time of the module's clock: three register writes.
    void SendModuleTime(const ModuleTime &time);
    // 0..59: tens × 16 + units.
    static int ToBcd(int value);

Q_SIGNALS:
    // The read-out stopped waiting without an answer: the editor shows the project's values.
    void readOutGaveUp();

private:
    struct Module
    {
        int address = 0;
        int group = 0;
        QString version;
    };
    Module module() const;
    QString listText(int switchNr) const;
    void selectSwitchRows();
    void storeEntry(const Entry &editor);
    void WriteProgramTimes();
    void WriteProgramEntry();
    void program(int first, int second, int reg);
    QString actionText(const QString &prefix) const;

    BusPort &m_bus;
    TDataModuleKVX &m_data;
    ExchangeFields &m_fields;
    QTimer m_readOutTimer;
    int m_switch = 0; // 1..24, 0 before the first selection
    bool m_reading = false;
};
