// The general report: the date-range summary list of each kind of official form, from its dialog
// in the list windows, from the command line, and read back from the PDF.

#include "FormPrintSupport.h"
#include "FormsTestSupport.h"

#include "forms/DlgGenRP.h"
#include "forms/SummaryLists.h"

#include "db/JetDate.h"
#include "input/DateInput.h"
#include "support/CommandRun.h"
#include "support/TypeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace tirsa::forms::test {

namespace {

QDate march(int day) { return QDate(1995, 3, day); }

// A kind of form as the summaries see it: its table, its dated column, whether the company is the
// form's own (FirmaID of the form) or its person's, and what the list prints at its head.
struct Kind {
    int code;
    const char* table;
    const char* dated;
    bool ownCompany;
    const char16_t* title;
    QStringList headings;
    QVariantMap extra; // further columns of each row
};

const QStringList kRelativeHeadings{u"Personel"_s, u"Pers. Yakınının İsmi"_s, u"Yakınlık Derecesi"_s, u"Belge Düz. Tarihi"_s,
                                    u"Firma Adı"_s};
const QStringList kEntryHeadings{u"Personel"_s, u"Firma"_s, u"Departman"_s, u"Görev"_s, u"İşe Giriş Tarihi"_s};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> k{
        {1,
         "VizitePer",
         "BelgeDuzenTarih",
         false,
         u"Personel İçin Vizite Kağıdı Raporu",
         {u"Personel"_s, u"Viziteye Çıkış Tarihi"_s, u"Belge Düz. Tarihi"_s, u"İşe Giriş Tarihi"_s, u"Firma Adı"_s},
         {{u"ViziteCikisTarih"_s, QDate(1995, 2, 14)}}},
        {2,
         "ViziteYakin",
         "BelgeTarih",
         false,
         u"Personel Yakını İçin Vizite Kağıdı Raporu",
         kRelativeHeadings,
         {{u"Yakin_AdSoyad"_s, u"Ece Kaya"_s}, {u"Yakin_Derece"_s, 1}}},
        {3,
         "YakinSaglik",
         "BelgeTarih",
         false,
         u"Personel Yakını İçin Sağlık Belgesi Raporu",
         kRelativeHeadings,
         {{u"Yakin_AdSoyad"_s, u"Ece Kaya"_s}, {u"Yakin_Derece"_s, 4}}},
        {4, "IseGiris", "Is_BasTarih", true, u"Personel İşe Giriş Bildirgesi Raporu", kEntryHeadings, {}},
        {5,
         "IAB",
         "Is_Cikis",
         true,
         u"İŞKUR İşten Ayrılma Bildirgesi Raporu",
         {u"Personel"_s, u"Firma"_s, u"Departman"_s, u"Görev"_s, u"İşten Ayrılma Tarihi"_s},
         {}},
        {6,
         "IABDil",
         "Belge_Tarih",
         false,
         u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi Raporu",
         {u"Personel"_s, u"Firma"_s, u"Belge Düz. Tarihi"_s, u"Hizmet Akdinin Sona Erdiği Tarih"_s},
         {{u"Hiz_Son_Tarih"_s, QDate(1995, 2, 28)}}},
        {7,
         "IsAkit",
         "Akit_Tarih",
         true,
         u"Personel  Hizmet Akdi Raporu",
         {u"Personel"_s, u"Firma"_s, u"Hizmet Akdi Tarihi"_s, u"Hizmet Akdinin Baş. Tarihi"_s, u"Hizmet Akdinin Bit.. Tarihi"_s},
         {{u"Akit_Bas"_s, QDate(1995, 4, 1)}, {u"Akit_Bit"_s, QDate(1996, 3, 31)}}},
        {8, "SSKEK7", "Is_BasTarih", true, u"Sigortalı Bildirim Belgesi Raporu", kEntryHeadings, {}},
    };
    return k;
}

// A program database with demo data (none of it dated 1995) and the companies and persons the
// cases use.
struct SummaryDb : FormDb {
    qint64 tirsa = company(u"Tirsa Gıda"_s);
    qint64 ege = company(u"  Ege Tekstil "_s); // typed with blanks around the name

    qint64 company(const QString& name) { return insert(u"Firma"_s, {{u"Firma"_s, name}}); }

