/*
 * Tests the personnel printouts by building a database in code, printing each report kind to PDF,
 * and reading the text back with pdftotext. The checks then look at labels, totals and balances on
 * single lines. The Db fixture owns a temporary directory and a program database. Its helpers
 * insert persons, earnings, deductions and travel lines with dates stored through JetDate, and
 * print registers the printouts, lays out the report, writes the PDF and extracts its text. Tests
 * that read PDF text skip when pdftotext is not found. The travel dialog and spreadsheet tests
 * instead inspect the report data and the exported file.
 */
#include "personnel/DlgHarcirahRP.h"
#include "personnel/PersonnelPrintouts.h"

#include "support/TempDir.h"

#include "input/DateInput.h"

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/JetDate.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "report/TableExport.h"
#include "report/plugins/ReportPreview.h"

#include <QDate>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

// Looks pdftotext up on the executable search path.
bool havePdftotext() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

// -layout keeps each printed line's columns on one text line, which lineWith relies on, and "-"
// sends the text to standard output. The wait is at most 60 seconds. On a timeout or failure the
// returned text is whatever was written, possibly empty.
QString pdftotext(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printed line that holds `label`, blanks squeezed ("" when none).
QString lineWith(const QString& text, const QString& label)
{
    // Returns only the first matching line. simplified turns the runs of blanks from layout mode
    // into single spaces, so "Genel Toplam :   3.500,00" compares as "Genel Toplam : 3.500,00".
    for (const QString& l : text.split(u'\n'))
        if (l.contains(label)) return l.simplified();
    return {};
}

// A fresh program database with persons and their money lines made in code.
struct Db {
    // Holds the database file and the PDFs. It is declared before db, so db is destroyed first and
    // the directory outlives it.
    TempDir tmp;
    // Only the db member of openProgramDatabase's result is kept.
    std::unique_ptr<db::Database> db;

    Db() { db = data::openProgramDatabase(tmp.file(u"p.db"_s)).db; }

    // The first word becomes Adi and the rest Soyadi, so "Ayşe Kılıç" gives Adi "Ayşe" and Soyadi
    // "Kılıç". The ID returned is Max(ID) read right after the insert.
    qint64 person(const QString& name)
    {
        db->exec(u"Insert Into Personel (Adi, Soyadi, AdSoyad) Values (:A, :S, :N)"_s,
                 {{u"A"_s, name.section(u' ', 0, 0)}, {u"S"_s, name.section(u' ', 1)}, {u"N"_s, name}});
        return db->scalar(u"Select Max(ID) From Personel"_s).toLongLong();
    }

    // Tarih and AUTOTarih both get the first day of the period's month as a JetDate. The kind
    // defaults to "Maaş".
    void earning(qint64 id, int month, int year, double amount, const QString& kind = u"Maaş"_s)
    {
        db->exec(u"Insert Into PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, MaasTur, Maas, Tarih, "
                 "AUTOTarih) Values (:P, :M, :Y, :T, :A, :D, :D)"_s,
                 {{u"P"_s, id},
                  {u"M"_s, month},
                  {u"Y"_s, year},
                  {u"T"_s, kind},
                  {u"A"_s, amount},
                  {u"D"_s, db::JetDate::fromDate(QDate(year, month, 1))}});
    }

    // Every deduction has kind 'Avans' and is dated the first of the period's month.
    void deduction(qint64 id, int month, int year, double amount)
    {
        db->exec(u"Insert Into PerMaasKesinti (PersonelID, KesDonemAy, KesDonemYil, KesTur, Kesinti, "
                 "Tarih, AUTOTarih) Values (:P, :M, :Y, 'Avans', :A, :D, :D)"_s,
                 {{u"P"_s, id}, {u"M"_s, month}, {u"Y"_s, year}, {u"A"_s, amount}, {u"D"_s, db::JetDate::fromDate(QDate(year, month, 1))}});
    }

    // table and amountColumn go into the statement text through arg, and the values are bound. The
    // tests pass PERHARCIRAH with Avans_Tutar for advances and PERHARCAMA with Harcama_Tutar for
    // expenses. Every line gets Gorev 'Ankara' and Aciklama 'Yol'.
    void travel(const char* table, const char* amountColumn, qint64 id, const QDate& day, double amount)
    {
        db->exec(u"Insert Into %1 (PersonelID, Tarih, Gorev, Aciklama, %2) Values (:P, :D, 'Ankara', "
                 "'Yol', :A)"_s.arg(QString::fromLatin1(table), QString::fromLatin1(amountColumn)),
                 {{u"P"_s, id}, {u"D"_s, db::JetDate::fromDate(day)}, {u"A"_s, amount}});
    }

    // Prints the kind to PDF and reads it back as text.
    QString print(const char* kind, const db::Params& params, int* pages = nullptr)
    {
        // Called on every print, so each test finds the kinds registered regardless of the order
        // the tests run in.
        personnel::registerPersonnelPrintouts(report::Registry::instance());
        const report::Report r = report::openPrintout(*db, QString::fromLatin1(kind), params);
        const report::Document doc = report::layout(r);
        // pages is optional; a null pointer skips the page count.
        if (pages) *pages = int(doc.pages.size());
        const QString pdf = tmp.file(QString::fromLatin1(kind) + u".pdf"_s);
        report::writePdf(doc, pdf);
        return pdftotext(pdf);
    }
};

// Turns char keys into db::Params and keeps the QVariant values as given, so dates can be bound as
// QDate or as text.
db::Params params(std::initializer_list<std::pair<const char*, QVariant>> list)
{
    db::Params p;
    for (const auto& [k, v] : list) p.insert(QString::fromLatin1(k), v);
    return p;
}

} // namespace

