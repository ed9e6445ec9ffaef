#include "forms/FormPrintouts.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "report/Layout.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace tirsa;

const QString kSectionD = QStringLiteral("D - BEYAN VE TAAHHÜTLER");

// A program database with demo data, to which each test adds the rows it looks at.
struct FormDb {
    TempDir tmp;
    data::OpenedDatabase opened = data::openProgramDatabase(tmp.file(QStringLiteral("Personel.db")));
    db::Database& db = *opened.db;

    FormDb() { data::fillDemo(db, { 6, 0, 3 }); }

    qint64 insert(const QString& table, const QVariantMap& values)
    {
        QStringList cols, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << it.key();
            params << u':' + it.key();
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), params.join(u',')), values);
        return db.lastInsertId();
    }

    qint64 firm() { return db.scalar(QStringLiteral("SELECT MIN(ID) FROM Firma")).toLongLong(); }
    qint64 country(const QString& name)
    {
        return db.scalar(QStringLiteral("SELECT ID FROM Ulke WHERE Ulke=:u"), { { QStringLiteral("u"), name } }).toLongLong();
    }

    // A person of the first company, born in Ankara, with the given values on top.
    qint64 person(QVariantMap values)
    {
        values.insert(QStringLiteral("AdSoyad"), values.value(QStringLiteral("AdSoyad"), QStringLiteral("Deniz Kaya")));
        values.insert(QStringLiteral("FirmaID"), firm());
        values.insert(QStringLiteral("DogumYeri"), 6);
        return insert(QStringLiteral("Personel"), values);
    }

    void premiumLines(qint64 pid, int count)
    {
        db::Database::Transaction tx(db);
        for (int i = 0; i < count; ++i)
            insert(QStringLiteral("VizitePuantaj"),
                { { QStringLiteral("PersonelID"), pid }, { QStringLiteral("Yil"), 2020 + i / 12 },
                    { QStringLiteral("Ay"), QStringLiteral("Ay %1").arg(i + 1) }, { QStringLiteral("PrimGunSayi"), 30 },
                    { QStringLiteral("UcretRakam"), 7500.0 }, { QStringLiteral("UcretYazi"), QStringLiteral("Yedi Bin Beş Yüz TL") },
                    { QStringLiteral("EkOdeme"), 0.0 }, { QStringLiteral("MahkemeEkOdeme"), 0.0 } });
        tx.commit();
    }

    qint64 visit(qint64 pid, QVariantMap values = {})
    {
        values.insert(QStringLiteral("PersonelID"), pid);
        values.insert(QStringLiteral("BelgeDuzenTarih"), QDate(2026, 3, 2));
        return insert(QStringLiteral("VizitePer"), values);
    }

    qint64 relative(const QString& table, qint64 pid, QVariantMap values = {})
    {
        values.insert(QStringLiteral("PersonelID"), pid);
        values.insert(QStringLiteral("BelgeTarih"), QDate(2026, 3, 2));
        values.insert(QStringLiteral("Yakin_AdSoyad"), QStringLiteral("Ece Kaya"));
        return insert(table, values);
    }

    // One row of each form for person `pid`: the kind name with the row's ID.
    std::vector<std::pair<const char*, qint64>> oneOfEach(qint64 pid)
    {
        return { { "ek4", visit(pid) }, { "ek5", relative(QStringLiteral("ViziteYakin"), pid) },
            { "ek6", relative(QStringLiteral("YakinSaglik"), pid) } };
    }

    report::Document print(const QString& kind, qint64 id)
    {
        auto& registry = report::Registry::instance();
        forms::registerFormPrintouts(registry);
        const report::PrintoutDef* def = registry.find(kind);
        EXPECT_NE(def, nullptr) << kind.toStdString();
        report::ReportModule module(def->module);
        return report::layout(module.open(db, *def, { { def->idParam, id } }));
    }
};

// Rows of the premium-day table on a page: one per distinct top edge of the table's cells.
int tableRows(const report::Document& doc, int page)
{
    std::set<double> tops;
    for (const report::PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.band == report::BandKind::MasterData && p.item.kind == report::ItemKind::Text) tops.insert(p.rect.top());
    return int(tops.size());
}

