/*
 * Holds the one table of every kvx.ini key the panel knows: its section, key name, value type,
 * default and the SettingsRecord field it fills. The defaults are taken from a default-constructed
 * record, so the table and the record's initialisers agree. The 32 DMX preset keys are added in a
 * loop, have no record field, and get their defaults from defaultDmxPreset(). all() builds the
 * table once, and find() looks keys up in it without regard to case. meaning() gives the English
 * description of a key the table knows, generating the preset lines from their names.
 */
#include "panel/settingkeys.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace SettingKeys {
namespace {

using R = SettingsRecord;

// Each helper pairs a key with its type and a member pointer, so the same table can both read into
// and write from a SettingsRecord.
SettingKey integer(const QString &s, const QString &k, int def, int R::*f)
{
    return {s, k, SettingType::Integer, def, f};
}
SettingKey boolean(const QString &s, const QString &k, bool def, bool R::*f)
{
    return {s, k, SettingType::Boolean, def, f};
}
// The colour default is stored as a plain uint in the variant rather than as a TColor.
SettingKey colour(const QString &s, const QString &k, TColor def, TColor R::*f)
{
    return {s, k, SettingType::Colour, QVariant::fromValue(uint(def)), f};
}
SettingKey text(const QString &s, const QString &k, const QString &def, QString R::*f)
{
    return {s, k, SettingType::Text, def, f};
}

// Each row holds the default red, green and blue of presets 1 to 8, in that order.
constexpr int kPresets[8][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                {0, 255, 255}, {255, 125, 5}, {5, 125, 255}, {125, 255, 5}};

QList<SettingKey> buildTable()
{
    const R d; // the defaults live in the record's initialisers
    // The four section names are shared by most lines below.
    const QString path = u"MTPath"_s, com = u"MTCom"_s, ss = u"MTSS"_s, sett = u"Sett"_s;
    // The order here is the order all() returns. find() returns the first match, so it also
    // decides which entry wins if a key were ever listed twice.
    QList<SettingKey> t{
        text(path, u"ProjDir"_s, d.ProjDir, &R::ProjDir),

        text(com, u"LanHost"_s, d.LanHost, &R::LanHost),
        integer(com, u"LanPort"_s, d.LanPort, &R::LanPort),
        boolean(com, u"BusMon"_s, d.BusMon, &R::BusMon),

        boolean(ss, u"DumPConnection"_s, d.DumpConnection, &R::DumpConnection),
        integer(ss, u"DumPConnectionTimer"_s, d.DumpConnectionTimer, &R::DumpConnectionTimer),
        integer(ss, u"CleanTimer"_s, d.CleanTimer, &R::CleanTimer),
        boolean(ss, u"ScreenSPict"_s, d.ScreenSPict, &R::ScreenSPict),
        text(ss, u"ScreenSImage"_s, d.ScreenSImage, &R::ScreenSImage),
        boolean(ss, u"ScreenSWrap"_s, d.ScreenSWrap, &R::ScreenSWrap),
        text(ss, u"MainUrl"_s, d.MainUrl, &R::MainUrl),

        integer(sett, u"FontSize"_s, d.FontSize, &R::FontSize),
        integer(sett, u"ComButHeight"_s, d.ComButHeight, &R::ComButHeight),
        integer(sett, u"SpeedButHeight"_s, d.SpeedButHeight, &R::SpeedButHeight),
        integer(sett, u"TempFontSize"_s, d.TempFontSize, &R::TempFontSize),
        integer(sett, u"CommSpeedBFontSize"_s, d.ComSpeedBFontSize, &R::ComSpeedBFontSize),
        colour(sett, u"BackGndColor"_s, d.BackGndColor, &R::BackGndColor),
        colour(sett, u"TextColor"_s, d.TextColor, &R::TextColor),
        colour(sett, u"AccentColor"_s, d.AccentColor, &R::AccentColor),
        integer(sett, u"BtnRounding"_s, d.btnRounding, &R::btnRounding),
        boolean(sett, u"UseSingleButtons"_s, d.UseSingleButtons, &R::UseSingleButtons),
        boolean(sett, u"UseWideNav"_s, d.UseWideNav, &R::UseWideNav),
        integer(sett, u"NoColumns"_s, d.NoColumns, &R::NoColumns),
        integer(sett, u"RowHeight"_s, d.RowHeight, &R::RowHeight),
        integer(sett, u"NavHeight"_s, d.NavHeight, &R::NavHeight),
        integer(sett, u"NavWidth"_s, d.NavWidth, &R::NavWidth),
        integer(sett, u"GlowPercent"_s, d.GlowPercent, &R::GlowPercent),
        integer(sett, u"StatTimer"_s, d.StatTimer, &R::StatTimer),
        boolean(sett, u"AutoCloseWeb"_s, d.AutoCloseWeb, &R::AutoCloseWeb),
        boolean(sett, u"DispNuvo"_s, d.DispNuvo, &R::DispNuvo),
        boolean(sett, u"DispSiedle"_s, d.DispSiedle, &R::DispSiedle),
        boolean(sett, u"EndUserOnly"_s, d.EndUserOnly, &R::EndUserOnly),
        boolean(sett, u"AMinimalise"_s, d.AMinimalise, &R::AMinimalise),
        text(sett, u"EndUserC"_s, d.EndUserC, &R::EndUserC),
        integer(sett, u"StartDelay"_s, d.StartDelay, &R::StartDelay),
        colour(sett, u"btnBevelColorOn"_s, d.btnBevelColorOn, &R::btnBevelColorOn),
        colour(sett, u"btnBevelColorOff"_s, d.btnBevelColorOff, &R::btnBevelColorOff),
        colour(sett, u"btnTextColorOn"_s, d.btnTextColorOn, &R::btnTextColorOn),
        colour(sett, u"btnTextColorOff"_s, d.btnTextColorOff, &R::btnTextColorOff),
        colour(sett, u"HeatingOnColor"_s, d.HeatingOnColor, &R::HeatingOnColor),
        colour(sett, u"HeatingOffColor"_s, d.HeatingOffColor, &R::HeatingOffColor),
        boolean(sett, u"btnOnOffColors"_s, d.btnOnOffColors, &R::btnOnOffColors),
        text(sett, u"TouchMainNav"_s, d.TouchMainNav, &R::TouchMainNav),

        integer(u"TSM"_s, u"FollowingGr"_s, d.FollowingTSMGR, &R::FollowingTSMGR),
        integer(u"TSM"_s, u"FollowingAd"_s, d.FollowingTSMAD, &R::FollowingTSMAD),

        boolean(u"DMX"_s, u"Color4"_s, d.DMXColor4, &R::DMXColor4),
        boolean(u"DMX"_s, u"Fade"_s, d.DMXFade, &R::DMXFade),
    };
    // Each preset adds four keys: PSnR, PSnG, PSnB and PSnName. The empty member pointer means
    // these keys fill no SettingsRecord field.
    for (int n = 1; n <= 8; ++n) {
        const DmxPreset p = defaultDmxPreset(n);
        const QString ps = u"PS"_s + QString::number(n);
        // For n = 3 the row {0, 0, 255} gives PS3R 0, PS3G 0, PS3B 255 and PS3Name "Preset3".
        t.append({u"DMX"_s, ps + u'R', SettingType::Integer, p.red, {}});
        t.append({u"DMX"_s, ps + u'G', SettingType::Integer, p.green, {}});
        t.append({u"DMX"_s, ps + u'B', SettingType::Integer, p.blue, {}});
        t.append({u"DMX"_s, ps + u"Name"_s, SettingType::Text, p.name, {}});
    }
    // The Nuvo and Halvane keys come after the presets, so they sit at the end of the table.
    t.append({
        boolean(u"Nuvo"_s, u"AutoClose"_s, d.NuvAutoClose, &R::NuvAutoClose),
        boolean(u"Nuvo"_s, u"Internet"_s, d.NuvInternetState, &R::NuvInternetState),

        text(u"Halvane"_s, u"ManualUrl"_s, d.ManualUrl, &R::ManualUrl),
        text(u"Halvane"_s, u"UpdateServer"_s, d.UpdateServer, &R::UpdateServer),
        text(u"Halvane"_s, u"IconServer"_s, d.IconServer, &R::IconServer),
        text(u"Halvane"_s, u"SsdpAddress"_s, d.SsdpAddress, &R::SsdpAddress),
        integer(u"Halvane"_s, u"SsdpPort"_s, d.SsdpPort, &R::SsdpPort),
        integer(u"Halvane"_s, u"PlayerPort"_s, d.PlayerPort, &R::PlayerPort),
        integer(u"Halvane"_s, u"PlayerHttpPort"_s, d.PlayerHttpPort, &R::PlayerHttpPort),
        boolean(u"Halvane"_s, u"AutoReconnect"_s, d.AutoReconnect, &R::AutoReconnect),
        boolean(u"Halvane"_s, u"OfflineBanner"_s, d.OfflineBanner, &R::OfflineBanner),
    });
    return t;
}

} // namespace

