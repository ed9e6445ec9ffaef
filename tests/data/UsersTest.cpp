/*
 * Tests how logins are checked against the Users table, where passwords are stored either as
 * salted 49-character hashes or, in older files, as clear text. Both forms compare without regard
 * to Turkish letter case. A UsersFile helper builds a base schema in a temporary folder and
 * replaces its Users rows, so each case starts from known rows. The tests follow a clear-text row
 * through a successful checkLogin, which rewrites that row as a hash. They also check how
 * isFreshInstall tells the untouched first user apart from any other table, and they open a file
 * built by other SQL through the program's opener and upgrade.
 */
#include "SchemaFixtures.h"

#include "data/AppSettings.h"
#include "data/DatabaseFile.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/Upgrade.h"
#include "data/Users.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tirsa;
using namespace schema_fixtures;

namespace {

// A base-only database whose Users table holds exactly the given rows (clear text as given).
struct UsersFile {
    // Declared before db so the folder outlives the database inside it: members are destroyed in
    // reverse order of declaration, so db closes before tmp goes.
    TempDir tmp;
    std::unique_ptr<db::Database> db;
    explicit UsersFile(const QList<QPair<QVariant, QVariant>>& rows)
    {
        db = std::make_unique<db::Database>(tmp.file("Personel.db"));
        data::createBaseSchema(*db);
        // createBaseSchema leaves the first user's row, as the fresh-install test shows. Deleting
        // it makes the table hold exactly the rows given, and none for an empty list.
        db->exec("Delete From Users");
        for (const auto& [name, password] : rows)
            db->exec("Insert Into Users (UserName, Password) Values (:N, :P)", {{"N", name}, {"P", password}});
    }
    QString storedPassword(const QString& name)
    {
        // Reads the raw column, hash or clear text, so a test can see whether a login rewrote it.
        // A NULL column reads as an empty string.
        return db->scalar("Select Password from Users where UserName=:N", {{"N", name}}).toString();
    }
};

} // namespace

TEST(Passwords, HashesAreSaltedFitTheColumnAndIgnoreCaseTheTurkishWay)
{
    const QString a = data::Passwords::hash(QString::fromUtf8("Şifre-ılık"));
    const QString b = data::Passwords::hash(QString::fromUtf8("Şifre-ılık"));
    // The same clear text hashed twice gives different text, so matching has to go through verify
    // rather than equality.
    EXPECT_EQ(a.size(), 49);
    EXPECT_TRUE(data::Passwords::isHash(a));
    EXPECT_NE(a, b) << "each hash has its own salt";
    // Case is folded the Turkish way: i pairs with İ and ı with I. So "ŞİFRE-ILIK" matches, while
    // "şifre-ilik" differs in one letter and does not.
    EXPECT_TRUE(data::Passwords::verify(QString::fromUtf8("ŞİFRE-ILIK"), a));
    EXPECT_TRUE(data::Passwords::verify(QString::fromUtf8("şifre-ılık"), b));
    EXPECT_FALSE(data::Passwords::verify(QString::fromUtf8("şifre-ilik"), a)) << "ı and i are different letters";
    EXPECT_FALSE(data::Passwords::verify("", a));

    // Text that isHash rejects is taken as clear text and compared case-insensitively as it
    // stands.
    EXPECT_FALSE(data::Passwords::isHash("JAWQ"));
    EXPECT_TRUE(data::Passwords::verify("jawq", "JAWQ")) << "clear text of an older file";
    EXPECT_FALSE(data::Passwords::verify("jawk", "JAWQ"));
}

TEST(Users, LoginComparesNamesAndPasswordsWithoutRegardToCase)
{
    const struct {
        const char* storedName;
        const char* storedPassword;
        const char* typedName;
        const char* typedPassword;
        bool ok;
    } cases[] = {
        {"ahmet", "GiZLi", "AHMET", "gİzlİ", true},  // name stored in lower case, password typed in another mix
        {"ahmet", "GiZLi", "AHMET", "GIZLI", false}, // dotless I is another letter
        {"ışık", "Parola1", "IŞIK", "parola1", true},
        {"ışık", "Parola1", "İŞİK", "parola1", false},
        {"AYŞE", "gizli", "AYŞE", "yanlış", false},
        {"AYŞE", "gizli", "FATMA", "gizli", false},
        {"AYŞE", "", "AYŞE", "", true},
    };
    for (const auto& c : cases) {
        // Each case runs twice: once with the row inserted directly as clear text, once through
        // addUser. checkLogin must give the same answer whichever way the row was written.
        for (const bool hashed : {false, true}) {
            // A new file on every run, so a row rewritten by one login cannot carry into the next
            // run.
            UsersFile f({});
            if (hashed)
                data::addUser(*f.db, QString::fromUtf8(c.storedName), QString::fromUtf8(c.storedPassword));
            else
                f.db->exec("Insert Into Users (UserName, Password) Values (:N, :P)",
                           {{"N", QString::fromUtf8(c.storedName)}, {"P", QString::fromUtf8(c.storedPassword)}});
            EXPECT_EQ(data::checkLogin(*f.db, QString::fromUtf8(c.typedName), QString::fromUtf8(c.typedPassword)), c.ok)
                << c.storedName << "/" << c.storedPassword << " typed " << c.typedName << "/" << c.typedPassword
                << (hashed ? " hashed" : " clear");
        }
    }
}