// Every personnel printout is registered under its kind in its module and prints demo data.
TEST(PersonnelPrintouts, EveryKindPrintsDemoData)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    data::fillDemo(*f.db, {3, 0, 5});
    // The lowest ID serves as the person for the kinds that take one.
    const qint64 id = f.db->scalar(u"Select Min(ID) From Personel"_s).toLongLong();
    const QString name = f.db->scalar(u"Select Adi From Personel Where ID=:I"_s, {{u"I"_s, id}}).toString();
    const struct {
        const char* kind;
        const char* module;
        const char16_t* title;
        bool showsName;
    } cases[] = {
        {personnel::kSicilKind, "Report4", u"Personel Sicil Kartı", true},
        {personnel::kFotoListeKind, "Report4", u"Personel Liste", true},
        {personnel::kIzinKind, "Report4", u"Personel İzin Raporu", false},
        {personnel::kMaasKind, "Report4", u"Personel Tahakkuk", false},
        {personnel::kMaasDonemKind, "Report5", u"Maaş/Tahakkuk Kontrol Formu Raporu", true},
        {personnel::kYillikKind, "Report5", u"Personel Yıllık Hakediş Raporu", false},
        {personnel::kHarcirahKind, "Report6", u"Personel Harcırah Hareketleri", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        personnel::registerPersonnelPrintouts(report::Registry::instance());
        const report::PrintoutDef* def = report::Registry::instance().find(QString::fromLatin1(c.kind));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->module, QString::fromLatin1(c.module));
        int pages = 0;
        // A kind whose definition names an idParam gets that parameter set to the person; the
        // others print with no parameters.
        const QString text = f.print(c.kind, def->idParam.isEmpty() ? db::Params{} : db::Params{{def->idParam, id}}, &pages);
        EXPECT_GE(pages, 1);
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Tirsa Ravaveda Devur"_s));
        // Only kinds marked showsName must contain the person's first name.
        if (c.showsName) EXPECT_TRUE(text.contains(name)) << text.toStdString();
    }
}

