/*
 * Turns each control of the settings screen into one write to kvx.ini through SettingsStore, which
 * also updates the settings record at once, and supplies the colour templates and the screen's
 * fixed Dutch texts. Most setters pass a typed QVariant to the private write(), so the store
 * encodes it by the key's type. The two numeric edit fields, LanPort and CleanTimer, go through
 * writeText instead, so the file receives the text exactly as typed and the caller learns whether
 * it parsed. Only the menu, the two timers and the start delay call keepAlive() before writing.
 */
#include "panel/settingsscreenlogic.h"

#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"

#include <QVariant>

using namespace Qt::StringLiterals;

#ifndef HALVANE_BUILD_DATE
// Used when the build defines no date, so dateText() still returns text; HALVANE_VERSION has no
// such fallback and must be defined at build time.
#define HALVANE_BUILD_DATE "unknown"
#endif

namespace {

// Section names shared by the setters; the DMX, TSM and other sections are never written from this
// screen.
const QString kMTCom = QStringLiteral("MTCom");
const QString kMTSS = QStringLiteral("MTSS");
const QString kSett = QStringLiteral("Sett");

} // namespace

const QList<SettingsScreenLogic::Template> &SettingsScreenLogic::templates()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Fields are name, caption, background, accent, text: for "Zwart-Rood" the background
    // is 0x000000, the accent 0x000080 and the text 0xFFFFFF. "Light 2" differs from "Light" in
    // name and background but shows the same caption.
    static const QList<Template> list{
        {u"Zwart-Rood", u"Zwart-Rood", 0x000000, 0x000080, 0xFFFFFF},
        {u"Basiskleuren", u"Basiskleuren", 0x7D9CAA, 0x263533, 0x392F2D},
        {u"Light", u"Light", 0xFFFFFF, 0xB5B5B5, 0x999493},
        {u"Zwart-Grijs", u"Zwart-Grijs", 0x000000, 0xFFFFFF, 0x444444},
        {u"Blauw", u"Blauw", 0xFF8000, 0xFF0000, 0xFFFF00},
        {u"Blauw-Wit", u"Blauw-Wit", 0xFF8000, 0xFFFFFF, 0xFFFFFF},
        {u"Grijs-Zwart", u"Grijs-Zwart", 0xFFFFFF, 0x000000, 0x444444},
        {u"Wit-Blauw", u"Wit-Blauw", 0xFFFFFF, 0xFF8000, 0xFF8000},
        {u"Light 2", u"Light", 0xD7D7D7, 0xFFFFFF, 0x999493},
    };
    return list;
}

SettingsScreenLogic::SettingsScreenLogic(BusPort &bus, SettingsStore &settings)
    : m_bus(bus), m_settings(settings)
{}

void SettingsScreenLogic::write(const QString &section, const QString &key, const QVariant &value)
{
    // The store's write() returns false when the file cannot be written; it is ignored here
    // because the record is updated all the same.
    m_settings.write(section, key, value);
}

void SettingsScreenLogic::keepAlive()
{
    m_bus.KeepConAlive();
}

// ---- "Busverbinding" -----------------------------------------------------------------------------

void SettingsScreenLogic::setDumpConnection(bool on)
{
    write(kMTSS, u"DumPConnection"_s, on);
}

void SettingsScreenLogic::setBusMon(bool on)
{
    write(kMTCom, u"BusMon"_s, on);
}

void SettingsScreenLogic::setLanHost(const QString &text)
{
    write(kMTCom, u"LanHost"_s, text);
}

bool SettingsScreenLogic::setLanPort(const QString &text)
{
    // An empty field is reported as valid and nothing is written, so clearing the edit keeps both
    // the file and the record as they were.
    if (text.isEmpty())
        return true;
    // The text goes into the file even when it is no whole number; writeText then leaves the
    // record's LanPort as it was. For example "80a" is stored as written and the method returns
    // false, so the screen can show notAWholeNumber().
    m_settings.writeText(kMTCom, u"LanPort"_s, text);
    return IniFile::parseInteger(text).has_value();
}

void SettingsScreenLogic::setStatTimer(int milliseconds)
{
    keepAlive();
    write(kSett, u"StatTimer"_s, milliseconds);
}