TEST(Users, AClearTextPasswordIsReplacedByItsHashAtTheFirstLogin)
{
    UsersFile f({{"MEHMET", "Gizli"}, {"AYŞE", "açık"}, {"BOŞ", QVariant()}});
    // The wrong password comes first, so the stored clear text can be shown untouched before the
    // successful login rewrites it.
    EXPECT_FALSE(data::checkLogin(*f.db, "MEHMET", "yanlış"));
    EXPECT_EQ(f.storedPassword("MEHMET"), "Gizli") << "a failed login changes nothing";

    EXPECT_TRUE(data::checkLogin(*f.db, "MEHMET", QString::fromUtf8("GİZLİ")));
    EXPECT_TRUE(data::Passwords::isHash(f.storedPassword("MEHMET")));
    EXPECT_EQ(f.storedPassword(QString::fromUtf8("AYŞE")), QString::fromUtf8("açık")) << "only the user who logged in";
    EXPECT_TRUE(data::checkLogin(*f.db, "MEHMET", "gizli")) << "the hash still matches";

    EXPECT_FALSE(data::checkLogin(*f.db, QString::fromUtf8("BOŞ"), "")) << "an empty column matches no typed text";
}

TEST(Users, FreshInstallIsOneRowWithTheFirstUsersNameAndPassword)
{
    // Fresh means exactly one row whose name and clear password equal these exactly. A second row,
    // another case in either value, another password or an empty table each count as not fresh.
    const QString name = data::firstUserName();
    const QString pass = data::firstUserPassword();
    const struct {
        const char* what;
        QList<QPair<QVariant, QVariant>> rows;
        bool fresh;
    } cases[] = {
        {"one clear row", {{name, pass}}, true},
        {"two rows", {{name, pass}, {"AHMET", "x"}}, false},
        {"name in another case", {{name.toLower(), pass}}, false},
        {"clear password in another case", {{name, pass.toLower()}}, false},
        {"other password", {{name, "degisti"}}, false},
        {"no rows", {}, false},
    };
    for (const auto& c : cases) {
        UsersFile f(c.rows);
        EXPECT_EQ(data::isFreshInstall(*f.db), c.fresh) << c.what;
    }

    // A new file: its first user is stored hashed and still counts as fresh until the password changes.
    TempDir tmp;
    db::Database db(tmp.file("Personel.db"));
    data::createBaseSchema(db);
    EXPECT_TRUE(data::isFreshInstall(db));
    EXPECT_TRUE(data::checkLogin(db, name, pass));
    // The password of the only row is changed by its ID, which ends freshness. The new one still
    // matches typed in capitals, with İ standing for i.
    data::setPassword(db, db.scalar("Select ID from Users").toLongLong(), "yeni");
    EXPECT_FALSE(data::isFreshInstall(db));
    EXPECT_TRUE(data::checkLogin(db, name, "YENİ"));
}

TEST(Users, AFileMadeByAnotherToolUpgradesAndLogsInWithoutRegardToCase)
{
    TempDir tmp;
    const QString path = tmp.file("Personel.db");
    QStringList sql = anotherToolsBaseTables();
    sql << "INSERT INTO Users (UserName, Password) VALUES ('muhasebe', 'Gizli')"
        << "INSERT INTO Personel (Adi, Soyadi, AdSoyad) VALUES ('Ayşe', 'Yılmaz', 'Ayşe Yılmaz')";
    plainSql(path, sql);

    // The file already exists, so it is not reported as created, and every upgrade step runs on
    // it, as many as upgradeStepCount reports.
    data::OpenedDatabase opened = data::openProgramDatabase(path);
    EXPECT_FALSE(opened.created);
    ASSERT_TRUE(opened.upgrade.ok()) << opened.upgrade.error.toStdString();
    EXPECT_EQ(opened.upgrade.stepsRun.size(), data::upgradeStepCount());
    EXPECT_TRUE(columnNames(*opened.db, "Personel").contains("MaasGun"));
    EXPECT_EQ(rowCount(*opened.db, "Personel"), 1);

    // The clear-text row from the other SQL matches in mixed case and is rewritten as a hash by
    // this login. The second login then matches through the hash.
    EXPECT_TRUE(data::checkLogin(*opened.db, "MUHASEBE", "gİZLİ"));
    EXPECT_TRUE(data::Passwords::isHash(opened.db->scalar("Select Password from Users").toString()));
    EXPECT_TRUE(data::checkLogin(*opened.db, "MUHASEBE", "GİZLİ"));
    EXPECT_FALSE(data::isFreshInstall(*opened.db));
}