QStringList texts(const report::Document& doc, int page)
{
    QStringList out;
    for (const report::PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.item.kind == report::ItemKind::Text && !p.text.isEmpty()) out << p.text;
    return out;
}

// What prints for a field of the form (the first item bound to it).
QString printed(const report::Document& doc, const QString& field)
{
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::Text && !p.item.literal && p.item.text.contains(field)) return p.text;
    ADD_FAILURE() << "no item prints " << field.toStdString();
    return {};
}

// The tick boxes that hold a cross, as "Field=Value".
QStringList crosses(const report::Document& doc)
{
    QStringList out;
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::CheckBox && p.checked)
            out << p.item.check.field + u'=' + p.item.check.equals.toString();
    return out;
}

QString outDir()
{
    const QString dir = qEnvironmentVariable("TIRSA_TEST_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/forms-output");
    QDir().mkpath(dir);
    return dir;
}

QString pdftotext(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-layout"), pdf,
            QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool havePdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

TEST(FormPrintouts, RegisteredInReport1WithTheirTemplateAndKey)
{
    auto& registry = report::Registry::instance();
    forms::registerFormPrintouts(registry);
    const struct {
        const char* kind;
        const char* templateName;
        const char* param;
        const char* code;
    } cases[] = {
        { "ek4", "Calisan_Vizite", "VPID", "07.0500.075.01" },
        { "ek5", "Yakin_Vizite", "VYID", "07.1000.023.01" },
        { "ek6", "YakinSaglik", "YSID", "07.1000.026.01" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const report::PrintoutDef* def = registry.find(QString::fromLatin1(c.kind));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->module, QStringLiteral("Report1"));
        EXPECT_EQ(def->idParam, QString::fromLatin1(c.param));
        EXPECT_TRUE(def->sql.contains(u':' + QString::fromLatin1(c.param)));
        const report::Template t = def->makeTemplate();
        EXPECT_EQ(t.name, QString::fromLatin1(c.templateName));
        EXPECT_TRUE(t.page.frame);
        bool code = false;
        for (const report::Band& b : t.bands)
            for (const report::Item& it : b.items)
                if (b.kind == report::BandKind::PageFooter && it.text == QString::fromLatin1(c.code)) code = true;
        EXPECT_TRUE(code) << "form code in the page footer";
    }
}

// Every demo form of the three kinds fills its template on one page, from the real print queries.
TEST(FormPrintouts, DemoFormsPrintOnOnePageWithTheirValues)
{
    FormDb f;
    const struct {
        const char* kind;
        const char* table;
        const char* annex;
    } cases[] = { { "ek4", "VizitePer", "EK : 4" }, { "ek5", "ViziteYakin", "EK : 5" }, { "ek6", "YakinSaglik", "EK : 6" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const db::ResultSet ids = f.db.query(QStringLiteral("SELECT ID, PersonelID FROM %1").arg(QString::fromLatin1(c.table)));
        ASSERT_GT(ids.rows.size(), 0);
        for (const QVariantList& row : ids.rows) {
            const report::Document doc = f.print(QString::fromLatin1(c.kind), row[0].toLongLong());
            ASSERT_EQ(doc.pages.size(), 1u);
            const QStringList t = texts(doc, 0);
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.annex)));
            EXPECT_TRUE(t.contains(kSectionD));
            const QString name = f.db.scalar(QStringLiteral("SELECT AdSoyad FROM Personel WHERE ID=:id"),
                                          { { QStringLiteral("id"), row[1] } }).toString();
            EXPECT_TRUE(t.contains(name)) << name.toStdString();
            int emblems = 0;
            for (const report::PlacedItem& p : doc.pages.front().items)
                if (p.item.kind == report::ItemKind::Picture && p.picture.size() == QSize(47, 44)) ++emblems;
            EXPECT_EQ(emblems, 1) << "the emblem above the title";
        }
    }
}

TEST(FormPrintouts, TwelvePremiumDayLinesPrintTwelveRowsOnOnePage)
{
    FormDb f;
    const qint64 pid = f.person({});
    f.premiumLines(pid, 12);
    for (const auto& [kind, id] : f.oneOfEach(pid)) {
        SCOPED_TRACE(kind);
        const report::Document doc = f.print(QString::fromLatin1(kind), id);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(tableRows(doc, 0), 12);
        for (int i = 1; i <= 12; ++i) EXPECT_TRUE(texts(doc, 0).contains(QStringLiteral("Ay %1").arg(i)));
    }
}

