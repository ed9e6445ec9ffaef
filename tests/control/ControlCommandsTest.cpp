/*
 * Tests the `due` command through `runDue` with a fixed date and through the full command line,
 * then the exports and print listing of the control lists. DueFile builds on Store and seeds one
 * item of each kind around kToday; the tests check the text table, the JSON form and the refusals.
 * Tests that go through `runCommand` cannot fix the date, so they build their dates from
 * `currentDate`.
 */
#include "ControlFixture.h"

#include "cli/Commands.h"
#include "cli/DueCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using control::test::Store;

namespace {

// Exit code and both captured outputs; `rc` starts at 0.
struct Result {
    int rc = 0;
    QString out, err;
};

// 28 February 2025 is the last day of a non-leap February, which makes pay day 30 fall on it.
const QDate kToday(2025, 2, 28);

// Passes `today` explicitly so results never depend on the real clock; it defaults to kToday.
Result due(const QStringList& args, const QString& database, const QDate& today = kToday)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::runDue(args, database, out, err, today);
    out.flush();
    err.flush();
    return r;
}

// Goes through the whole command line, which uses the real date.
Result command(const QStringList& args)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::runCommand(args, out, err);
    out.flush();
    err.flush();
    return r;
}

// A database with one thing of each kind due around 28 February 2025 (not a leap year).
struct DueFile : Store {
    // The first vehicle's dates fall at +10, +11 and -3 days; the second vehicle has none.
    // Passport +2, one person with pay day 30 and a visa ending at +5, another with pay day 27,
    // already past on the 28th and so absent.
    DueFile()
    {
        const qint64 firm = company(u"Tirsa Gıda"_s);
        vehicle(firm, u"34 TR 34"_s,
                {{u"TrafikSig"_s, kToday.addDays(10)}, {u"KaskoSig"_s, kToday.addDays(11)}, {u"Muayene"_s, kToday.addDays(-3)}});
        vehicle(firm, u"34 TR 35"_s); // no dates: in no list
        person(u"Ayşe Yılmaz"_s, {{u"PasaportTemditTarih"_s, kToday.addDays(2)}, {u"FirmaID"_s, firm}});
        const qint64 can = person(u"Can Demir"_s, {{u"MaasGun"_s, 30}});
        visa(can, u"Almanya"_s, kToday.addDays(-60), kToday.addDays(5));
        person(u"Deniz Ak"_s, {{u"MaasGun"_s, 27}});
    }
};

} // namespace

// The one due list, by date, with the kind, date, days left, person or plate and company.
TEST(DueCommand, PrintsEverythingDueSortedByDate)
{
    DueFile f;
    const Result r = due({}, f.path);
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The output ends with a newline, so splitting leaves an empty last piece, which the next line
    // removes and checks.
    QStringList lines = r.out.split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString());
    QStringList squeezed;
    // `simplified` squeezes the padding so rows compare regardless of column widths.
    for (const QString& l : lines) squeezed << l.simplified();
    // On 28 February the persons paid on the 30th are paid too; the 11th day ahead is not listed.
    EXPECT_EQ(squeezed, (QStringList{
                            u"Tür Tarih Kalan gün Personel / Plaka Firma"_s,
                            u"Muayene 25.02.2025 -3 34 TR 34 Tirsa Gıda"_s,
                            u"Maaş günü 28.02.2025 0 Can Demir"_s,
                            u"Pasaport 02.03.2025 2 Ayşe Yılmaz Tirsa Gıda"_s,
                            u"Vize (Almanya) 05.03.2025 5 Can Demir"_s,
                            u"Trafik sigortası 10.03.2025 10 34 TR 34 Tirsa Gıda"_s,
                        }));
    // The columns line up.
    const qsizetype dateAt = lines[0].indexOf(u"Tarih"_s);
    // From the column where "Tarih" starts in the header, each data row's next 10 characters must
    // be a dd.MM.yyyy date with two dots; the header has none there.
    for (const QString& l : lines) EXPECT_EQ(l.mid(dateAt, 10).count(u'.'), l == lines[0] ? 0 : 2) << l.toStdString();

    // Eleven days takes in the kasko date at +11, which the default window leaves out.
    const Result more = due({u"--days"_s, u"11"_s}, f.path);
    EXPECT_TRUE(more.out.contains(u"Kasko sigortası"_s));
    // With today moved 30 days back, the earliest date (inspection, 25 February) is 27 days ahead
    // and neither pay day is 29 January, so a zero-day window is empty.
    const Result none = due({u"--days"_s, u"0"_s}, f.path, kToday.addDays(-30));
    EXPECT_EQ(none.rc, 0);
    EXPECT_TRUE(none.out.isEmpty()) << none.out.toStdString();
    EXPECT_TRUE(none.err.isEmpty());
}

