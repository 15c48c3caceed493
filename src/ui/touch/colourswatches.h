#pragma once

#include "platform/colorcodec.h"

#include <QWidget>

// A finger-sized choice of colour: the sixteen standard colours of the settings file (clBlack to
// clWhite) and four soft ones, as touch buttons four across, each named in Dutch for a person and
// a test to find ("Rood", "Groen", ...). A tap chooses. Shown inside a PopupPanel.
class ColourSwatches final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourSwatches)

public:
    explicit ColourSwatches(QWidget *parent = nullptr);
    ~ColourSwatches() override;

    struct Swatch
    {
        TColor colour;
        const char16_t *name;
    };
    static const QList<Swatch> &swatches();

Q_SIGNALS:
    void chosen(TColor colour);
};
