// The printed İŞKUR leaving declaration, unemployment-benefit petition and service contract: their
// tables with and without lines, the tick boxes by the row's values, the addressee line and the wage.

#include "FormPrintSupport.h"

using namespace Qt::StringLiterals;

namespace {

using namespace tirsa;
using namespace tirsa::forms::test;

TEST(IskurPrintouts, DeclarationTableHasALineEachOrOneEmptyAndTheScopeBoxesFollowTheCompany)
{
    FormDb f;
    // Each case gives a new person this many premium lines and writes scope into the shared firm's
    // Kapsam column; crosses lists the tick boxes expected on the printout.
    const struct {
        int lines;
        QVariant scope;
        QStringList crosses;
    } cases[] = {
        {3, 1, {u"Kapsam=1"_s}}, {0, 2, {u"Kapsam=2"_s}}, {120, QVariant(), {}}, // no scope: both boxes empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The same firm serves every case, so its Kapsam is rewritten before each insert and the
        // print reads the value set just now; a null scope leaves both boxes empty.
        f.db.exec(u"Update Firma Set Kapsam=:K Where ID=:I"_s, {{u"K"_s, c.scope}, {u"I"_s, f.firm()}});
        // A fresh person per case keeps one case's premium lines out of the next case's table.
        const qint64 pid = f.person({});
        f.premiumLines(pid, c.lines);
        // Madde193 and Madde506 are set, yet the expected crosses hold only the Kapsam box, so
        // these columns add nothing to what crosses() returns.
        const qint64 id = f.insert(u"IAB"_s, {{u"PersonelID"_s, pid}, {u"FirmaID"_s, f.firm()}, {u"Madde193"_s, 1}, {u"Madde506"_s, 1}});
        const report::Document doc = f.print(u"iab"_s, id);
        int rows = 0;
        // Rows are summed over every page because a long table goes on to later pages; the
        // 120-line case checks that none are lost there.
        for (int page = 0; page < int(doc.pages.size()); ++page) rows += tableRows(doc, page);
        EXPECT_EQ(rows, qMax(1, c.lines));
        EXPECT_EQ(crosses(doc), c.crosses);
        EXPECT_TRUE(texts(doc, 0).contains(u"İŞTEN AYRILMA BİLDİRGESİ"_s));
    }
}

TEST(IskurPrintouts, FormsWithoutPersonOrCompanyPrintOnlyTheirFixedTexts)
{
    FormDb f;
    // Only the first case uses this person, and it pairs it with FirmaID 0, so that form has a
    // person but no company.
    const qint64 pid = f.person({});
    const struct {
        QString kind, table;
        QVariantMap row;
        QString fixed;
    } cases[] = {
        {u"iab"_s, u"IAB"_s, {{u"PersonelID"_s, pid}, {u"FirmaID"_s, 0}}, u"5 - BİLDİRGE İŞLEMLERİ"_s},
        {u"iab-dilekce"_s, u"IABDil"_s, {{u"PersonelID"_s, 0}}, u"D - BEYAN VE TALEP"_s},
        {u"hizmet-akdi"_s, u"IsAkit"_s, {{u"PersonelID"_s, 0}, {u"FirmaID"_s, f.firm()}}, u"HİZMET AKTİ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const report::Document doc = f.print(c.kind, f.insert(c.table, c.row));
        EXPECT_TRUE(texts(doc, 0).contains(c.fixed));
        // filter() keeps every text containing the name, so an empty result means the name appears
        // nowhere on the page, not even inside a longer text.
        EXPECT_TRUE(texts(doc, 0).filter(u"Deniz Kaya"_s).isEmpty());
        EXPECT_TRUE(crosses(doc).isEmpty());
    }
}

TEST(IskurPrintouts, PetitionAddresseeBlocksAndTicks)
{
    FormDb f;
    // This person gets two previous jobs below; the other gets none.
    const qint64 withJobs = f.person({});
    const qint64 without = f.person({{u"AdSoyad"_s, u"Ece Tan"_s}});
    for (const char16_t* firm : {u"Eski Yapı", u"Yeni Kimya"})
        f.insert(u"OncekiIS"_s,
                 {{u"PersonelID"_s, withJobs}, {u"FirmaAd"_s, QString::fromUtf16(firm)}, {u"Is_Giris"_s, QDate(2018, 1, 2)}});
    const struct {
        qint64 person;
        QVariant office;
        int blocks;
        QString addressee;
    } cases[] = {
        {withJobs, u"Kadıköy"_s, 2, u"Kadıköy MÜDÜRLÜĞÜNE"_s},
        {without, QVariant(), 1, u" MÜDÜRLÜĞÜNE"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addressee.toStdString());
        const qint64 id = f.insert(
            u"IABDil"_s,
            {{u"PersonelID"_s, c.person}, {u"Belge_Kurum"_s, c.office}, {u"Odenek_Alma"_s, 2}, {u"Belge_IAB"_s, 2}, {u"Belge_Nufus"_s, 1}});
        const report::Document doc = f.print(u"iab-dilekce"_s, id);
        // Two previous jobs give 2 blocks, so 4 rows; no jobs still gives one empty block, so 2
        // rows.
        EXPECT_EQ(tableRows(doc, 0), c.blocks * 2); // a block is two lines: firm, then address and dates
        // With a null office the addressee keeps only the fixed suffix and its leading space.
        EXPECT_EQ(printed(doc, u"Belge_Kurum"_s), c.addressee);
        // Sorted so that only which boxes are ticked is checked, not their order; Belge_Nufus=1 is
        // expected to give no tick.
        QStringList ticks = crosses(doc);
        ticks.sort();
        EXPECT_EQ(ticks, (QStringList{u"Belge_IAB=2"_s, u"Odenek_Alma=2"_s}));
    }
}

TEST(IskurPrintouts, ContractPrintsThePeriodBeforeTheWageOrTheWageAlone)
{
    FormDb f;
    const qint64 pid = f.person({{u"MedeniHal"_s, u"Evli"_s}});
    const struct {
        QVariant period;
        QString words;
    } cases[] = {{1, u"Günlük Brüt "_s}, {2, u"Haftalık Brüt "_s}, {3, u"Aylık Brüt "_s}, {QVariant(), QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        const qint64 id = f.insert(u"IsAkit"_s, {{u"PersonelID"_s, pid},
                                                 {u"FirmaID"_s, f.firm()},
                                                 {u"BrutTur"_s, c.period},
                                                 {u"BrutUcret"_s, 25000.5},
                                                 {u"Akit_Bas"_s, QDate(2023, 3, 1)},
                                                 {u"Akit_Bit"_s, QDate(2024, 2, 29)}});
        const report::Document doc = f.print(u"hizmet-akdi"_s, id);
        // The period and the amount share the sentence's gap.
        const QString wage = printed(doc, u"BrutUcret"_s);
        // The amount uses a dot between thousands and a comma before two decimals: 25000.5 prints
        // as 25.000,50.
        EXPECT_TRUE(wage.startsWith(c.words + u"25.000,50"_s)) << wage.toStdString();
        // The end date is printed as day.month.year, here the leap day of 2024.
        EXPECT_EQ(printed(doc, u"Akit_Bit"_s), u"29.02.2024"_s);
        EXPECT_EQ(crosses(doc), QStringList{u"MedeniHal=Evli"_s});
    }
}

} // namespace
