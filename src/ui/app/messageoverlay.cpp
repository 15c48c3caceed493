/*
 * Shows a message as a centred card over a dimmed layer that covers its parent window. The
 * constructor builds the card with the text, the OK button and a hidden action button. Each
 * showMessage overload sets the text and the callbacks, sizes the overlay to the window, raises it
 * and shows it. Each button hides the overlay, takes its callback out, emits dismissed and only
 * then runs the callback. An event filter on the window lays the card out again on each resize
 * while the overlay is visible.
 */
#include "app/messageoverlay.h"

#include "touch/touchbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MessageOverlay::MessageOverlay(QWidget *window)
    : QWidget(window), m_card(new QWidget(this)), m_text(new QLabel(m_card)),
      m_ok(new TouchButton(u"OK"_s, m_card)), m_actionButton(new TouchButton(m_card))
{
    setObjectName(u"MessageOverlay"_s);
    m_card->setObjectName(u"panMessage"_s);
    m_card->setAutoFillBackground(true);
    QPalette pal = m_card->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xEC));
    pal.setColor(QPalette::WindowText, QColor(0x2D, 0x2F, 0x39));
    m_card->setPalette(pal);
    m_text->setObjectName(u"lblMessage"_s);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    QFont f = m_text->font();
    f.setPointSize(16);
    m_text->setFont(f);
    m_ok->setObjectName(u"btnMessageOk"_s);
    m_ok->setFixedSize(160, 60);
    m_ok->setFontSize(16);
    m_actionButton->setObjectName(u"btnMessageAction"_s);
    m_actionButton->setFixedHeight(60);
    m_actionButton->setMinimumWidth(220);
    m_actionButton->setFontSize(16);
    m_actionButton->hide();
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(24);
    layout->addWidget(m_text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_actionButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_ok, &TouchButton::clicked, this, [this] {
        hide();
        // The callback is moved out and the member cleared before it runs. A callback that calls
        // showMessage again then keeps the callbacks it just set, and its own std::function is not
        // replaced while it runs.
        const auto acknowledged = std::move(m_acknowledged);
        m_acknowledged = nullptr;
        Q_EMIT dismissed();
        if (acknowledged)
            acknowledged();
    });
    connect(m_actionButton, &TouchButton::clicked, this, [this] {
        hide();
        const auto action = std::move(m_action);
        m_action = nullptr;
        // The action button also drops any pending acknowledgement, so only one of the two
        // callbacks ever runs for a message.
        m_acknowledged = nullptr;
        Q_EMIT dismissed();
        if (action)
            action();
    });
    window->installEventFilter(this);
    hide();
}

void MessageOverlay::showMessage(const QString &text)
{
    showMessage(text, QString(), nullptr);
}

void MessageOverlay::showMessage(const QString &text, const QString &actionCaption,
                                 std::function<void()> action)
{
    m_text->setText(text);
    m_text->setAccessibleName(text);
    m_action = std::move(action);
    m_acknowledged = nullptr;
    m_actionButton->setText(actionCaption);
    m_actionButton->setAccessibleName(actionCaption);
    // The action button shows only when there is both an action and a non-empty caption.
    // showMessage(text) passes neither, so it hides the button left from an earlier message.
    m_actionButton->setVisible(m_action && !actionCaption.isEmpty());
    place();
    raise();
    show();
}

void MessageOverlay::showMessage(const QString &text, std::function<void()> acknowledged)
{
    // The shared overload clears m_acknowledged, so the callback can only be stored after it
    // returns.
    showMessage(text, QString(), nullptr);
    m_acknowledged = std::move(acknowledged);
}

void MessageOverlay::place()
{
    setGeometry(parentWidget()->rect());
    // The card is 40 pixels narrower than the window, capped at 620. A 500-wide window gives a 460
    // card and a 1280-wide window gives 620. adjustSize then fits the height to the wrapped text.
    const int w = qMin(width() - 40, 620);
    m_card->setFixedWidth(w);
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

QString MessageOverlay::text() const
{
    return m_text->text();
}

void MessageOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The layer is black at alpha 110 of 255, so the pages beneath stay visible but dimmed.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

bool MessageOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Only a visible overlay is laid out again here; showMessage lays it out each time it shows.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}
