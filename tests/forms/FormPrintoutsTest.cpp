/*
 * Tests the printouts of the five official forms: ek4, ek5 and ek6 (medical visit and health
 * papers) and the ek2 and ek7 declarations. Each test builds a FormDb, which is a temporary
 * program database holding demo data, and inserts the rows it needs. It lays a form out with
 * FormDb::print and then reads the placed items through texts, tableRows, crosses and printed.
 * Some tests also write the PDF and read it back with pdftotext; those checks are skipped when the
 * tool is not installed.
 */
#include "FormPrintSupport.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "report/Layout.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "report/TableExport.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using namespace tirsa;
using namespace tirsa::forms::test;

TEST(FormPrintouts, RegisteredInReport1WithTheirTemplateAndKey)
{
    auto& registry = report::Registry::instance();
    // The definitions are looked up only after registering them. FormDb::print registers them
    // again before every print.
    forms::registerFormPrintouts(registry);
    const struct {
        const char* kind;
        const char* templateName;
        const char* param;
        const char* code;
    } cases[] = {
        {"ek4", "Calisan_Vizite", "VPID", "07.0500.075.01"}, {"ek5", "Yakin_Vizite", "VYID", "07.1000.023.01"},
        {"ek6", "YakinSaglik", "YSID", "07.1000.026.01"},    {"ek2", "Ise_Giris", "IGID", "07.0500.047.00"},
        {"ek7", "Ise_GirisEK7", "Ek7ID", "07.1000.001.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const report::PrintoutDef* def = registry.find(QString::fromLatin1(c.kind));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->module, u"Report1"_s);
        EXPECT_EQ(def->idParam, QString::fromLatin1(c.param));
        // FormDb::print binds the row ID under def->idParam, so the query must name that parameter
        // with a colon or the ID would never reach it.
        EXPECT_TRUE(def->sql.contains(u':' + QString::fromLatin1(c.param)));
        const report::Template t = def->makeTemplate();
        EXPECT_EQ(t.name, QString::fromLatin1(c.templateName));
        EXPECT_TRUE(t.page.frame);
        bool code = false;
        // The code only counts when it is in a PageFooter band; the same text in any other band
        // does not satisfy the check.
        for (const report::Band& b : t.bands)
            for (const report::Item& it : b.items)
                if (b.kind == report::BandKind::PageFooter && it.text == QString::fromLatin1(c.code)) code = true;
        EXPECT_TRUE(code) << "form code in the page footer";
        // A form is no list: its preview offers no spreadsheet of its premium-day lines.
        EXPECT_TRUE(report::tableColumns(t).empty());
    }
}

// Every demo form of the five kinds fills its template on one page, from the real print queries.
TEST(FormPrintouts, DemoFormsPrintOnOnePageWithTheirValues)
{
    FormDb f;
    const struct {
        const char* kind;
        const char* table;
        const char* annex;
        const char* name; // the person's column the form prints
    } cases[] = {{"ek4", "VizitePer", "EK : 4", "AdSoyad"},
                 {"ek5", "ViziteYakin", "EK : 5", "AdSoyad"},
                 {"ek6", "YakinSaglik", "EK : 6", "AdSoyad"},
                 {"ek2", "IseGiris", "EK-2", "Soyadi"},
                 {"ek7", "SSKEK7", "EK-7", "Soyadi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Every row of the kind's table is printed, so each demo form is checked and not just the
        // first one. ASSERT_GT makes an empty demo table fail the test.
        const db::ResultSet ids = f.db.query(u"SELECT ID, PersonelID FROM %1"_s.arg(QString::fromLatin1(c.table)));
        ASSERT_GT(ids.rows.size(), 0);
        for (const QVariantList& row : ids.rows) {
            // row[0] is the form's ID and is printed here; row[1] is its PersonelID and is used
            // below to look up the name.
            const report::Document doc = f.print(QString::fromLatin1(c.kind), row[0].toLongLong());
            ASSERT_EQ(doc.pages.size(), 1u);
            const QStringList t = texts(doc, 0);
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.annex)));
            EXPECT_TRUE(t.contains(sectionDOf(QString::fromLatin1(c.kind))));
            // c.name picks the Personel column that the form shows: AdSoyad for ek4, ek5 and ek6,
            // Soyadi for ek2 and ek7.
            const QString name =
                f.db.scalar(u"SELECT %1 FROM Personel WHERE ID=:id"_s.arg(QLatin1String(c.name)), {{u"id"_s, row[1]}}).toString();
            EXPECT_TRUE(t.contains(name)) << name.toStdString();
            // The emblem is recognised only by its 47×44 picture size, and exactly one must be on
            // the page.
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
    // Twelve lines, all with Yil 2020, because i / 12 is 0 for i up to 11; the months run from "Ay
    // 1" to "Ay 12".
    f.premiumLines(pid, 12);
    for (const auto& [kind, id] : f.oneOfEach(pid)) {
        SCOPED_TRACE(kind);
        const report::Document doc = f.print(QString::fromLatin1(kind), id);
        ASSERT_EQ(doc.pages.size(), 1u);
        // tableRows counts distinct top edges of the table's cells, so a result of 12 means each
        // line sits on its own row.
        EXPECT_EQ(tableRows(doc, 0), 12);
        for (int i = 1; i <= 12; ++i) EXPECT_TRUE(texts(doc, 0).contains(u"Ay %1"_s.arg(i)));
    }
}

// A long table continues on the next page, which carries table lines and section D only.
TEST(FormPrintouts, LongTableContinuesOnPageTwoWithSectionD)
{
    FormDb f;
    // The name is unique, so finding it on page two would show that the person's section was
    // repeated there.
    const qint64 pid = f.person({{u"AdSoyad"_s, u"Uzun Tablo"_s}});
    // Forty lines span Yil 2020 to 2023 (i / 12 runs from 0 to 3). That is more than fits on one
    // page, which is what makes the two-page assertion below possible.
    f.premiumLines(pid, 40);
    const QString unvan = f.db.scalar(u"SELECT Unvan FROM Firma WHERE ID=:id"_s, {{u"id"_s, f.firm()}}).toString();
    for (const auto& [kind, id] : f.oneOfEach(pid)) {
        SCOPED_TRACE(kind);
        const report::Document doc = f.print(QString::fromLatin1(kind), id);
        ASSERT_EQ(doc.pages.size(), 2u);
        // The sum over both pages must be exactly 40, so no line is lost or printed twice at the
        // page break.
        EXPECT_EQ(tableRows(doc, 0) + tableRows(doc, 1), 40);
        EXPECT_GT(tableRows(doc, 1), 0);
        const QStringList second = texts(doc, 1);
        EXPECT_FALSE(second.contains(u"A - SİGORTALININ"_s));
        EXPECT_FALSE(second.contains(u"Uzun Tablo"_s));
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(texts(doc, p).contains(kSectionD)) << "page " << p + 1;
            EXPECT_TRUE(texts(doc, p).contains(unvan)) << "page " << p + 1;
        }
        // Nothing leaves the frame around the printable area.
        const QRectF frame = QRectF(8, 8, 194, 281).adjusted(-0.01, -0.01, 0.01, 0.01);
        // Each item's top-left and bottom-right corners must lie inside the frame. The frame is
        // widened by 0.01 on every side so that rounding does not fail an item placed on the edge.
        for (const report::Page& page : doc.pages)
            for (const report::PlacedItem& p : page.items)
                EXPECT_TRUE(frame.contains(p.rect.topLeft()) && frame.contains(p.rect.bottomRight())) << p.text.toStdString();

        // Without pdftotext only the layout checks run, and the loop moves on to the next kind.
        if (!havePdftotext()) continue;
        const QString pdf = outDir() + u"/form_%1_long.pdf"_s.arg(QString::fromLatin1(kind));
        report::writePdf(doc, pdf);
        const QString page2 = pdftotext(pdf, 2);
        EXPECT_TRUE(page2.contains(kSectionD));
        EXPECT_TRUE(page2.contains(u"Ay 40"_s));
        EXPECT_FALSE(page2.contains(u"VİZİTE KAĞIDI"_s));
        // The trailing blank in "Ay 1 " keeps the match from being satisfied by "Ay 10" through
        // "Ay 19".
        EXPECT_TRUE(pdftotext(pdf, 1).contains(u"Ay 1 "_s));
    }
}