    // A person of `firm` (0: of none).
    qint64 personOf(const QString& name, qint64 firm)
    {
        QVariantMap v{{u"AdSoyad"_s, name}, {u"PersonelKod"_s, QString::number(qHash(name) % 100000)}};
        if (firm) v.insert(u"FirmaID"_s, firm);
        return insert(u"Personel"_s, v);
    }

    // A form of `kind` dated `date` for a new person called `name`, of company `firm` (the form's or
    // the person's, as the kind has it; 0: none).
    qint64 form(const Kind& kind, const QString& name, const QVariant& date, qint64 firm, QVariantMap values = {})
    {
        const qint64 pid = personOf(name, kind.ownCompany ? tirsa : firm);
        for (auto it = kind.extra.begin(); it != kind.extra.end(); ++it)
            if (!values.contains(it.key())) values.insert(it.key(), it.value());
        values.insert(u"PersonelID"_s, pid);
        values.insert(QString::fromLatin1(kind.dated), date);
        if (kind.ownCompany) values.insert(u"FirmaID"_s, firm); // the column takes no null: 0 names no company
        return insert(QString::fromLatin1(kind.table), values);
    }

    db::ResultSet rows(int code, const QDate& from, const QDate& to, const QString& firm = {})
    {
        return summaryRows(db, code, summaryParams(from, to, firm));
    }

    report::Document print(int code, const QDate& from, const QDate& to, const QString& firm = {})
    {
        registerSummaryLists(report::Registry::instance());
        return report::layout(report::openPrintout(db, summaryPrintout(code), summaryParams(from, to, firm)));
    }
};

QStringList names(const db::ResultSet& rs)
{
    QStringList out;
    for (int r = 0; r < rs.rows.size(); ++r) out << rs.value(r, u"AdSoyad"_s).toString();
    return out;
}

// Whether the text of a PDF page shows `s`; the reader gives a run of blanks as one.
bool shows(const QString& page, const QString& s) { return page.simplified().contains(s.simplified()); }

std::string kindName(const Kind& k) { return "kind " + std::to_string(k.code); }

} // namespace

// Each kind from its query to the PDF: the title, the headings, the forms of the range newest
// first with their date, and the footer; a form a day outside the range at either end is left out.
TEST(GeneralReport, EachKindReadsBackFromThePdfNewestFirst)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    for (const Kind& k : kinds()) {
        SummaryDb f;
        f.form(k, u"Kaan Demir"_s, march(10), f.tirsa);
        f.form(k, u"Ayla Ersoy"_s, march(31), f.tirsa);
        f.form(k, u"Nuri Tan"_s, QDate(1995, 4, 1), f.tirsa);
        f.form(k, u"Sema Ok"_s, QDate(1995, 2, 28), f.tirsa);
        const report::Document doc = f.print(k.code, march(1), march(31));
        const QString pdf = outDir() + u"/genel_rapor_%1.pdf"_s.arg(k.code);
        report::writePdf(doc, pdf);
        const QString text = pdftotext(pdf, 1);

        EXPECT_TRUE(shows(text, QString::fromUtf16(k.title))) << kindName(k) << "\n" << text.toStdString();
        for (const QString& h : k.headings) EXPECT_TRUE(shows(text, h)) << kindName(k) << ": " << h.toStdString();
        const qsizetype newer = text.indexOf(u"Ayla Ersoy"_s), older = text.indexOf(u"Kaan Demir"_s);
        EXPECT_GE(newer, 0) << kindName(k);
        EXPECT_GT(older, newer) << kindName(k) << ": newest first";
        EXPECT_TRUE(text.contains(u"31.03.1995"_s) && text.contains(u"10.03.1995"_s)) << kindName(k);
        EXPECT_FALSE(text.contains(u"Nuri Tan"_s) || text.contains(u"Sema Ok"_s)) << kindName(k) << ": outside the range";
        EXPECT_TRUE(shows(text, u"Sayfa :  1-1"_s) && text.contains(u"Tirsa Ravaveda Devur"_s)) << kindName(k);
        // The company, from the form or the person, on the line of its form.
        const QString line = text.split(u'\n').filter(u"Ayla Ersoy"_s).value(0);
        EXPECT_TRUE(line.contains(u"Tirsa Gıda"_s)) << kindName(k) << ": " << line.toStdString();
    }
}

