// The access code: the action that waits for it carried out on the character that completes the
// code, nothing for a wrong or differently cased text, "Anuleren", the keyboard's layout, and the
// text kept after a cancel and emptied after a success.
#include "settings/passwordform.h"

#include "support/fakemainscreen.h"
#include "support/screenfixture.h"
#include "touch/onscreenkeyboard.h"
#include "touch/touchbutton.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

using Action = AccessCodeEntry::Action;

namespace {

struct Form : ScreenFixture
{
    Form()
    {
        settings.record().EndUserC = u"Ab12"_s;
        form.resize(1024, 686);
    }
    bool open(Action action)
    {
        main.pending = action;
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
    // The host closes it as the window does: hidden.
    void closedByHost()
    {
        if (pages.calls.contains(u"close TPasswordForm"_s))
            form.hide();
    }

    FakeMainScreen main{bus};
    TPasswordForm form{context, main};
};

} // namespace

Q_DECLARE_METATYPE(AccessCodeEntry::Action)

class tst_PasswordForm : public QObject
{
    Q_OBJECT

private slots:
    void code_data();
    void code();
    void cancelKeepsTheText();
    void cancelThenSettings();
    void keyboardLayout();
    void names();
};

void tst_PasswordForm::code_data()
{
    QTest::addColumn<Action>("pending");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("close, right code") << Action::Close << u"Ab12"_s << QStringList{u"DoTheClose"_s};
    QTest::newRow("settings, right code")
        << Action::Settings << u"Ab12"_s << QStringList{u"ShowSettingsForm"_s};
    QTest::newRow("other case") << Action::Close << u"ab12"_s << QStringList{};
    QTest::newRow("code and more") << Action::Settings << u"xAb12"_s << QStringList{};
    QTest::newRow("begins the code") << Action::Close << u"Ab1"_s << QStringList{};
}

void tst_PasswordForm::code()
{
    QFETCH(Action, pending);
    QFETCH(QString, typed);
    QFETCH(QStringList, calls);

    Form f;
    QVERIFY(f.open(pending));
    QVERIFY(f.form.codeEdit()->hasFocus());
    QCOMPARE(f.form.codeEdit()->echoMode(), QLineEdit::Password);
    // One key at a time: the action comes with the last character, without a confirm key.
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QVERIFY(f.main.calls.isEmpty());
        QTest::keyClicks(f.form.codeEdit(), typed.mid(i, 1));
    }
    QCOMPARE(f.main.calls, calls);
    const bool accepted = !calls.isEmpty();
    QCOMPARE(f.pages.calls.contains(u"close TPasswordForm"_s), accepted);
    QCOMPARE(f.form.codeEdit()->text(), accepted ? QString() : typed);
    if (accepted) {
        // Once carried out, the action is gone: the emptied text and a retyped code do nothing.
        f.closedByHost();
        QCOMPARE(f.main.pending, Action::None);
        QTest::keyClicks(f.form.codeEdit(), typed);
        QCOMPARE(f.main.calls, calls);
    }
}

void tst_PasswordForm::cancelKeepsTheText()
{
    Form f;
    QVERIFY(f.open(Action::Close));
    QTest::keyClicks(f.form.codeEdit(), u"Ab"_s);
    QTest::mouseClick(f.form.cancelButton(), Qt::LeftButton);
    QVERIFY(f.pages.calls.contains(u"close TPasswordForm"_s));
    f.closedByHost();
    QCOMPARE(f.main.pending, Action::None); // forgotten
    QVERIFY(f.main.calls.isEmpty());
    // The next opening shows the partly typed text again.
    QVERIFY(f.open(Action::Settings));
    QCOMPARE(f.form.codeEdit()->text(), u"Ab"_s);
    QTest::keyClicks(f.form.codeEdit(), u"12"_s);
    QCOMPARE(f.main.calls, QStringList{u"ShowSettingsForm"_s});
}

void tst_PasswordForm::cancelThenSettings()
{
    // An exit cancelled, then the settings with the right code: the settings open, the program
    // stays.
    Form f;
    QVERIFY(f.open(Action::Close));
    QTest::mouseClick(f.form.cancelButton(), Qt::LeftButton);
    f.closedByHost();
    QVERIFY(f.open(Action::Settings));
    QTest::keyClicks(f.form.codeEdit(), u"Ab12"_s);
    QCOMPARE(f.main.calls, QStringList{u"ShowSettingsForm"_s});
}

void tst_PasswordForm::keyboardLayout()
{
    Form f;
    QVERIFY(f.open(Action::Close));
    OnScreenKeyboard *keyboard = f.form.keyboard();
    QCOMPARE(keyboard->layoutName(), u"Standard"_s);
    QTest::mouseClick(f.form.layoutPicture(), Qt::LeftButton);
    QCOMPARE(keyboard->layoutName(), u"NumPad"_s);
    QTest::mouseClick(f.form.layoutPicture(), Qt::LeftButton);
    QCOMPARE(keyboard->layoutName(), u"Standard"_s);
    // The keys type into the code edit.
    QTest::mouseClick(f.form.layoutPicture(), Qt::LeftButton);
    QTest::mouseClick(keyboard->key(u"1"_s), Qt::LeftButton);
    QCOMPARE(f.form.codeEdit()->text(), u"1"_s);
}

void tst_PasswordForm::names()
{
    Form f;
    QCOMPARE(f.form.accessibleName(), u"Password Dialog"_s);
    QCOMPARE(f.form.cancelButton()->accessibleName(), u"Anuleren"_s);
    QCOMPARE(f.form.layoutPicture()->accessibleName(), u"Toetsenbord wisselen"_s);
    QCOMPARE(f.form.codeEdit()->accessibleName(), u"Enter password:"_s);
}

QTEST_MAIN(tst_PasswordForm)
#include "tst_passwordform.moc"