// A long table continues on the next page, which carries table lines and section D only.
TEST(FormPrintouts, LongTableContinuesOnPageTwoWithSectionD)
{
    FormDb f;
    const qint64 pid = f.person({ { QStringLiteral("AdSoyad"), QStringLiteral("Uzun Tablo") } });
    f.premiumLines(pid, 40);
    const QString unvan = f.db.scalar(QStringLiteral("SELECT Unvan FROM Firma WHERE ID=:id"), { { QStringLiteral("id"), f.firm() } }).toString();
    for (const auto& [kind, id] : f.oneOfEach(pid)) {
        SCOPED_TRACE(kind);
        const report::Document doc = f.print(QString::fromLatin1(kind), id);
        ASSERT_EQ(doc.pages.size(), 2u);
        EXPECT_EQ(tableRows(doc, 0) + tableRows(doc, 1), 40);
        EXPECT_GT(tableRows(doc, 1), 0);
        const QStringList second = texts(doc, 1);
        EXPECT_FALSE(second.contains(QStringLiteral("A - SİGORTALININ")));
        EXPECT_FALSE(second.contains(QStringLiteral("Uzun Tablo")));
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(texts(doc, p).contains(kSectionD)) << "page " << p + 1;
            EXPECT_TRUE(texts(doc, p).contains(unvan)) << "page " << p + 1;
        }
        // Nothing leaves the frame around the printable area.
        const QRectF frame = QRectF(8, 8, 194, 281).adjusted(-0.01, -0.01, 0.01, 0.01);
        for (const report::Page& page : doc.pages)
            for (const report::PlacedItem& p : page.items)
                EXPECT_TRUE(frame.contains(p.rect.topLeft()) && frame.contains(p.rect.bottomRight())) << p.text.toStdString();

        if (!havePdftotext()) continue;
        const QString pdf = outDir() + QStringLiteral("/form_%1_long.pdf").arg(QString::fromLatin1(kind));
        report::writePdf(doc, pdf);
        const QString page2 = pdftotext(pdf, 2);
        EXPECT_TRUE(page2.contains(kSectionD));
        EXPECT_TRUE(page2.contains(QStringLiteral("Ay 40")));
        EXPECT_FALSE(page2.contains(QStringLiteral("VİZİTE KAĞIDI")));
        EXPECT_TRUE(pdftotext(pdf, 1).contains(QStringLiteral("Ay 1 ")));
    }
}