// Start and end both today: the forms dated today are listed, those of yesterday and tomorrow not.
// A start after the end lists nothing: the title, the headings and the footer only.
TEST(GeneralReport, TheRangeTakesBothDaysWhole)
{
    const QDate today = QDate::currentDate();
    for (const Kind& k : kinds()) {
        SummaryDb f;
        f.form(k, u"Bugün Sabah"_s, today, f.tirsa);
        f.form(k, u"Bugün Akşam"_s, db::JetDate::fromDateTime(QDateTime(today, QTime(18, 45))), f.tirsa);
        f.form(k, u"Dün"_s, today.addDays(-1), f.tirsa);
        f.form(k, u"Yarın"_s, today.addDays(1), f.tirsa);
        QStringList listed = names(f.rows(k.code, today, today));
        listed.sort();
        EXPECT_EQ(listed, (QStringList{u"Bugün Akşam"_s, u"Bugün Sabah"_s})) << kindName(k);

        EXPECT_EQ(f.rows(k.code, today.addDays(1), today.addDays(-1)).rows.size(), 0) << kindName(k);
        const report::Document doc = f.print(k.code, today.addDays(1), today.addDays(-1));
        ASSERT_EQ(doc.pages.size(), 1u) << kindName(k);
        const QStringList printed = texts(doc, 0);
        EXPECT_TRUE(printed.contains(QString::fromUtf16(k.title))) << kindName(k);
        for (const QString& h : k.headings) EXPECT_TRUE(printed.contains(h)) << kindName(k) << ": " << h.toStdString();
        for (const report::PlacedItem& p : doc.pages[0].items) EXPECT_NE(p.band, report::BandKind::MasterData) << kindName(k);
    }
}

// "Tüm Firmalar" (no company chosen): a form without a company is listed where the company is
// joined to keep it (kinds 1, 3, 5, 6) and left out where it is not (kinds 2, 4, 7, 8). Choosing a
// company keeps that company's forms only.
TEST(GeneralReport, FormsWithoutACompanyPerKind)
{
    const std::map<int, bool> listedWithout{{1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, true}, {7, false}, {8, false}};
    for (const Kind& k : kinds()) {
        SummaryDb f;
        f.form(k, u"Firmasız"_s, march(5), 0);
        f.form(k, u"Tirsalı"_s, march(6), f.tirsa);
        f.form(k, u"Egeli"_s, march(7), f.ege);
        const QStringList expected =
            listedWithout.at(k.code) ? QStringList{u"Egeli"_s, u"Tirsalı"_s, u"Firmasız"_s} : QStringList{u"Egeli"_s, u"Tirsalı"_s};
        EXPECT_EQ(names(f.rows(k.code, march(1), march(31))), expected) << kindName(k);
        EXPECT_EQ(names(f.rows(k.code, march(1), march(31), u"Tirsa Gıda"_s)), QStringList{u"Tirsalı"_s}) << kindName(k);
    }
}

