/*
 * Drives the thermostat screen. It lists and selects thermostats from cdsMTAddMembers, sends
 * status, heating, comfort and set-point telegrams through the bus port, and turns the values
 * TelegramHandler leaves in the exchange fields into a Reading. Three single-shot timers chain the
 * manual flow: each step restarts ManDelay, whose timeout sends the set-point and starts AskStatus
 * to read it back, and saving a comfort starts AskWithDelay, which then selects that comfort.
 * TSMCheckval, TSMAskVW and m_heatingAnswered tie each question to the System reply that answers
 * it.
 */
#include "panel/thermostatlogic.h"

#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "panel/busport.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"
#include "panel/settingsstore.h"
#include "panel/specialmodules.h"
#include "platform/logging.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The byte of a temperature: half degrees, rounded.
int halfDegrees(double value)
{
    // Example: 21.3 gives lround(42.6) = 43, which is 21.5 °C; exact halves round away from zero.
    return int(std::lround(value * 2));
}

} // namespace

ThermostatLogic::ThermostatLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings,
                                 ExchangeFields &fields, QObject *parent)
    : QObject(parent), m_bus(bus), m_data(data), m_settings(settings), m_fields(fields)
{
    // All three timers are single-shot, so each start fires once, and starting a running timer
    // pushes its timeout back.
    for (auto [timer, ms] : {std::pair{&m_manDelay, ManDelayMs},
                             {&m_askStatus, AskStatusMs},
                             {&m_askWithDelay, AskWithDelayMs}}) {
        timer->setInterval(ms);
        timer->setSingleShot(true);
    }
    connect(&m_manDelay, &QTimer::timeout, this, &ThermostatLogic::timerManDelayTimer);
    connect(&m_askStatus, &QTimer::timeout, this, &ThermostatLogic::timerAskStatusTimer);
    connect(&m_askWithDelay, &QTimer::timeout, this, &ThermostatLogic::timerAskWithDelayTimer);
}

ThermostatLogic::~ThermostatLogic() = default;