// Tick boxes hold a cross only where the row's value matches their rule; no value, no cross.
TEST(FormPrintouts, TickBoxesFollowTheRowValues)
{
    FormDb f;
    const qint64 germany = f.country(QStringLiteral("Almanya"));
    ASSERT_GT(germany, 0);
    const struct {
        const char* name;
        QVariantMap person;
        QStringList crosses;
    } cases[] = {
        { "empty values", { { QStringLiteral("Cinsiyet"), QString() } }, {} },
        { "woman, Turkish, high school, permanent",
            { { QStringLiteral("Cinsiyet"), QStringLiteral("Kadın") }, { QStringLiteral("Uyruk"), QStringLiteral("TC") },
                { QStringLiteral("TahsilDurum"), QStringLiteral("Lise Mezunu") },
                { QStringLiteral("Istihdam_Durum"), QStringLiteral("Daimi") } },
            { QStringLiteral("Cinsiyet=Kadın"), QStringLiteral("Uyruk=TC"), QStringLiteral("TahsilDurum=Lise Mezunu"),
                QStringLiteral("Istihdam_Durum=Daimi") } },
        { "foreign man, literate, part time",
            { { QStringLiteral("Cinsiyet"), QStringLiteral("Erkek") }, { QStringLiteral("Uyruk"), QStringLiteral("Yabancı") },
                { QStringLiteral("UlkeID"), germany }, { QStringLiteral("TahsilDurum"), QStringLiteral("Okuryazar") },
                { QStringLiteral("Istihdam_Durum"), QStringLiteral("Part-Time") } },
            { QStringLiteral("Cinsiyet=Erkek"), QStringLiteral("TahsilDurum=Okuryazar"),
                QStringLiteral("Istihdam_Durum=Part-Time") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pid = f.person(c.person);
        const report::Document doc = f.print(QStringLiteral("ek4"), f.visit(pid));
        QStringList got = crosses(doc), want = c.crosses;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        if (c.person.contains(QStringLiteral("UlkeID"))) EXPECT_EQ(printed(doc, QStringLiteral("Ulke.Ulke")), QStringLiteral("Almanya"));
    }

    // The relative's codes: relation, sex and nationality.
    const qint64 pid = f.person({});
    const struct {
        const char* kind;
        const char* table;
        QVariantMap values;
        QStringList crosses;
    } relatives[] = {
        { "ek5", "ViziteYakin", {}, {} },
        { "ek5", "ViziteYakin",
            { { QStringLiteral("Yakin_Derece"), 2 }, { QStringLiteral("Yakin_Cinsiyet"), 1 }, { QStringLiteral("Yakin_Uyruk"), 1 } },
            { QStringLiteral("Yakin_Derece=2"), QStringLiteral("Yakin_Cinsiyet=1"), QStringLiteral("Yakin_Uyruk=1") } },
        { "ek6", "YakinSaglik", {}, {} },
        { "ek6", "YakinSaglik",
            { { QStringLiteral("Yakin_Derece"), 4 }, { QStringLiteral("Yakin_Cinsiyet"), 2 }, { QStringLiteral("Yakin_Uyruk"), 2 },
                { QStringLiteral("Yakin_UyrukUlke"), germany } },
            { QStringLiteral("Yakin_Derece=4"), QStringLiteral("Yakin_Cinsiyet=2") } },
    };
    for (const auto& c : relatives) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.values.size()));
        const qint64 id = f.relative(QString::fromLatin1(c.table), pid, c.values);
        const report::Document doc = f.print(QString::fromLatin1(c.kind), id);
        QStringList got = crosses(doc), want = c.crosses;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        if (c.values.contains(QStringLiteral("Yakin_UyrukUlke")))
            EXPECT_EQ(printed(doc, QStringLiteral("Yakin_Ulke.Ulke")), QStringLiteral("Almanya"));
    }
}

// Accident items print nothing for missing data, never a zero or a midnight time.
TEST(FormPrintouts, AccidentValuesPrintEmptyWithoutData)
{
    FormDb f;
    const qint64 pid = f.person({});
    const struct {
        const char* name;
        QVariantMap visit;
        QString date, time, start, workers, endDate;
    } cases[] = {
        { "no accident", {}, {}, {}, {}, {}, {} },
        { "zeros", { { QStringLiteral("Kaza_Tarih"), 0 }, { QStringLiteral("Kaza_Saat"), 0 }, { QStringLiteral("Kaza_IsbasiSaat"), 0 },
                       { QStringLiteral("Kaza_IsciSayi"), 0 }, { QStringLiteral("Kaza_PrimTarih"), 0 } },
            {}, {}, {}, {}, {} },
        { "date without time", { { QStringLiteral("Kaza_Tarih"), QDate(2026, 2, 27) }, { QStringLiteral("Kaza_IsciSayi"), 14 } },
            QStringLiteral("27.02.2026"), {}, {}, QStringLiteral("14"), {} },
        { "full", { { QStringLiteral("Kaza_Tarih"), QDate(2026, 2, 27) }, { QStringLiteral("Kaza_Saat"), 0.4375 },
                      { QStringLiteral("Kaza_IsbasiSaat"), 0.3333333333 }, { QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Erdi") },
                      { QStringLiteral("Kaza_PrimTarih"), QDate(2026, 1, 31) } },
            QStringLiteral("27.02.2026"), QStringLiteral("10:30"), QStringLiteral("08:00"), {}, QStringLiteral("31.01.2026") },
        { "not ended", { { QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Ermedi") }, { QStringLiteral("Kaza_PrimTarih"), QDate(2026, 1, 31) } },
            {}, {}, {}, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const report::Document doc = f.print(QStringLiteral("ek4"), f.visit(pid, c.visit));
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_Tarih\"")), c.date);
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_Saat\"")), c.time);
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_IsbasiSaat\"")), c.start);
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_IsciSayi\"")), c.workers);
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_PrimTarih\"")), c.endDate);
        EXPECT_EQ(printed(doc, QStringLiteral("\"Kaza_PrimDurum\"")), c.visit.value(QStringLiteral("Kaza_PrimDurum")).toString());
    }
}

