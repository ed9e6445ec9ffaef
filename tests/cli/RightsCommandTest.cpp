/*
 * Checks that command-line reads honour the rights of the program user whose name matches the
 * database role. It builds a demo database and adds a user named after the role: the connecting
 * user on a server, a fixed name for a file. That user gets a preset's rights minus printing for
 * two areas. The test then runs sql, export, audit and print commands and compares outcomes. On a
 * server, amounts come back empty and prints, exports and the history are refused; on a file every
 * command succeeds.
 */
#include "data/Rights.h"
#include "data/Users.h"
#include "db/Database.h"
#include "support/CommandRun.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tirsa;
using namespace Qt::StringLiterals;

namespace {

// Linear search of the presets by title; when no title matches it returns a default-constructed
// RightSet rather than failing.
data::RightSet presetNamed(const QString& title)
{
    for (const data::Preset& p : data::presets())
        if (p.title == title) return p.rights;
    return {};
}

// The second field of each row a `tirsa sql` printed, the header left out.
QStringList secondFields(const QString& out)
{
    // Example: the output "Adi\tMaas\nAli\t5000\n" gives {"5000"}. SkipEmptyParts drops the empty
    // piece after the final newline, and the loop starts at 1 to skip the header.
    QStringList fields;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) fields << lines[i].section(u'\t', 1, 1);
    return fields;
}

} // namespace

// On a server a command acts as the program user named like its database role; on a file the
// file system decides and the command reads everything.
TEST(RightsCommand, AReadingCommandSeesWhatTheUserOfItsRoleMaySee)
{
    support::TestDatabase store(data::DemoOptions{6, 1, 3});
    // The rest of the test branches on this, because the two backends enforce rights differently.
    const bool server = store.db->isServer();
    // A file has no connecting role, so a fixed user name is used there.
    const QString role = server ? store.db->scalar(u"Select current_user"_s).toString() : u"dosya"_s;
    // The role's name in other letters: the login's comparison finds it all the same.
    const qint64 clerk = data::addUser(*store.db, role.toUpper(), u"Gizli123"_s);
    data::RightSet hr = presetNamed(u"İnsan Kaynakları"_s);
    // Printing is taken away for personnel and vehicles only, so reading stays allowed while the
    // print and export commands below are refused on a server.
    hr.set(data::Area::Personnel, data::Print, false);
    hr.set(data::Area::Vehicles, data::Print, false);
    data::saveRights(*store.db, clerk, hr);

    const QString db = store.path;
    const support::CommandResult amounts = support::runCommand({u"sql"_s, u"Select Adi, Maas From Personel"_s, u"--database"_s, db});
    ASSERT_EQ(amounts.rc, 0) << amounts.err.toStdString();
    const QStringList salaries = secondFields(amounts.out);
    // Six rows even on a server: rows are not hidden, only their amounts.
    ASSERT_EQ(salaries.size(), 6);
    // The constant column N keeps the sum in the second field, where `secondFields` reads it.
    const support::CommandResult sum = support::runCommand({u"sql"_s, u"Select 1 As N, Sum(Maas) As T From Personel"_s, u"--database"_s, db});
    ASSERT_EQ(sum.rc, 0) << sum.err.toStdString();
    const support::CommandResult names = support::runCommand({u"sql"_s, u"Select ID, Adi From Personel"_s, u"--database"_s, db});
    // Counts names holding any non-blank character; all six must show even where amounts are
    // blanked.
    EXPECT_EQ(secondFields(names.out).filter(QRegularExpression(u"\\S"_s)).size(), 6) << "names are no secret";
    const support::CommandResult exported = support::runCommand(
        {u"export"_s, u"navigator"_s, u"--format"_s, u"txt"_s, u"--out"_s, store.dir.file(u"liste.txt"_s), u"--database"_s, db});

    // The history holds the amounts' old and new values.
    const support::CommandResult audit = support::runCommand({u"audit"_s, u"--database"_s, db});

    // Min(ID) picks an existing person without fixing an ID in the test.
    const qint64 someone = store.db->scalar(u"Select Min(ID) From Personel"_s).toLongLong();
    const support::CommandResult printed = support::runCommand({u"print"_s, u"personel-sicil"_s, u"--id"_s, QString::number(someone),
                                                                u"--pdf"_s, store.dir.file(u"sicil.pdf"_s), u"--database"_s, db});
    // A printout whose query is put together by the program: the tables its columns come from.
    const support::CommandResult fleet = support::runCommand(
        {u"print"_s, u"arac-rapor"_s, u"--param"_s, u"RAPOR=0"_s, u"--pdf"_s, store.dir.file(u"filo.pdf"_s), u"--database"_s, db});

    // Each refused command must also leave no output file, which shows the check runs before
    // anything is written.
    if (server) {
        EXPECT_NE(fleet.rc, 0);
        EXPECT_TRUE(fleet.err.contains(u"yetkiniz yok (Araçlar)"_s)) << fleet.err.toStdString();
        EXPECT_NE(printed.rc, 0);
        EXPECT_TRUE(printed.err.contains(u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Personel kayıtları)."_s))
            << printed.err.toStdString();
        EXPECT_FALSE(QFile::exists(store.dir.file(u"sicil.pdf"_s)));
        // On a server every salary field comes back blank.
        for (const QString& s : salaries) EXPECT_TRUE(s.isEmpty()) << s.toStdString();
        // One row whose sum field is empty: the aggregate is blanked like the column it adds up.
        EXPECT_EQ(secondFields(sum.out), QStringList{QString()});
        EXPECT_EQ(exported.rc, 1);
        EXPECT_EQ(exported.err.trimmed(), u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Personel kayıtları)."_s);
        EXPECT_FALSE(QFile::exists(store.dir.file(u"liste.txt"_s)));
        EXPECT_EQ(audit.rc, 1);
        EXPECT_EQ(audit.err.trimmed(), u"Değişiklik geçmişini görme yetkiniz yok (Kullanıcılar)."_s);
        EXPECT_TRUE(audit.out.isEmpty());
    } else {
        // On a file the same user's limits do not apply, so every command succeeds.
        EXPECT_EQ(audit.rc, 0) << audit.err.toStdString();
        // All six salaries start with a digit, i.e. are real amounts.
        EXPECT_EQ(salaries.filter(QRegularExpression(u"^[0-9]"_s)).size(), 6) << amounts.out.toStdString();
        EXPECT_FALSE(secondFields(sum.out).value(0).isEmpty());
        EXPECT_EQ(exported.rc, 0) << exported.err.toStdString();
        EXPECT_EQ(printed.rc, 0) << printed.err.toStdString();
        EXPECT_EQ(fleet.rc, 0) << fleet.err.toStdString();
    }
}
