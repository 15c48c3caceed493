/*
 * Builds the two picture collections of the icon set from a fixed table of 71 entries, each
 * pairing a name with an icon glyph. createCollection reads each glyph's SVG from the Qt resources
 * and registers a painting lambda that draws an optional glow, a gradient disc with a ring, and
 * the glyph tinted in the tone's colours. An entry without a glyph, or whose file cannot be
 * opened, is added empty under its name, so the indices stay aligned with the buttons' Dim. names,
 * glyphName and glyphResource read the same table.
 */
#include "touch/iconset.h"

#include "platform/logging.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

struct IconEntry
{
    const char *name;  // the entry's name in the icon set
    const char *glyph; // Material Design Icons glyph (file name without .svg), null for none
};

// The icon set, in `Dim` order. The build reads the glyph names from this table to put exactly
// these SVG files into the program's resources, so keep one entry per line in this form.
// clang-format off
constexpr IconEntry kIcons[] = {
    {"noimage.png", nullptr},
    {"Lamp", "lightbulb"},
    {"Stopcontacten", "power-socket-eu"},
    {"GaragepoortOpen", "garage-open"},
    {"Audio", "speaker"},
    {"RolluikOp", "window-shutter-open"},
    {"RolluikNeer", "window-shutter"},
    {"Dimmer", "lightbulb-on-50"},
    {"Sfeer", "lamps"},
    {"PijlOp", "arrow-up-bold"},
    {"PijlNeer", "arrow-down-bold"},
    {"SfeerOpnemen", "record-circle-outline"},
    {"Camera", "cctv"},
    {"Alarm", "alarm-light"},
    {"AanUit", "power"},
    {"Verwarming", "radiator"},
    {"Ventilator", "fan"},
    {"Wasmachien", "washing-machine"},
    {"Droogkast", "tumble-dryer"},
    {"Bel", "bell-ring"},
    {"AllesUit", "lightbulb-group-off"},
    {"Kookplaat", "stove"},
    {"SfeerKoken", "chef-hat"},
    {"SfeerTv", "television"},
    {"SfeerRomantisch", "candle"},
    {"SfeerOntbijt", "coffee"},
    {"SfeerEten", "silverware-fork-knife"},
    {"SfeerBezoek", "account-group"},
    {"Afwasmachien", "dishwasher"},
    {"Airco", "air-conditioner"},
    {"Deur", "door"},
    {"DimmerNeer", "brightness-2"},
    {"DimmerOp", "white-balance-sunny"},
    {"GaragepoortDicht", "garage"},
    {"HekkenDicht", "gate"},
    {"HekkenOpen", "gate-open"},
    {"Help", "help-circle-outline"},
    {"Muziek", "music"},
    {"Opslaan", "content-save"},
    {"Pomp", "water-pump"},
    {"RaamDicht", "window-closed-variant"},
    {"RaamOpen", "window-open-variant"},
    {"SchuifpoortDicht", "gate-arrow-left"},
    {"SchuifpoortOpen", "gate-arrow-right"},
    {"SfeerParty", "party-popper"},
    {"Status", "list-status"},
    {"ZonneschermDicht", "roller-shade-closed"},
    {"ZonneschermOpen", "awning"},
    {"Badkamer", "shower"},
    {"Berging", "archive"},
    {"Bureau", "desk"},
    {"Dressing", "hanger"},
    {"Eetkamer", "table-chair"},
    {"Garage", "garage-variant"},
    {"HuisAlgemeen", "home"},
    {"Inkom", "door-open"},
    {"Kelder", "stairs-down"},
    {"Keuken", "countertop"},
    {"Klokscherm", "clock-outline"},
    {"Living", "sofa"},
    {"Magazijn", "warehouse"},
    {"Poolhouse", "pool"},
    {"Slaapkamer", "bed"},
    {"Terras", "balcony"},
    {"Tuin", "flower"},
    {"Vergaderzaal", "presentation"},
    {"Wasplaats", "tshirt-crew"},
    {"Wc", "toilet"},
    {"Werkplaats", "hammer-wrench"},
    {"Winkel", "store"},
    {"Zolder", "stairs-up"},
};
// clang-format on
static_assert(std::size(kIcons) == IconSet::EntryCount);

// The colours of one tone, used by paintIcon.
struct ToneStyle
{
    QColor discTop;
    QColor discBottom;
    QColor ring;
    QColor glyph;
    QColor glow; // transparent for none
};