// A form whose person is gone, or no form at all, prints the fixed texts only.
TEST(FormPrintouts, FormWithoutPersonPrintsFixedTextsOnly)
{
    FormDb f;
    const qint64 pid = f.person({ { QStringLiteral("Cinsiyet"), QStringLiteral("Erkek") }, { QStringLiteral("Uyruk"), QStringLiteral("TC") } });
    f.premiumLines(pid, 3);
    const struct {
        const char* kind;
        qint64 id;
        const char* code;
    } cases[] = {
        { "ek4", f.visit(pid), "07.0500.075.01" },
        { "ek5", f.relative(QStringLiteral("ViziteYakin"), pid, { { QStringLiteral("Yakin_Derece"), 1 } }), "07.1000.023.01" },
        { "ek6", f.relative(QStringLiteral("YakinSaglik"), pid, { { QStringLiteral("Yakin_Derece"), 1 } }), "07.1000.026.01" },
        { "ek4", 999999, "07.0500.075.01" },
    };
    f.db.exec(QStringLiteral("DELETE FROM Personel WHERE ID=:id"), { { QStringLiteral("id"), pid } });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        const report::Document doc = f.print(QString::fromLatin1(c.kind), c.id);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(tableRows(doc, 0), 0);
        EXPECT_TRUE(crosses(doc).isEmpty());
        bool code = false;
        for (const report::PlacedItem& p : doc.pages.front().items) {
            if (p.item.kind != report::ItemKind::Text) continue;
            if (!p.item.literal) EXPECT_EQ(p.text, QString()) << p.item.text.toStdString();
            if (p.text == QString::fromLatin1(c.code)) code = true;
        }
        EXPECT_TRUE(code);
        EXPECT_TRUE(texts(doc, 0).contains(kSectionD));
    }
}

} // namespace

namespace {

// A filled form read back from its PDF: fixed texts, bold values, and long texts wrapped in their box.
TEST(FormPrintouts, FilledFormReadsBackFromThePdf)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    FormDb f;
    const qint64 pid = f.person({ { QStringLiteral("AdSoyad"), QStringLiteral("Hans Müller") },
        { QStringLiteral("Cinsiyet"), QStringLiteral("Erkek") }, { QStringLiteral("Uyruk"), QStringLiteral("Yabancı") },
        { QStringLiteral("UlkeID"), f.country(QStringLiteral("Almanya")) },
        { QStringLiteral("Adres"), QStringLiteral("Atatürk Bulvarı No: 125/7 Kızılay Mahallesi Çankaya / Ankara") } });
    f.premiumLines(pid, 2);
    const qint64 id = f.visit(pid,
        { { QStringLiteral("Kaza_IsMahiyet"),
              QStringLiteral("Forkliftle depodan üretim hattına palet taşıyordu; iş, yüklerin rampadan indirilmesini de kapsar.") },
            { QStringLiteral("Kaza_Tarih"), QDate(2026, 2, 27) }, { QStringLiteral("Kaza_Saat"), 0.4375 },
            { QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Erdi") }, { QStringLiteral("Kaza_PrimTarih"), QDate(2026, 1, 31) } });
    const QString pdf = outDir() + QStringLiteral("/form_ek4_filled.pdf");
    report::writePdf(f.print(QStringLiteral("ek4"), id), pdf);
    QString text = pdftotext(pdf, 1);
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char16_t* expected : { u"EK : 4", u"SOSYAL SİGORTALAR KURUMU", u"VİZİTE KAĞIDI", u"(Sigortalıya Ait)",
             u"A - SİGORTALININ", u"B - İŞ KAZASININ", u"C - SİGORTALININ PRİM ÖDEME GÜN SAYISI", u"D - BEYAN VE TAAHHÜTLER",
             u"Hans Müller", u"Ülke : Almanya", u"Forkliftle depodan", u"27.02.2026", u"10:30", u"Sona Erdi İse ;",
             u"Erdiği Tarih : 31.01.2026", u"\"Sona Erdi\" veya \"Sona Ermedi\" Şeklinde ve El", u"7.500,00", u"07.0500.075.01" })
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString();
}

} // namespace
