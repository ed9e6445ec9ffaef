/*
 * Renders each control printout to PDF, turns it back into text with pdftotext and checks titles,
 * heading rows, data lines and totals; it also checks that out-of-range choices are refused.
 * `printed` registers the control printouts, opens one with its parameters, lays it out, writes
 * the PDF and returns the text; `lineWith` picks one line by a label in it. Tests that need
 * pdftotext skip when it is absent. The refusal test only opens printouts and so runs anyway.
 * kBugun passed as `Bugun` fixes the date.
 */
#include "ControlFixture.h"

#include "control/ControlLists.h"
#include "db/DbError.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "report/ReportFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using control::test::Store;

namespace {

using reporttest::havePdftotext;

// The printout of `kind` with `choices`, written to PDF and read back as text.
QString printed(Store& s, const char* kind, const db::Params& choices, int* pages = nullptr)
{
    // This runs for every printout, including twice in one test, so repeated registration on the
    // shared registry must be harmless.
    control::registerControlPrintouts(report::Registry::instance());
    const report::Report r = report::openPrintout(*s.db, QString::fromLatin1(kind), choices);
    const report::Document doc = report::layout(r);
    // `pages` is optional; only the empty-list test asks for it.
    if (pages) *pages = int(doc.pages.size());
    // The PDF is named after the kind, so a second printout of the same kind overwrites the first.
    const QString pdf = s.dir.file(QString::fromLatin1(kind) + u".pdf"_s);
    report::writePdf(doc, pdf);
    return reporttest::pdftotext(pdf);
}

// The printed line holding `label`, blanks squeezed.
QString lineWith(const QString& text, const QString& label)
{
    // Returns the first matching line only. An empty result makes an equality check fail with the
    // text visible.
    for (const QString& l : text.split(u'\n'))
        if (l.contains(label)) return l.simplified();
    return {};
}

const QDate kToday(2025, 4, 30);
// The same date as a QVariant, ready to go into the parameter map.
const QVariant kBugun = kToday;

} // namespace

