/*
 * Drives the export command against a freshly built demo database and checks what it writes and
 * what it says: each format, cell text holding markup and line breaks, one history entry per
 * export, refused arguments, a full disk, missing server rights, and special files named by --out.
 * Most tests call runExport in-process through exportList, which collects the return code,
 * standard output and error text into a Result. The full-disk test goes through the support
 * runCommand helper instead, and the server test gives exportList a connection URL rather than a
 * file path. Each test builds its own DemoFile, so no test depends on another's writes.
 */
#include "cli/ExportCommand.h"
#include "data/History.h"
#include "db/Database.h"
#include "support/CommandRun.h"
#include "support/FullDisk.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

using tirsa::cli::runExport;

namespace {

struct Result {
    int rc;
    QString out, err;
};

// Runs the export in-process with both streams writing into QStrings. The flushes before returning
// are needed because QTextStream buffers, and without them the strings could still lack text when
// the test reads them.
Result exportList(const QStringList& args, const QString& database)
{
    Result r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = runExport(args, database, out, err);
    out.flush();
    err.flush();
    return r;
}

// A demo database built with DemoOptions{12, 2, 3}; the tests below expect twelve rows in the
// navigator list from it.
struct DemoFile : tirsa::support::TestDatabase {
    DemoFile()
        : TestDatabase(tirsa::data::DemoOptions{12, 2, 3})
    {
    }
};

} // namespace

TEST(ExportCommand, WritesTheNavigatorListInEachFormat)
{
    DemoFile demo;
    struct Case {
        const char* format;
        const char* file;
        const char* mustContain;
    };
    // Each format paired with a text its output must hold, from the header captions of txt and
    // html to the caption attribute of the XML root.
    const Case cases[] = {
        {"xlsx", "nav.xlsx", "Personel Kodu"},
        {"txt", "nav.txt", "Personel Kodu\tAd Soyad\tFirma"},
        {"html", "nav.html", "<th>Doğum Yeri</th>"},
        {"xml", "nav.xml", "caption=\"Navigator\""},
    };
    for (const Case& c : cases) {
        const QString out = demo.dir.file(QString::fromUtf8(c.file));
        const Result r = exportList({"navigator", "--format", c.format, "--out", out}, demo.path);
        ASSERT_EQ(r.rc, 0) << c.format << r.err.toStdString();
        // The summary on standard output names the row count.
        EXPECT_TRUE(r.out.contains(u"12 kayıt"_s)) << r.out.toStdString();
        QString text;
        // An xlsx file is a zip archive, so its first sheet is pulled out as text with unzip -p.
        // If unzip is missing or fails, the text stays empty and only the content check below
        // fails.
        if (QString::fromUtf8(c.format) == u"xlsx") {
            QProcess unzip;
            unzip.start(u"unzip"_s, {u"-p"_s, out, u"xl/worksheets/sheet1.xml"_s});
            unzip.waitForFinished(30000);
            text = QString::fromUtf8(unzip.readAllStandardOutput());
        } else {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.mustContain))) << c.format;
    }
}

// A name holding markup and line breaks: the text export keeps each row on one line, the HTML
// shows the characters as written, and an XML reader reads the name back exactly.
TEST(ExportCommand, MarkupAndLineBreaksInACellStayText)
{
    DemoFile demo;
    const QString name = u"Ayşe <b>&\"Öz\"\tKaya\nİkinci"_s;
    // Rewrites the name of the lowest-ID person through a separate Database connection on the same
    // file, putting in angle brackets, an ampersand, double quotes, a tab and a newline.
    tirsa::db::Database(demo.path).exec(u"UPDATE Personel SET AdSoyad = :a WHERE ID = (SELECT MIN(ID) FROM Personel)"_s, {{u"a"_s, name}});
    // Exports the navigator list in the given format to ozel.<format> and returns the file's text,
    // or an empty string when it can't be opened. A failed export therefore shows up in the later
    // checks instead of stopping the test here.
    const auto written = [&](const char* format) {
        const QString out = demo.dir.file(u"ozel."_s + QString::fromLatin1(format));
        const Result r = exportList({u"navigator"_s, u"--format"_s, QString::fromLatin1(format), u"--out"_s, out}, demo.path);
        EXPECT_EQ(r.rc, 0) << format << r.err.toStdString();
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString text = written("txt");
    // Thirteen newlines mean the header plus twelve rows, each on a single line. The tab and the
    // newline inside the name must have become spaces, as the next check spells out.
    EXPECT_EQ(text.count(u'\n'), 13) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Ayşe <b>&\"Öz\" Kaya İkinci"_s)) << text.toStdString();
    // HTML escapes <, >, & and the double quote but leaves the tab and the newline as written.
    EXPECT_TRUE(written("html").contains(u"Ayşe &lt;b&gt;&amp;&quot;Öz&quot;\tKaya\nİkinci"_s));

    // Streams through the XML and collects the text of every cell whose field attribute is
    // ADSOYAD. readElementText decodes entities, so a match proves the name comes back exactly,
    // and the count of twelve shows one name per row.
    QXmlStreamReader xml(written("xml"));
    QStringList names;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"cell"_s && xml.attributes().value(u"field"_s) == u"ADSOYAD"_s)
            names << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(names.contains(name)) << names.join(u'|').toStdString();
    EXPECT_EQ(names.size(), 12);
}