// Earlier earnings 10.000 and deductions 2.500; in the period earnings 5.000 (two lines) and
// deductions 1.000: carried 7.500, accrual 11.500.
TEST(PersonnelPrintouts, PeriodStatementTotals)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    // The other rows trace smaller histories. Earlier earnings of 2.000 alone give a carry of
    // 2.000,00 and an accrual of 2.000 + 5.000 − 1.000 = 6.000,00. No history gives 0,00 and
    // 4.000,00.
    const struct {
        double earlierEarnings, earlierDeductions;
        const char *earnings, *deductions, *carried, *accrual;
    } cases[] = {
        {10000, 2500, "5.000,00", "1.000,00", "7.500,00", "11.500,00"},
        {2000, 0, "5.000,00", "1.000,00", "2.000,00", "6.000,00"},
        {0, 0, "5.000,00", "1.000,00", "0,00", "4.000,00"},
    };
    for (const auto& c : cases) {
        Db f;
        const qint64 id = f.person(u"Ayşe Kılıç"_s);
        const qint64 other = f.person(u"Veli Can"_s);
        // Earlier lines are inserted only when non-zero, so the zero cases have no March or April
        // lines at all.
        if (c.earlierEarnings) f.earning(id, 3, 2024, c.earlierEarnings);
        if (c.earlierDeductions) f.deduction(id, 4, 2024, c.earlierDeductions);
        f.earning(id, 5, 2024, 3000);
        f.earning(id, 5, 2024, 2000, u"Prim"_s);
        f.deduction(id, 5, 2024, 1000);
        f.earning(id, 6, 2024, 9999); // a later period counts nowhere
        // Another person's May earning must stay out of this person's statement.
        f.earning(other, 5, 2024, 7777);
        // PerID picks the person, and MDA and MDY give the period month and year, 5 and 2024 here.
        const QString text = f.print(personnel::kMaasKind, params({{"PerID", id}, {"MDA", 5}, {"MDY", 2024}}));
        SCOPED_TRACE(text.toStdString());
        // The person's line carries the period as month.year, "5.2024".
        EXPECT_TRUE(lineWith(text, u"Ayşe Kılıç"_s).contains(u"5.2024"_s));
        EXPECT_TRUE(lineWith(text, u"Hakediş Toplamı"_s).endsWith(QString::fromLatin1(c.earnings)));
        EXPECT_TRUE(lineWith(text, u"Kesinti Toplamı"_s).endsWith(QString::fromLatin1(c.deductions)));
        EXPECT_TRUE(lineWith(text, u"Önceki Dönemden Bakiye"_s).endsWith(QString::fromLatin1(c.carried)));
        EXPECT_TRUE(lineWith(text, u"Tahakkuk Tutarı"_s).endsWith(QString::fromLatin1(c.accrual)));
        // The Prim line shows its own 2.000,00, separate from the 3.000 salary line.
        EXPECT_TRUE(lineWith(text, u"Prim"_s).endsWith(u"2.000,00"_s));
        EXPECT_FALSE(text.contains(u"9.999"_s));
        EXPECT_FALSE(text.contains(u"7.777"_s));
    }
}

// A period without any line prints zeros, no name and no period, and still both sections.
TEST(PersonnelPrintouts, EmptyPeriodPrintsZeros)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    // February 2023 has no lines for the person.
    const QString text = f.print(personnel::kMaasKind, params({{"PerID", id}, {"MDA", 2}, {"MDY", 2023}}));
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.contains(u"Ayşe"_s));
    EXPECT_TRUE(text.contains(u"Dönem Hakedişleri"_s));
    EXPECT_TRUE(text.contains(u"Dönem Kesintileri"_s));
    for (const char16_t* label : {u"Hakediş Toplamı", u"Kesinti Toplamı", u"Önceki Dönemden Bakiye", u"Tahakkuk Tutarı"})
        EXPECT_TRUE(lineWith(text, QString::fromUtf16(label)).endsWith(u"0,00"_s)) << QString::fromUtf16(label).toStdString();

    // Deductions only: no name in the title, the deductions and a negative accrual.
    f.deduction(id, 2, 2023, 300);
    const QString deductions = f.print(personnel::kMaasKind, params({{"PerID", id}, {"MDA", 2}, {"MDY", 2023}}));
    EXPECT_FALSE(deductions.contains(u"Ayşe"_s));
    EXPECT_TRUE(lineWith(deductions, u"Kesinti Toplamı"_s).endsWith(u"300,00"_s));
    // The accrual is 0 earnings minus 300 deductions, so −300,00.
    EXPECT_TRUE(lineWith(deductions, u"Tahakkuk Tutarı"_s).endsWith(u"-300,00"_s));
}

