/*
 * Tests the login dialog FrmUserX against a program database. It covers the fields filled on a
 * fresh installation and case-insensitive matching of name and password. It also covers the error
 * box with the emptied fields, Escape being ignored, leaving without a login, Turkish upper-casing
 * of the name, the masked password, and the caption and layout. The logged-in flag is read through
 * free functions, so it is reset before and after each test. MessageScript records every box the
 * dialog raises.
 */
#include "AppTestSupport.h"

#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Session.h"

#include "data/Users.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;

namespace {

class LoginDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login flag lives outside the fixture, so a login left over from another test would
        // make the isLoggedIn checks pass or fail wrongly.
        setLoggedIn(false);
        dialog.setDatabase(store.db.get());
    }
    void TearDown() override { setLoggedIn(false); }

    void showDialog()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    // Types as a keyboard would, Turkish letters included.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        test::typeText(field, text);
    }

    // Members are destroyed in reverse order, so the dialog goes first and the database it was
    // given in SetUp outlives it.
    test::ProgramDatabase store;
    MessageScript script;
    FrmUserX dialog;
};

} // namespace

TEST_F(LoginDialog, FreshInstallationFillsBothFieldsAndEnterLogsIn)
{
    showDialog();
    EXPECT_EQ(dialog.userField()->text(), u"JAWQ"_s);
    EXPECT_EQ(dialog.passwordField()->text(), u"JAWQ"_s);

    // Return in the user field reaches the default OK button, which logs in with the prefilled
    // values and accepts the dialog without any box.
    QTest::keyClick(dialog.userField(), Qt::Key_Return);

    EXPECT_TRUE(isLoggedIn());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(LoginDialog, SecondUserLeavesTheFieldsEmpty)
{
    // With a second user added, neither field is filled.
    data::addUser(*store.db, u"MEHMET"_s, u"Kartal"_s);
    showDialog();
    EXPECT_TRUE(dialog.userField()->text().isEmpty());
    EXPECT_TRUE(dialog.passwordField()->text().isEmpty());
}

TEST_F(LoginDialog, NameAndPasswordAreComparedWithoutRegardToCase)
{
    struct Case {
        const char* storedName;
        const char* storedPassword;
        const char* typedName;
        const char* typedPassword;
        bool logsIn;
    };
    const Case cases[] = {
        {"ahmet", "KaRTal", "ahmet", "kArtAL", true},
        {"veli", "Parola", "veli", "pAROLA", true}, // typed "veli" shows as "VELİ"
        {"ahmet", "KaRTal", "ahmet", "Kartallar", false},
        {"ahmet", "KaRTal", "mehmet", "kartal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedName);
        // Each case gets its own database and dialog, so users and typed text from one case do not
        // carry into the next.
        test::ProgramDatabase db;
        data::addUser(*db.db, QString::fromUtf8(c.storedName), QString::fromUtf8(c.storedPassword));
        setLoggedIn(false);
        script.clear();
        FrmUserX login;
        login.setDatabase(db.db.get());
        login.show();
        QApplication::setActiveWindow(&login);
        type(login.userField(), QString::fromUtf8(c.typedName));
        type(login.passwordField(), QString::fromUtf8(c.typedPassword));
        QTest::mouseClick(login.okButton(), Qt::LeftButton);
        EXPECT_EQ(isLoggedIn(), c.logsIn);
        // A failed login shows exactly one box and a successful one none.
        EXPECT_EQ(script.shown().size(), c.logsIn ? 0 : 1);
    }
}

TEST_F(LoginDialog, WrongPasswordShowsTheErrorEmptiesTheFieldsAndAllowsAnotherTry)
{
    showDialog();
    dialog.userField()->clear();
    dialog.passwordField()->clear();
    type(dialog.userField(), u"jawq"_s);
    type(dialog.passwordField(), u"yanlış"_s);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, BoxKind::Error);
    EXPECT_EQ(script.shown()[0].text, u"Girdiğiniz kullanıcı adı veya şifre yanlış lütfen kontrol edip tekrar deneyin !!!"_s);
    EXPECT_EQ(script.shown()[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(dialog.userField()->text().isEmpty());
    EXPECT_TRUE(dialog.passwordField()->text().isEmpty());
    // After the error, focus returns to the user field so the next try starts there.
    EXPECT_EQ(dialog.focusWidget(), dialog.userField());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(isLoggedIn());

    // Three more failures add one box each, 1 + 3 = 4, and the dialog stays open after every one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        type(dialog.userField(), u"x"_s);
        QTest::keyClick(dialog.userField(), Qt::Key_Return);
    }
    EXPECT_EQ(script.shown().size(), 4);
    EXPECT_TRUE(dialog.isVisible());

    type(dialog.userField(), u"jawq"_s);
    type(dialog.passwordField(), u"jawq"_s);
    // The keypad Enter key accepts as Return does.
    QTest::keyClick(dialog.passwordField(), Qt::Key_Enter);
    EXPECT_TRUE(isLoggedIn());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginDialog, EscapeDoesNothing)
{
    showDialog();
    // Escape is sent both to the field and to the dialog; a plain QDialog would reject on Escape,
    // but here nothing changes.
    QTest::keyClick(dialog.userField(), Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.userField()->text(), u"JAWQ"_s);
    EXPECT_FALSE(isLoggedIn());
}

TEST_F(LoginDialog, LeavingWithoutLoginAsksNothingAndReportsNoUser)
{
    showDialog();
    // The exit button and close() both end with Rejected and no question box.
    QTest::mouseClick(dialog.exitButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(isLoggedIn());

    showDialog();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(isLoggedIn());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(LoginDialog, UserNameTurnsUpperCaseByTurkishRulesKeepingTheCursor)
{
    showDialog();
    QLineEdit* user = dialog.userField();
    user->clear();
    type(user, u"ilker ışık"_s);
    // Turkish rules turn "i" into "İ" and "ı" into "I", so "ilker ışık" becomes "İLKER IŞIK".
    EXPECT_EQ(user->text(), u"İLKER IŞIK"_s);

    user->setCursorPosition(0);
    // After "i" is typed at position 0, the text reads "İİLKER IŞIK" and the cursor sits at 1,
    // after the new letter, rather than jumping to the end.
    QTest::keyClick(user, 'i');
    EXPECT_EQ(user->text(), u"İİLKER IŞIK"_s);
    EXPECT_EQ(user->cursorPosition(), 1);
}

TEST_F(LoginDialog, PasswordShowsStars)
{
    showDialog();
    QLineEdit* pass = dialog.passwordField();
    pass->clear();
    type(pass, u"abc1"_s);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    // Four typed characters show as four stars while text() keeps the real value.
    EXPECT_EQ(pass->displayText(), u"****"_s);
    EXPECT_EQ(pass->text(), u"abc1"_s);
}

TEST_F(LoginDialog, CaptionAndButtons)
{
    EXPECT_EQ(dialog.windowTitle(), u"Kullanıcı giriş"_s);
    EXPECT_EQ(dialog.okButton()->text(), u"Ok"_s);
    EXPECT_EQ(dialog.exitButton()->text(), u"Çıkış"_s);
    EXPECT_TRUE(dialog.okButton()->isDefault());
    showDialog();
    // The check runs after show so the layout has placed the buttons; Exit's x in dialog
    // coordinates must be left of OK's.
    EXPECT_LT(dialog.exitButton()->mapTo(&dialog, QPoint()).x(), dialog.okButton()->mapTo(&dialog, QPoint()).x());
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}