// The company is matched as typed: a name with blanks around it matches only with its blanks; a
// text of blanks alone chooses no company.
TEST(GeneralReport, TheCompanyNameKeepsItsBlanks)
{
    const Kind& k = kinds().front();
    SummaryDb f;
    f.form(k, u"Egeli"_s, march(7), f.ege);
    f.form(k, u"Tirsalı"_s, march(6), f.tirsa);
    const struct {
        QString firm;
        QStringList listed;
    } cases[] = {
        {u"  Ege Tekstil "_s, {u"Egeli"_s}},
        {u"Ege Tekstil"_s, {}},
        {u"  Ege Tekstil"_s, {}},
        {u"   "_s, {u"Egeli"_s, u"Tirsalı"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(f.rows(k.code, march(1), march(31), c.firm)), c.listed) << '"' << c.firm.toStdString() << '"';
}

// The relative's degree: "Eş", "Çocuk", "Anne", "Baba" on the health certificates; the medical
// visits of relatives know the first two only. Other codes print nothing.
TEST(GeneralReport, TheRelativesDegree)
{
    const struct {
        int code;
        QStringList degrees; // for codes 0 to 5
    } cases[] = {
        {2, {u""_s, u"Eş"_s, u"Çocuk"_s, u""_s, u""_s, u""_s}},
        {3, {u""_s, u"Eş"_s, u"Çocuk"_s, u"Anne"_s, u"Baba"_s, u""_s}},
    };
    for (const auto& c : cases) {
        const Kind& k = kinds()[size_t(c.code - 1)];
        SummaryDb f;
        for (int degree = 0; degree <= 5; ++degree)
            f.form(k, u"Kişi %1"_s.arg(degree), march(1 + degree), f.tirsa, {{u"Yakin_Derece"_s, degree}});
        const db::ResultSet rs = f.rows(c.code, march(1), march(31));
        QStringList printed;
        for (int r = rs.rows.size() - 1; r >= 0; --r) printed << rs.value(r, u"YAKINDERECE"_s).toString(); // oldest (code 0) first
        EXPECT_EQ(printed, c.degrees) << "kind " << c.code;

        const report::Document doc = f.print(c.code, march(1), march(31));
        const QStringList onPage = texts(doc, 0);
        for (const QString& d : c.degrees)
            if (!d.isEmpty()) EXPECT_TRUE(onPage.contains(d)) << "kind " << c.code << ": " << d.toStdString();
    }
}

// The command line: the kind as TUR, the dates as typed, FR optional (none: every company).
TEST(GeneralReport, TheCommandLinePrintsEachKind)
{
    SummaryDb f;
    for (const Kind& k : kinds()) {
        f.form(k, u"Egeli %1"_s.arg(k.code), march(7), f.ege);
        f.form(k, u"Tirsalı %1"_s.arg(k.code), march(6), f.tirsa);
    }
    const QString pdf = f.tmp.file(u"genel.pdf"_s);
    auto run = [&](const QStringList& params) {
        QStringList args{u"print"_s, u"genel-rapor"_s, u"--pdf"_s, pdf, u"--database"_s, f.tmp.file(u"Personel.db"_s)};
        for (const QString& p : params) args << u"--param"_s << p;
        QFile::remove(pdf);
        return support::runCommand(args);
    };
    for (const Kind& k : kinds()) {
        const auto all = run({u"TUR=%1"_s.arg(k.code), u"T1=01.03.1995"_s, u"T2=31.03.1995"_s});
        ASSERT_EQ(all.rc, 0) << kindName(k) << all.err.toStdString();
        if (!havePdftotext()) continue;
        const QString text = pdftotext(pdf, 1);
        EXPECT_TRUE(shows(text, QString::fromUtf16(k.title))) << kindName(k);
        EXPECT_TRUE(text.contains(u"Egeli %1"_s.arg(k.code)) && text.contains(u"Tirsalı %1"_s.arg(k.code))) << kindName(k);

        const auto one = run({u"TUR=%1"_s.arg(k.code), u"T1=1995-03-01"_s, u"T2=31.03.1995"_s, u"FR=  Ege Tekstil "_s});
        ASSERT_EQ(one.rc, 0) << kindName(k) << one.err.toStdString();
        const QString only = pdftotext(pdf, 1);
        EXPECT_TRUE(only.contains(u"Egeli %1"_s.arg(k.code))) << kindName(k);
        EXPECT_FALSE(only.contains(u"Tirsalı"_s)) << kindName(k);
    }

    const struct {
        QStringList params;
        const char* message;
    } mistakes[] = {
        {{u"TUR=9"_s, u"T1=01.03.1995"_s, u"T2=31.03.1995"_s}, "TUR 1 ile 8"},
        {{u"TUR=bir"_s, u"T1=01.03.1995"_s, u"T2=31.03.1995"_s}, "TUR 1 ile 8"},
        {{u"TUR=1"_s, u"T2=31.03.1995"_s}, "\"T1\" değeri verilmedi"},
        {{u"TUR=1"_s, u"T1=otuz"_s, u"T2=31.03.1995"_s}, "T1 bir tarih olmalı"},
    };
    for (const auto& m : mistakes) {
        const auto r = run(m.params);
        EXPECT_EQ(r.rc, 1) << m.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(m.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << m.message;
    }
}

namespace {

using support::clickBox;
using support::comboItems;
using support::typeDate;

// Runs `inside` on the general report dialog once it is up; Escape closes it afterwards if
// `inside` left it open.
std::shared_ptr<bool> whenDialogShows(std::function<void(DlgGenRP*)> inside)
{
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [seen, inside] {
        QPointer<DlgGenRP> d = qobject_cast<DlgGenRP*>(QApplication::activeModalWidget());
        if (!d) return;
        *seen = true;
        inside(d);
        if (d && d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
    return seen;
}

struct SummaryProgram : Program {
    qint64 tirsa = company(u"Tirsa Gıda"_s);
    qint64 ege = company(u"  Ege Tekstil "_s);
    qint64 anadolu = company(u"Anadolu Makine"_s);

    SummaryProgram() { registerSummaryLists(report::Registry::instance()); }

    qint64 company(const QString& name)
    {
        db().exec(u"INSERT INTO Firma (Firma) VALUES (:F)"_s, {{u"F"_s, name}});
        return db().lastInsertId();
    }
    qint64 personOf(const QString& name, qint64 firm)
    {
        const qint64 id = addPerson(name);
        db().exec(u"UPDATE Personel SET FirmaID=:F WHERE ID=:P"_s, {{u"F"_s, firm}, {u"P"_s, id}});
        return id;
    }
};

} // namespace

// The dialog from the staff medical-visit list: today in both boxes, the companies sorted under an
// empty entry, "Tüm Firmalar" emptying and locking the choice; the dates typed in, "Ok" shows the
// list and the dialog stays for another run; Escape closes it.
TEST(GeneralReportDialog, TypedRangeAndCompanyFromTheListWindow)
{
    SummaryProgram p;
    app::MessageScript boxes;
    Printed printed;
    const qint64 kaan = p.personOf(u"Kaan Demir"_s, p.tirsa), ayla = p.personOf(u"Ayla Ersoy"_s, p.ege);
    const qint64 nuri = p.personOf(u"Nuri Tan"_s, p.tirsa);
    for (const auto& [pid, date] : {std::pair{kaan, march(3)}, {ayla, march(20)}, {nuri, QDate(1995, 4, 2)}})
        p.db().exec(u"INSERT INTO VizitePer (PersonelID, BelgeDuzenTarih) VALUES (:P, :D)"_s, {{u"P"_s, pid}, {u"D"_s, date}});
    FrmOfficialList* list = p.openList(u"FrmVizitePer"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->summaryAction()->isEnabled());

    auto seen = whenDialogShows([&](DlgGenRP* d) {
        EXPECT_EQ(d->windowTitle(), u"Genel Rapor"_s);
        EXPECT_EQ(d->code(), 1);
        EXPECT_EQ(d->startEdit()->date(), QDate::currentDate());
        EXPECT_EQ(d->endEdit()->date(), QDate::currentDate());
        const QStringList companies = comboItems(d->companyBox());
        ASSERT_EQ(companies.size(), 4);
        EXPECT_EQ(companies.first(), QString());
        EXPECT_EQ(QStringList(companies.mid(2)), (QStringList{u"Anadolu Makine"_s, u"Tirsa Gıda"_s}));
        EXPECT_EQ(companies[1], u"  Ege Tekstil "_s);
        EXPECT_EQ(d->companyBox()->currentText(), QString());

        typeDate(d->startEdit(), u"01031995"_s);
        typeDate(d->endEdit(), u"31031995"_s);
        QTest::keyClick(d->endEdit(), Qt::Key_Tab);
        EXPECT_EQ(d->startEdit()->date(), march(1));
        EXPECT_EQ(d->endEdit()->date(), march(31));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        ASSERT_EQ(printed.reports.size(), 1u);
        EXPECT_EQ(names(printed.reports.back().data), (QStringList{u"Ayla Ersoy"_s, u"Kaan Demir"_s}));

        // The company with blanks around its name, picked with the keyboard.
        d->companyBox()->setFocus();
        QTest::keyClick(d->companyBox(), Qt::Key_Down);
        EXPECT_EQ(d->companyBox()->currentText(), u"  Ege Tekstil "_s);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        ASSERT_EQ(printed.reports.size(), 2u);
        EXPECT_EQ(names(printed.reports.back().data), QStringList{u"Ayla Ersoy"_s});

        // "Tüm Firmalar" empties and locks the choice; cleared, it unlocks it.
        clickBox(d->allCompaniesBox());
        EXPECT_EQ(d->companyBox()->currentText(), QString());
        EXPECT_FALSE(d->companyBox()->isEnabled());
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        ASSERT_EQ(printed.reports.size(), 3u);
        EXPECT_EQ(printed.reports.back().data.rows.size(), 2);
        clickBox(d->allCompaniesBox());
        EXPECT_TRUE(d->companyBox()->isEnabled());

        // A start after the end: the heading only. Enter in a box runs the list as "Ok" does.
        typeDate(d->startEdit(), u"01041995"_s);
        QTest::keyClick(d->startEdit(), Qt::Key_Return);
        ASSERT_EQ(printed.reports.size(), 4u);
        EXPECT_EQ(printed.reports.back().data.rows.size(), 0);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d && d->isVisible());
    });
    list->summaryAction()->trigger();
    app::test::flushDeletes();
    EXPECT_TRUE(*seen);
    EXPECT_EQ(boxes.shown().size(), 0);
}

// What a clerk types into the date boxes is the range the list covers: the long and the short
// ways, over the whole shown date and, after Tab, into the next box. An impossible day is refused
// with a message and the list keeps the range shown; an emptied box stops the run with a word.
TEST(GeneralReportDialog, TheListCoversTheTypedRange)
{
    SummaryProgram p;
    app::MessageScript boxes;
    Printed printed;
    const struct {
        const char* name;
        QDate day;
    } visits[] = {{"Ali Önce", QDate(2019, 12, 31)},
                  {"Banu İlk", QDate(2020, 1, 1)},
                  {"Cem Son", QDate(2027, 12, 31)},
                  {"Deniz Sonra", QDate(2028, 1, 1)}};
    for (const auto& v : visits)
        p.db().exec(u"INSERT INTO VizitePer (PersonelID, BelgeDuzenTarih) VALUES (:P, :D)"_s,
                    {{u"P"_s, p.personOf(QString::fromUtf8(v.name), p.tirsa)}, {u"D"_s, v.day}});
    DlgGenRP d(p.db(), 1);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto listed = [&] {
        QStringList n = printed.reports.empty() ? QStringList() : names(printed.reports.back().data);
        n.sort();
        return n;
    };

    const struct {
        const char *start, *end;
        QDate shownStart, shownEnd;
        QStringList names;
    } ranges[] = {
        {"01.01.2020", "31.12.2027", QDate(2020, 1, 1), QDate(2027, 12, 31), {u"Banu İlk"_s, u"Cem Son"_s}},
        {"1.1.20", "1.1.28", QDate(2020, 1, 1), QDate(2028, 1, 1), {u"Banu İlk"_s, u"Cem Son"_s, u"Deniz Sonra"_s}},
        {"31.12.2027", "31122027", QDate(2027, 12, 31), QDate(2027, 12, 31), {u"Cem Son"_s}},
        {"31.12.19", "1.1.2020", QDate(2019, 12, 31), QDate(2020, 1, 1), {u"Ali Önce"_s, u"Banu İlk"_s}},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.start);
        support::retype(d.startEdit(), QString::fromLatin1(r.start));
        QTest::keyClick(d.startEdit(), Qt::Key_Tab);
        ASSERT_TRUE(d.endEdit()->hasFocus());
        QTest::keyClicks(d.endEdit(), QString::fromLatin1(r.end)); // over the whole date Tab selected
        QTest::keyClick(d.endEdit(), Qt::Key_Tab);
        EXPECT_EQ(d.startEdit()->text(), r.shownStart.toString(u"dd.MM.yyyy"_s));
        EXPECT_EQ(d.endEdit()->text(), r.shownEnd.toString(u"dd.MM.yyyy"_s));
        const size_t before = printed.reports.size();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        ASSERT_EQ(printed.reports.size(), before + 1);
        EXPECT_EQ(listed(), r.names);
    }
    EXPECT_EQ(boxes.shown().size(), 0);

    // A day the calendar lacks, left with Tab: refused with the box's caption, the range kept.
    support::retype(d.startEdit(), u"31.02.2027"_s);
    QTest::keyClick(d.startEdit(), Qt::Key_Tab);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, u"\"Başlangıç Tarihi\" için girilen \"31.02.2027\" geçerli bir tarih değil.\n"
                                     "Tarihi gün.ay.yıl olarak yazın, örneğin 15.06.1985."_s);
    // The clerk stays in the box with the typed text selected; Escape brings back the date taken.
    EXPECT_TRUE(d.startEdit()->hasFocus());
    EXPECT_EQ(d.startEdit()->selectedText(), u"31.02.2027"_s);
    QTest::keyClick(d.startEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.startEdit()->text(), u"31.12.2019"_s);
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{u"Ali Önce"_s, u"Banu İlk"_s}));

    // The same day with Enter, which would run the list: refused, and nothing runs.
    const size_t runs = printed.reports.size();
    support::retype(d.endEdit(), u"31.02.2027"_s);
    QTest::keyClick(d.endEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(u"\"Bitiş Tarihi\" için girilen \"31.02.2027\""_s));
    EXPECT_EQ(printed.reports.size(), runs);
    EXPECT_EQ(d.endEdit()->selectedText(), u"31.02.2027"_s);
    QTest::keyClick(d.endEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.endEdit()->text(), u"01.01.2020"_s);

    // An emptied box: a word instead of a list.
    support::retype(d.endEdit(), {});
    QTest::keyClick(d.endEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].kind, app::BoxKind::Warning);
    EXPECT_EQ(boxes.shown()[2].text, u"Lütfen başlangıç ve bitiş tarihlerini girin."_s);
    EXPECT_EQ(printed.reports.size(), runs);
    EXPECT_TRUE(d.isVisible());
}

