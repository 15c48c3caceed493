#include "settings/cleaner.h"

#include "app/appearance.h"
#include "app/pagehost.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/assets.h"
#include "touch/touchbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Appearance::setBackground;
using Appearance::setTextColor;

namespace {

constexpr int kTopBarHeight = 70;
constexpr int kLogoSize = 48;
constexpr int kLeftWidth = 240;
constexpr QSize kPictureSize{180, 180};
constexpr int kCountdownPixelSize = 180;

// A four-pointed sparkle around a centre.
QPainterPath sparkle(QPointF centre, qreal radius)
{
    const qreal waist = radius * 0.22;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - radius);
    path.lineTo(centre.x() + waist, centre.y() - waist);
    path.lineTo(centre.x() + radius, centre.y());
    path.lineTo(centre.x() + waist, centre.y() + waist);
    path.lineTo(centre.x(), centre.y() + radius);
    path.lineTo(centre.x() - waist, centre.y() + waist);
    path.lineTo(centre.x() - radius, centre.y());
    path.lineTo(centre.x() - waist, centre.y() - waist);
    path.closeSubpath();
    return path;
}

// The cleaning picture: a screen with a shine wiped across it by a cloth, and a few sparkles,
// drawn for a black background.
QPixmap cleaningPicture(QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 100.0, size.height() / 100.0); // drawn on a 100 x 100 grid

    const QColor glass(0x9f, 0xd8, 0xff);
    // The screen on its foot.
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(QColor(0x1c, 0x2a, 0x36));
    p.drawRoundedRect(QRectF(8, 14, 74, 52), 5, 5);
    p.drawLine(QPointF(45, 66), QPointF(45, 78));
    p.drawLine(QPointF(32, 80), QPointF(58, 80));
    // The shine where it was wiped.
    p.setPen(QPen(glass, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 56), QPointF(46, 24));
    p.drawLine(QPointF(31, 58), QPointF(58, 25));
    // The cloth, tilted over the screen's lower right corner.
    p.save();
    p.translate(74, 64);
    p.rotate(-28);
    p.setPen(QPen(QColor(0xb8, 0x8a, 0x00), 2));
    p.setBrush(QColor(0xff, 0xc8, 0x2e));
    p.drawRoundedRect(QRectF(-15, -10, 30, 20), 4, 4);
    p.setPen(QPen(QColor(0xb8, 0x8a, 0x00), 1.5));
    for (const qreal x : {-7.0, 0.0, 7.0})
        p.drawLine(QPointF(x, -7), QPointF(x, 7));
    p.restore();
    // Sparkles.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(sparkle(QPointF(86, 14), 9));
    p.drawPath(sparkle(QPointF(94, 32), 5));
    p.setBrush(glass);
    p.drawPath(sparkle(QPointF(70, 8), 5));
    return pixmap;
}

QLabel *textLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    setTextColor(label, ColorCodec::clWhite);
    return label;
}

} // namespace

TCleaner::TCleaner(ScreenContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Reinigen"_s);
    // Touches that reach the lock stop here, as mouse events do (event()).
    setAttribute(Qt::WA_AcceptTouchEvents);
    build();

    m_countdownTimer.setInterval(1000);
    m_holdTimer.setInterval(1000);
    connect(&m_countdownTimer, &QTimer::timeout, this, &TCleaner::countdownTick);
    connect(&m_holdTimer, &QTimer::timeout, this, &TCleaner::holdTick);
    m_countdownTimer.start();
    m_holdTimer.start();
}

TCleaner::~TCleaner() = default;