// Tick boxes hold a cross only where the row's value matches their rule; no value, no cross.
TEST(FormPrintouts, TickBoxesFollowTheRowValues)
{
    FormDb f;
    // The country is found by name in the demo data. If it is missing, scalar gives no value, its
    // toLongLong is 0, and the assertion stops the test.
    const qint64 germany = f.country(u"Almanya"_s);
    ASSERT_GT(germany, 0);
    const struct {
        const char* name;
        QVariantMap person;
        QStringList crosses;
    } cases[] = {
        {"empty values", {{u"Cinsiyet"_s, QString()}}, {}},
        {"woman, Turkish, high school, permanent",
         {{u"Cinsiyet"_s, u"Kadın"_s}, {u"Uyruk"_s, u"TC"_s}, {u"TahsilDurum"_s, u"Lise Mezunu"_s}, {u"Istihdam_Durum"_s, u"Daimi"_s}},
         {u"Cinsiyet=Kadın"_s, u"Uyruk=TC"_s, u"TahsilDurum=Lise Mezunu"_s, u"Istihdam_Durum=Daimi"_s}},
        {"foreign man, literate, part time",
         {{u"Cinsiyet"_s, u"Erkek"_s},
          {u"Uyruk"_s, u"Yabancı"_s},
          {u"UlkeID"_s, germany},
          {u"TahsilDurum"_s, u"Okuryazar"_s},
          {u"Istihdam_Durum"_s, u"Part-Time"_s}},
         {u"Cinsiyet=Erkek"_s, u"TahsilDurum=Okuryazar"_s, u"Istihdam_Durum=Part-Time"_s}},
    };
    // Every case adds a new person and visit to the same database. In the third case Uyruk is
    // Yabancı, yet no Uyruk cross is expected, because only the listed values match a box's rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pid = f.person(c.person);
        const report::Document doc = f.print(u"ek4"_s, f.visit(pid));
        // Both lists are sorted, so the order in which boxes are placed on the page does not
        // matter.
        QStringList got = crosses(doc), want = c.crosses;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        // printed returns the first bound text item whose binding contains "Ulke.Ulke"; the
        // country name reaches it through UlkeID.
        if (c.person.contains(u"UlkeID"_s)) EXPECT_EQ(printed(doc, u"Ulke.Ulke"_s), u"Almanya"_s);
    }

    // The relative's codes: relation, sex and nationality.
    const qint64 pid = f.person({});
    const struct {
        const char* kind;
        const char* table;
        QVariantMap values;
        QStringList crosses;
    } relatives[] = {
        {"ek5", "ViziteYakin", {}, {}},
        {"ek5",
         "ViziteYakin",
         {{u"Yakin_Derece"_s, 2}, {u"Yakin_Cinsiyet"_s, 1}, {u"Yakin_Uyruk"_s, 1}},
         {u"Yakin_Derece=2"_s, u"Yakin_Cinsiyet=1"_s, u"Yakin_Uyruk=1"_s}},
        {"ek6", "YakinSaglik", {}, {}},
        {"ek6",
         "YakinSaglik",
         {{u"Yakin_Derece"_s, 4}, {u"Yakin_Cinsiyet"_s, 2}, {u"Yakin_Uyruk"_s, 2}, {u"Yakin_UyrukUlke"_s, germany}},
         {u"Yakin_Derece=4"_s, u"Yakin_Cinsiyet=2"_s}},
    };
    for (const auto& c : relatives) {
        // The kinds repeat, so the number of given values tells the cases apart in the trace.
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.values.size()));
        const qint64 id = f.relative(QString::fromLatin1(c.table), pid, c.values);
        const report::Document doc = f.print(QString::fromLatin1(c.kind), id);
        QStringList got = crosses(doc), want = c.crosses;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
        // For ek6, Yakin_Uyruk 2 with a country gives no nationality cross; the country's name
        // prints instead.
        if (c.values.contains(u"Yakin_UyrukUlke"_s)) EXPECT_EQ(printed(doc, u"Yakin_Ulke.Ulke"_s), u"Almanya"_s);
    }
}

