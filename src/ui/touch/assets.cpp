/*
 * Turns the program's bundled SVG pictures into pixmaps. The path accessors name the resources,
 * and each picture accessor passes its path to renderSvg; glyph builds its path from a name,
 * renders it, then recolours it. renderSvg alone checks the size and ratio, draws the SVG centred
 * into a transparent image in device pixels, and returns a null pixmap on any failure.
 */
#include "touch/assets.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

QString Assets::logoOnPath()
{
    return u":/assets/link-on.svg"_s;
}

QString Assets::logoOffPath()
{
    return u":/assets/link-off.svg"_s;
}

QString Assets::projectLogoPath()
{
    return u":/assets/halvane-logo.svg"_s;
}

QString Assets::defaultPicturePath()
{
    return u":/assets/house.svg"_s;
}

QString Assets::iconLicencePath()
{
    return u":/assets/LICENSE-mdi-svg.txt"_s;
}

QPixmap Assets::logoOn(QSize size, qreal devicePixelRatio)
{
    return renderSvg(logoOnPath(), size, devicePixelRatio);
}

QPixmap Assets::logoOff(QSize size, qreal devicePixelRatio)
{
    return renderSvg(logoOffPath(), size, devicePixelRatio);
}

QPixmap Assets::projectLogo(QSize size, qreal devicePixelRatio)
{
    return renderSvg(projectLogoPath(), size, devicePixelRatio);
}

QPixmap Assets::defaultPicture(QSize size, qreal devicePixelRatio)
{
    // Passing fill makes the house cover the whole size, cropped at the edges.
    return renderSvg(defaultPicturePath(), size, devicePixelRatio, true);
}

QPixmap Assets::glyph(const QString &name, QSize size, const QColor &colour, qreal devicePixelRatio)
{
    QPixmap pm = renderSvg(u":/assets/mdi/"_s + name + u".svg"_s, size, devicePixelRatio);
    if (pm.isNull())
        return pm;
    // The glyph's own alpha keeps its shape; the colour fills it.
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The pixmap already carries its ratio, so the painter works in device-independent units:
    // 24×24 at ratio 2 is 48×48 pixels but filled as 24×24, which still covers every pixel.
    p.fillRect(QRect(QPoint(0, 0), pm.deviceIndependentSize().toSize()), colour);
    p.end();
    return pm;
}

QPixmap Assets::renderSvg(const QString &path, QSize size, qreal devicePixelRatio, bool fill)
{
    if (size.isEmpty() || devicePixelRatio <= 0)
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // Either side over 8192 pixels gives a null pixmap.
    if (pixels.width() > 8192 || pixels.height() > 8192)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    const QSizeF natural = renderer.viewBoxF().size();
    // A 100×50 view box in 150×150 pixels becomes 150×75, centred at y 37.5. With fill it becomes
    // 300×150 at x −75, and the sides fall outside.
    QSizeF target = natural.isEmpty() ? QSizeF(pixels)
                                      : natural.scaled(QSizeF(pixels), fill ? Qt::KeepAspectRatioByExpanding
                                                                            : Qt::KeepAspectRatio);
    const QRectF bounds(
        QPointF((pixels.width() - target.width()) / 2.0, (pixels.height() - target.height()) / 2.0), target);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&p, bounds);
    p.end();
    QPixmap pm = QPixmap::fromImage(std::move(image));
    // The ratio makes the pixmap show at `size` on screen.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}