void TCleaner::build()
{
    setBackground(this, ColorCodec::clBlack);
    const int fontSize = m_context.settings.record().FontSize; // as it is when the lock is made

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The top bar with the panel's logo.
    panTop = new QWidget(this);
    panTop->setObjectName(u"panTop"_s);
    panTop->setFixedHeight(kTopBarHeight);
    auto *top = new QHBoxLayout(panTop);
    top->setContentsMargins(12, 6, 12, 6);
    imgLogo = new QLabel(panTop);
    imgLogo->setObjectName(u"imgLogo"_s);
    imgLogo->setAccessibleName(u"Logo"_s);
    imgLogo->setPixmap(Assets::projectLogo(QSize(kLogoSize, kLogoSize), devicePixelRatioF()));
    top->addWidget(imgLogo);
    top->addStretch(1);
    root->addWidget(panTop);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // On the left the cleaning picture, and the button at the bottom.
    panLeft = new QWidget(this);
    panLeft->setObjectName(u"panLeft"_s);
    panLeft->setFixedWidth(kLeftWidth);
    auto *left = new QVBoxLayout(panLeft);
    left->setContentsMargins(20, 20, 20, 24);
    imgCleaning = new QLabel(panLeft);
    imgCleaning->setObjectName(u"imgCleaning"_s);
    imgCleaning->setAccessibleName(u"Scherm reinigen"_s);
    imgCleaning->setAlignment(Qt::AlignCenter);
    imgCleaning->setPixmap(cleaningPicture(kPictureSize, devicePixelRatioF()));
    btnClose = new TouchButton(u"Sluit af"_s, panLeft);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setAccessibleName(u"Sluit af"_s);
    btnClose->setFixedSize(kLeftWidth - 40, 90);
    btnClose->setColor(QColor(0x2b, 0x2b, 0x2b));
    btnClose->setBevelColor(QColor(0x80, 0x80, 0x80));
    btnClose->setTextColor(Qt::white);
    btnClose->setFontSize(fontSize);
    left->addWidget(imgCleaning);
    left->addStretch(1);
    left->addWidget(btnClose, 0, Qt::AlignHCenter);
    body->addWidget(panLeft);

    // The main area: what the lock is for, the countdown, and how to leave it.
    auto *main = new QVBoxLayout;
    main->setContentsMargins(24, 20, 32, 24);
    main->setSpacing(8);
    lblInactive = textLabel(u"De knoppen zijn nu niet actief. "_s, fontSize, this);
    lblInactive->setObjectName(u"lblInactive"_s);
    lblTouch = textLabel(u"Je kan het scherm nu gerust aanraken om te reinigen."_s, fontSize, this);
    lblTouch->setObjectName(u"lblTouch"_s);
    lblCountdown = new QLabel(this);
    lblCountdown->setObjectName(u"lblCountdown"_s);
    lblCountdown->setAlignment(Qt::AlignCenter);
    QFont big = lblCountdown->font();
    big.setPixelSize(kCountdownPixelSize);
    big.setBold(true);
    lblCountdown->setFont(big);
    lblHold = textLabel(u"Klik langer dan 5 sec op de knop om dit scherm af te sluiten of wacht tot de timer "
                        u"afgelopen is."_s,
                        fontSize, this);
    lblHold->setObjectName(u"lblHold"_s);
    main->addWidget(lblInactive);
    main->addWidget(lblTouch);
    main->addWidget(lblCountdown, 1);
    main->addWidget(lblHold);
    body->addLayout(main, 1);
    root->addLayout(body, 1);

    connect(btnClose, &TouchButton::pressed, this, &TCleaner::buttonPressed);
    connect(btnClose, &TouchButton::released, this, &TCleaner::buttonReleased);
}

// ---- shown and closed ----------------------------------------------------------------------------

void TCleaner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window coming back from being minimised
    m_countdown.start(m_context.settings.record().CleanTimer);
    // The start value at once, not the last number of the previous time until the first tick.
    showNumber(m_countdown.varCleanTimer, CleaningCountdown::isRed(m_countdown.varCleanTimer));
    m_open = true;
    // Above every page, also one that is shown while the lock is.
    m_context.pages.showOverlay(this);
}

void TCleaner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_open = false;
}

void TCleaner::closeLock()
{
    if (!m_open)
        return; // hidden: a tick shows nothing and closes nothing
    m_open = false;
    m_context.pages.closePage(QString::fromUtf16(PageName));
    // The panel goes on from here: the idle count starts again.
    m_context.bus.KeepConAlive();
}

// ---- ticks and the button ------------------------------------------------------------------------

void TCleaner::countdownTick()
{
    const CleaningCountdown::Step step = m_countdown.countdownTick();
    showNumber(step.number, step.red);
    if (step.close)
        closeLock();
}

void TCleaner::holdTick()
{
    if (m_countdown.holdTick())
        closeLock();
}

void TCleaner::buttonPressed()
{
    m_countdown.press();
}

void TCleaner::buttonReleased()
{
    m_countdown.release();
}

void TCleaner::showNumber(int number, bool red)
{
    const QString text = QString::number(number);
    lblCountdown->setText(text);
    lblCountdown->setAccessibleName(u"Resterende tijd: "_s + text);
    setTextColor(lblCountdown, red ? ColorCodec::clRed : ColorCodec::clWhite);
}

// ---- touches do nothing --------------------------------------------------------------------------

bool TCleaner::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        // Outside the button: taken here, so that nothing beneath the lock gets it.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}
