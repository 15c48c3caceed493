/*
 * Asks for the end-user access code in a card over the dimmed window, and once the typed text
 * matches, closes the form and lets the main screen carry out the action that was waiting. A show
 * by the program, not a spontaneous one, takes the waiting action from the main screen into the
 * AccessCodeEntry, raises the form as an overlay and recolours the card, buttons and keyboard from
 * the current settings. Each change to the text goes to the entry together with the stored code.
 * The entry's answer chooses between doing nothing, closing the panel and opening the settings.
 * Hiding the form cancels the entry and has the main screen forget its action.
 */
#include "settings/passwordform.h"

#include "app/mainscreenoperations.h"
#include "app/pagehost.h"
#include "panel/settingsstore.h"
#include "touch/assets.h"
#include "touch/onscreenkeyboard.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TPasswordForm::TPasswordForm(ScreenContext &context, MainScreenOperations &mainScreen, QWidget *parent)
    : QWidget(parent), m_context(context), m_mainScreen(mainScreen)
{
    setObjectName(QString::fromUtf16(PageName));
    setAccessibleName(u"Password Dialog"_s);
    setAttribute(Qt::WA_NoSystemBackground); // the window beneath shows through, dimmed

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // This stretch and the one below the card centre the card vertically in the space left above
    // the keyboard.
    root->addStretch(1);

    panCard = new QWidget(this);
    panCard->setObjectName(u"panCard"_s);
    // The card is filled with its palette's Window colour, which showEvent sets, so the card
    // itself is not dimmed by paintEvent.
    panCard->setAutoFillBackground(true);
    panCard->setFixedWidth(560);
    auto *card = new QVBoxLayout(panCard);
    card->setContentsMargins(24, 16, 24, 20);
    card->setSpacing(12);
    lblCaption = new QLabel(u"Password Dialog"_s, panCard);
    lblCaption->setObjectName(u"lblCaption"_s);
    QFont big = lblCaption->font();
    big.setPointSize(18);
    big.setBold(true);
    lblCaption->setFont(big);
    card->addWidget(lblCaption);

    auto *prompt = new QLabel(u"Enter password:"_s, panCard);
    prompt->setObjectName(u"lblPrompt"_s);
    card->addWidget(prompt);
    auto *row = new QHBoxLayout;
    edCode = new QLineEdit(panCard);
    edCode->setObjectName(u"edCode"_s);
    edCode->setAccessibleName(u"Enter password:"_s);
    edCode->setEchoMode(QLineEdit::Password);
    edCode->setStyleSheet(u"lineedit-password-character: 42;"_s); // masked with "*"
    edCode->setMinimumHeight(52);
    QFont f = edCode->font();
    f.setPointSize(18);
    edCode->setFont(f);
    row->addWidget(edCode, 1);
    imgKeyboard = new TouchButton(panCard);
    imgKeyboard->setObjectName(u"imgKeyboard"_s);
    imgKeyboard->setAccessibleName(u"Toetsenbord wisselen"_s);
    imgKeyboard->setFixedSize(64, 52);
    imgKeyboard->setPicturePosition(TouchButton::PictureCenter);
    row->addWidget(imgKeyboard);
    btnCancel = new TouchButton(u"Anuleren"_s, panCard);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAccessibleName(u"Anuleren"_s);
    btnCancel->setFixedSize(140, 52);
    row->addWidget(btnCancel);
    card->addLayout(row);
    root->addWidget(panCard, 0, Qt::AlignHCenter);
    root->addStretch(1);

    // The keyboard is part of the form's own layout, so it sits along the bottom under the card
    // and is hidden and shown with the form.
    m_keyboard = new OnScreenKeyboard(this);
    m_keyboard->setObjectName(u"keyboard"_s);
    m_keyboard->setLayout(OnScreenKeyboard::Layout::Standard);
    m_keyboard->setFixedHeight(260);
    root->addWidget(m_keyboard);

    connect(edCode, &QLineEdit::textChanged, this, &TPasswordForm::codeChanged);
    connect(btnCancel, &TouchButton::clicked, this, &TPasswordForm::cancel);
    connect(imgKeyboard, &TouchButton::clicked, this, &TPasswordForm::toggleKeyboardLayout);
}

TPasswordForm::~TPasswordForm() = default;

void TPasswordForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example a restored window; only a show
    // by the program asks again and recolours.
    if (event->spontaneous())
        return;
    m_entry.ask(m_mainScreen.accessCodeAction());
    // Held above every page: a page that opens meanwhile (the button screen going home at the
    // inactivity timeout) opens beneath the question.
    m_context.pages.showOverlay(this);
    // The colours are read on each show, so a colour changed in the settings appears the next time
    // the form opens.
    const SettingsRecord &s = m_context.settings.record();
    for (QWidget *w : {static_cast<QWidget *>(panCard), static_cast<QWidget *>(m_keyboard)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, toQColor(s.BackGndColor));
        pal.setColor(QPalette::WindowText, toQColor(s.TextColor));
        w->setPalette(pal);
    }
    for (TouchButton *b : {btnCancel, imgKeyboard}) {
        b->setColor(toQColor(s.BackGndColor));
        b->setTextColor(toQColor(s.TextColor));
        b->setBevelColor(toQColor(s.AccentColor));
    }
    imgKeyboard->setPicture(QIcon(
        Assets::glyph(u"keyboard-outline"_s, QSize(40, 40), toQColor(s.TextColor), devicePixelRatioF())));
    // Focus is set so that typing goes straight into the code edit.
    edCode->setFocus(Qt::OtherFocusReason);
}

void TPasswordForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Whatever the outcome, nothing waits for the code any more.
    m_entry.cancel();
    m_mainScreen.forgetAccessCodeAction();
}

void TPasswordForm::paintEvent(QPaintEvent *)
{
    // The window beneath stays in sight, dimmed: the form is a question about it.
    QPainter p(this);
    // Black at alpha 150 of 255 leaves the window behind at about 41 percent of its brightness.
    p.fillRect(rect(), QColor(0, 0, 0, 150));
}

void TPasswordForm::codeChanged(const QString &text)
{
    // textChanged fires on every change, typed or set, so the entry is asked on each character,
    // and the stored code is read fresh from the settings each time.
    const AccessCodeEntry::Action action = m_entry.textChanged(text, m_context.settings.record().EndUserC);
    if (action == AccessCodeEntry::Action::None)
        return;
    // The form goes first, so that the settings screen opens above the main screen.
    edCode->clear();
    close();
    if (action == AccessCodeEntry::Action::Close)
        m_mainScreen.DoTheClose();
    else
        m_mainScreen.ShowSettingsForm();
}

void TPasswordForm::cancel()
{
    close();
}

void TPasswordForm::close()
{
    // The form is closed through the page host by its page name; when the host hides it, hideEvent
    // cancels the entry.
    m_context.pages.closePage(QString::fromUtf16(PageName));
}

void TPasswordForm::toggleKeyboardLayout()
{
    // Any layout other than Standard goes back to Standard.
    m_keyboard->setLayout(m_keyboard->layout() == OnScreenKeyboard::Layout::Standard
                              ? OnScreenKeyboard::Layout::NumPad
                              : OnScreenKeyboard::Layout::Standard);
}
