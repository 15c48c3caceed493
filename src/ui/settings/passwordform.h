#pragma once

#include "app/screencontext.h"
#include "panel/accesscodeentry.h"

#include <QWidget>

class MainScreenOperations;
class OnScreenKeyboard;
class QLabel;
class QLineEdit;
class TouchButton;

// The access code asked before the panel closes or opens its settings while it is locked for the
// end user: a card in the middle of a dimmed window with the masked code edit, "Anuleren", the
// keyboard-layout picture and a touch keyboard along the bottom. The code opens as soon as the
// text equals it: no confirm key, no count of attempts. The text is kept after a cancel and
// emptied after a success.
//
// The action that waits (close or settings) is the main screen's; it is read when the form is
// shown and forgotten when it closes, whatever the outcome.
class TPasswordForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPasswordForm)

public:
    static constexpr auto PageName = u"TPasswordForm";

    TPasswordForm(ScreenContext &context, MainScreenOperations &mainScreen, QWidget *parent = nullptr);
    ~TPasswordForm() override;

    // "Anuleren": closes the form; nothing is carried out.
    void cancel();
    // The keyboard picture: "Standard" becomes "NumPad" and back.
    void toggleKeyboardLayout();

    QLineEdit *codeEdit() const { return edCode; }
    TouchButton *cancelButton() const { return btnCancel; }
    TouchButton *layoutPicture() const { return imgKeyboard; }
    OnScreenKeyboard *keyboard() const { return m_keyboard; }
    AccessCodeEntry::Action pending() const { return m_entry.pending(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void codeChanged(const QString &text);
    void close();

    ScreenContext &m_context;
    MainScreenOperations &m_mainScreen;
    AccessCodeEntry m_entry;
    QWidget *panCard = nullptr;
    QLabel *lblCaption = nullptr;
    QLineEdit *edCode = nullptr;
    TouchButton *btnCancel = nullptr;
    TouchButton *imgKeyboard = nullptr;
    OnScreenKeyboard *m_keyboard = nullptr;
};