const QList<SettingKey> &all()
{
    // A function-local static is built once, on the first call, and never changed afterwards. The
    // pointers that find() returns therefore stay valid for the rest of the program.
    static const QList<SettingKey> table = buildTable();
    return table;
}

// Both the section and the key are compared case-insensitively in a linear scan, so ("sett",
// "fontsize") finds Sett/FontSize. An unknown pair gives nullptr.
const SettingKey *find(const QString &section, const QString &key)
{
    for (const SettingKey &k : all()) {
        if (k.section.compare(section, Qt::CaseInsensitive) == 0 &&
            k.key.compare(key, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

DmxPreset defaultDmxPreset(int n)
{
    // A number outside 1..8 gives a default-constructed DmxPreset instead of reading past the
    // table.
    if (n < 1 || n > 8)
        return {};
    const auto &p = kPresets[n - 1];
    // The default name is "Preset" followed by the number, for example "Preset6".
    return {p[0], p[1], p[2], u"Preset"_s + QString::number(n)};
}

namespace {

// The views point at string literals, so the table below can be constexpr and needs no allocation.
struct Meaning
{
    QStringView section;
    QStringView key;
    QStringView text;
};

// One line per key of the table, spelled as the table spells it; the DMX presets are worded in
// presetMeaning(). Words in quotes are the panel's own captions.
constexpr Meaning kMeanings[] = {
    {u"MTPath", u"ProjDir",
     u"The project folder, ending in a slash. Empty or not a folder: after the start-up countdown the "
     u"panel asks for the project's MTNav.xml and stores its folder here."},

    {u"MTCom", u"LanHost", u"Address of the bus gateway. Empty: the panel never connects."},
    {u"MTCom", u"LanPort", u"TCP port of the bus gateway."},
    {u"MTCom", u"BusMon", u"1 shows the bus monitor, every telegram as a line, on the main screen."},

    {u"MTSS", u"DumPConnection",
     u"1 drops the gateway link at the inactivity timeout and asks the states when a screen opens "
     u"(\"Autom Verbreken\"); 0 keeps the link and polls the states at start-up."},
    {u"MTSS", u"DumPConnectionTimer",
     u"Seconds without a touch before the inactivity timeout (home screen, picture, link dropped)."},
    {u"MTSS", u"CleanTimer", u"Seconds the cleaning lock (\"Reinigen\") ignores every touch."},
    {u"MTSS", u"ScreenSPict", u"1: the main area shows the picture ScreenSImage; 0: the web page MainUrl."},
    {u"MTSS", u"ScreenSImage", u"PNG file shown in the main area; empty or missing: the built-in picture."},
    {u"MTSS", u"ScreenSWrap", u"1 stretches the picture over the whole main area."},
    {u"MTSS", u"MainUrl", u"Web page of the main area; a typed address or a reaction's page is stored here."},

    {u"Sett", u"FontSize", u"Point size of the captions of buttons and lists."},
    {u"Sett", u"ComButHeight",
     u"Width in pixels of the communication buttons along the main screen's bottom."},
    {u"Sett", u"SpeedButHeight", u"Height in pixels of the speed buttons on the main screen's left."},
    {u"Sett", u"TempFontSize", u"Point size of the measured temperature (top bar and thermostat screen)."},
    {u"Sett", u"CommSpeedBFontSize", u"Point size of the communication buttons' captions."},
    {u"Sett", u"BackGndColor", u"Background colour of the main screen's panels."},
    {u"Sett", u"TextColor", u"Colour of texts and of the speed buttons' captions."},
    {u"Sett", u"AccentColor",
     u"Accent colour: window frame, bottom bar, button bevels, communication buttons' captions."},
    {u"Sett", u"BtnRounding", u"Corner rounding of the touch buttons, in pixels."},
    {u"Sett", u"UseSingleButtons",
     u"Button screen: 1 puts one full-width button per row (NoColumns unused)."},
    {u"Sett", u"UseWideNav", u"Button screen: 1 widens the splitter between rooms and buttons."},
    {u"Sett", u"NoColumns", u"Button screen: number of button columns."},
    {u"Sett", u"RowHeight", u"Button screen: height of a button in pixels."},
    {u"Sett", u"NavHeight", u"Height in pixels of an item of the room and module lists."},
    {u"Sett", u"NavWidth", u"Button screen: width in pixels of the room list."},
    {u"Sett", u"GlowPercent", u"Glow of the touch buttons, 0 to 100 percent."},
    {u"Sett", u"StatTimer", u"Milliseconds between two questions of the status poll."},
    {u"Sett", u"AutoCloseWeb", u"1: the inactivity timeout brings the main area back to the picture."},
    {u"Sett", u"DispNuvo", u"1 shows the music icon (the player screen) in the dock."},
    {u"Sett", u"DispSiedle", u"1 shows the door-station icon in the dock."},
    {u"Sett", u"EndUserOnly",
     u"1 locks the panel for the end user: \"Afsluiten\" and \"Instellingen\" ask the access code."},
    {u"Sett", u"AMinimalise", u"1 shows the minimise icon (main screen and button screen)."},
    {u"Sett", u"EndUserC", u"The access code asked when EndUserOnly is 1."},
    {u"Sett", u"StartDelay",
     u"Seconds of the start-up countdown before the project is loaded and the link made."},
    {u"Sett", u"btnBevelColorOn", u"Button screen: bevel colour of a button that is on (btnOnOffColors 1)."},
    {u"Sett", u"btnBevelColorOff",
     u"Button screen: bevel colour of a button that is off (btnOnOffColors 1)."},
    {u"Sett", u"btnTextColorOn", u"Button screen: caption colour of a button that is on (btnOnOffColors 1)."},
    {u"Sett", u"btnTextColorOff",
     u"Button screen: caption colour of a button that is off (btnOnOffColors 1)."},
    {u"Sett", u"HeatingOnColor", u"Colour of the top bar's strip while the followed thermostat heats."},
    {u"Sett", u"HeatingOffColor",
     u"Colour of the top bar's strip while the followed thermostat does not heat."},
    {u"Sett", u"btnOnOffColors",
     u"Button screen: 1 colours buttons by their state with the four btn...Color keys, 0 with the "
     u"project's own fonts."},
    {u"Sett", u"TouchMainNav",
     u"Home screen: the room the panel starts on and returns to at the inactivity timeout; empty: the "
     u"main screen."},

    {u"TSM", u"FollowingGr", u"Group of the thermostat followed in the main screen's top bar."},
    {u"TSM", u"FollowingAd", u"Address of the thermostat followed in the main screen's top bar."},

    {u"DMX", u"Color4", u"RGB screen: 1 shows the fourth (white) channel."},
    {u"DMX", u"Fade", u"RGB screen: 1 sends colours with fade."},

    {u"Nuvo", u"AutoClose", u"1: the inactivity timeout closes the player screen."},
    {u"Nuvo", u"Internet",
     u"The player screen's switch \"Geen internet aanwezig\", kept as set; nothing else reads it."},

    {u"Halvane", u"ManualUrl",
     u"Address of the user manual (the help icon and the settings screen's Info page)."},
    {u"Halvane", u"UpdateServer",
     u"Server asked at every start for /Software/Update.ini (the update check)."},
    {u"Halvane", u"IconServer", u"Base address of the icons of the player screen's lists."},
    {u"Halvane", u"SsdpAddress",
     u"Where the player search is sent: the discovery multicast group, or one player's address."},
    {u"Halvane", u"SsdpPort", u"UDP port of the player search."},
    {u"Halvane", u"PlayerPort", u"TCP port of the players' command link."},
    {u"Halvane", u"PlayerHttpPort", u"HTTP port of the players' name page and pictures."},
    {u"Halvane", u"AutoReconnect",
     u"1: a lost gateway link comes back by itself (after 1, 2, 4, 8, 16, then every 30 s), followed by "
     u"a status poll, and faces not confirmed since the loss show dimmed. 0: only at the next activity."},
    {u"Halvane", u"OfflineBanner",
     u"1: a band across the top says \"Geen verbinding met de installatie\" while the link is down for "
     u"more than 5 s (not when dropped on purpose); a tap connects."},
};

// PS1R ... PS8Name of [DMX]: the RGB screen's eight presets.
QString presetMeaning(const QString &key)
{
    // The pattern is anchored at both ends, so "PS1Rx" does not match. Only digits 1 to 8 match,
    // so "PS9R" does not either. Case is ignored, so "ps2g" matches.
    static const QRegularExpression pattern(u"^PS([1-8])(R|G|B|Name)$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(key);
    // A DMX key that is not a preset key gives an empty text, and meaning() then looks it up in
    // kMeanings.
    if (!m.hasMatch())
        return {};
    const QString n = m.captured(1);
    // The part is upper-cased so that "name", "Name" and "NAME" all compare equal to "NAME".
    const QString part = m.captured(2).toUpper();
    if (part == u"NAME"_s)
        return u"RGB screen: name of preset "_s + n + u", as its button shows it."_s;
    // Anything that is not R or G can only be B here, because the pattern allows no other part.
    // PS2G yields "RGB screen: green of preset 2, 0 to 255."
    const QString colour = part == u"R"_s ? u"red"_s : part == u"G"_s ? u"green"_s : u"blue"_s;
    return u"RGB screen: "_s + colour + u" of preset "_s + n + u", 0 to 255."_s;
}

} // namespace

// Only keys that find() knows get a meaning. A key that is in kMeanings but missing from the table
// yields an empty text.
QString meaning(const SettingKey &key)
{
    if (!find(key.section, key.key))
        return {};
    // Preset keys are tried first because kMeanings has no line for them.
    if (key.section.compare(u"DMX"_s, Qt::CaseInsensitive) == 0) {
        const QString preset = presetMeaning(key.key);
        if (!preset.isEmpty())
            return preset;
    }
    // The comparison ignores case, in the same way as find(). A known key with no line in
    // kMeanings falls through to the empty result.
    for (const Meaning &m : kMeanings) {
        if (key.section.compare(m.section, Qt::CaseInsensitive) == 0 &&
            key.key.compare(m.key, Qt::CaseInsensitive) == 0)
            return m.text.toString();
    }
    return {};
}

} // namespace SettingKeys