TEST(DueCommand, JsonCarriesTheSameItems)
{
    DueFile f;
    const Result r = due({u"--format"_s, u"json"_s}, f.path);
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The output must parse as a top-level JSON array.
    const QJsonArray items = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(items.size(), 5);
    const QJsonObject first = items[0].toObject();
    // `kind` is the key, `title` the display text and `date` ISO form, while the text table prints
    // dd.MM.yyyy.
    EXPECT_EQ(first[u"kind"_s].toString(), u"muayene"_s);
    EXPECT_EQ(first[u"title"_s].toString(), u"Muayene"_s);
    EXPECT_EQ(first[u"date"_s].toString(), u"2025-02-25"_s);
    EXPECT_EQ(first[u"daysLeft"_s].toInt(), -3);
    EXPECT_EQ(first[u"name"_s].toString(), u"34 TR 34"_s);
    EXPECT_EQ(first[u"company"_s].toString(), u"Tirsa Gıda"_s);
    QStringList kinds;
    for (const QJsonValue& v : items) kinds << v.toObject()[u"kind"_s].toString();
    // The same items in the same date order as the text table.
    EXPECT_EQ(kinds, (QStringList{u"muayene"_s, u"maas"_s, u"pasaport"_s, u"vize"_s, u"trafik"_s}));

    // Nothing due: nothing printed, in either format, and success.
    Store empty;
    // An empty store yields no output at all, not even a header or an empty array.
    for (const char* format : {"txt", "json"}) {
        const Result e = due({u"--format"_s, QString::fromLatin1(format)}, empty.path);
        EXPECT_EQ(e.rc, 0);
        EXPECT_TRUE(e.out.isEmpty()) << format;
    }
}

TEST(DueCommand, BadInputIsRefusedWithAMessage)
{
    DueFile f;
    Store broken;
    // Dropping the vehicles table makes the query fail, so the database-error path (exit 1) is
    // reached.
    broken.db->exec(u"Drop Table Araclar"_s);
    // Argument errors exit with 2, database errors with 1; stdout stays empty in every case.
    const struct {
        QStringList args;
        QString database;
        int rc;
        const char16_t* message;
    } cases[] = {
        {{u"--days"_s, u"-1"_s}, f.path, 2, u"--days 0 ile 3650 arasında"},
        {{u"--days"_s, u"on"_s}, f.path, 2, u"--days 0 ile 3650 arasında"},
        {{u"--days"_s}, f.path, 2, u"--days için bir gün sayısı gerekli"},
        {{u"--days"_s, u"--format"_s}, f.path, 2, u"--days için bir gün sayısı gerekli"},
        {{u"--format"_s, u"xml"_s}, f.path, 2, u"Bilinmeyen biçim: xml"},
        {{u"--gun"_s, u"3"_s}, f.path, 2, u"Bilinmeyen seçenek: --gun"},
        {{u"fazla"_s}, f.path, 2, u"Fazla bağımsız değişken: fazla"},
        {{}, f.dir.file(u"yok.db"_s), 1, u"Veritabanı bulunamadı"},
        {{}, broken.path, 1, u"Araclar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = due(c.args, c.database);
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The missing file still does not exist after the run, so the command does not create a
    // database it cannot find.
    EXPECT_FALSE(QFile::exists(f.dir.file(u"yok.db"_s)));
}

// The command line runs `due` like the other commands, with --database anywhere.
TEST(DueCommand, RunsFromTheCommandLine)
{
    Store s;
    // The date is yesterday by the real clock, since this path cannot fix today; overdue items are
    // listed.
    s.vehicle(s.company(u"Ege Tekstil"_s), u"35 EGE 35"_s, {{u"CevrePulu"_s, QDate::currentDate().addDays(-1)}});
    const Result r = command({u"due"_s, u"--database"_s, s.path, u"--format"_s, u"json"_s});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"\"35 EGE 35\""_s)) << r.out.toStdString();
    // `--help` works without `--database`.
    const Result help = command({u"due"_s, u"--help"_s});
    EXPECT_EQ(help.rc, 0);
    EXPECT_TRUE(help.out.contains(u"tirsa due [--days N] [--format txt|json]"_s));
}