// Accident items print nothing for missing data, never a zero or a midnight time.
TEST(FormPrintouts, AccidentValuesPrintEmptyWithoutData)
{
    FormDb f;
    // Every case prints a new visit of the same person. The times are stored as fractions of a
    // day: 0.4375 × 24 = 10.5 hours prints as 10:30, and 0.3333333333 × 24 prints as 08:00. In
    // "not ended" the end date is stored, but the expected text is empty.
    const qint64 pid = f.person({});
    const struct {
        const char* name;
        QVariantMap visit;
        QString date, time, start, workers, endDate;
    } cases[] = {
        {"no accident", {}, {}, {}, {}, {}, {}},
        {"zeros",
         {{u"Kaza_Tarih"_s, 0}, {u"Kaza_Saat"_s, 0}, {u"Kaza_IsbasiSaat"_s, 0}, {u"Kaza_IsciSayi"_s, 0}, {u"Kaza_PrimTarih"_s, 0}},
         {},
         {},
         {},
         {},
         {}},
        {"date without time", {{u"Kaza_Tarih"_s, QDate(2026, 2, 27)}, {u"Kaza_IsciSayi"_s, 14}}, u"27.02.2026"_s, {}, {}, u"14"_s, {}},
        {"full",
         {{u"Kaza_Tarih"_s, QDate(2026, 2, 27)},
          {u"Kaza_Saat"_s, 0.4375},
          {u"Kaza_IsbasiSaat"_s, 0.3333333333},
          {u"Kaza_PrimDurum"_s, u"Sona Erdi"_s},
          {u"Kaza_PrimTarih"_s, QDate(2026, 1, 31)}},
         u"27.02.2026"_s,
         u"10:30"_s,
         u"08:00"_s,
         {},
         u"31.01.2026"_s},
        {"not ended", {{u"Kaza_PrimDurum"_s, u"Sona Ermedi"_s}, {u"Kaza_PrimTarih"_s, QDate(2026, 1, 31)}}, {}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const report::Document doc = f.print(u"ek4"_s, f.visit(pid, c.visit));
        // The quotes make the match take the whole bound name, not a longer name that merely
        // contains it.
        EXPECT_EQ(printed(doc, u"\"Kaza_Tarih\""_s), c.date);
        EXPECT_EQ(printed(doc, u"\"Kaza_Saat\""_s), c.time);
        EXPECT_EQ(printed(doc, u"\"Kaza_IsbasiSaat\""_s), c.start);
        EXPECT_EQ(printed(doc, u"\"Kaza_IsciSayi\""_s), c.workers);
        EXPECT_EQ(printed(doc, u"\"Kaza_PrimTarih\""_s), c.endDate);
        // The status prints as stored. When the case gives none, value() returns an invalid
        // QVariant whose text is empty.
        EXPECT_EQ(printed(doc, u"\"Kaza_PrimDurum\""_s), c.visit.value(u"Kaza_PrimDurum"_s).toString());
    }
}

// A form whose person is gone, or no form at all, prints the fixed texts only (a declaration
// without a company: see DeclarationWithoutCompanyPrintsFixedTextsOnly).
TEST(FormPrintouts, FormWithoutPersonPrintsFixedTextsOnly)
{
    FormDb f;
    const qint64 pid = f.person({{u"Cinsiyet"_s, u"Erkek"_s}, {u"Uyruk"_s, u"TC"_s}});
    // The person has values and three premium lines, so any cross or table row that appeared would
    // show the deleted person was still being joined.
    f.premiumLines(pid, 3);
    const struct {
        const char* kind;
        qint64 id;
        const char* code;
    } cases[] = {
        {"ek4", f.visit(pid), "07.0500.075.01"},
        {"ek5", f.relative(u"ViziteYakin"_s, pid, {{u"Yakin_Derece"_s, 1}}), "07.1000.023.01"},
        {"ek6", f.relative(u"YakinSaglik"_s, pid, {{u"Yakin_Derece"_s, 1}}), "07.1000.026.01"},
        {"ek4", 999999, "07.0500.075.01"},
        {"ek2", f.declaration(u"ek2"_s, pid, {{u"BelgeMahiyet"_s, 1}}), "07.0500.047.00"},
        {"ek7", f.declaration(u"ek7"_s, pid, {{u"BelgeMahiyet"_s, 1}}), "07.1000.001.00"},
    };
    // The forms are saved before the person is deleted, so they point to no person. ID 999999
    // matches no form at all.
    f.db.exec(u"DELETE FROM Personel WHERE ID=:id"_s, {{u"id"_s, pid}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        const report::Document doc = f.print(QString::fromLatin1(c.kind), c.id);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(tableRows(doc, 0), 0);
        EXPECT_TRUE(crosses(doc).isEmpty());
        bool code = false;
        for (const report::PlacedItem& p : doc.pages.front().items) {
            if (p.item.kind != report::ItemKind::Text) continue;
            // Every bound text item must print empty, while literal texts still print; this is how
            // the form code below is found.
            if (!p.item.literal) EXPECT_EQ(p.text, QString()) << p.item.text.toStdString();
            if (p.text == QString::fromLatin1(c.code)) code = true;
        }
        EXPECT_TRUE(code);
        EXPECT_TRUE(texts(doc, 0).contains(sectionDOf(QString::fromLatin1(c.kind))));
    }
}

} // namespace

namespace {

// A filled form read back from its PDF: fixed texts, bold values, and long texts wrapped in their box.
TEST(FormPrintouts, FilledFormReadsBackFromThePdf)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    FormDb f;
    // The long address and the long job description below check that long text wraps inside its
    // box and can still be read back.
    const qint64 pid = f.person({{u"AdSoyad"_s, u"Hans Müller"_s},
                                 {u"Cinsiyet"_s, u"Erkek"_s},
                                 {u"Uyruk"_s, u"Yabancı"_s},
                                 {u"UlkeID"_s, f.country(u"Almanya"_s)},
                                 {u"Adres"_s, u"Atatürk Bulvarı No: 125/7 Kızılay Mahallesi Çankaya / Ankara"_s}});
    f.premiumLines(pid, 2);
    const qint64 id = f.visit(
        pid, {{u"Kaza_IsMahiyet"_s, u"Forkliftle depodan üretim hattına palet taşıyordu; iş, yüklerin rampadan indirilmesini de kapsar."_s},
              {u"Kaza_Tarih"_s, QDate(2026, 2, 27)},
              {u"Kaza_Saat"_s, 0.4375},
              {u"Kaza_PrimDurum"_s, u"Sona Erdi"_s},
              {u"Kaza_PrimTarih"_s, QDate(2026, 1, 31)}});
    const QString pdf = outDir() + u"/form_ek4_filled.pdf"_s;
    report::writePdf(f.print(u"ek4"_s, id), pdf);
    QString text = pdftotext(pdf, 1);
    // Runs of whitespace are collapsed to one blank, so texts wrapped over several lines still
    // match as one phrase.
    text.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    // "7.500,00" is UcretRakam 7500.0 printed with a dot for thousands and a comma for decimals.
    for (const char16_t* expected :
         {u"EK : 4", u"SOSYAL SİGORTALAR KURUMU", u"VİZİTE KAĞIDI", u"(Sigortalıya Ait)", u"A - SİGORTALININ", u"B - İŞ KAZASININ",
          u"C - SİGORTALININ PRİM ÖDEME GÜN SAYISI", u"D - BEYAN VE TAAHHÜTLER", u"Hans Müller", u"Ülke : Almanya", u"Forkliftle depodan",
          u"27.02.2026", u"10:30", u"Sona Erdi İse ;", u"Erdiği Tarih : 31.01.2026", u"\"Sona Erdi\" veya \"Sona Ermedi\" Şeklinde ve El",
          u"7.500,00", u"07.0500.075.01"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(expected))) << QString::fromUtf16(expected).toStdString();
}

} // namespace