QString ThermostatLogic::number(double value)
{
    // Prints the fewest digits that read back as the same value, with the system's decimal
    // separator. Example: 21.0 shows as "21".
    return QLocale::system().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString ThermostatLogic::noThermostatText()
{
    return u"Er is geen thermostaat beschikbaar in deze installatie."_s;
}

// ---- the thermostats ---------------------------------------------------------------------------

QStringList ThermostatLogic::FillModuleList()
{
    return SpecialModules::list(m_data.cdsMTAddMembers, u"TSM"_s);
}

void ThermostatLogic::selectModule(int index)
{
    m_bus.KeepConAlive();
    SpecialModules::choose(m_data.cdsMTAddMembers, index);
}

ThermostatLogic::Module ThermostatLogic::selected() const
{
    const DataView &modules = m_data.cdsMTAddMembers;
    if (!modules.isActive() || modules.isEmpty())
        return {-1, -1}; // no thermostat: no answer is its answer
    return {modules.fieldInt(u"Address"), modules.fieldInt(u"Group")};
}

QString ThermostatLogic::selectedName() const
{
    return SpecialModules::currentName(m_data.cdsMTAddMembers);
}

bool ThermostatLogic::ShowFollowState() const
{
    const SettingsRecord &s = m_settings.record();
    const Module m = selected();
    // Group and address must both match the stored settings; with no thermostat, selected() gives
    // -1/-1.
    return m.group == s.FollowingTSMGR && m.address == s.FollowingTSMAD;
}

// ---- asking and showing --------------------------------------------------------------------------

void ThermostatLogic::AskStatus()
{
    const Module m = selected();
    // Without a thermostat nothing is sent and TSMCheckval keeps its value.
    if (m.address < 0)
        return;
    m_bus.SendData(Telegram::status(m.address, m.group));
    // Makes the next System telegram show its values, whichever thermostat sent it
    // (TelegramHandler::handleSystem).
    m_fields.TSMCheckval = true;
}

std::optional<ThermostatLogic::Reading> ThermostatLogic::reading()
{
    // The heating answer is a System telegram of group 15 carrying the heating value; its handling
    // shows "the next answer" too, which is this very telegram. It is no status answer.
    const bool heatingAnswer = std::exchange(m_heatingAnswered, false) && m_fields.TSMValGR == 15 &&
                               m_fields.TSMValAD == m_fields.TSMAskVWVal;
    if (heatingAnswer)
        return std::nullopt;

    const SettingsRecord &s = m_settings.record();
    const Module m = selected();
    const bool fromSelected = m_fields.TSMValGR == m.group && m_fields.TSMValAD == m.address;
    const bool fromFollowed = m_fields.TSMValGR == s.FollowingTSMGR && m_fields.TSMValAD == s.FollowingTSMAD;
    if (!fromSelected && !fromFollowed)
        return std::nullopt;

    Reading r;
    r.followed = fromFollowed;
    // Example: MSB 12 with LSB 9 gives "-4.5°C" when the locale uses a point as decimal separator.
    r.measured = (m_fields.TSMValMSB == 12 ? u"-"_s : QString()) + number(m_fields.TSMValLSB / 2.0) + u"°C"_s;
    r.setPointValue = m_fields.TSMSettLSB / 2.0;
    r.setPoint = number(r.setPointValue) + u"°C"_s;
    // Any comfort number outside 1 to 4 reads as 0, and the top bar then shows the manual caption.
    r.comfort = m_fields.TSMSettMSB >= 1 && m_fields.TSMSettMSB <= 4 ? m_fields.TSMSettMSB : 0;
    if (fromFollowed) {
        // value() gives an empty caption when there are fewer captions than the comfort number.
        const QStringList comforts = m_data.comfortCaptions();
        r.topBarText = r.measured + u" - "_s + (r.comfort ? comforts.value(r.comfort - 1) : u"Manueel"_s);
    }
    // Each accepted reading resets the manual value to the thermostat's set-point, clamped.
    setManual(r.setPointValue);
    return r;
}

void ThermostatLogic::askHeating(bool followed)
{
    const SettingsRecord &s = m_settings.record();
    // Raised before sending, so TelegramHandler takes the group-15 System reply as the heating
    // value.
    m_fields.TSMAskVW = true;
    m_bus.SendData(Telegram::data(HeatingQuestion));
    if (followed) {
        m_bus.SendData(Telegram::select(s.FollowingTSMAD, s.FollowingTSMGR)); // SendSelectFollowing
    } else {
        const Module m = selected();
        m_bus.SendData(Telegram::select(m.address, m.group)); // SendSelect
    }
}

bool ThermostatLogic::ProcessAskVW()
{
    m_heatingAnswered = true; // the telegram being handled is the heating answer
    m_fields.TSMCheckval = true;
    // True unless the reply's value equals NotHeating.
    return m_fields.TSMAskVWVal != NotHeating;
}

// ---- choices ---------------------------------------------------------------------------------------

void ThermostatLogic::sendComfortCommand(int dsFunct)
{
    const Module m = selected();
    m_fields.DSFunct = dsFunct;
    m_bus.SendData(Telegram::data(dsFunct));
    // Without a thermostat only the Data telegram goes out.
    if (m.address >= 0)
        m_bus.SendData(Telegram::select(m.address, m.group));
}

void ThermostatLogic::chooseComfort(int comfort)
{
    m_bus.KeepConAlive();
    m_bus.SetConnection();
    m_manDelay.stop(); // a manual change still waiting is dropped
    m_fields.TSMCheckval = true;
    // Comfort n becomes DSFunct 10 + n; for example, comfort 2 sends 12.
    sendComfortCommand(10 + comfort);
}

void ThermostatLogic::setManual(double value)
{
    value = std::clamp(value, MinimumSetPoint, MaximumSetPoint);
    // Because the value is clamped first, a step past a limit gives the same value, which returns
    // here without emitting.
    if (value == m_manual)
        return;
    m_manual = value;
    Q_EMIT manualValueChanged(manualText());
}

QString ThermostatLogic::manualText() const
{
    return number(m_manual);
}

void ThermostatLogic::stepManual(int direction)
{
    m_manDelay.stop();
    m_bus.KeepConAlive();
    // The byte carries 0 to 127.5 °C: beyond, the value would wrap round to another temperature.
    setManual(m_manual + (direction > 0 ? 0.5 : -0.5));
    // Restarting the timer on every press means a series of presses sends one set-point,
    // ManDelayMs after the last press.
    m_manDelay.start();
}

void ThermostatLogic::timerManDelayTimer()
{
    m_manDelay.stop();
    const Module m = selected();
    const int t = halfDegrees(m_manual);
    // Sends the half-degree byte with 0, the manual slot, then addresses the thermostat. AskStatus
    // reads the result back after AskStatusMs.
    m_bus.SendData(Telegram::value(t, 0));
    m_bus.SendData(Telegram::settings(t, 0));
    if (m.address >= 0)
        m_bus.SendData(Telegram::system(m.address, m.group));
    m_askStatus.start();
}

void ThermostatLogic::timerAskStatusTimer()
{
    m_askStatus.stop();
    AskStatus();
}

QString ThermostatLogic::startSaveComfort()
{
    m_bus.KeepConAlive();
    m_manDelay.stop(); // the manual value is not sent as a set-point
    return manualText() + u" Opslaan als..."_s;
}

void ThermostatLogic::saveComfort(int index)
{
    m_bus.KeepConAlive();
    m_bus.SetConnection();
    // index is clamped to 0..3 and gives comfort 1..4. The index is kept so that the delayed
    // command selects the same comfort.
    const int n = std::clamp(index, 0, 3) + 1;
    const Module m = selected();
    const int t = halfDegrees(m_manual);
    m_bus.SendData(Telegram::value(t, n));
    m_bus.SendData(Telegram::settings(t, n));
    if (m.address >= 0)
        m_bus.SendData(Telegram::system(m.address, m.group));
    m_savedComfortIndex = n - 1;
    m_askWithDelay.start();
}

void ThermostatLogic::timerAskWithDelayTimer()
{
    m_askWithDelay.stop();
    m_fields.TSMCheckval = true;
    // index + 11 equals 10 + n, the DSFunct of the comfort just saved; for example, index 0 sends
    // 11.
    sendComfortCommand(m_savedComfortIndex + 11);
}

void ThermostatLogic::setFollowing(bool on)
{
    m_bus.KeepConAlive();
    const Module m = selected();
    // Turning following off, or on with no thermostat selected, stores 0/0, which
    // ThermostatComfort::popupTarget reads as nothing followed.
    const int group = on && m.address >= 0 ? m.group : 0;
    const int address = on && m.address >= 0 ? m.address : 0;
    m_settings.write(u"TSM"_s, u"FollowingGr"_s, group);
    m_settings.write(u"TSM"_s, u"FollowingAd"_s, address);
    Q_EMIT followingChanged(on);
}
