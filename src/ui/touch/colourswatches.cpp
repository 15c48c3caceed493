/*
 * A grid of touch buttons, four per row, built from the static swatch table; a tap on a button
 * emits chosen() with that swatch's TColor. Each button gets its swatch name as accessible name
 * and tooltip, and an object name numbered in table order, so childByAccessibleName and tests can
 * find it.
 */
#include "touch/colourswatches.h"

#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QGridLayout>

ColourSwatches::ColourSwatches(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(8);
    int n = 0;
    for (const Swatch &swatch : swatches()) {
        auto *b = new TouchButton(this);
        const QString name = QString::fromUtf16(swatch.name);
        // Numbered in table order, swatch0 to swatch19.
        b->setObjectName(QStringLiteral("swatch") + QString::number(n));
        b->setAccessibleName(name);
        b->setToolTip(name);
        b->setColor(toQColor(swatch.colour));
        b->setFixedSize(72, 56);
        // The colour is copied into the lambda, so the connection does not depend on the loop
        // variable.
        const TColor colour = swatch.colour;
        connect(b, &TouchButton::clicked, this, [this, colour] { Q_EMIT chosen(colour); });
        // Index n goes to row n / 4 and column n % 4: index 9 lands at row 2, column 1, and the 20
        // entries fill five rows.
        grid->addWidget(b, n / 4, n % 4);
        ++n;
    }
}

ColourSwatches::~ColourSwatches() = default;

const QList<ColourSwatches::Swatch> &ColourSwatches::swatches()
{
    // Built once, on the first call, in grid order. The names are UTF-16 literals with static
    // storage, so the raw pointers in Swatch stay valid.
    static const QList<Swatch> list{
        {ColorCodec::clBlack, u"Zwart"},
        {0x000080, u"Kastanjebruin"},
        {ColorCodec::clGreen, u"Groen"},
        {0x008080, u"Olijfgroen"},
        {0x800000, u"Marineblauw"},
        {0x800080, u"Paars"},
        {0x808000, u"Blauwgroen"},
        {0x808080, u"Grijs"},
        {0xC0C0C0, u"Zilver"},
        {ColorCodec::clRed, u"Rood"},
        {0x00FF00, u"Limoengroen"},
        {0x00FFFF, u"Geel"},
        {ColorCodec::clBlue, u"Blauw"},
        {0xFF00FF, u"Fuchsia"},
        {0xFFFF00, u"Aqua"},
        {0xFFFFFF, u"Wit"},
        {0xC0DCC0, u"Mintgroen"},
        {0xF0CAA6, u"Hemelsblauw"},
        {0xF0FBFF, u"Crème"},
        {0xA4A0A0, u"Middengrijs"},
    };
    return list;
}