TEST(ControlPrintouts, SalaryControlPrintsItsRowsAndTheTotals)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Store s;
    const qint64 firm = s.company(u"Ege Tekstil"_s);
    // Pay days 30, 31 and 1: on 30 April the first two are due, the 31st because April has none.
    // The third is not due.
    const qint64 ali = s.person(u"Ali Kaya"_s, {{u"MaasGun"_s, 30}, {u"Maas"_s, 5000}, {u"FirmaID"_s, firm}});
    const qint64 veli = s.person(u"Veli Can"_s, {{u"MaasGun"_s, 31}, {u"Maas"_s, 2500.5}});
    s.person(u"Zeki Erken"_s, {{u"MaasGun"_s, 1}, {u"Maas"_s, 9999}});
    s.earning(ali, 4, 2025, 5000);
    s.deduction(ali, 4, 2025, 1500);
    s.earning(veli, 4, 2025, 2500.5);

    // On the 30th of April the persons paid on the 31st are due too.
    const QString text = printed(s, control::kMaasKontrol, {{u"Bugun"_s, kBugun}});
    EXPECT_TRUE(text.contains(u"Maaş/Tahakkuk Kontrol Formu Raporu"_s)) << text.toStdString();
    for (const char16_t* heading : {u"Personel", u"Firma", u"Maaş Günü", u"Aylık Maaş", u"Maaş/Hak. Tut.", u"Kesinti Tut.", u"Tahakkuk"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(heading))) << QString::fromUtf16(heading).toStdString();
    // 5000 earned minus 1500 deducted gives 3500 accrued, printed with dot thousands and comma
    // decimals.
    EXPECT_EQ(lineWith(text, u"Ali Kaya"_s), u"Ali Kaya Ege Tekstil 30 5.000,00 5.000,00 1.500,00 3.500,00"_s);
    // No company and no deduction, so those cells are blank and vanish when the line is squeezed.
    EXPECT_EQ(lineWith(text, u"Veli Can"_s), u"Veli Can 31 2.500,50 2.500,50 2.500,50"_s);
    EXPECT_FALSE(text.contains(u"Zeki Erken"_s));
    // Salaries and earnings 5000 + 2500.50 = 7500.50; deductions 1500; net 3500 + 2500.50 =
    // 6000.50.
    EXPECT_EQ(lineWith(text, u"Toplam :"_s), u"Toplam : 7.500,50 7.500,50 1.500,00 6.000,50"_s);
    // Either spacing is accepted, since this check is on the raw pdftotext output rather than a
    // squeezed line.
    EXPECT_TRUE(text.contains(u"Sayfa : 1-1"_s) || text.contains(u"Sayfa :  1-1"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Tirsa Ravaveda Devur"_s));

    // The period of all persons, chosen on the command line's terms.
    const QString period = printed(s, control::kMaasKontrol, {{u"Secim"_s, 2}, {u"Ay"_s, 4}, {u"Yil"_s, 2025}, {u"Bugun"_s, kBugun}});
    EXPECT_TRUE(period.contains(u"Zeki Erken"_s));
    EXPECT_EQ(lineWith(period, u"Toplam :"_s), u"Toplam : 17.499,50 7.500,50 1.500,00 6.000,50"_s);
}

TEST(ControlPrintouts, PassportAndVisaListsNumberTheirLines)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Store s;
    const qint64 firm = s.company(u"Anadolu Makine"_s);
    // One passport ran out yesterday and the other is 40 days ahead; Kriter 3 lists both.
    s.person(u"Ayşe Yılmaz"_s, {{u"PasaportTemditTarih"_s, kToday.addDays(-1)},
                                {u"PasaportSeriNo"_s, u"U12345678"_s},
                                {u"PasaportAlinanYer"_s, u"Kadıköy Emniyet Müdürlüğü"_s},
                                {u"FirmaID"_s, firm}});
    const qint64 can = s.person(u"Can Demir"_s, {{u"PasaportTemditTarih"_s, kToday.addDays(40)}});
    s.visa(can, u"Almanya"_s, kToday.addDays(-20), kToday.addDays(10));
    s.visa(can, u"Fransa"_s, kToday.addDays(-20), kToday.addDays(-2));

    const QString passports = printed(s, control::kPasaportKontrol, {{u"Kriter"_s, 3}, {u"Bugun"_s, kBugun}});
    EXPECT_TRUE(passports.contains(u"Pasaport Kontrol Formu Raporu"_s));
    EXPECT_EQ(lineWith(passports, u"Sıra No"_s),
              u"Sıra No Personel Firma Pasaport Seri No Pasaportun Alındığı Yer Pasaport Temdit Tarihi"_s);
    // 30 April minus one day prints as 29.04.2025; plus 40 days gives 09.06.2025 below.
    EXPECT_EQ(lineWith(passports, u"Ayşe"_s), u"1 Ayşe Yılmaz Anadolu Makine U12345678 Kadıköy Emniyet Müdürlüğü 29.04.2025"_s);
    EXPECT_EQ(lineWith(passports, u"Can Demir"_s), u"2 Can Demir 09.06.2025"_s);

    const QString visas = printed(s, control::kVizeKontrol, {{u"Kriter"_s, 3}, {u"Bugun"_s, kBugun}});
    EXPECT_EQ(lineWith(visas, u"Sıra No"_s), u"Sıra No Personel Firma Vize Başl. Tarihi Vize Bitiş Tarihi Ülke / Bölge Adı"_s);
    // Ordered by end date, the visa ending 28.04 comes before the one ending 10.05, numbered 1 and
    // 2. Both began 20 days back, on 10.04.
    EXPECT_EQ(lineWith(visas, u"Fransa"_s), u"1 Can Demir 10.04.2025 28.04.2025 Fransa"_s);
    EXPECT_EQ(lineWith(visas, u"Almanya"_s), u"2 Can Demir 10.04.2025 10.05.2025 Almanya"_s);

    // The expired visas only.
    const QString expired = printed(s, control::kVizeKontrol, {{u"Kriter"_s, 0}, {u"Bugun"_s, kBugun}});
    EXPECT_TRUE(expired.contains(u"Fransa"_s));
    EXPECT_FALSE(expired.contains(u"Almanya"_s));
}