ToneStyle styleFor(IconSet::Tone tone)
{
    // The On tone has an opaque glow colour; the Off tone's transparent glow makes paintIcon skip
    // the glow.
    if (tone == IconSet::Tone::On)
        return {QColor(0xff, 0xd8, 0x78), QColor(0xf5, 0xa5, 0x24), QColor(0xb8, 0x6e, 0x00),
                QColor(0x4e, 0x2c, 0x00), QColor(0xff, 0xb9, 0x3c, 150)};
    return {QColor(0xf6, 0xf7, 0xf8, 240), QColor(0xdb, 0xe0, 0xe4, 240), QColor(0x8c, 0x98, 0xa2),
            QColor(0x55, 0x62, 0x6c), Qt::transparent};
}

// The glyph in one colour: rendered white from the SVG, then coloured through its own alpha.
QImage tintedGlyph(QSvgRenderer &renderer, QSize size, const QColor &color)
{
    QImage glyph(size, QImage::Format_ARGB32_Premultiplied);
    // A premultiplied image that starts fully transparent, so only the glyph's own pixels get
    // alpha.
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    // SourceIn keeps the rendered alpha and replaces its colour, so whatever colours the SVG has,
    // the glyph comes out in one colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(glyph.rect(), color);
    return glyph;
}

void paintIcon(QImage &image, const QByteArray &svg, const ToneStyle &style)
{
    QSvgRenderer renderer(svg);
    // An SVG that does not parse leaves the picture unpainted.
    if (!renderer.isValid())
        return;
    const qreal side = qMin(image.width(), image.height());
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // Everything scales with the shorter side. At 60x60: disc radius 26.4, glow radius 30, ring
    // pen 1.5, and a glyph of round(34.8) = 35 pixels.
    const qreal radius = side * 0.44;

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (style.glow.alpha() > 0) {
        QRadialGradient glow(centre, side / 2.0);
        QColor clear = style.glow;
        clear.setAlpha(0);
        glow.setColorAt(0.0, style.glow);
        // The glow stays full to 80% of its radius and then fades to transparent at the edge.
        glow.setColorAt(0.80, style.glow);
        glow.setColorAt(1.0, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, side / 2.0, side / 2.0);
    }
    // A vertical gradient from the disc's top to its bottom.
    QLinearGradient disc(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    disc.setColorAt(0.0, style.discTop);
    disc.setColorAt(1.0, style.discBottom);
    p.setBrush(disc);
    // The ring pen is never thinner than one pixel on small pictures.
    p.setPen(QPen(style.ring, qMax(1.0, side / 40.0)));
    p.drawEllipse(centre, radius, radius);

    const int glyphSide = qRound(side * 0.58);
    const QImage glyph = tintedGlyph(renderer, QSize(glyphSide, glyphSide), style.glyph);
    // Placed so that the glyph's centre is the disc's centre.
    p.drawImage(QPointF(centre.x() - glyphSide / 2.0, centre.y() - glyphSide / 2.0), glyph);
}

} // namespace

// Both tones are built at construction, so each glyph's SVG file is read twice.
IconSet::IconSet() : m_off(createCollection(Tone::Off)), m_on(createCollection(Tone::On)) {}

QStringList IconSet::names()
{
    QStringList list;
    list.reserve(EntryCount);
    for (const IconEntry &entry : kIcons)
        list.append(QString::fromLatin1(entry.name));
    return list;
}

QString IconSet::glyphName(int index)
{
    // Out of range, or an entry with no glyph (entry 0), gives an empty string.
    if (index < 0 || index >= EntryCount || !kIcons[index].glyph)
        return {};
    return QString::fromLatin1(kIcons[index].glyph);
}

QString IconSet::glyphResource(int index)
{
    const QString glyph = glyphName(index);
    // Index 1, for example, gives ":/assets/mdi/lightbulb.svg".
    return glyph.isEmpty() ? QString() : u":/assets/mdi/"_s + glyph + u".svg"_s;
}

PictureCollection IconSet::createCollection(Tone tone)
{
    PictureCollection collection(PictureSize);
    const ToneStyle style = styleFor(tone);
    for (int i = 0; i < EntryCount; ++i) {
        const QString name = QString::fromLatin1(kIcons[i].name);
        const QString resource = glyphResource(i);
        if (resource.isEmpty()) {
            // Entry 0 has no glyph; the empty entry keeps its name and index.
            collection.addEmpty(name);
            continue;
        }
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly)) {
            // A missing resource is logged and keeps its slot as an empty entry.
            qCWarning(lcTouch) << "icon set: missing picture" << resource;
            collection.addEmpty(name);
            continue;
        }
        const QByteArray svg = file.readAll();
        // The lambda holds its own copies of the SVG bytes and the style, so it does not depend on
        // the file or on this function's locals.
        collection.addPicture(name, [svg, style](QImage &image) { paintIcon(image, svg, style); });
    }
    return collection;
}