void SettingsScreenLogic::setActiveTimerMinutes(int minutes)
{
    keepAlive();
    // Stored in seconds: 5 minutes becomes 300. activeTimerMinutes() divides back with integer
    // division, so a file value of 90 reads as 1 minute.
    write(kMTSS, u"DumpConnectionTimer"_s, minutes * 60);
}

// ---- "Projectlocatie" ----------------------------------------------------------------------------

void SettingsScreenLogic::setEndUserOnly(bool on)
{
    write(kSett, u"EndUserOnly"_s, on);
}

void SettingsScreenLogic::setEndUserC(const QString &code)
{
    write(kSett, u"EndUserC"_s, code);
}

void SettingsScreenLogic::setAMinimalise(bool on)
{
    write(kSett, u"AMinimalise"_s, on);
}

void SettingsScreenLogic::setStartDelay(int seconds)
{
    keepAlive();
    write(kSett, u"StartDelay"_s, seconds);
}

void SettingsScreenLogic::setDispNuvo(bool on)
{
    write(kSett, u"DispNuvo"_s, on);
}

void SettingsScreenLogic::setDispSiedle(bool on)
{
    write(kSett, u"DispSiedle"_s, on);
}

// ---- "Kleuren" and "LetterGrootte" ---------------------------------------------------------------

void SettingsScreenLogic::setColour(const QString &key, TColor colour)
{
    // Passed as uint because SettingsStore::encode and setField read a colour with toUInt().
    write(kSett, key, QVariant::fromValue(uint(colour)));
}

void SettingsScreenLogic::setRounding(int rounding)
{
    write(kSett, u"btnRounding"_s, rounding);
}

void SettingsScreenLogic::setGlow(int percent)
{
    write(kSett, u"GlowPercent"_s, percent);
}

void SettingsScreenLogic::setFontSize(const QString &key, int size)
{
    write(kSett, key, size);
}

void SettingsScreenLogic::applyTemplate(int index)
{
    // An index outside the list writes nothing, so a stale or negative selection changes no
    // colour.
    if (index < 0 || index >= templates().size())
        return;
    const Template &t = templates().at(index);
    setColour(u"BackGndColor"_s, t.background);
    setColour(u"TextColor"_s, t.text);
    setColour(u"AccentColor"_s, t.accent);
}

// ---- "Screensaver" -------------------------------------------------------------------------------

void SettingsScreenLogic::setScreenSImage(const QString &path)
{
    write(kMTSS, u"ScreenSImage"_s, path);
}

void SettingsScreenLogic::setScreenSPict(bool picture)
{
    write(kMTSS, u"ScreenSPict"_s, picture);
}

void SettingsScreenLogic::setAutoCloseWeb(bool back)
{
    write(kSett, u"AutoCloseWeb"_s, back);
}

bool SettingsScreenLogic::setCleanTimer(const QString &text)
{
    // Unlike setLanPort, an empty text is also written and reported as invalid, since parseInteger
    // fails on it.
    m_settings.writeText(kMTSS, u"CleanTimer"_s, text);
    return IniFile::parseInteger(text).has_value();
}

void SettingsScreenLogic::setScreenSWrap(bool stretched)
{
    write(kMTSS, u"ScreenSWrap"_s, stretched);
}

QString SettingsScreenLogic::pictureLabel(bool picture)
{
    return picture ? u"Achtergrond = foto"_s : u"Achtergrond = webpagina"_s;
}

QString SettingsScreenLogic::returnLabel(bool back)
{
    return back ? u"Terugkeren naar foto"_s : u"Webpagina laten staan"_s;
}

QString SettingsScreenLogic::notAWholeNumber()
{
    return u"Dit is geen geheel getal: de instelling blijft zoals ze was."_s;
}

// ---- "Info" --------------------------------------------------------------------------------------

QString SettingsScreenLogic::programName()
{
    return u"Halvane Panel"_s;
}

QString SettingsScreenLogic::versionText()
{
    return QStringLiteral(HALVANE_VERSION);
}

QString SettingsScreenLogic::dateText()
{
    return QStringLiteral(HALVANE_BUILD_DATE);
}
