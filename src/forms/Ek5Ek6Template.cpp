/*
 * Builds the two relatives' forms, EK-5 (medical visit) and EK-6 (health certificate), from one
 * layout driven by a RelativeForm. The RelativeForm holds everything that differs between them:
 * names, head texts, date lines, the city columns, the relation ticks, the declaration and the
 * form code. makeRelativeForm lays out sections A (the insured) and B (the patient), each with an
 * address block beside it as tall as its lines, then item 15 and the heading of section C's table.
 * These all go in a title band that starts a new page, followed by a table row band and section D.
 */
#include "FormTemplateKit.h"
#include "FormTemplates.h"

namespace tirsa::forms {

using namespace kit;

namespace {

constexpr double kWidth = kFormWidth;
// Height of every numbered line on both forms; the side block rows use it too.
constexpr double kLine = 6;
constexpr double kRowHeight = 4.5;

// What tells the relative's medical-visit form (EK-5) and the relatives' health certificate (EK-6) apart.
struct RelativeForm {
    QString name;
    QString annex;
    QStringList title;
    QString subtitle;
    std::vector<std::pair<QString, QString>> dates; // caption, column
    // EK-5 reads the insured's birth city from Sehir, EK-6 from Personel_Sehir.Sehir.
    QString birthCity;
    std::vector<std::pair<QString, int>> relations; // caption, code of Yakin_Derece
    QString companyCity;
    QString declaration;
    QString formCode;
};

// Items 1 to 7, identical on both forms except for the birth city column.
std::vector<FormLine> insuredLines(const RelativeForm& f)
{
    std::vector<FormLine> lines{
        {s(u"1"), {s(u"TC Kimlik No.")}, {value(s(u"Mernis"), 0)}, kLine},
        {s(u"2"), {s(u"Sigorta Sicil No")}, {value(s(u"SSKSicilNo"), 0)}, kLine},
        {s(u"3"), {s(u"Adı ve Soyadı")}, {value(s(u"AdSoyad"), 0)}, kLine},
        {s(u"4"), {s(u"Baba Adı")}, {value(s(u"BabaAdi"), 0)}, kLine},
        {s(u"5"),
         {s(u"Cinsiyeti")},
         {tick(s(u"Erkek"), s(u"Cinsiyet"), s(u"Erkek"), 22), tick(s(u"Kadın"), s(u"Cinsiyet"), s(u"Kadın"), 22)},
         kLine},
        {s(u"6"),
         {s(u"Uyruğu (Yabancı ise Ülke Adı)")},
         {tick(s(u"T.C."), s(u"Uyruk"), s(u"TC"), 14), fixed(s(u"Ülke :"), 9), value(s(u"Personel_Ulke.Ulke"), 0)},
         kLine},
        {s(u"7"), {s(u"Doğum Yeri / Doğum Tarihi")}, {value(f.birthCity, 38), value(s(u"DogumTarih"), 0)}, kLine},
    };
    return lines;
}

std::vector<FormLine> patientLines(const RelativeForm& f)
{
    std::vector<Piece> relation;
    // One tick per relation, ticked when Yakin_Derece equals its code. EK-5 lists spouse (1) and
    // child (2); EK-6 adds mother (3) and father (4).
    for (const auto& [caption, code] : f.relations) relation.push_back(tick(caption, s(u"Yakin_Derece"), code, 16));
    return {
        {s(u"9"), {s(u"Sigortalıya Yakınlığı")}, relation, kLine},
        {s(u"10"), {s(u"T.C. Kimlik No")}, {value(s(u"Yakin_TCKimlik"), 0)}, kLine},
        {s(u"11"), {s(u"Adı ve Soyadı")}, {value(s(u"Yakin_AdSoyad"), 0)}, kLine},
        {s(u"12"),
         {s(u"Cinsiyeti")},
         {tick(s(u"Erkek"), s(u"Yakin_Cinsiyet"), 1, 22), tick(s(u"Kadın"), s(u"Yakin_Cinsiyet"), 2, 22)},
         kLine},
        {s(u"13"),
         {s(u"Uyruğu (Yabancı ise Ülke Adı)")},
         {tick(s(u"T.C."), s(u"Yakin_Uyruk"), 1, 14), fixed(s(u"Ülke :"), 9), value(s(u"Yakin_Ulke.Ulke"), 0)},
         kLine},
        {s(u"14"), {s(u"Doğum Yeri / Doğum Tarihi")}, {value(s(u"Yakin_DogumYer"), 38), value(s(u"Yakin_DogumTarih"), 0)}, kLine},
    };
}

report::Template makeRelativeForm(const RelativeForm& f)
{
    report::Template t;
    t.name = f.name;
    t.page = formPage();

    report::Band title;
    title.kind = report::BandKind::ReportTitle;
    // Each record's form begins on a page of its own.
    title.startNewPage = true;
    Items& items = title.items;
    double y = formHead(items, kWidth, f.annex, f.title, f.subtitle);
    y += 0.5;
    // One date line per entry: EK-5 prints only the issue date, EK-6 also prints the last valid
    // date.
    for (const auto& [caption, column] : f.dates) y = dateLine(items, kWidth, y, caption, column);

    constexpr double sideW = 70;
    // Numbered lines take the width left of the 70-unit address block, with labels 50 wide.
    const Area left{0, kWidth - sideW, 50};

    y = sectionStrip(items, 0, y + 0.5, kWidth, s(u"A - SİGORTALININ"));
    double top = y;
    y = formLines(items, left, y, insuredLines(f));
    // The block spans y − top, the height items 1 to 7 took, for example 7 × 6 = 42 if each line
    // takes its kLine.
    sideBlock(items, kWidth - sideW, top, sideW, y - top,
              {{s(u"İkametgah Adresi :"), s(u"Personel.Adres"), 20, true},
               {s(u"Posta Kodu :"), s(u"Personel.PostaKod"), kLine},
               {s(u"Ev Tel :"), s(u"EvTel"), kLine},
               {s(u"Cep Tel : "), s(u"CepTel"), kLine}});
    // Item 8 runs the full width below both the lines and the address block.
    y = formLines(items, {0, kWidth, 50}, y, {{s(u"8"), {s(u"İşe Giriş Tarihi")}, {value(s(u"GirisTarih"), 0)}, kLine}});

    y = sectionStrip(items, 0, y, kWidth, s(u"B - HASTANIN"));
    top = y;
    y = formLines(items, left, y, patientLines(f));
    sideBlock(items, kWidth - sideW, top, sideW, y - top,
              {{s(u"İkametgah Adresi :"), s(u"Yakin_Adres"), 18, true},
               {s(u"Posta Kodu :"), s(u"Yakin_PostaKod"), kLine},
               {s(u"Ev Tel :"), s(u"Yakin_EvTel"), kLine},
               {s(u"Cep Tel : "), s(u"Yakin_CepTel"), kLine}});
    // Item 15 follows item 14; the form has no items 16 and later.
    y = premiumItem(items, {0, kWidth, 50}, y, s(u"15"), s(u"Yakin_PrimDurum"), s(u"Yakin_PrimTarih"), s(u"Sona Erdi İse :"), true);

    y = sectionStrip(items, 0, y, kWidth, s(u"C - SİGORTALININ PRİM ÖDEME GÜN SAYISI"));
    // Three columns whose widths add up to 194, the same total as EK-4's seven columns.
    const std::vector<TableColumn> table{
        {{s(u"Yıl")}, s(u"Yil"), 50, {}, Qt::AlignCenter},
        {{s(u"Ay")}, s(u"Ay"), 72, {}, Qt::AlignCenter},
        {{s(u"Prim Ödeme Gün Sayısı")}, s(u"PrimGunSayi"), 72, {}, Qt::AlignCenter},
    };
    y = tableHeading(items, y, 5, table);
    title.height = y;

    t.bands.push_back(std::move(title));
    t.bands.push_back(tableRow(table, kRowHeight));
    t.bands.push_back(sectionD(kWidth, {f.companyCity, f.declaration, f.formCode}));
    return t;
}

// Shared declaration text. EK-5 indents it by ten spaces and EK-6 by eight.
const char16_t* const kDeclaration =
    u"Yukarıdaki bilgilerin yanlış olması sebebiyle sigortalının eşi ve geçindirmekle yükümlü olduğu çocukları ile ana "
    u"ve babasına Kurumca yersiz olarak her türlü masrafları ödemeyi kabul ederim.";

} // namespace

report::Template makeYakinVizite()
{
    RelativeForm f;
    f.name = s(u"Yakin_Vizite");
    f.annex = s(u"EK : 5");
    f.title = QStringList{s(u"SOSYAL SİGORTLAR KURUMU"), s(u"VİZİTE KAĞIDI")};
    f.subtitle = s(u"(Sigortalının Eşi ve Geçindirmekle Yükümlü Olduğu Çocuklarına Ait)");
    f.dates = {{s(u"Belgenin Düzenlendiği Tarih : "), s(u"BelgeTarih")}};
    // EK-5's city columns carry no ".Sehir" suffix, unlike EK-6's.
    f.birthCity = s(u"Sehir");
    f.relations = {{s(u"Eş"), 1}, {s(u"Çocuk"), 2}};
    f.companyCity = s(u"Firma_Sehir");
    f.declaration = QString(10, u' ') + s(kDeclaration);
    f.formCode = s(u"07.1000.023.01");
    return makeRelativeForm(f);
}

report::Template makeYakinSaglik()
{
    RelativeForm f;
    f.name = s(u"YakinSaglik");
    f.annex = s(u"EK : 6");
    f.title = QStringList{s(u"SOSYAL SİGORTLAR KURUMU"), s(u"SAĞLIK BELGESİ")};
    f.subtitle = s(u"(Sigortalının Eşi ve Geçindirmekle Yükümlü Olduğu Çocukları ile Ana ve Babasına Ait) ");
    f.dates = {{s(u"Belgenin Düzenlendiği Tarih  : "), s(u"BelgeTarih")}, {s(u"Belgenin Son Geçerlilik Tarihi : "), s(u"BelgeSonTarih")}};
    f.birthCity = s(u"Personel_Sehir.Sehir");
    f.relations = {{s(u"Eş"), 1}, {s(u"Çocuk"), 2}, {s(u"Ana"), 3}, {s(u"Baba"), 4}};
    f.companyCity = s(u"Firma_Sehir.Sehir");
    f.declaration = QString(8, u' ') + s(kDeclaration);
    f.formCode = s(u"07.1000.026.01");
    return makeRelativeForm(f);
}

} // namespace tirsa::forms