// Each export leaves one entry in the change history, seen by another program that has the file
// open, and the file's chain of entries stays sound.
TEST(ExportCommand, EachExportIsOneSoundEntryOfTheHistory)
{
    DemoFile demo;
    struct Case {
        const char* format;
        const char* note;
    };
    // The notes the two exports are expected to log, in this order.
    const Case cases[] = {{"xml", "Navigator listesi, 12 satır, xml"}, {"txt", "Navigator listesi, 12 satır, txt"}};
    QStringList expected;
    for (const Case& c : cases) {
        const QString out = demo.dir.file(u"gecmis."_s + QString::fromLatin1(c.format));
        const Result r = exportList({u"navigator"_s, u"--format"_s, QString::fromLatin1(c.format), u"--out"_s, out}, demo.path);
        ASSERT_EQ(r.rc, 0) << c.format << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        expected << QString::fromUtf8(c.note);
        QStringList notes;
        // Reads every Export entry in ID order after each run, so the expected list grows by one
        // per export: one note after the xml run, two after the txt run.
        const auto rows = demo.db->query(u"SELECT Aciklama FROM Gecmis WHERE Islem = :i ORDER BY ID"_s,
                                         {{u"i"_s, QString::fromUtf16(tirsa::data::HistoryAction::Export)}});
        for (const QVariantList& row : rows.rows) notes << row.value(0).toString();
        EXPECT_EQ(notes, expected) << c.format;
        // The whole chain is verified after each export, not only at the end.
        const tirsa::data::HistoryCheck check = tirsa::data::verifyHistory(*demo.db);
        EXPECT_TRUE(check.ok) << check.message.toStdString();
    }
}

TEST(ExportCommand, BadInputIsRefusedWithAMessage)
{
    DemoFile demo;
    struct Case {
        QStringList args;
        int rc;
        const char* message;
    };
    // A missing --out, an unknown list and an unknown format are usage errors with code 2. An
    // output path whose folder doesn't exist is a write failure with code 1, and its message
    // differs between PDF and text.
    const Case cases[] = {
        {{"navigator", "--format", "xlsx"}, 2, "Kullanım"},
        {{"yok", "--format", "xlsx", "--out", "x.xlsx"}, 2, "Bilinmeyen liste: yok"},
        {{"navigator", "--format", "doc", "--out", "x.doc"}, 2, "Bilinmeyen biçim: doc"},
        {{"navigator", "--format", "pdf", "--out", demo.dir.file("yok/klasor/nav.pdf")}, 1, "PDF dosyası yazılamadı"},
        {{"navigator", "--format", "txt", "--out", demo.dir.file("yok/klasor/nav.txt")}, 1, "İhraç çıkış dosyası oluşturulamıyor"},
    };
    for (const Case& c : cases) {
        const Result r = exportList(c.args, demo.path);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // The failed txt export must not have created its folder or its file.
    EXPECT_FALSE(QFile::exists(demo.dir.file("yok/klasor/nav.txt")));
}

// Every file a command writes, on a disk with no byte left: the command fails saying so in
// Turkish, reports nothing as written, and the earlier file stays as it was.
TEST(ExportCommand, AFullDiskFailsEveryFileLoudlyAndKeepsTheOldOne)
{
    DemoFile demo;
    FullDisk disk;
    // Skips the test where the FullDisk helper can't be set up.
    SKIP_WITHOUT_FULL_DISK(disk);
    const QStringList names{u"liste.txt"_s,  u"liste.html"_s, u"liste.xml"_s,  u"liste.xlsx"_s, u"liste.pdf"_s,
                            u"grafik.png"_s, u"grafik.svg"_s, u"grafik.pdf"_s, u"rapor.pdf"_s};
    // Each target already holds the old content eski before the disk is filled, so the test can
    // tell whether a failed write touched it.
    for (const QString& n : names) disk.put(n, "eski");
    disk.fill();
    const QString db = demo.path;
    const QList<QStringList> commands{
        {"export", "navigator", "--format", "txt", "--out", disk.file("liste.txt")},
        {"export", "navigator", "--format", "html", "--out", disk.file("liste.html")},
        {"export", "navigator", "--format", "xml", "--out", disk.file("liste.xml")},
        {"export", "navigator", "--format", "xlsx", "--out", disk.file("liste.xlsx")},
        {"export", "navigator", "--format", "pdf", "--out", disk.file("liste.pdf")},
        {"chart", "0", "--png", disk.file("grafik.png")},
        {"chart", "0", "--svg", disk.file("grafik.svg")},
        {"chart", "0", "--pdf", disk.file("grafik.pdf")},
        {"print", "AracListesi", "--pdf", disk.file("rapor.pdf")},
    };
    // The commands span export, chart and print, so the rule is checked for every file-writing
    // path and not only for export. The database is passed with --database, as on the program's
    // command line.
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const tirsa::support::CommandResult r = tirsa::support::runCommand(QStringList{u"--database"_s, db} + args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains(u"Diskte yer kalmadı"_s)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"önceki dosya olduğu gibi duruyor"_s)) << r.err.toStdString();
        // No line reporting a written file may reach standard output when the write failed.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    for (const QString& n : names) {
        QFile f(disk.file(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "eski") << n.toStdString();
    }
    // The sorted listing must equal the nine names exactly, so no temporary or partial file is
    // left on the full disk.
    QStringList left = disk.files(), want = names;
    left.sort(), want.sort();
    EXPECT_EQ(left, want);
}

