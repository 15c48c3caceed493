#pragma once

#include "app/screencontext.h"
#include "panel/rgblogic.h"
#include "screens/screentopbar.h"

#include <QList>
#include <QWidget>

class ColourField;
class QLabel;
class SliderSwitch;
class Spinner;
class TouchButton;
class TouchListBox;
class TrackBar;

// The RGB light screen: the four channels of a colour light (red, green, blue and white) on track
// bars and on a colour field to drag a finger over, the colour shown as the module has it, eight
// presets, eight light loops and a reset. A colour leaves only when the finger lifts, so a moving
// finger never floods the bus.
//
// What is sent is decided by RgbLogic; this page shows it.
class TRGB final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRGB)

public:
    static constexpr auto PageName = u"TRGB";

    explicit TRGB(ScreenContext &context, QWidget *parent = nullptr);
    ~TRGB() override;

    RgbLogic &logic() { return m_logic; }

    // ---- the screen's operations -------------------------------------------------------------
    void FormShow();
    void FillModuleList();
    void lbModulesItemSelected(int index);
    // The session's SetResult: the module's colour answer is complete.
    void SetResult();
    void SendColour();
    void presetClick(int preset);
    void btnSaveAsPresetClick();
    void FillPresetNames();
    void btnPresetSaveClick();
    void btnPresetCancelClick();
    void btnResetRGBClick();
    void btnHomeClick();

    // The channels as the track bars hold them, and set (quietly).
    RgbLogic::Colour colour() const;
    void setColour(const RgbLogic::Colour &colour);

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchListBox *moduleList() const { return lbModules; }
    QWidget *moduleListPanel() const { return panSelect; }
    TrackBar *trackBar(int channel) const { return m_bars.value(channel); }
    ColourField *colourField() const { return m_field; }
    QWidget *mixedColourPanel() const { return panColors; }
    QList<TouchButton *> presetPanels() const { return m_presets; }
    QList<TouchButton *> loopButtons() const { return m_loops; }
    QWidget *presetRow() const { return panPresets; }
    QWidget *loopRow() const { return panLoops; }
    QWidget *savePresetPanel() const { return panSavePreset; }
    Spinner *savePresetChooser() const { return spSavePreset; }
    QWidget *settingsPanel() const { return panSettings; }
    SliderSwitch *fadeSwitch() const { return slFade; }
    SliderSwitch *loopsSwitch() const { return slLoops; }
    SliderSwitch *whiteSwitch() const { return sl4Color; }
    TouchButton *button(const QString &accessibleName) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QWidget *buildChannels();
    QWidget *buildRows();
    void buildSavePanel();
    void applyAppearance();
    void readPresets();
    void showModuleList(bool shown);
    void showRows(bool presets);
    void showMixedColour();
    void placeSavePanel();

    ScreenContext &m_context;
    RgbLogic m_logic;

    ScreenTopBar m_top;
    QWidget *panTop = nullptr;
    TouchButton *btnHome = nullptr;
    QLabel *lblSelected = nullptr;
    QLabel *lblTime = nullptr;
    TouchButton *btnRefresh = nullptr;
    TouchButton *btnSettings = nullptr;
    TouchButton *btnShowModules = nullptr;
    TouchButton *btnHideModules = nullptr;
    QWidget *panSelect = nullptr;
    TouchListBox *lbModules = nullptr;
    QWidget *panMain = nullptr;
    QList<TrackBar *> m_bars;
    QList<QLabel *> m_barValues;
    QWidget *panWhite = nullptr;
    ColourField *m_field = nullptr;
    QWidget *panColors = nullptr;
    SliderSwitch *slFade = nullptr;
    TouchButton *btnResetRGB = nullptr;
    QWidget *panRows = nullptr;
    SliderSwitch *slLoops = nullptr;
    TouchButton *btnSaveAsPreset = nullptr;
    QWidget *panPresets = nullptr;
    QList<TouchButton *> m_presets;
    QWidget *panLoops = nullptr;
    QList<TouchButton *> m_loops;
    QWidget *panSavePreset = nullptr;
    Spinner *spSavePreset = nullptr;
    TouchButton *btnPresetSave = nullptr;
    TouchButton *btnPresetCancel = nullptr;
    QWidget *panSettings = nullptr;
    SliderSwitch *sl4Color = nullptr;
};