// Without a period the statement takes the current month and year.
TEST(PersonnelPrintouts, PeriodDefaultsToTheCurrentMonth)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const QDate today = QDate::currentDate();
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    // 1234.5 is printed as 1.234,50.
    f.earning(id, today.month(), today.year(), 1234.5);
    // Without MDA and MDY, the statement takes today's month and year.
    const QString statement = f.print(personnel::kMaasKind, params({{"PerID", id}}));
    EXPECT_TRUE(lineWith(statement, u"Hakediş Toplamı"_s).endsWith(u"1.234,50"_s)) << statement.toStdString();
    // The month appears without a leading zero, as in "5.2024".
    EXPECT_TRUE(statement.contains(u"%1.%2"_s.arg(today.month()).arg(today.year())));
    // The period report, given no parameters, also falls on the current month and lists the
    // person.
    const QString period = f.print(personnel::kMaasDonemKind, {});
    EXPECT_TRUE(lineWith(period, u"Ayşe Kılıç"_s).endsWith(u"1.234,50"_s)) << period.toStdString();
    // With only P1 the yearly report defaults its year, so the line lands in the grand total.
    const QString yearly = f.print(personnel::kYillikKind, params({{"P1", id}}));
    EXPECT_TRUE(lineWith(yearly, u"Genel Toplam"_s).contains(u"1.234,50"_s)) << yearly.toStdString();
}

// Every person is listed, those without lines with a 0,00 accrual; the summary adds the columns.
TEST(PersonnelPrintouts, PeriodReportOfAllPersons)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const qint64 a = f.person(u"Ayşe Kılıç"_s);
    f.person(u"Zeki Boş"_s);
    f.earning(a, 5, 2024, 5000);
    f.deduction(a, 5, 2024, 1200);
    // April's 800 lies outside May and must not change May's accrual: 5.000 − 1.200 = 3.800,00.
    f.earning(a, 4, 2024, 800);
    const QString text = f.print(personnel::kMaasDonemKind, params({{"Ay", 5}, {"Yil", 2024}}));
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(lineWith(text, u"Ayşe Kılıç"_s).endsWith(u"5.000,00 1.200,00 3.800,00"_s));
    // A person without lines still gets a row, ending in a 0,00 accrual.
    EXPECT_TRUE(lineWith(text, u"Zeki Boş"_s).endsWith(u"0,00"_s));
    // The summary equals Ayşe's figures because Zeki adds only zeros.
    EXPECT_TRUE(lineWith(text, u"Toplam :"_s).endsWith(u"5.000,00 1.200,00 3.800,00"_s));
}

// One row per month with earnings; deductions of a month without earnings have no row.
TEST(PersonnelPrintouts, YearlyReport)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    // January: 1.000 + 500 = 1.500 earned, 200 deducted, 1.300 balance.
    f.earning(id, 1, 2024, 1000);
    f.earning(id, 1, 2024, 500);
    f.deduction(id, 1, 2024, 200);
    f.earning(id, 3, 2024, 2000);
    // July has a deduction but no earning, so it gets no row. Its 50 is also left out of the grand
    // total, which deducts only 200.
    f.deduction(id, 7, 2024, 50);
    // A 2025 line, outside the requested year 2024, that must not count.
    f.earning(id, 1, 2025, 4444);
    const QString text = f.print(personnel::kYillikKind, params({{"P1", id}, {"P2", 2024}}));
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(lineWith(text, u"2024 / 1"_s), u"2024 / 1 1.500,00 200,00 1.300,00"_s);
    EXPECT_EQ(lineWith(text, u"2024 / 3"_s), u"2024 / 3 2.000,00 0,00 2.000,00"_s);
    EXPECT_TRUE(lineWith(text, u"2024 / 7"_s).isEmpty());
    // Grand total: 1.500 + 2.000 = 3.500 earned, 200 deducted, 3.300 balance.
    EXPECT_EQ(lineWith(text, u"Genel Toplam"_s), u"Genel Toplam : 3.500,00 200,00 3.300,00"_s);

    // A year with no lines gives zeros in every column.
    const QString empty = f.print(personnel::kYillikKind, params({{"P1", id}, {"P2", 2019}}));
    EXPECT_EQ(lineWith(empty, u"Genel Toplam"_s), u"Genel Toplam : 0,00 0,00 0,00"_s);
}