// An empty list prints the title, the heading row and the footer only.
TEST(ControlPrintouts, AnEmptyListPrintsItsFrameOnly)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Store s;
    int pages = 0;
    // Without choices the printout uses its defaults, and the empty store has no rows.
    const QString text = printed(s, control::kPasaportKontrol, {}, &pages);
    EXPECT_EQ(pages, 1);
    QStringList lines;
    for (const QString& l : text.split(u'\n'))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    // Four non-blank lines: title, heading row, page footer and the closing line.
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[0], u"Pasaport Kontrol Formu Raporu"_s);
    EXPECT_TRUE(lines[1].startsWith(u"Sıra No Personel"_s));
    EXPECT_TRUE(lines[2].endsWith(u"Sayfa : 1-1"_s)) << lines[2].toStdString();
    EXPECT_EQ(lines[3], u"Tirsa Ravaveda Devur"_s);
}

TEST(ControlPrintouts, VehicleControlPrintsInTheVehicleFrame)
{
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext missing";
    Store s;
    const qint64 firm = s.company(u"Karadeniz Fındık"_s);
    s.vehicle(firm, u"61 KF 61"_s,
              {{u"Marka"_s, u"Ford"_s},
               {u"Model"_s, u"Transit"_s},
               {u"ModelYili"_s, 2020},
               {u"TrafikSig"_s, kToday.addDays(-1)},
               {u"KaskoSig"_s, kToday.addDays(100)}});
    // Company 999 has no row. This vehicle is overdue, yet the check below expects it left out of
    // the list.
    s.vehicle(999, u"61 YOK 1"_s, {{u"TrafikSig"_s, kToday.addDays(-1)}});
    const QString text = printed(s, control::kAracKontrol, {{u"Kriter"_s, 0}, {u"Bugun"_s, kBugun}});
    EXPECT_TRUE(text.contains(u"Araç Kontrol Formu Raporu"_s));
    EXPECT_EQ(lineWith(text, u"Plaka No"_s), u"Firma Plaka No Marka Model Model Yılı Trafik Sig. Tar. Kasko Tar. Muayene Çevre Pulu"_s);
    // Kasko 100 days after 30 April is 08.08.2025; the empty inspection and Çevre Pulu dates leave
    // no cells.
    EXPECT_EQ(lineWith(text, u"61 KF 61"_s), u"Karadeniz Fındık 61 KF 61 Ford Transit 2020 29.04.2025 08.08.2025"_s);
    EXPECT_FALSE(text.contains(u"61 YOK 1"_s));
}

// A choice out of its range is refused with a message, not printed as something else.
TEST(ControlPrintouts, ChoicesOutOfRangeAreRefused)
{
    Store s;
    control::registerControlPrintouts(report::Registry::instance());
    // Each case gives one parameter a value it must refuse: integers past their bounds,
    // non-numeric text, the year 1989 and the fraction 1.5.
    const struct {
        const char* kind;
        const char* name;
        QVariant value;
    } cases[] = {
        {control::kPasaportKontrol, "Kriter", 4},  {control::kVizeKontrol, "Kriter", -1}, {control::kAracKontrol, "Kriter", 9},
        {control::kAracKontrol, "Kriter", u"a"_s}, {control::kMaasKontrol, "Secim", 3},   {control::kMaasKontrol, "Gun", 32},
        {control::kMaasKontrol, "Ay", 13},         {control::kMaasKontrol, "Yil", 1989},  {control::kMaasKontrol, "Bugun", u"dün"_s},
        {control::kAracKontrol, "Kriter", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.name);
        try {
            report::openPrintout(*s.db, QString::fromLatin1(c.kind), {{QString::fromLatin1(c.name), c.value}});
            // Reaching this line means `openPrintout` accepted the value.
            ADD_FAILURE() << "printed";
        } catch (const db::DbError& e) {
            // The refusal names the offending parameter at the start of its message.
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.name))) << e.message().toStdString();
        }
    }
}
