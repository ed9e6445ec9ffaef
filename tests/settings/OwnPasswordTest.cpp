#include "SettingsTestSupport.h"

#include "app/WindowRights.h"
#include "data/Passwords.h"
#include "data/Rights.h"
#include "data/Users.h"
#include "settings/DlgSifreDegistir.h"

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::settings;
using namespace tirsa::settings::test;

// A user with no right over the users or the settings changes their own password from the menu:
// the old one must be right and the new one typed twice alike; each refusal says why and keeps the
// password, the change keeps the new one hashed.
TEST(OwnPassword, AUserWithoutTheUsersRightChangesTheirOwnPassword)
{
    Program p;
    const qint64 ayse = data::addUser(p.db(), u"AYŞE"_s, u"Gizli123"_s);
    data::RightSet clerk;
    clerk.areas[size_t(data::Area::Personnel)] = data::See;
    data::saveRights(p.db(), ayse, clerk);
    app::startSession(p.db(), ayse);
    app::setLoggedIn(true);
    app::setLoggedInUserId(ayse);
    p.main->applyRights();
    EXPECT_FALSE(p.main->action(u"FrmServis"_s)->isEnabled());
    QAction* entry = p.main->action(u"DlgSifreDegistir"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());

    const struct {
        const char* what;
        QString old, fresh, repeat;
        QString box;
        QString password; // the one the login takes afterwards
    } cases[] = {
        {"wrong old", u"Gizli124"_s, u"Yeni456"_s, u"Yeni456"_s, u"Eski şifre yanlış. Şifre değiştirilmedi."_s, u"Gizli123"_s},
        {"repeat differs", u"Gizli123"_s, u"Yeni456"_s, u"Yeni465"_s, u"Yeni şifre ile tekrarı aynı değil. Şifre değiştirilmedi."_s,
         u"Gizli123"_s},
        {"empty", u"Gizli123"_s, {}, {}, u"Yeni şifre boş olamaz. Şifre değiştirilmedi."_s, u"Gizli123"_s},
        {"changed", u"Gizli123"_s, u"Yeni456"_s, u"Yeni456"_s, u"Şifreniz değiştirildi."_s, u"Yeni456"_s},
    };
    for (const auto& c : cases) {
        app::MessageScript boxes;
        const auto seen = app::test::whenOpen<DlgSifreDegistir>(u"DlgSifreDegistir"_s, [&](DlgSifreDegistir* d) {
            for (const auto& [box, text] : {std::pair{d->oldField(), c.old}, {d->newField(), c.fresh}, {d->repeatField(), c.repeat}}) {
                QTest::mouseClick(box, Qt::LeftButton);
                app::test::typeText(box, text);
            }
            QTest::keyClick(d->repeatField(), Qt::Key_Return);
        });
        entry->trigger();
        EXPECT_TRUE(*seen) << c.what;
        ASSERT_EQ(boxes.shown().size(), 1) << c.what;
        EXPECT_EQ(boxes.shown().first().text, c.box) << c.what;
        EXPECT_EQ(data::loginUserId(p.db(), u"ayşe"_s, c.password), ayse) << c.what;
    }
    EXPECT_EQ(data::loginUserId(p.db(), u"AYŞE"_s, u"Gizli123"_s), 0);
    EXPECT_TRUE(data::Passwords::isHash(p.scalar(u"Select Password From Users Where ID=:ID"_s, {{u"ID"_s, ayse}}).toString()));
    p.db().setAccessGuard(nullptr);
}