// Advance 1.000 and expense 400 before the day, expense 250 on it: carried 600,00, day 350,00.
TEST(PersonnelPrintouts, TravelReportDailyBalances)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    const qint64 other = f.person(u"Veli Can"_s);
    const QDate d(2024, 5, 10);
    // The lines are: an advance of 1.000 on the 7th, an expense of 400 on the 9th, and an expense
    // of 250 on the 10th. Another person has an advance of 9.000 on the 10th, and this person an
    // advance of 70 on the 11th.
    f.travel("PERHARCIRAH", "Avans_Tutar", id, d.addDays(-3), 1000);
    f.travel("PERHARCAMA", "Harcama_Tutar", id, d.addDays(-1), 400);
    f.travel("PERHARCAMA", "Harcama_Tutar", id, d, 250);
    f.travel("PERHARCIRAH", "Avans_Tutar", other, d, 9000);
    f.travel("PERHARCIRAH", "Avans_Tutar", id, d.addDays(1), 70);

    // The dates are given as "dd.MM.yyyy" text, for a one-day range on the 10th.
    const QString day = f.print(personnel::kHarcirahKind, params({{"PerID1", id}, {"T1", u"10.05.2024"_s}, {"T2", u"10.05.2024"_s}}));
    SCOPED_TRACE(day.toStdString());
    EXPECT_TRUE(lineWith(day, u"Devreden Bakiye"_s).endsWith(u"600,00"_s));
    EXPECT_TRUE(lineWith(day, u"MASRAF"_s).endsWith(u"250,00"_s));
    EXPECT_TRUE(lineWith(day, u"Günün Bakiyesi"_s).endsWith(u"350,00"_s));
    EXPECT_FALSE(day.contains(u"9.000"_s));
    // There is no advance on the 10th, so no AVANS line appears for that day.
    EXPECT_FALSE(day.contains(u"AVANS"_s));

    // The whole range, dates bound as day numbers: days in order, advances before expenses.
    const QString range =
        f.print(personnel::kHarcirahKind, params({{"PerID1", id}, {"T1", QDate(2024, 5, 1)}, {"T2", QDate(2024, 5, 31)}}));
    // The month range covers the 7th to the 11th, and "11.05.2024" must come after "07.05.2024" in
    // the text.
    const qsizetype first = range.indexOf(u"07.05.2024"_s), last = range.indexOf(u"11.05.2024"_s);
    EXPECT_TRUE(first >= 0 && last > first) << range.toStdString();
    // From the 11th on, the carry is 1.000 − 400 − 250 = 350,00, and the advance of 70 makes the
    // day's balance 420,00.
    EXPECT_TRUE(lineWith(range.mid(last), u"Devreden Bakiye"_s).endsWith(u"350,00"_s));
    EXPECT_TRUE(lineWith(range.mid(last), u"Günün Bakiyesi"_s).endsWith(u"420,00"_s));

    // A range without lines: the titles only.
    const QString none = f.print(personnel::kHarcirahKind, params({{"PerID1", id}}));
    EXPECT_TRUE(none.contains(u"Personel Harcırah Hareketleri"_s));
    EXPECT_FALSE(none.contains(u"Günün Bakiyesi"_s));
}

