/*
 * Turns the RGB screen's actions into bus telegrams and settings writes. The chosen module is the
 * current record of the MTAddMembers view, filtered to DMX modules. Every send reads that record's
 * Address and Group through selected(), and does nothing when the view is closed or empty. The
 * colour question raises the AskDMX flag and sends two telegrams. result() later reads the DMXR,
 * DMXG and DMXB fields of the exchange fields. Presets are read from the settings store each time
 * they are needed and clamped to 0..255.
 */
#include "panel/rgblogic.h"

#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "panel/busport.h"
#include "panel/exchangefields.h"
#include "panel/settingsstore.h"
#include "panel/specialmodules.h"
#include "platform/logging.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QList<RgbLogic::Loop> &RgbLogic::loops()
{
    // The list is built once, on first use, and every call returns the same instance.
    static const QList<Loop> list{
        {u"btnStopLoops", u"Stop Loops"_s, 0}, {u"btnLoop1", u"Loop1"_s, 1},
        {u"btnLoop2", u"Loop2"_s, 2},          {u"btnLoop3", u"Loop3"_s, 3},
        {u"btnLoop4", u"Loop4"_s, 4},          {u"btnLoopAll", u"Loop1234"_s, 5},
        {u"btnLoopRandom", u"Random"_s, 6},    {u"btnLoopRainbow", u"Rainbow"_s, 7},
    };
    return list;
}

RgbLogic::RgbLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings, ExchangeFields &fields,
                   QObject *parent)
    : QObject(parent), m_bus(bus), m_data(data), m_settings(settings), m_fields(fields)
{}

RgbLogic::~RgbLogic() = default;

QString RgbLogic::noModuleText()
{
    return u"Er is geen RGB module beschikbaar in deze installatie."_s;
}

// ---- the modules -------------------------------------------------------------------------------

QStringList RgbLogic::FillModuleList()
{
    return SpecialModules::list(m_data.cdsMTAddMembers, u"DMX"_s);
}

void RgbLogic::selectModule(int index)
{
    m_bus.KeepConAlive();
    // The status question is only sent when the record was actually chosen.
    if (SpecialModules::choose(m_data.cdsMTAddMembers, index))
        AskRGBStatus();
}

QString RgbLogic::selectedName() const
{
    return SpecialModules::currentName(m_data.cdsMTAddMembers);
}

RgbLogic::Module RgbLogic::selected() const
{
    const DataView &modules = m_data.cdsMTAddMembers;
    // A Module with valid false makes every sender return without sending anything.
    if (!modules.isActive() || modules.isEmpty())
        return {};
    // Address and Group are read from the view's current record, which selectModule set.
    return {modules.fieldInt(u"Address"), modules.fieldInt(u"Group"), true};
}

// ---- the colour ----------------------------------------------------------------------------------

void RgbLogic::AskRGBStatus()
{
    const Module m = selected();
    if (!m.valid)
        return;
    m_fields.AskDMX = true;
    m_bus.SendData(Telegram::data(3));
    m_bus.SendData(Telegram::select(m.address, m.group));
}

RgbLogic::Colour RgbLogic::result(const Colour &current) const
{
    Colour c = current;
    // The answer's values are clamped to 0..255, so 300 becomes 255 and -1 becomes 0. White is
    // kept from `current`.
    c.red = std::clamp(m_fields.DMXR, 0, 255);
    c.green = std::clamp(m_fields.DMXG, 0, 255);
    c.blue = std::clamp(m_fields.DMXB, 0, 255);
    return c;
}

void RgbLogic::SendColour(const Colour &colour, bool fade)
{
    m_bus.KeepConAlive();
    const Module m = selected();
    if (!m.valid)
        return;
    const int values[] = {colour.red, colour.green, colour.blue, colour.white};
    // Channel k is 1 red, 2 green, 3 blue and 4 white. Without fade the code is 10 + k, so blue
    // unfaded sends 13. Each value telegram is followed by one addressed to the module.
    for (int k = 1; k <= 4; ++k) {
        m_bus.SendData(Telegram::data(values[k - 1], fade ? k : 10 + k));
        m_bus.SendData(Telegram::timerDirect(m.address, m.group));
    }
}

// ---- presets, loops, reset -----------------------------------------------------------------------

QList<RgbLogic::Preset> RgbLogic::presets() const
{
    QList<Preset> list;
    for (int n = 1; n <= PresetCount; ++n) {
        const SettingKeys::DmxPreset p = m_settings.dmxPreset(n);
        list.append(
            {std::clamp(p.red, 0, 255), std::clamp(p.green, 0, 255), std::clamp(p.blue, 0, 255), p.name});
    }
    return list;
}

RgbLogic::Colour RgbLogic::applyPreset(int preset, const Colour &current, bool fade)
{
    m_bus.KeepConAlive();
    Colour c = current;
    if (preset >= 1 && preset <= PresetCount) {
        // presets() rebuilds all eight entries from the settings; the preset number is 1-based.
        const Preset p = presets().at(preset - 1);
        c.red = p.red;
        c.green = p.green;
        c.blue = p.blue;
    }
    // An out-of-range preset leaves the colour unchanged but still sends it.
    SendColour(c, fade);
    return c;
}

void RgbLogic::savePreset(int preset, const Colour &colour)
{
    // A failed write is only logged; the caller learns nothing of it.
    if (!m_settings.writeDmxPresetColour(preset, colour.red, colour.green, colour.blue))
        qCWarning(lcPanel) << "preset" << preset << "not stored";
}

void RgbLogic::sendLoop(int code)
{
    m_bus.KeepConAlive();
    const Module m = selected();
    if (!m.valid)
        return;
    // `code` is the Loop's code from loops(), for example 0 for "Stop Loops" and 7 for "Rainbow".
    m_bus.SendData(Telegram::data(code, 5));
    m_bus.SendData(Telegram::timerDirect(m.address, m.group));
}

void RgbLogic::reset()
{
    const Module m = selected();
    if (!m.valid)
        return;
    // Unlike the other senders, reset sends no KeepConAlive first.
    m_bus.SendData(Telegram::reset(m.address, m.group));
}

// ---- settings ------------------------------------------------------------------------------------

void RgbLogic::setColor4(bool on)
{
    // Only the setting is written; nothing is sent on the bus.
    m_settings.write(u"DMX"_s, u"Color4"_s, on);
}

void RgbLogic::setFade(bool on)
{
    m_settings.write(u"DMX"_s, u"Fade"_s, on);
}