// Each control list exports with its criteria given as parameters, like the printouts.
TEST(ControlExports, ListsExportWithTheirCriteria)
{
    Store s;
    s.person(u"Ayşe Dolmuş"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(-1)}});
    s.person(u"Bora Uzak"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(100)}});
    const QString file = s.dir.file(u"pasaport.txt"_s);
    // Runs the export with extra arguments and returns the result together with the written file's
    // text, or an empty text when the file cannot be opened.
    auto exported = [&](const QStringList& extra) {
        const Result r = command(
            QStringList{u"export"_s, u"pasaport-kontrol"_s, u"--database"_s, s.path, u"--format"_s, u"txt"_s, u"--out"_s, file} + extra);
        QFile f(file);
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        return std::pair{r, text};
    };
    // Without criteria, as the window opens: the passports that have run out.
    auto [first, opening] = exported({});
    ASSERT_EQ(first.rc, 0) << first.err.toStdString();
    EXPECT_TRUE(opening.contains(u"Ayşe Dolmuş"_s));
    EXPECT_FALSE(opening.contains(u"Bora Uzak"_s));
    // Kriter=3 lists every passport, including one 100 days ahead, and adds the date column.
    auto [second, all] = exported({u"--param"_s, u"Kriter=3"_s});
    ASSERT_EQ(second.rc, 0) << second.err.toStdString();
    EXPECT_TRUE(all.contains(u"Ayşe Dolmuş"_s));
    EXPECT_TRUE(all.contains(u"Bora Uzak"_s));
    EXPECT_TRUE(all.contains(u"Pasaport Temdit Tarihi"_s));

    // Kriter=7 is outside 0..3 and ends with exit 1 and the range message.
    auto [bad, ignored] = exported({u"--param"_s, u"Kriter=7"_s});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_TRUE(bad.err.contains(u"Kriter 0 ile 3 arasında"_s)) << bad.err.toStdString();

    // `export --help` must name each control list and `due`.
    const Result names = command({u"export"_s, u"--help"_s});
    for (const char* list : {"maas-kontrol", "pasaport-kontrol", "vize-kontrol", "arac-kontrol", "due"})
        EXPECT_TRUE(names.out.contains(QString::fromLatin1(list))) << list;
}

TEST(ControlPrintCommand, KindsAndTheirCriteriaAreListed)
{
    // Prints one line per kind: the kind, a tab, then its parameters.
    const Result r = command({u"print"_s, u"--list"_s});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // Matching on kind plus tab keeps a kind from matching a longer kind it is a prefix of. An
    // empty result makes the checks below fail.
    auto line = [&](const QString& kind) {
        for (const QString& l : r.out.split(u'\n'))
            if (l.startsWith(kind + u'\t')) return l;
        return QString();
    };
    EXPECT_TRUE(line(u"pasaport-kontrol"_s).contains(u"--param Kriter="_s));
    EXPECT_TRUE(line(u"vize-kontrol"_s).contains(u"--param Kriter="_s));
    EXPECT_TRUE(line(u"arac-kontrol"_s).contains(u"--param Kriter="_s));
    // The salary control takes four parameters, where the other lists take only Kriter.
    for (const char* p : {"Secim", "Gun", "Ay", "Yil"})
        EXPECT_TRUE(line(u"maas-kontrol"_s).contains(u"--param %1="_s.arg(QString::fromLatin1(p)))) << p;
}