// A clerk whom the server gives no rights hears that, not that the list's table is missing.
struct ExportOnServer : tirsa::support::ServerDatabaseTest {
    // Where the clerk's export would write; the file must never appear.
    TempDir tmp;
};

TEST_F(ExportOnServer, AClerkWithoutRightsHearsSo)
{
    // Fills the server database with demo data through the program's own opener, so the list's
    // tables exist and only rights are missing.
    tirsa::data::fillDemo(*tirsa::data::openProgramDatabase(url).db, tirsa::data::DemoOptions{5, 1, 1});
    // A role name with a random base-36 suffix, so runs against the same server don't collide.
    const QString role = u"katip_%1"_s.arg(QRandomGenerator::global()->generate(), 0, 36);
    tirsa::db::Database admin(url);
    admin.exec(u"CREATE ROLE %1 LOGIN"_s.arg(role));
    // Taking all rights on the public schema away from PUBLIC leaves the new role with none at
    // all.
    admin.exec(u"REVOKE ALL ON SCHEMA public FROM PUBLIC"_s);
    // Copies the admin URL and swaps only its user query item, so the clerk reaches the same
    // database as its own role.
    QUrl clerk(url);
    QUrlQuery query(clerk);
    query.removeAllQueryItems(u"user"_s);
    query.addQueryItem(u"user"_s, role);
    clerk.setQuery(query);
    struct Case {
        QString grant;
        const char* says;
    };
    // The cases build on each other. First comes no right at all, which must give the schema-level
    // message. Then USAGE on the schema lets the export reach the tables, and it must fail on the
    // list's table itself. The grant stays in place, so reordering the cases would change what the
    // first one sees.
    const Case cases[] = {
        {{}, "Sunucudaki veritabanının tablolarını kullanma yetkiniz yok"},
        {u"GRANT USAGE ON SCHEMA public TO %1"_s.arg(role), "tablosunu kullanma yetkiniz yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        if (!c.grant.isEmpty()) admin.exec(c.grant);
        const Result r = exportList({"navigator", "--format", "txt", "--out", tmp.file("liste.txt")}, clerk.toString());
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // The raw driver error must not be what the clerk reads.
        EXPECT_FALSE(r.err.startsWith(u"no such"_s)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(tmp.file("liste.txt")));
    }
    // DROP OWNED also revokes the privileges granted to the role, which must be gone before DROP
    // ROLE can succeed.
    admin.exec(u"DROP OWNED BY %1"_s.arg(role));
    admin.exec(u"DROP ROLE %1"_s.arg(role));
}

namespace {

// What a path is, a link not followed.
mode_t kindAt(const QString& path)
{
    struct stat st {};
    // lstat reports a link as a link. Masking with S_IFMT keeps only the type bits, comparable
    // with S_IFCHR, S_IFIFO, S_IFLNK and S_IFSOCK; a path that doesn't exist gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Reads a FIFO to its end in a thread of its own, as a program at the other end of a pipe would.
// It holds the FIFO open for writing too until bytes() is called, so that the reader ends even
// when nobody wrote (or the FIFO was replaced).
class FifoReader {
public:
    // The read end is opened non-blocking because a blocking open for reading would wait for a
    // writer. The write open that follows then succeeds because a reader is already present, so
    // this order of the two opens matters.
    explicit FifoReader(const QString& path)
        : m_read(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , m_hold(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))
    {
        ::fcntl(m_read, F_SETFL, 0);
        // The read end was set back to blocking just above, so read waits for data. The loop ends
        // at end of file, which comes only after every writer, m_hold included, has closed, or on
        // an error.
        m_thread = std::thread([this] {
            char buf[4096];
            for (ssize_t n; (n = ::read(m_read, buf, sizeof buf)) > 0;) m_bytes.append(buf, n);
        });
    }
    // Goes through bytes() if the test never called it, so the held write end is closed and the
    // thread ends before m_read is closed under it.
    ~FifoReader()
    {
        if (m_thread.joinable()) bytes();
        ::close(m_read);
    }
    // Closing the held write end lets the reader reach end of file once the exporter has also
    // closed its end. Joining then leaves m_bytes complete. Meant to be called once, since m_hold
    // is closed here.
    QByteArray bytes()
    {
        ::close(m_hold);
        m_thread.join();
        return m_bytes;
    }

private:
    // m_read feeds the thread; m_hold only keeps a writer present.
    int m_read, m_hold;
    QByteArray m_bytes;
    std::thread m_thread;
};

} // namespace

// A character device or FIFO named by --out is written in place and stays what it is, a link is
// followed to its file and stays a link, a socket is refused and left alone.
TEST(ExportCommand, ASpecialFileIsWrittenInPlaceOrRefusedNeverReplaced)
{
    DemoFile demo;
    struct Format {
        const char* format;
        const char* mustContain; // in the bytes (xlsx and pdf: their signature)
    };
    // For xlsx and pdf only the leading signature is checked: the zip local file header and the
    // PDF header.
    const Format formats[] = {
        {"txt", "Personel Kodu\tAd Soyad"},
        {"html", "<th>Doğum Yeri</th>"},
        {"xml", "caption=\"Navigator\""},
        {"xlsx", "PK\x03\x04"},
        {"pdf", "%PDF-"},
    };
    // A copy of /dev/null made where the test may replace it; root only.
    const QString device = demo.dir.file(u"null"_s);
    // mknod needs root. When it fails, the device cases are skipped and the other kinds still run.
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.format);
        const QString format = QString::fromUtf8(f.format);
        if (haveDevice) {
            const Result r = exportList({u"navigator"_s, u"--format"_s, format, u"--out"_s, device}, demo.path);
            EXPECT_EQ(r.rc, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(u"12 kayıt"_s)) << r.out.toStdString();
            // The device must still be a character device and not a regular file put in its place.
            EXPECT_EQ(kindAt(device), S_IFCHR);
        }
        {
            const QString fifo = demo.dir.file(u"boru."_s + format);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            // The reader opens before the export, so the exporter's open for writing finds a
            // reader already present.
            FifoReader reader(fifo);
            const Result r = exportList({u"navigator"_s, u"--format"_s, format, u"--out"_s, fifo}, demo.path);
            EXPECT_EQ(r.rc, 0) << r.err.toStdString();
            // bytes() returns only after the exporter has closed the FIFO, so the whole output is
            // checked.
            EXPECT_TRUE(reader.bytes().contains(f.mustContain));
            EXPECT_EQ(kindAt(fifo), S_IFIFO);
        }
        {
            const QString file = demo.dir.file(u"asil."_s + format), link = demo.dir.file(u"bag."_s + format);
            // The link points at asil.<format>, which doesn't exist yet, so the export must follow
            // the link and create the file it names.
            ASSERT_TRUE(QFile::link(file, link));
            const Result r = exportList({u"navigator"_s, u"--format"_s, format, u"--out"_s, link}, demo.path);
            EXPECT_EQ(r.rc, 0) << r.err.toStdString();
            EXPECT_EQ(kindAt(link), S_IFLNK);
            QFile written(file);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().contains(f.mustContain));
        }
        {
            const QString socketPath = demo.dir.file(u"soket."_s + format);
            // Binds a Unix socket at the path, so a socket file exists there for the export to
            // meet.
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path - 1);
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            const Result r = exportList({u"navigator"_s, u"--format"_s, format, u"--out"_s, socketPath}, demo.path);
            ::close(s);
            // The socket is refused with code 1 and left as it was.
            EXPECT_EQ(r.rc, 1);
            EXPECT_TRUE(r.err.contains(u"aygıtın ya da soketin; yerine dosya yazılmaz"_s)) << r.err.toStdString();
            EXPECT_EQ(kindAt(socketPath), S_IFSOCK);
        }
    }
    // Nothing was left beside them.
    const QStringList hidden = QDir(demo.dir.dir.path()).entryList({u".*"_s}, QDir::Files | QDir::Hidden | QDir::System);
    // Only hidden entries are listed, the names a writer might use for a temporary beside its
    // target. The Files filter leaves out . and ..
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u' ').toStdString();
}
