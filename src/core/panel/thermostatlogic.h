#pragma once

#include "bus/telegram.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class BusPort;
class SettingsStore;
class TDataModuleKVX;
struct ExchangeFields;

// What the thermostat screen decides without a screen: which thermostats the project has, what a
// thermostat's answer reads as (measured temperature, set-point, active comfort, and the main
// screen's top-bar text for the followed one), and what every choice sends: a comfort, a manual
// set-point (once, three seconds after the last "+" or "-"), a set-point stored as a comfort, the
// heating question and the following of a thermostat on the main screen.
//
// Temperatures travel as one byte of half degrees (0 to 127.5 °C); a measured value whose
// telegram has group 12 is below zero.
class ThermostatLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThermostatLogic)

public:
    static constexpr int ManDelayMs = 3000;
    static constexpr int AskStatusMs = 2000;
    static constexpr int AskWithDelayMs = 2000;
    static constexpr double MinimumSetPoint = 0.0;
    static constexpr double MaximumSetPoint = 127.5;
    // The Data value of the heating question, and the answer that means "not heating".
    static constexpr int HeatingQuestion = 26;
    static constexpr int NotHeating = 16;

    // A thermostat's answer as the screens show it.
    struct Reading
    {
        bool followed = false; // from the followed thermostat: the main screen shows it too
        QString measured;      // "22,5°C", "-5°C" (the user's number notation)
        QString setPoint;      // "20°C"
        double setPointValue = 0;
        int comfort = 0; // 1..4, 0 for none (manual)
        // The main screen's top bar: measured + " - " + the comfort's name, or + " - Manueel".
        QString topBarText;
    };

    ThermostatLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings, ExchangeFields &fields,
                    QObject *parent = nullptr);
    ~ThermostatLogic() override;

    // ---- the thermostats ---------------------------------------------------------------------
    // FillModuleList: MTAddMembers filtered to "version = 'TSM*'", on its first record; the Names
    // of the thermostats in that order (empty: the project has none).
    QStringList FillModuleList();
    static QString noThermostatText();
    // lbModulesItemSelected: KeepConAlive, record index + 1 current.
    void selectModule(int index);
    QString selectedName() const;
    // ShowFollowState: the selected thermostat is the followed one.
    bool ShowFollowState() const;

    // ---- asking and showing ------------------------------------------------------------------
    // AskStatus: [Address, 0x50 + Group] of the selected thermostat; the next answer is shown
    // whatever thermostat sends it (TSMCheckval).
    void AskStatus();
    // ShowTemp's reading of the stored answer: nothing when it is from neither the selected nor
    // the followed thermostat, or when it is the heating answer itself (a heating answer never
    // counts as a status answer, so each heating question leads to at most one display).
    std::optional<Reading> reading();
    // ShowTemp's last step: [26, 0xE0], then the Select of the followed or the selected thermostat.
    void askHeating(bool followed);
    // ProcessAskVW: the room is heated (any answer but 16); the next answer is shown.
    bool ProcessAskVW();

    // ---- choices -------------------------------------------------------------------------------
    // Comfort n (1 to 4): a waiting manual change is dropped; [10 + n, 0xE0] and the Select.
    void chooseComfort(int comfort);
    // "+" (+1) and "-" (-1): the manual value half a degree up or down, kept within 0 … 127.5,
    // sent three seconds after the last press.
    void stepManual(int direction);
    double manualValue() const { return m_manual; }
    QString manualText() const;
    // "Opnemen in comfort": the manual value is not sent as a set-point; the save panel's title.
    QString startSaveComfort();
    // "Opslaan": the manual value stored as comfort index + 1, which becomes active 2 s later.
    void saveComfort(int index);
    // The following switch: the selected thermostat followed on the main screen, or none;
    // written to kvx.ini ([TSM] FollowingGr, FollowingAd).
    void setFollowing(bool on);

    // ---- the one-shot timers -------------------------------------------------------------------
    void timerManDelayTimer();
    void timerAskStatusTimer();
    void timerAskWithDelayTimer();
    QTimer &timerManDelay() { return m_manDelay; }
    QTimer &timerAskStatus() { return m_askStatus; }
    QTimer &timerAskWithDelay() { return m_askWithDelay; }

    // A temperature in the user's number notation, without trailing zeros ("22,5", "21").
    static QString number(double value);

Q_SIGNALS:
    void manualValueChanged(const QString &text);
    // The followed thermostat changed by the switch (on: the selected one, off: none).
    void followingChanged(bool on);

private:
    struct Module
    {
        int address = 0;
        int group = 0;
    };
    Module selected() const;
    void sendComfortCommand(int dsFunct);
    void setManual(double value);

    BusPort &m_bus;
    TDataModuleKVX &m_data;
    SettingsStore &m_settings;
    ExchangeFields &m_fields;
    QTimer m_manDelay;
    QTimer m_askStatus;
    QTimer m_askWithDelay;
    double m_manual = 22.5; // until the first answer arrives
    int m_savedComfortIndex = 0;
    // The telegram being handled is the heating answer (ProcessAskVW ran for it).
    bool m_heatingAnswered = false;
};

Q_DECLARE_METATYPE(ThermostatLogic::Reading)