// The registry card prints the chosen person; a person without photograph still prints.
TEST(PersonnelPrintouts, RegistryCardAndLeaveReport)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Db f;
    const qint64 a = f.person(u"Ayşe Kılıç"_s);
    const qint64 b = f.person(u"Veli Can"_s);
    int pages = 0;
    // PERID selects Veli; his card fits one page and does not mention Ayşe.
    const QString card = f.print(personnel::kSicilKind, params({{"PERID", b}}), &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(card.contains(u"Veli"_s));
    EXPECT_FALSE(card.contains(u"Ayşe"_s));
    EXPECT_TRUE(card.contains(u"Diğer Sahip Olduğu Yetenekler"_s));

    // Two June 2024 leave lines for Ayşe: the 1st to the 5th (5 days) and the 10th to the 12th (3
    // days). The total line ends in 5 + 3 = 8.
    for (const auto& [from, to, days] : {std::tuple{1, 5, 5}, std::tuple{10, 12, 3}})
        f.db->exec(u"Insert Into PerIzin (PersonelID, BasTarih, BitTarih, GunSayi, IzinNeden) Values "
                   "(:P, :B, :E, :G, 'Yıllık izin')"_s,
                   {{u"P"_s, a},
                    {u"B"_s, db::JetDate::fromDate(QDate(2024, 6, from))},
                    {u"E"_s, db::JetDate::fromDate(QDate(2024, 6, to))},
                    {u"G"_s, days}});
    const QString leave = f.print(personnel::kIzinKind, params({{"PerID", a}}));
    SCOPED_TRACE(leave.toStdString());
    // The start date, end date and day count stand on one line.
    EXPECT_TRUE(lineWith(leave, u"01.06.2024"_s).startsWith(u"01.06.2024 05.06.2024 5"_s));
    EXPECT_TRUE(lineWith(leave, u"Toplam"_s).endsWith(u"8"_s));
}

// The dialog starts on today, prints the chosen range for its person and stays open; Escape frees it.
TEST(PersonnelPrintouts, TravelReportDialog)
{
    Db f;
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    f.travel("PERHARCIRAH", "Avans_Tutar", id, QDate(2024, 5, 3), 1000);
    f.travel("PERHARCAMA", "Harcama_Tutar", id, QDate(2024, 5, 4), 250);
    // The June expense lies outside the May range typed below and must not show up.
    f.travel("PERHARCAMA", "Harcama_Tutar", id, QDate(2024, 6, 4), 99);
    std::vector<report::Report> shown;
    const auto previous = personnel::setReportViewer([&](report::Report& r, QWidget*) { shown.push_back(r); });

    // QPointer becomes null when the dialog is deleted, which is how the Escape check at the end
    // sees it freed.
    QPointer<personnel::DlgHarcirahRP> dlg = new personnel::DlgHarcirahRP(*f.db, id);
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), u"Harcırah Raporu"_s);
    EXPECT_EQ(dlg->startEdit()->date(), QDate::currentDate());
    EXPECT_EQ(dlg->endEdit()->date(), QDate::currentDate());
    // Typed the short ways a clerk types them; Enter in the second box prints.
    dlg->activateWindow();
    // Key events go to the active window, so the test waits until the dialog is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    dlg->startEdit()->setFocus();
    QTest::keyClick(dlg->startEdit(), Qt::Key_A, Qt::ControlModifier);
    // "1.5.24" and "31052024" are short forms that the date boxes expand to 01.05.2024 and
    // 31.05.2024, as the text checks show.
    QTest::keyClicks(dlg->startEdit(), u"1.5.24"_s);
    QTest::keyClick(dlg->startEdit(), Qt::Key_Tab);
    ASSERT_TRUE(dlg->endEdit()->hasFocus());
    QTest::keyClick(dlg->endEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg->endEdit(), u"31052024"_s);
    QTest::keyClick(dlg->endEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg->startEdit()->text(), u"01.05.2024"_s);
    EXPECT_EQ(dlg->endEdit()->text(), u"31.05.2024"_s);
    ASSERT_EQ(shown.size(), 1u);
    const report::Report& r = shown.front();
    ASSERT_EQ(r.data.rows.size(), 2);
    const int tur = report::findColumn(r.data, r.alias, u"TUR"_s);
    const int balance = report::findColumn(r.data, r.alias, u"GUNBAKIYE"_s);
    EXPECT_EQ(r.data.rows[0][tur].toString(), u"AVANS"_s);
    EXPECT_EQ(r.data.rows[1][tur].toString(), u"MASRAF"_s);
    // The balance after the expense is 1.000 − 250 = 750.
    EXPECT_DOUBLE_EQ(r.data.rows[1][balance].toDouble(), 750);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(report::ReportModules::instance().exists(u"Report6"_s));

    QTest::keyClick(dlg, Qt::Key_Escape);
    // Escape schedules the deletion, and sending posted DeferredDelete events carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());
    personnel::setReportViewer(previous);
}

