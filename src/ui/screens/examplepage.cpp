/*
 * Builds a thin page over ExampleScreenLogic: a button that asks for a status, a label for the
 * answer and a back button that closes the page. Asking and showing are split. The click only
 * calls askStatus, and the label changes later, when the bus port emits ShowTemp and the logic's
 * answer text is read.
 */
#include "screens/examplepage.h"

#include "app/pagehost.h"
#include "panel/busport.h"
#include "panel/settingsstore.h"
#include "touch/touchbutton.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExamplePage::ExamplePage(ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_logic(context.bus, context.fields, context.settings.record())
{
    // The object name and the name later passed to closePage both come from PageName.
    setObjectName(QString::fromUtf16(PageName));
    auto *layout = new QVBoxLayout(this);
    btnAsk = new TouchButton(u"Status vragen"_s, this);
    btnAsk->setObjectName(u"btnAsk"_s);
    btnAsk->setAccessibleName(btnAsk->text());
    btnAsk->setMinimumHeight(80);
    lblAnswer = new QLabel(u"..."_s, this);
    lblAnswer->setObjectName(u"lblAnswer"_s);
    lblAnswer->setAccessibleName(u"Antwoord: ..."_s);
    btnBack = new TouchButton(u"Terug"_s, this);
    btnBack->setObjectName(u"btnBack"_s);
    btnBack->setAccessibleName(btnBack->text());
    btnBack->setMinimumHeight(80);
    layout->addWidget(btnAsk);
    layout->addWidget(lblAnswer, 1, Qt::AlignCenter);
    layout->addWidget(btnBack);

    connect(btnAsk, &TouchButton::clicked, this, [this] { m_logic.askStatus(); });
    connect(btnBack, &TouchButton::clicked, this, [this] {
        m_context.bus.KeepConAlive();
        m_context.pages.closePage(QString::fromUtf16(PageName));
    });
    // The label is refreshed only by this signal, never directly by the ask button.
    connect(&m_context.bus, &BusPort::ShowTemp, this, &ExamplePage::ShowTemp);
}

ExamplePage::~ExamplePage() = default;

void ExamplePage::ShowTemp()
{
    const QString text = m_logic.answerText();
    lblAnswer->setText(text);
    // The accessible name carries the answer with its prefix, so it always matches the shown text.
    lblAnswer->setAccessibleName(u"Antwoord: "_s + text);
}
