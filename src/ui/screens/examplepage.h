#pragma once

#include "app/screencontext.h"
#include "panel/examplescreenlogic.h"

#include <QWidget>

class QLabel;
class TouchButton;

// The example of how a screen is added to the panel (a page of the window): its logic is a core
// class (ExampleScreenLogic) built on the bus port, the page is thin. It is not in the dock; its
// test shows it over FakeBusPort.
//
// A new screen does the same: its logic in src/core/panel, its page in src/ui/screens built from
// a ScreenContext, one line in Pages::registerAll, and its tests in tests/panel (the logic, over
// FakeBusPort) and tests/screens (the page).
class ExamplePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamplePage)

public:
    static constexpr auto PageName = u"ExamplePage";

    explicit ExamplePage(ScreenContext &context, QWidget *parent = nullptr);
    ~ExamplePage() override;

    TouchButton *askButton() const { return btnAsk; }
    TouchButton *backButton() const { return btnBack; }
    QLabel *answerLabel() const { return lblAnswer; }

private:
    // The session's ShowTemp: the answer is in the exchange fields.
    void ShowTemp();

    ScreenContext &m_context;
    ExampleScreenLogic m_logic;
    TouchButton *btnAsk = nullptr;
    TouchButton *btnBack = nullptr;
    QLabel *lblAnswer = nullptr;
};
