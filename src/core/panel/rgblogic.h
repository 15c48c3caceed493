#pragma once

#include "bus/telegram.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class BusPort;
class SettingsStore;
class TDataModuleKVX;
struct ExchangeFields;

// What the RGB light screen decides without a screen: the colour modules of the project, the
// colour question and its answer, a colour sent (four channels, each with or without fade), the
// eight presets of kvx.ini, the light loops, the reset, and the white-channel and fade settings.
class RgbLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RgbLogic)

public:
    static constexpr int PresetCount = 8;

    struct Colour
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        int white = 0;
        friend bool operator==(const Colour &, const Colour &) = default;
    };
    struct Preset
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        QString name;
    };
    struct Loop
    {
        const char16_t *name; // the button's object name
        QString caption;
        int code;
    };
    // The loop buttons in their order: "Stop Loops", "Loop1" … "Loop4", "Loop1234", "Random",
    // "Rainbow".
    static const QList<Loop> &loops();

    RgbLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings, ExchangeFields &fields,
             QObject *parent = nullptr);
    ~RgbLogic() override;

    // ---- the modules ---------------------------------------------------------------------------
    // FillModuleList: MTAddMembers filtered to "version = 'DMX*'", on its first record; the Names
    // of the modules in that order (empty: the project has none).
    QStringList FillModuleList();
    static QString noModuleText();
    // Choosing module `index`: KeepConAlive, its record current, AskRGBStatus.
    void selectModule(int index);
    QString selectedName() const;

    // ---- the colour ----------------------------------------------------------------------------
    // AskRGBStatus: [3, 0xE0], [A, 0xD0 + G]; the answer ends with SetResult.
    void AskRGBStatus();
    // SetResult: the answer's red, green and blue over `current` (white is not the answer's).
    Colour result(const Colour &current) const;
    // SendColour: each channel as [value, 0xE0 + k] and [A, 0x60 + G], k = 1..4 with fade, 11..14
    // without. White is sent also while its track bar is hidden.
    void SendColour(const Colour &colour, bool fade);
    // The shown colour: red + green × 256 + blue × 65536.
    static int mixed(const Colour &colour) { return colour.red + colour.green * 256 + colour.blue * 65536; }

    // ---- presets, loops, reset -----------------------------------------------------------------
    QList<Preset> presets() const;
    // A preset's colour over `current` (white keeps its value), sent.
    Colour applyPreset(int preset, const Colour &current, bool fade);
    // Stores a colour as preset p (1..8): PSpR, PSpG, PSpB; the name stays.
    void savePreset(int preset, const Colour &colour);
    // [code, 0xE5], [A, 0x60 + G].
    void sendLoop(int code);
    // [A, 0x10 + G].
    void reset();

    // ---- settings ------------------------------------------------------------------------------
    void setColor4(bool on);
    void setFade(bool on);

private:
    struct Module
    {
        int address = 0;
        int group = 0;
        bool valid = false;
    };
    Module selected() const;

    BusPort &m_bus;
    TDataModuleKVX &m_data;
    SettingsStore &m_settings;
    ExchangeFields &m_fields;
};
