/*
 * Draws the player's pictures with QPainter onto an in-memory QImage and encodes them as PNG or
 * JPEG bytes. Every colour, shape and position is computed from the input alone: a string hash for
 * icons, and plain arithmetic on the number for covers and station pictures. Repeated calls
 * therefore give identical bytes. The helpers in the anonymous namespace do the hashing, the
 * encoding and the polygon geometry. Each public function keeps one painter for its whole drawing
 * and ends it before encoding.
 */
#include "fakepictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace FakePictures {

namespace {

// FNV-1a: stable across runs, unlike qHash, so a name keeps its colour.
quint32 stableHash(QStringView text)
{
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

// Encodes into a byte array through a QBuffer, with no file involved; a quality of -1 leaves the
// format's default in place.
QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The corners lie evenly on a circle, the first at angle `turn` in radians. With three corners and
// a turn of 0, the first corner points right, which gives the play triangle.
QPolygonF regularPolygon(QPointF centre, qreal radius, int corners, qreal turn)
{
    QPolygonF polygon;
    for (int i = 0; i < corners; ++i) {
        const qreal angle = turn + 2 * M_PI * i / corners;
        polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

} // namespace

QByteArray icon(QStringView name)
{
    // Separate bit ranges of the hash pick independent features. For a hash of 1000, the hue is
    // 1000 % 360 = 280, (1000 >> 9) % 3 = 1 picks the rounded square, and (1000 >> 13) % 3 = 0
    // picks the play triangle.
    const quint32 hash = stableHash(name);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // The corners outside the round or hexagonal shape must stay see-through, so the image starts
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QColor colour = QColor::fromHsv(int(hash % 360), 170, 220);
    QLinearGradient shade(0, 4, 0, 60);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(115));
    painter.setBrush(shade);
    const QRectF outer(4, 4, 56, 56);
    switch ((hash >> 9) % 3) {
    case 0:
        painter.drawEllipse(outer);
        break;
    case 1:
        painter.drawRoundedRect(outer, 12, 12);
        break;
    default:
        painter.drawPolygon(regularPolygon(outer.center(), 29, 6, M_PI / 6));
    }

    painter.setBrush(QColor(255, 255, 255, 230));
    const QPointF centre = outer.center();
    switch ((hash >> 13) % 3) {
    case 0: // a play triangle
        painter.drawPolygon(regularPolygon(centre + QPointF(2, 0), 14, 3, 0));
        break;
    case 1: // two bars
        painter.drawRoundedRect(QRectF(centre.x() - 11, centre.y() - 12, 8, 24), 2, 2);
        painter.drawRoundedRect(QRectF(centre.x() + 3, centre.y() - 12, 8, 24), 2, 2);
        break;
    default: // a ring
        painter.drawEllipse(centre, 13, 13);
        // A smaller disc in the base colour on top of the white one turns it into a ring.
        painter.setBrush(colour);
        painter.drawEllipse(centre, 7, 7);
    }
    // The painter must end before the image is encoded, or the drawing may not be complete in the
    // image.
    painter.end();
    return encode(image, "PNG");
}

QByteArray albumCover(int album)
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per album: album 3 starts at hue 141 and fades into 211.
    const int hue = (album * 47) % 360;
    QLinearGradient background(0, 0, 300, 300);
    background.setColorAt(0, QColor::fromHsv(hue, 160, 230));
    background.setColorAt(1, QColor::fromHsv((hue + 70) % 360, 200, 110));
    // The gradient covers every pixel, so the RGB32 image needs no fill of its own first.
    painter.fillRect(image.rect(), background);

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const QPointF centre((album * 53 + i * 71) % 300, (album * 31 + i * 97) % 300);
        const qreal radius = 30 + (album * 13 + i * 29) % 90;
        painter.setBrush(QColor(255, 255, 255, 35 + (album * 11 + i * 17) % 60));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 250, 200));
    // The stripe's height on the cover follows album % 5: album 3 puts it at y 236.
    painter.drawRect(QRectF(0, 200 + album % 5 * 12, 300, 6));
    painter.end();
    return encode(image, "JPG", 85);
}

QByteArray stationPicture(int station)
{
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = (station * 83 + 20) % 360;
    QRadialGradient background(QPointF(150, 150), 210);
    background.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    background.setColorAt(1, QColor::fromHsv(hue, 220, 90));
    painter.fillRect(image.rect(), background);

    // Radio waves: arcs spreading from a mast.
    const QPointF mast(150, 190);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(mast, 12, 12);
    painter.setBrush(Qt::NoBrush);
    // Draws between 2 and 4 arcs, set by station % 3. Station 1 draws 3 arcs with radii 48, 76 and
    // 104, each fainter than the last (alpha 200, 160, 120).
    for (int i = 1; i <= 2 + station % 3; ++i) {
        painter.setPen(QPen(QColor(255, 255, 255, 240 - i * 40), 9, Qt::SolidLine, Qt::RoundCap));
        const qreal radius = 20 + i * 28;
        // Qt arc angles are in sixteenths of a degree, so this draws 40° through 140°, the fan
        // above the mast.
        painter.drawArc(QRectF(mast.x() - radius, mast.y() - radius, 2 * radius, 2 * radius), 40 * 16,
                        100 * 16);
    }
    painter.end();
    return encode(image, "PNG");
}

} // namespace FakePictures
