#include "SettingsTestSupport.h"

#include "app/FrmUserX.h"
#include "data/AppSettings.h"
#include "data/Dm1.h"
#include "data/Passwords.h"
#include "data/Users.h"
#include "listview/ListModel.h"

#include <QPushButton>

#include <optional>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

namespace {

struct Users : ::testing::Test {
    Program p;
    FrmServis* w = nullptr;
    ServisListPage* page = nullptr;

    void SetUp() override
    {
        w = p.openSettings();
        page = w->listPage(u"Kullanıcı tanımlamaları"_s);
    }
    void TearDown() override
    {
        if (app::WindowRegistry::instance().isOpen(u"FrmServis"_s)) w->closeButton()->click();
        app::test::flushDeletes();
    }

    QString storedPassword(const QString& name) const
    {
        return p.scalar(u"Select Password From Users Where UserName = :N"_s, {{u"N"_s, name}}).toString();
    }
    int userCount() const { return p.scalar(u"Select count(*) From Users"_s).toInt(); }

    // Opens the user dialog with `command`, types, and presses "Kaydet"; `check` looks at the
    // dialog after that. Returns whether the dialog came up.
    bool enter(
        Command command, const QString& name, const QString& password, const std::function<void(DlgServis*)>& check = [](DlgServis*) {})
    {
        const auto seen = whenOpen(u"DlgServis_KB"_s, [&](QDialog* d) {
            auto* dlg = qobject_cast<DlgServis*>(d);
            ASSERT_NE(dlg, nullptr);
            if (!name.isNull()) typeInto(d, u"UserName"_s, name);
            if (!password.isNull()) app::test::typeText(dlg->secretBox(), password);
            dlg->saveButton()->click();
            check(dlg);
        });
        click(page, command);
        app::test::flushDeletes();
        return *seen;
    }

    // Logs in through the login dialog as a person does.
    bool logIn(const QString& name, const QString& password) const
    {
        app::FrmUserX login(p.main.get());
        login.setDatabase(p.store.db.get());
        login.show();
        login.userField()->clear();
        login.passwordField()->clear();
        app::test::typeText(login.userField(), name);
        app::test::typeText(login.passwordField(), password);
        // A wrong login's message is answered by the test's own script, or by this one.
        std::optional<app::MessageScript> script;
        if (!app::MessageScript::current()) script.emplace();
        login.okButton()->click();
        return app::isLoggedIn();
    }
};

} // namespace

TEST_F(Users, AUserAddedHereLogsInAndItsPasswordIsStoredOnlyAsAHash)
{
    ASSERT_TRUE(enter(Command::New, u"ayşe"_s, u"Gizli-Şifre1"_s, [](DlgServis* d) {
        EXPECT_EQ(d->windowTitle(), u"Kullanıcı bilgileri"_s);
        EXPECT_EQ(d->secretBox()->echoMode(), QLineEdit::Password);
    }));
    const QString stored = storedPassword(u"ayşe"_s);
    EXPECT_TRUE(data::Passwords::isHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(u"Gizli"_s));
    // The list shows names only.
    EXPECT_EQ(page->grid()->model()->columnCount(), 1);

    EXPECT_TRUE(logIn(u"ayşe"_s, u"Gizli-Şifre1"_s));
    EXPECT_EQ(app::loggedInUserId(), page->dataset().asInt(u"ID"_s));
}

// An existing user's password box starts empty; left empty it keeps the stored hash, typed into
// it changes the password.
TEST_F(Users, AnEmptyPasswordBoxKeepsTheStoredPassword)
{
    const QString first = data::firstUserName();
    const QString before = storedPassword(first);
    ASSERT_TRUE(enter(Command::Edit, QString(), QString(), [](DlgServis* d) {
        EXPECT_TRUE(d->secretBox()->text().isEmpty());
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(storedPassword(first), before);
    EXPECT_TRUE(data::checkLogin(p.db(), first, data::firstUserPassword()));

    ASSERT_TRUE(enter(Command::Edit, QString(), u"YeniŞifre"_s));
    EXPECT_NE(storedPassword(first), before);
    EXPECT_TRUE(data::Passwords::isHash(storedPassword(first)));
    EXPECT_FALSE(data::checkLogin(p.db(), first, data::firstUserPassword()));
    EXPECT_TRUE(data::checkLogin(p.db(), first, u"YeniŞifre"_s));
}

// A name the login could not tell from another one's, or none at all, is refused with a message;
// the dialog stays open with what was typed and nothing is saved.
TEST_F(Users, EmptyAndTakenNamesAreRefusedAndTheDialogKeepsWhatWasTyped)
{
    ASSERT_TRUE(enter(Command::New, u"ALİ"_s, u"1"_s));
    const int users = userCount();
    const struct {
        Command command;
        const char* typed;
    } cases[] = {
        {Command::New, ""},     {Command::New, "   "},  {Command::New, "ali"},   {Command::New, "ali "},
        {Command::New, " ALİ"}, {Command::New, "jawq"}, {Command::Edit, "Jawq"},
    };
    for (const auto& c : cases) {
        if (c.command == Command::Edit) ASSERT_TRUE(page->dataset().locate(u"UserName"_s, u"ALİ"_s));
        const QString typed = QString::fromUtf8(c.typed);
        app::MessageScript script;
        bool stayed = false;
        ASSERT_TRUE(enter(c.command, typed, u"şifre"_s, [&](DlgServis* d) {
            stayed = d->isVisible();
            EXPECT_EQ(d->findChild<QLineEdit*>(u"inUserName"_s)->text(), typed) << c.typed;
            EXPECT_EQ(d->secretBox()->text(), u"şifre"_s) << c.typed;
        }));
        EXPECT_TRUE(stayed) << c.typed;
        ASSERT_EQ(script.shown().size(), 1) << c.typed;
        EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Warning);
        EXPECT_EQ(userCount(), users) << c.typed;
    }
    EXPECT_EQ(p.scalar(u"Select count(*) From Users Where UserName = 'ALİ'"_s).toInt(), 1);
    // "alı" is another name by Turkish letters: I and ı are one letter, İ and i another.
    ASSERT_TRUE(enter(Command::New, u"alı"_s, u"2"_s));
    EXPECT_EQ(userCount(), users + 1);
    // A name is kept without the blanks around it, as the login reads it.
    ASSERT_TRUE(enter(Command::New, u" veli "_s, u"3"_s));
    EXPECT_EQ(p.scalar(u"Select count(*) From Users Where UserName = 'veli'"_s).toInt(), 1);
    EXPECT_TRUE(data::checkLogin(p.db(), u"veli"_s, u"3"_s));
}

TEST_F(Users, TheLastUserAndTheUserLoggedInCannotBeDeleted)
{
    const QString first = data::firstUserName();
    app::MessageScript script;
    click(page, Command::Delete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Warning);
    EXPECT_EQ(userCount(), 1);

    ASSERT_TRUE(enter(Command::New, u"İKİNCİ"_s, u"iki"_s));
    ASSERT_TRUE(logIn(first, data::firstUserPassword()));
    ASSERT_TRUE(page->dataset().locate(u"UserName"_s, first));
    script.clear();
    click(page, Command::Delete);
    ASSERT_EQ(script.shown().size(), 1); // the refusal, no question
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Warning);
    EXPECT_EQ(userCount(), 2);

    ASSERT_TRUE(page->dataset().locate(u"UserName"_s, u"İKİNCİ"_s));
    script.clear();
    script.answerYes();
    click(page, Command::Delete);
    EXPECT_EQ(userCount(), 1);
    EXPECT_EQ(script.shown().size(), 1);
}