// Every list window opens the dialog of its own kind, from the drop-down and from the context menu;
// each run makes its kind's report module and frees it after the preview, so two kinds from two
// windows use two modules and a second run builds its module afresh.
TEST(GeneralReportDialog, EachListWindowRunsItsOwnKindInItsOwnModule)
{
    SummaryProgram p;
    Printed printed;
    const struct {
        const char* window;
        int code;
        const char* module;
    } windows[] = {{"FrmVizitePer", 1, "Report1"},  {"FrmViziteYakin", 2, "Report2"}, {"FrmYakinSaglik", 3, "Report2"},
                   {"FrmIseGiris", 4, "Report2"},   {"FrmIAB", 5, "Report2"},         {"FrmIABDil", 6, "Report3"},
                   {"FrmHizmetAkdi", 7, "Report3"}, {"FrmSSKEk7", 8, "Report2"}};
    auto& modules = report::ReportModules::instance();
    for (const auto& w : windows) {
        FrmOfficialList* list = p.openList(QString::fromLatin1(w.window));
        ASSERT_NE(list, nullptr) << w.window;
        for (QAction* entry : {list->summaryAction(), list->contextSummaryAction()}) {
            ASSERT_NE(entry, nullptr) << w.window;
            QStringList alive;
            auto viewer = setFormViewer([&](report::Report& r, QWidget*) {
                printed.reports.push_back(r);
                for (const char* m : {"Report1", "Report2", "Report3"})
                    if (modules.exists(QString::fromLatin1(m))) alive << QString::fromLatin1(m);
            });
            auto seen = whenDialogShows([&](DlgGenRP* d) {
                EXPECT_EQ(d->code(), w.code) << w.window;
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
                EXPECT_FALSE(modules.exists(QString::fromLatin1(w.module))) << w.window << ": freed after the preview";
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
                QTest::mouseClick(d->closeButton(), Qt::LeftButton);
            });
            entry->trigger();
            app::test::flushDeletes();
            setFormViewer(viewer);
            EXPECT_TRUE(*seen) << w.window;
            // Each run found its own module only, and none is left afterwards.
            EXPECT_EQ(alive, (QStringList{QString::fromLatin1(w.module), QString::fromLatin1(w.module)})) << w.window;
            EXPECT_FALSE(modules.exists(QString::fromLatin1(w.module))) << w.window;
            ASSERT_FALSE(printed.reports.empty());
            EXPECT_EQ(printed.reports.back().tpl.name, summaryPrintout(w.code)) << w.window;
        }
    }
}

// The dialog gives every input and text the room it needs; its picture is kept for looking at.
TEST(GeneralReportDialog, LaysOutFromItsContents)
{
    SummaryProgram p;
    FrmOfficialList* list = p.openList(u"FrmIABDil"_s);
    ASSERT_NE(list, nullptr);
    auto seen = whenDialogShows([&](DlgGenRP* d) {
        QCoreApplication::processEvents();
        EXPECT_EQ(app::test::squeezedWidgets(d), QStringList());
        EXPECT_TRUE(d->grab().save(app::test::shotsDir() + u"/forms_genel_rapor.png"_s));
    });
    list->contextSummaryAction()->trigger();
    app::test::flushDeletes();
    EXPECT_TRUE(*seen);
}

} // namespace tirsa::forms::test
