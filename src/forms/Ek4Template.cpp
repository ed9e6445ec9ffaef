/*
 * Builds the EK-4 medical-visit form template for the insured employee. Its title band holds the
 * head, the issue date, section A (identity with the home address beside it, then schooling,
 * entry, employment and the visit), section B (the work accident and its premium item) and the
 * heading of section C's table. A detail band then repeats one premium row per record, and the
 * shared section D closes the form. Each helper returns the y where the next part starts, and the
 * title band's height is the last y.
 */
#include "FormTemplateKit.h"
#include "FormTemplates.h"

namespace tirsa::forms {

using namespace kit;

namespace {

constexpr double kWidth = kFormWidth;
// Height of each repeated premium row.
constexpr double kRowHeight = 4;

// Section A, beside the home address: the employee's identity.
std::vector<FormLine> insuredLines()
{
    return {
        {s(u"1"), {s(u"TC Kimlik No.")}, {value(s(u"Mernis"), 0)}},
        {s(u"2"), {s(u"Sigorta Sicil No")}, {value(s(u"SSKSicilNo"), 0)}},
        {s(u"3"), {s(u"Adı ve Soyadı")}, {value(s(u"AdSoyad"), 0)}},
        {s(u"4"), {s(u"Baba Adı")}, {value(s(u"BabaAdi"), 0)}},
        {s(u"5"),
         {s(u"Cinsiyeti")},
         {tick(s(u"Erkek"), s(u"Cinsiyet"), s(u"Erkek"), 22), tick(s(u"Kadın"), s(u"Cinsiyet"), s(u"Kadın"), 22)}},
        {s(u"6"),
         {s(u"Uyruğu (Yabancı ise Ülke Adı)")},
         {tick(s(u"T.C."), s(u"Uyruk"), s(u"TC"), 14), fixed(s(u"Ülke :"), 9), value(s(u"Ulke.Ulke"), 0)}},
        {s(u"7"), {s(u"Doğum Yeri / Doğum Tarihi")}, {value(s(u"Sehir.Sehir"), 38), value(s(u"DogumTarih"), 0)}},
    };
}

// Section A, across the page: schooling, entry, employment and the visit itself.
std::vector<FormLine> employmentLines()
{
    // Item 8's schooling and item 10's employment each tick the one option whose text equals the
    // column's value.
    const QString educ = s(u"TahsilDurum"), emp = s(u"Istihdam_Durum");
    return {
        {s(u"8"),
         {s(u"Öğrenim Durumu")},
         {tick(s(u"İlk"), educ, s(u"Ilkokul Mezunu"), 14), tick(s(u"Orta"), educ, s(u"Ortaokul Mezunu"), 15),
          tick(s(u"Lise"), educ, s(u"Lise Mezunu"), 15), tick(s(u"Yüksekokul"), educ, s(u"Yuksekokul Mezunu"), 24),
          tick(s(u"Okuryazar"), educ, s(u"Okuryazar"), 22), fixed(s(u"Diğer :"), 0)}},
        {s(u"9"), {s(u"İşe Giriş Tarihi")}, {value(s(u"GirisTarih"), 0)}},
        {s(u"10"),
         {s(u"İstihdam Durumu")},
         {tick(s(u"Daimi"), emp, s(u"Daimi"), 16), tick(s(u"Mevsimlik"), emp, s(u"Mevsimlik"), 21),
          tick(s(u"Geçici"), emp, s(u"Geçici"), 17), tick(s(u"Full-Time"), emp, s(u"Full-Time"), 20),
          tick(s(u"Part-Time"), emp, s(u"Part-Time"), 20), fixed(s(u"Diğer :"), 0)}},
        {s(u"11"),
         {s(u"Viziteye Çıkmak İçin İşyerinden"), s(u"Ayrıldığı Tarih ve Saat")},
         {fixed(s(u"Tarih : "), 11), value(s(u"ViziteCikisTarih"), 26), fixed(s(u"Saat : "), 10),
          value(s(u"ViziteCikisSaat"), 0, s(u"hh:mm"))},
         7.5},
        {s(u"12"), {s(u"Son Bir Yıl İçindeki "), s(u"Toplam Ücretli İzin Gün Sayısı")}, {value(s(u"SonIzinGunSayi"), 0)}, 7.5},
    };
}

// Section B: the work accident.
std::vector<FormLine> accidentLines()
{
    const QString date = s(u"dd.mm.yyyy"), time = s(u"hh:mm");
    return {
        {s(u"13"), {s(u"Olduğu Tarihte Çalışan Toplam İşçi Sayısı")}, {value(s(u"Kaza_IsciSayi"), 0, {}, true)}},
        {s(u"14"), {s(u"Olduğu Sırada"), s(u"Sigortalının Yaptığı İş ve Bu İşin Mahiyeti")}, {wrapped(s(u"Kaza_IsMahiyet"), 0)}, 7.5},
        {s(u"15"), {s(u"Oluş Şekli")}, {wrapped(s(u"Kaza_OlusSekli"), 0)}, 7.5},
        {s(u"16"), {s(u"Meydana Geldiği Yer")}, {value(s(u"Kaza_Yer"), 0)}, 6}, // room for a second line
        {s(u"17"),
         {s(u"Olduğu Tarih ve Saat")},
         {fixed(s(u"Tarih : "), 11), value(s(u"Kaza_Tarih"), 26, date, true), fixed(s(u"Saat : "), 10),
          value(s(u"Kaza_Saat"), 0, time, true)}},
        {s(u"18"), {s(u"Olduğu Günün İş Başı Saati")}, {value(s(u"Kaza_IsbasiSaat"), 0, time, true)}},
        {s(u"19"), {s(u"Olduğunu Gören Tanıkların"), s(u"Adı ve Soyadları")}, {wrapped(s(u"Kaza_Gorenler"), 0)}, 7.5},
    };
}

// Each column gives its caption lines, data column, width, format and alignment. The two wage
// columns share the "Hak Ettiği Ücretler" group heading, and the widths add up to 194.
std::vector<TableColumn> premiumTable()
{
    // Thousands-separated amounts with two decimals, used by the three money columns.
    const QString money = s(u"#,###0.00");
    const Qt::Alignment center = Qt::AlignCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    const QString wages = s(u"Hak Ettiği Ücretler");
    return {
        {{s(u"Yıl")}, s(u"Yil"), 10, {}, center},
        {{s(u"Ay")}, s(u"Ay"), 18, {}, center},
        {{s(u"Prim Ödeme "), s(u"Gün Sayısı")}, s(u"PrimGunSayi"), 18, {}, center},
        {{s(u"Rakamla")}, s(u"UcretRakam"), 25, money, right, wages},
        {{s(u"Yazıyla")}, s(u"UcretYazi"), 67, {}, right, wages}, // the amount in words, whole
        {{s(u"Prim ve İkramiye "), s(u"Gibi Ek Ödemeler")}, s(u"EkOdeme"), 23, money, right},
        {{s(u"İşverence veya Mahkemelerce"), s(u"Ödenmesine Karar Verilen "), s(u"Ücret Prim ve İkramiyeler")},
         s(u"MahkemeEkOdeme"),
         33,
         money,
         right},
    };
}

} // namespace

report::Template makeCalisanVizite()
{
    report::Template t;
    t.name = s(u"Calisan_Vizite");
    t.page = formPage();

    report::Band title;
    title.kind = report::BandKind::ReportTitle;
    Items& items = title.items;
    double y = formHead(items, kWidth, s(u"EK : 4"), {s(u"SOSYAL SİGORTALAR KURUMU"), s(u"VİZİTE KAĞIDI")}, s(u"(Sigortalıya Ait)"));
    // Half a unit of space separates the date line from the head.
    y = dateLine(items, kWidth, y + 0.5, s(u"Belgenin Düzenlendiği Tarih :"), s(u"BelgeDuzenTarih"));

    y = sectionStrip(items, 0, y + 0.5, kWidth, s(u"A - SİGORTALININ"));
    // The address block takes the right 70 units beside items 1 to 7 and is as tall as those lines
    // (y − top).
    constexpr double sideW = 70;
    const double top = y;
    y = formLines(items, {0, kWidth - sideW, 42}, y, insuredLines());
    sideBlock(items, kWidth - sideW, top, sideW, y - top,
              {{s(u"İkametgah Adresi :"), s(u"Personel.Adres"), 20, true},
               {s(u"Posta Kodu :"), s(u"Personel.PostaKod")},
               {s(u"Ev Tel :"), s(u"EvTel")},
               {s(u"Cep Tel : "), s(u"CepTel")}});
    y = formLines(items, {0, kWidth, 50}, y, employmentLines());

    y = sectionStrip(items, 0, y, kWidth, s(u"B - İŞ KAZASININ"));
    // The accident lines and the premium item share this area, so their labels are equally wide
    // (62).
    const Area accident{0, kWidth, 62};
    y = formLines(items, accident, y, accidentLines());
    y = premiumItem(items, accident, y, s(u"15"), s(u"Kaza_PrimDurum"), s(u"Kaza_PrimTarih"), s(u"Sona Erdi İse ;"), true);

    y = sectionStrip(items, 0, y, kWidth, s(u"C - SİGORTALININ PRİM ÖDEME GÜN SAYISI"));
    const std::vector<TableColumn> table = premiumTable();
    // The table heading is 10 high, enough for the three-line caption of the last column.
    y = tableHeading(items, y, 10, table);
    title.height = y;

    t.bands.push_back(std::move(title));
    // The detail band is laid out from the same columns as the heading, so each value sits under
    // its caption.
    t.bands.push_back(tableRow(table, kRowHeight));
    // Section D here reads the company city from Sehir_Firma.Sehir and carries no signature
    // captions.
    t.bands.push_back(
        sectionD(kWidth, {s(u"Sehir_Firma.Sehir"),
                          s(u"          Yukarıdaki bilgilerin yanlış olması sebebiyle sigortalının eşi ve geçindirmekle yükümlü olduğu "
                            u"çocukları ile ana ve babasına Kurumca yersiz olarak her türlü masrafları ödemeyi kabul ederim."),
                          s(u"07.0500.075.01")}));
    return t;
}

} // namespace tirsa::forms
