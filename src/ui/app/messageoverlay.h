#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TouchButton;

// A message inside the panel's window: a card with the text and an OK button over a dimmed
// window, optionally with a second button that runs an action. It does not block the caller (no
// nested event loop); either button hides it.
class MessageOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageOverlay)

public:
    explicit MessageOverlay(QWidget *window);

    void showMessage(const QString &text);
    void showMessage(const QString &text, const QString &actionCaption, std::function<void()> action);
    // A message whose OK runs `acknowledged` (the message is gone by then). A message shown over
    // it drops it, and the callback with it.
    void showMessage(const QString &text, std::function<void()> acknowledged);
    QString text() const;
    TouchButton *okButton() const { return m_ok; }
    TouchButton *actionButton() const { return m_actionButton; }

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_card;
    QLabel *m_text;
    TouchButton *m_ok;
    TouchButton *m_actionButton;
    std::function<void()> m_action;
    std::function<void()> m_acknowledged;
};