// The lists among the printouts offer a spreadsheet in the preview, with the captions printed over
// their columns; the registry card and the photo list are no lists.
TEST(PersonnelPrintouts, ListsOfferASpreadsheetWithTheirCaptions)
{
    personnel::registerPersonnelPrintouts(report::Registry::instance());
    const struct {
        const char* kind;
        QStringList captions; // empty: no spreadsheet
    } cases[] = {
        {personnel::kSicilKind, {}},
        {personnel::kFotoListeKind, {}},
        {personnel::kIzinKind, {u"Personel"_s, u"İzin Başl. Tarihi"_s, u"İzin Bit. Tarihi"_s, u"Süre (Gün)"_s, u"Açıklama"_s}},
        {personnel::kYillikKind, {u"Toplam Hakediş"_s, u"Yapılan Ödeme ve Kesintiler"_s, u"Bakiye"_s}},
        {personnel::kMaasDonemKind,
         {u"Personel"_s, u"Firma"_s, u"Maaş Günü"_s, u"Aylık Maaş"_s, u"Maaş/Hak. Tut."_s, u"Kesinti Tut."_s, u"Tahakkuk"_s}},
    };
    for (const auto& c : cases) {
        const report::PrintoutDef* def = report::Registry::instance().find(QString::fromLatin1(c.kind));
        ASSERT_NE(def, nullptr) << c.kind;
        QStringList captions;
        // tableColumns reads the columns of the definition's template; an empty list means the
        // kind offers no spreadsheet.
        for (const report::TableColumn& col : report::tableColumns(def->makeTemplate())) captions << col.caption;
        EXPECT_EQ(captions, c.captions) << c.kind << " " << captions.join(u" | "_s).toStdString();
    }

    // In the preview: the entry is there and writes the sheet.
    Db f;
    const qint64 id = f.person(u"Ayşe Kılıç"_s);
    f.db->exec(u"Insert Into PerIzin (PersonelID, BasTarih, BitTarih, GunSayi, IzinNeden) Values (:P, :B, :E, 5, 'Yıllık')"_s,
               {{u"P"_s, id}, {u"B"_s, db::JetDate::fromDate(QDate(2024, 6, 3))}, {u"E"_s, db::JetDate::fromDate(QDate(2024, 6, 7))}});
    report::Report r = report::openPrintout(*f.db, QString::fromLatin1(personnel::kIzinKind), {{u"PerID"_s, id}});
    const QString xlsx = f.tmp.file(u"izin.xlsx"_s);
    // The services supply the save path and the error reporting, so the export runs without a file
    // dialog and any error fails the test.
    report::PreviewServices services;
    services.askSavePath = [&](QWidget*, const QString&, const QString&, const QString&) { return xlsx; };
    services.showError = [](QWidget*, const QString& m) { ADD_FAILURE() << m.toStdString(); };
    report::ReportPreview preview(r, services);
    QStringList entries;
    // The export entries live in the menu of the "Dışa Aktar" tool button.
    for (QToolButton* b : preview.findChildren<QToolButton*>())
        if (b->text() == u"Dışa Aktar"_s && b->menu())
            for (QAction* a : b->menu()->actions()) entries << a->text();
    EXPECT_TRUE(entries.contains(u"Excel Dosyası (.xlsx)..."_s)) << entries.join(u" | "_s).toStdString();
    ASSERT_TRUE(preview.exportXlsx());
    QProcess unzip;
    // An xlsx file is a zip archive. unzip -p prints xl/sharedStrings.xml, where the sheet's text
    // cells are kept.
    unzip.start(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    unzip.waitForFinished(30000);
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    // Without a working unzip the content checks are skipped, while the export itself is still
    // asserted above.
    if (unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0) {
        EXPECT_TRUE(strings.contains(u"İzin Başl. Tarihi"_s)) << strings.toStdString();
        EXPECT_TRUE(strings.contains(u"Ayşe Kılıç"_s)) << strings.toStdString();
    }
}
