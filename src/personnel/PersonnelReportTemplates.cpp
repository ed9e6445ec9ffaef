/*
 * Builds the page layouts of the personnel printouts as report::Template values. Each layout is a
 * list of bands holding positioned items, measured in millimetres on an A4 portrait page.
 * Placeholders such as [AdSoyad] or [SUM(Tutar)] name columns of the matching query in
 * PersonnelPrintouts. Helpers make text and money items, captioned bars, bands and the shared
 * footer. layCard turns tables of caption/field cells into items and returns the height used,
 * which the card layouts use as band heights. Each make function starts from portrait(), adds its
 * bands and ends with the footer.
 */
#include "PersonnelReportTemplates.h"

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

using namespace report;

namespace {

// Default display format of right(); passing another format, or an empty one, overrides it.
const QString kMoney = u"#,###0.00"_s;
const QString kDate = u"dd.mm.yyyy"_s;
// Fill colour of every bar and separator.
const QColor kBar(220, 226, 236);
// Grey used for the small captions over card values and on the period statement.
const QColor kCaption(70, 70, 70);
constexpr double kWidth = 190; // printable width of A4 portrait with 10 mm margins

// textItem plus a display format, which stays empty for plain text.
Item text(double x, double y, double w, double h, const QString& s, double size = 9, bool bold = false,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& format = {})
{
    Item it = textItem(x, y, w, h, s, size, bold, align);
    it.format = format;
    return it;
}

// Right-aligned 9 pt value, money-formatted by default; callers pass {} to print a raw number such
// as a day count.
Item right(double x, double y, double w, double h, const QString& s, const QString& format = kMoney, bool bold = false)
{
    return text(x, y, w, h, s, 9, bold, Qt::AlignRight | Qt::AlignVCenter, format);
}

// A filled bar across the page with a bold caption.
void bar(std::vector<Item>& items, double y, const QString& caption, double h = 5.5, double w = kWidth)
{
    // The filled rectangle comes first so the caption is drawn over it.
    items.push_back(rectItem(0, y, w, h, kBar, false));
    // With an empty caption only the bar is drawn, so layouts can place their own column headings
    // on it.
    if (!caption.isEmpty()) items.push_back(text(1, y, w - 2, h, caption, 9, true));
}

// groupField is set only for group header and footer bands, to the column the rows are grouped on.
Band band(BandKind kind, double height, std::vector<Item> items = {}, const QString& group = {})
{
    Band b;
    b.kind = kind;
    b.height = height;
    b.items = std::move(items);
    b.groupField = group;
    return b;
}

// The print date, the program's name and, when asked, the page numbers.
Band footer(const QString& pages)
{
    // A thin rule over the band, the print date on the left and the program's name on the right.
    std::vector<Item> items{lineItem(0, 0.5, kWidth, 0.5, 0.2), text(0, 1.5, 60, 5, u"[DATE]"_s, 8),
                            text(130, 1.5, 60, 5, u"Tirsa Ravaveda Devur"_s, 8, false, Qt::AlignRight | Qt::AlignVCenter)};
    // The page text goes in the middle only when given; the single-person card and period
    // statement pass none.
    if (!pages.isEmpty()) items.push_back(text(65, 1.5, 60, 5, pages, 8, false, Qt::AlignHCenter | Qt::AlignVCenter));
    return band(BandKind::PageFooter, 7, std::move(items));
}

// Page and total pages joined by a dash, used by the list printouts; the photo list passes its own
// form with a slash.
const QString kPagesDash = u"Sayfa :  [PAGE#]-[TOTALPAGES#]"_s;

// Every printout here is portrait, matching kWidth's 190 mm.
Template portrait(const QString& name)
{
    Template t;
    t.name = name;
    t.page.orientation = Orientation::Portrait;
    return t;
}

// One cell of a card: a caption with its value under it. `box` > 0: the value is a framed,
// wrapping box of that height; `check`: a tick box ticked when the field is 1.
struct Cell {
    const char16_t* caption;
    // Goes into a "[field]" placeholder for the value, or names the column a tick box reads.
    const char* field;
    // The next cell starts `width` further right; caption and value use width minus about 1 mm, so
    // neighbouring values keep a gap.
    double width;
    // Applied only to plain values, not to boxes or tick boxes.
    const char* format = "";
    double box = 0;
    bool check = false;
};

// Section draws a captioned bar, Separator a thin bar across the page, Cells one row of cells.
enum class RowKind { Cells, Section, Separator };

struct CardRow {
    RowKind kind = RowKind::Cells;
    std::vector<Cell> cells;
    // Read only for Section rows.
    const char16_t* section = u"";
};

// Lays the rows out from `y`, each cell's caption over its value; returns the height used.
double layCard(std::vector<Item>& items, double x0, double y, const std::vector<CardRow>& rows)
{
    const double y0 = y;
    for (const CardRow& row : rows) {
        if (row.kind == RowKind::Section) {
            // The bar sits 1 mm down and is 5.5 mm high; the 8 mm advance leaves a gap under it.
            bar(items, y + 1, QString::fromUtf16(row.section));
            y += 8;
            continue;
        }
        if (row.kind == RowKind::Separator) {
            // A 1 mm bar in the middle of a 2.5 mm step.
            items.push_back(rectItem(0, y + 0.5, kWidth, 1, kBar, false));
            y += 2.5;
            continue;
        }
        // A row is as tall as its tallest cell.
        double x = x0, h = 0;
        for (const Cell& c : row.cells) {
            Item cap = text(x, y, c.width - 1, 3.5, QString::fromUtf16(c.caption), 7, true);
            cap.color = kCaption;
            if (c.check) {
                // The caption moves to the right of the 3.5 mm tick box and grows to 8 pt; the box
                // is ticked when the field equals 1.
                cap.rect = QRectF(x + 5, y + 1, c.width - 6, 4);
                cap.font.size = 8;
                items.push_back(cap);
                items.push_back(checkItem(x, y + 1, 3.5, QString::fromLatin1(c.field), 1));
                h = std::max(h, 6.0);
            } else if (c.box > 0) {
                items.push_back(cap);
                // Framed, wrapping, top-aligned value. Example: box 13 gives 3.6 + 13 + 1.5 = 18.1
                // mm, so a row with one such cell beside plain ones is 18.1 mm high.
                Item v = text(x, y + 3.6, c.width - 1.5, c.box, u"[%1]"_s.arg(QString::fromLatin1(c.field)), 8, false,
                              Qt::AlignLeft | Qt::AlignTop);
                v.wordWrap = true;
                v.border = true;
                items.push_back(v);
                h = std::max(h, 3.6 + c.box + 1.5);
            } else {
                items.push_back(cap);
                // Plain value under its caption, with a grey underline at 8.1 mm; such a row is 9
                // mm high.
                Item v = text(x, y + 3.6, c.width - 1, 4.4, u"[%1]"_s.arg(QString::fromLatin1(c.field)), 9, false,
                              Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(c.format));
                items.push_back(v);
                items.push_back(lineItem(x, y + 8.1, x + c.width - 2, y + 8.1, 0.1, QColor(170, 170, 170)));
                h = std::max(h, 9.0);
            }
            // Cells are placed left to right by width alone; nothing wraps them to a new row.
            x += c.width;
        }
        y += h;
    }
    // Height only, not the end position; callers add their own start offset.
    return y - y0;
}

// Framed picture read from the Resim column.
Item photo(double x, double y, double w, double h)
{
    Item p;
    p.kind = ItemKind::Picture;
    p.rect = QRectF(x, y, w, h);
    p.pictureField = u"Resim"_s;
    p.border = true;
    return p;
}

} // namespace

// The whole card is one ReportTitle band, fed by a query that returns one person.
Template makePerSicil()
{
    Template t = portrait(u"Personel Sicil Kartı"_s);
    std::vector<Item> items;
    items.push_back(text(0, 0, kWidth, 9, u"Personel Sicil Kartı"_s, 16, true, Qt::AlignHCenter | Qt::AlignVCenter));
    bar(items, 11, u"Standart Bilgiler"_s);
    // The photograph spans 156–190 mm across and 19–61 mm down. The five 9 mm rows beside it end
    // at 19 + 45 = 64, past its bottom, so the separator and the full-width rows below clear it.
    items.push_back(photo(156, 19, 34, 42));
    const char* d = "dd.mm.yyyy";
    // Beside the photograph the rows stop at 150 mm.
    const std::vector<CardRow> rows{
        {RowKind::Cells, {{u"Personel Kodu", "PersonelKod", 50}}},
        {RowKind::Cells, {{u"Adı", "Adi", 50}, {u"Soyadı", "Soyadi", 50}, {u"İlk Soyadı", "IlkSoyad", 50}}},
        {RowKind::Cells, {{u"Doğum Yeri", "DogumSehir.Sehir", 50}, {u"Doğum Tarihi", "DogumTarih", 50, d}, {u"Cinsiyeti", "Cinsiyet", 50}}},
        {RowKind::Cells, {{u"Anne Adı", "AnneAdi", 50}, {u"Baba Adı", "BabaAdi", 50}, {u"TC Kimlik No", "Mernis", 50}}},
        {RowKind::Cells,
         {{u"SSK Sicil No", "SSKSicilNo", 50}, {u"İstihdam Durumu", "Istihdam_Durum", 50}, {u"Vergi Kimlik No", "VergiNo", 50}}},
        {RowKind::Separator, {}},
        {RowKind::Cells,
         {{u"Askerlik Durumu", "AskerlikDurum", 42},
          {u"Tecil Tarihi", "TecilTarih", 36, d},
          {u"Medeni Hali", "MedeniHal", 38},
          {u"Çocuk Sayısı", "CocukSayi", 37},
          {u"Kan Grubu", "KanGrubu", 37}}},
        {RowKind::Cells,
         {{u"Uyruk", "Uyruk", 42}, {u"Ülke", "Ulke", 50}, {u"İkamet Tezk. Tarihi", "IkametTarih", 48, d}, {u"Ehliyet", "Ehliyet", 50}}},
        {RowKind::Cells,
         {{u"Firma", "Firma", 60}, {u"Departman", "Departman", 45}, {u"Görev", "Gorev", 45}, {u"İşe Giriş Tarihi", "GirisTarih", 40, d}}},
        {RowKind::Cells,
         {{u"Tahsil Durumu", "TahsilDurum", 50}, {u"Son Bitirdiği Okul", "MezunOkul", 100}, {u"Bitirme Yılı", "BitirmeYil", 40}}},
        {RowKind::Cells, {{u"Bitirdiği Bölüm", "MezunBolum", 100}}},
        {RowKind::Section, {}, u"Kişisel Bilgiler"},
        {RowKind::Cells,
         {{u"Adres", "Adres", 70, "", 13},
          {u"Posta Kodu", "PostaKod", 24},
          {u"Telefon No", "EvTel", 32},
          {u"GSM Tel", "CepTel", 32},
          {u"Faks No", "FaxNo", 32}}},
        {RowKind::Separator, {}},
        {RowKind::Cells,
         {{u"Bilgisayar Bilgisi", "BilgisayarBilgi", 70, "", 13},
          {u"Yabancı Dil", "YabanciDil", 40},
          {u"Bak. Yük. Old. Kişi Sy.", "YukumluKisiSayi", 36},
          {u"Sigara Kullanma Durumu", "SigaraIcme", 44}}},
        {RowKind::Cells, {{u"Boy", "Boy", 30}, {u"Kilo", "Kilo", 30}, {u"E-Mail Adres", "EMail", 100}}},
        {RowKind::Separator, {}},
        {RowKind::Cells,
         {{u"Mahkumiyet Nedeni", "MahkumiyetNeden", 110, "", 13},
          {u"Sabıka Kaydı Var", "Sabika", 40, "", 0, true},
          {u"Mahkumiyeti Var", "Mahkumiyet", 40, "", 0, true}}},
        {RowKind::Separator, {}},
        {RowKind::Cells,
         {{u"Nüfusa Kayıtlı Olduğu İl", "NufusSehir.Sehir", 40},
          {u"İlçe", "Nufus_Ilce", 30},
          {u"Köy", "Nufus_Koy", 30},
          {u"Cilt No", "Nufus_Cilt", 22},
          {u"Hane No", "Nufus_Hane", 22},
          {u"Sıra No", "Nufus_Sira", 22},
          {u"Sayfa No", "Nufus_SayfaNo", 24}}},
        {RowKind::Cells,
         {{u"Verildiği Yer", "Nufus_Ver_Yer", 70}, {u"Veriliş Tarihi", "Nufus_Ver_Tarih", 40, d}, {u"Cüzdan No", "Nufus_Cuz_No", 40}}},
        {RowKind::Separator, {}},
        {RowKind::Cells,
         {{u"Sakatlık Derecesi", "Sak_Derece", 40}, {u"Sakatlık Vergi Dilimi", "Sak_Dilim", 40}, {u"Hobileri", "Hobi", 110, "", 13}}},
        {RowKind::Cells, {{u"Geçirmiş Olduğu Hastalık ve Ameliyatlar", "Hastalik", 95, "", 13}, {u"Fobileri", "Fobi", 95, "", 13}}},
        {RowKind::Cells, {{u"Diğer Sahip Olduğu Yetenekler", "DigerYetenek", 190, "", 13}}},
    };
    const double h = layCard(items, 0, 19, rows);
    // Items start at 19 mm, so the band height is 19 plus the card's height, covering the title,
    // the bar and all rows.
    t.bands.push_back(band(BandKind::ReportTitle, 19 + h, std::move(items)));
    // No page numbers, since the card is meant for one person.
    t.bands.push_back(footer({}));
    return t;
}

// The title and bar sit in a page header so they repeat on every page; each person gets one
// MasterData band.
Template makePerSicilTop()
{
    Template t = portrait(u"Personel Liste"_s);
    std::vector<Item> head{text(0, 0, kWidth, 9, u"Personel Liste"_s, 16, true)};
    bar(head, 10, u"Personel Bilgileri"_s);
    t.bands.push_back(band(BandKind::PageHeader, 18, std::move(head)));

    const char* d = "dd.mm.yyyy";
    std::vector<Item> items;
    // The photograph spans 158–190 mm. The rows, at most 152 mm wide, stay left of it, and five 9
    // mm rows from 1 mm end at 46, past its bottom at 41.
    items.push_back(photo(158, 1, 32, 40));
    const std::vector<CardRow> rows{
        {RowKind::Cells, {{u"Personel Kodu", "PersonelKod", 50}}},
        {RowKind::Cells, {{u"Adı", "Adi", 50}, {u"Soyadı", "Soyadi", 50}, {u"İlk Soyadı", "IlkSoyad", 52}}},
        {RowKind::Cells, {{u"Doğum Yeri", "DogumSehir.Sehir", 50}, {u"Doğum Tarihi", "DogumTarih", 50, d}, {u"Cinsiyeti", "Cinsiyet", 52}}},
        {RowKind::Cells, {{u"TC Kimlik No", "Mernis", 50}, {u"Medeni Hali", "MedeniHal", 50}, {u"İşe Giriş Tarihi", "GirisTarih", 52, d}}},
        {RowKind::Cells, {{u"İstihdam Durumu", "Istihdam_Durum", 50}, {u"Departman", "Departman", 50}, {u"Görev", "Gorev", 52}}},
    };
    const double h = layCard(items, 0, 1, rows);
    // With five rows h is 45, so the divider sits at 47.5 mm and the band is 50 mm high.
    items.push_back(rectItem(0, h + 2.5, kWidth, 1.2, kBar, false));
    t.bands.push_back(band(BandKind::MasterData, h + 5, std::move(items)));
    t.bands.push_back(footer(u"Sayfa : [PAGE#] / [TOTALPAGES#]"_s));
    return t;
}

Template makePerIzin()
{
    Template t = portrait(u"Personel İzin Raporu"_s);
    std::vector<Item> title{text(0, 0, kWidth, 10, u"Personel İzin Raporu"_s, 16, true)};
    // Empty bar; the column headings below are laid over it.
    bar(title, 12, {});
    title.push_back(text(1, 12, 59, 5.5, u"Personel"_s, 9, true));
    title.push_back(text(60, 12, 30, 5.5, u"İzin Başl. Tarihi"_s, 9, true));
    title.push_back(text(90, 12, 30, 5.5, u"İzin Bit. Tarihi"_s, 9, true));
    title.push_back(text(120, 12, 20, 5.5, u"Süre (Gün)"_s, 9, true, Qt::AlignRight | Qt::AlignVCenter));
    title.push_back(text(140, 12, 50, 5.5, u"Açıklama"_s, 9, true, Qt::AlignRight | Qt::AlignVCenter));
    t.bands.push_back(band(BandKind::ReportTitle, 19, std::move(title)));

    // One heading per person; the query's ordering by AdSoyad keeps each person's leave lines
    // together.
    t.bands.push_back(
        band(BandKind::GroupHeader, 7, {text(0, 0.5, 120, 5, u"[AdSoyad]"_s, 10, true), lineItem(0, 6, kWidth, 6, 0.3)}, u"AdSoyad"_s));
    // The day count uses right() with an empty format, so it prints as a raw number.
    t.bands.push_back(band(BandKind::MasterData, 5,
                           {text(60, 0, 30, 5, u"[BasTarih]"_s, 9, false, Qt::AlignLeft | Qt::AlignVCenter, kDate),
                            text(90, 0, 30, 5, u"[BitTarih]"_s, 9, false, Qt::AlignLeft | Qt::AlignVCenter, kDate),
                            right(120, 0, 20, 5, u"[GunSayi]"_s, {}),
                            text(140, 0, 50, 5, u"[IzinNeden]"_s, 9, false, Qt::AlignRight | Qt::AlignVCenter)}));
    // Per-person total of days, with a short rule over the 120–140 mm day column only.
    t.bands.push_back(band(
        BandKind::GroupFooter, 8,
        {lineItem(120, 0.5, 140, 0.5, 0.2), text(90, 1, 28, 5, u"Toplam"_s, 9, true), right(120, 1, 20, 5, u"[SUM(GunSayi)]"_s, {}, true)},
        u"AdSoyad"_s));
    t.bands.push_back(footer(kPagesDash));
    return t;
}

Template makePerMaas()
{
    Template t = portrait(u"Personel Tahakkuk"_s);
    std::vector<Item> title{text(0, 0, kWidth, 10, u"Personel Tahakkuk"_s, 16, true)};
    // Both captions are grey 8 pt, over the 11 pt name and period, which every query row carries.
    Item cap1 = text(0, 12, 120, 4, u"Personel"_s, 8, true);
    Item cap2 = text(130, 12, 60, 4, u"Tahakkuk Dönemi"_s, 8, true);
    cap1.color = cap2.color = kCaption;
    title.push_back(cap1);
    title.push_back(cap2);
    title.push_back(text(0, 16, 120, 6, u"[AdSoyad]"_s, 11, true));
    title.push_back(text(130, 16, 60, 6, u"[Donem]"_s, 11, true));
    t.bands.push_back(band(BandKind::ReportTitle, 25, std::move(title)));

    // The two sections come as groups of the query's rows; their captions are columns of it.
    std::vector<Item> head;
    // The bar's caption comes from the Baslik column, so one group header serves both the earnings
    // and the deductions section.
    bar(head, 1, u"[Baslik]"_s);
    head.push_back(text(0, 7, 80, 5, u"[TurBaslik]"_s, 8, true));
    head.push_back(text(90, 7, 40, 5, u"İşlem Tarihi"_s, 8, true));
    head.push_back(text(140, 7, 50, 5, u"[TutarBaslik]"_s, 8, true, Qt::AlignRight | Qt::AlignVCenter));
    head.push_back(lineItem(0, 12.3, kWidth, 12.3, 0.2));
    // Grouped on Bolum, 1 for earnings and 2 for deductions, which the query already orders.
    t.bands.push_back(band(BandKind::GroupHeader, 13, std::move(head), u"Bolum"_s));

    Item amount = right(140, 0, 50, 5, u"[Tutar]"_s);
    amount.zeroEmpty = true; // the empty line of a section without lines
    t.bands.push_back(
        band(BandKind::MasterData, 5,
             {text(0, 0, 88, 5, u"[Tur]"_s), text(90, 0, 40, 5, u"[Tarih]"_s, 9, false, Qt::AlignLeft | Qt::AlignVCenter, kDate), amount}));
    // Section total under a rule from 120 mm to the right edge; its caption comes from
    // ToplamBaslik.
    t.bands.push_back(band(BandKind::GroupFooter, 9,
                           {lineItem(120, 0.5, kWidth, 0.5, 0.2), text(90, 1, 50, 5.5, u"[ToplamBaslik]"_s, 9, true),
                            right(140, 1, 50, 5.5, u"[SUM(Tutar)]"_s, kMoney, true)},
                           u"Bolum"_s));

    std::vector<Item> sum;
    // A 6 mm bar whose value is drawn over its right end, 49 mm wide so it stays inside the bar.
    bar(sum, 1, u"Önceki Dönemden Bakiye : "_s, 6);
    sum.push_back(right(140, 1, 49, 6, u"[Bakiye]"_s, kMoney, true));
    sum.push_back(lineItem(120, 10, kWidth, 10, 0.3));
    sum.push_back(text(90, 11, 50, 6, u"Tahakkuk Tutarı"_s, 10, true));
    // Tahakkuk is HakToplam − KesToplam + Bakiye. Every row carries the same value, so the summary
    // does not depend on which row it reads.
    sum.push_back(right(140, 11, 50, 6, u"[Tahakkuk]"_s, kMoney, true));
    // right() always builds at 9 pt, so the grand figure is enlarged afterwards.
    sum.back().font.size = 10;
    t.bands.push_back(band(BandKind::ReportSummary, 18, std::move(sum)));
    t.bands.push_back(footer({}));
    return t;
}

Template makeMaasTop()
{
    Template t = portrait(u"Maaş/Tahakkuk Kontrol Formu Raporu"_s);
    std::vector<Item> title{text(0, 0, kWidth, 10, u"Maaş/Tahakkuk Kontrol Formu Raporu"_s, 15, true)};
    bar(title, 12, {});
    // Each column starts where the previous one ends: 0, 42, 78, 96, 119, 143, 166, and the last
    // ends at 166 + 24 = 190.
    const struct {
        const char16_t* caption;
        double x, w;
        bool right;
    } cols[] = {{u"Personel", 0, 42, false},   {u"Firma", 42, 36, false},          {u"Maaş Günü", 78, 18, true},
                {u"Aylık Maaş", 96, 23, true}, {u"Maaş/Hak. Tut.", 119, 24, true}, {u"Kesinti Tut.", 143, 23, true},
                {u"Tahakkuk", 166, 24, true}};
    // Each caption is inset 0.5 mm on both sides of its column.
    for (const auto& c : cols)
        title.push_back(text(c.x + 0.5, 12, c.w - 1, 5.5, QString::fromUtf16(c.caption), 8, true,
                             (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    t.bands.push_back(band(BandKind::ReportTitle, 19, std::move(title)));

    // Values follow the same column positions; the pay day uses an empty format so it prints as a
    // plain number.
    t.bands.push_back(
        band(BandKind::MasterData, 5,
             {text(0.5, 0, 41, 5, u"[AdSoyad]"_s, 8), text(42.5, 0, 35, 5, u"[Firma]"_s, 8), right(78, 0, 17.5, 5, u"[MaasGun]"_s, {}),
              right(96, 0, 22.5, 5, u"[Maas]"_s), right(119, 0, 23.5, 5, u"[MaasToplam]"_s), right(143, 0, 22.5, 5, u"[KesToplam]"_s),
              right(166, 0, 23.5, 5, u"[Tahakkuk]"_s)}));
    // right() builds at 9 pt, so the whole row is shrunk to 8 pt afterwards.
    for (Item& it : t.bands.back().items) it.font.size = 8;

    // Totals over every person; the monthly-salary total starts at 94 mm with width 24.5, so it
    // ends at 118.5 like the row value (96 + 22.5).
    t.bands.push_back(
        band(BandKind::ReportSummary, 8,
             {lineItem(0, 0.5, kWidth, 0.5, 0.3), text(42.5, 1, 50, 6, u"Toplam : "_s, 9, true),
              right(94, 1, 24.5, 6, u"[SUM(Maas)]"_s, kMoney, true), right(119, 1, 23.5, 6, u"[SUM(MaasToplam)]"_s, kMoney, true),
              right(143, 1, 22.5, 6, u"[SUM(KesToplam)]"_s, kMoney, true), right(166, 1, 23.5, 6, u"[SUM(Tahakkuk)]"_s, kMoney, true)}));
    for (Item& it : t.bands.back().items) it.font.size = 8;
    t.bands.push_back(footer(kPagesDash));
    // The same seven columns again, as caption, field and format, with money format on the four
    // amount columns.
    t.table = {{u"Personel"_s, u"AdSoyad"_s, {}},
               {u"Firma"_s, u"Firma"_s, {}},
               {u"Maaş Günü"_s, u"MaasGun"_s, {}},
               {u"Aylık Maaş"_s, u"Maas"_s, kMoney},
               {u"Maaş/Hak. Tut."_s, u"MaasToplam"_s, kMoney},
               {u"Kesinti Tut."_s, u"KesToplam"_s, kMoney},
               {u"Tahakkuk"_s, u"Tahakkuk"_s, kMoney}};
    return t;
}

Template makePerYillik()
{
    Template t = portrait(u"Personel Yıllık Hakediş Raporu"_s);
    std::vector<Item> title{text(0, 0, kWidth, 10, u"Personel Yıllık Hakediş Raporu"_s, 15, true),
                            text(0, 11, kWidth, 6, u"[AdSoyad]"_s, 11, true)};
    bar(title, 19, {});
    title.push_back(text(1, 19, 40, 5.5, u"Yıl / Ay"_s, 9, true));
    title.push_back(text(45, 19, 40, 5.5, u"Toplam Hakediş"_s, 9, true, Qt::AlignRight | Qt::AlignVCenter));
    title.push_back(text(88, 19, 62, 5.5, u"Yapılan Ödeme ve Kesintiler"_s, 9, true, Qt::AlignRight | Qt::AlignVCenter));
    title.push_back(text(150, 19, 39, 5.5, u"Bakiye"_s, 9, true, Qt::AlignRight | Qt::AlignVCenter));
    t.bands.push_back(band(BandKind::ReportTitle, 26, std::move(title)));

    // Two placeholders in one text give the period as year / month.
    t.bands.push_back(band(BandKind::MasterData, 5,
                           {text(1, 0, 40, 5, u"[MaasDonemYil] / [MaasDonemAy]"_s), right(45, 0, 40, 5, u"[HAKEDIS]"_s),
                            right(88, 0, 62, 5, u"[KESINTI]"_s), right(150, 0, 39, 5, u"[Bakiye]"_s)}));
    // Grand totals over all months of the year, between rules above and below.
    t.bands.push_back(band(BandKind::ReportSummary, 10,
                           {lineItem(0, 1, kWidth, 1, 0.3), text(1, 2, 40, 6, u"Genel Toplam :"_s, 9, true),
                            right(45, 2, 40, 6, u"[SUM(HAKEDIS)]"_s, kMoney, true), right(88, 2, 62, 6, u"[SUM(KESINTI)]"_s, kMoney, true),
                            right(150, 2, 39, 6, u"[SUM(Bakiye)]"_s, kMoney, true), lineItem(0, 9, kWidth, 9, 0.3)}));
    t.bands.push_back(footer(kPagesDash));
    return t;
}

Template makePerMasraf()
{
    Template t = portrait(u"Personel Harcırah Hareketleri"_s);
    std::vector<Item> title{text(0, 0, kWidth, 10, u"Personel Harcırah Hareketleri"_s, 15, true)};
    bar(title, 12, u"Personel"_s);
    t.bands.push_back(band(BandKind::ReportTitle, 19, std::move(title)));

    // Outer group on PersonelID prints the name once; the inner group on Tarih then splits the
    // person's rows by day.
    t.bands.push_back(band(BandKind::GroupHeader, 8, {text(0, 1, 150, 6, u"[ADSOYAD]"_s, 11, true)}, u"PersonelID"_s));
    // The day heading shows the date, the column captions and ONCBAKIYE, the balance of all days
    // before this one, which every row of that day carries.
    t.bands.push_back(
        band(BandKind::GroupHeader, 19,
             {text(0, 1, 40, 5, u"[Tarih]"_s, 10, true, Qt::AlignLeft | Qt::AlignVCenter, kDate), text(25, 6, 60, 5, u"Görev"_s, 8, true),
              text(87, 6, 60, 5, u"Açıklama"_s, 8, true), text(150, 6, 40, 5, u"Tutar"_s, 8, true, Qt::AlignRight | Qt::AlignVCenter),
              lineItem(0, 11.5, kWidth, 11.5, 0.2), text(87, 12.5, 60, 5, u"Devreden Bakiye"_s, 9, true),
              right(150, 12.5, 40, 5, u"[ONCBAKIYE]"_s, kMoney, true)},
             u"Tarih"_s));
    // Two TUR items share one spot, each blanked for the other kind. Example: a row with TUR
    // "MASRAF" blanks the navy item and shows the red one.
    Item avans = text(2, 0, 22, 5, u"[TUR]"_s, 9, true);
    avans.color = QColor(0, 0, 128); // navy
    avans.blankWhen = {u"TUR"_s, u"MASRAF"_s};
    Item masraf = text(2, 0, 22, 5, u"[TUR]"_s, 9, true);
    masraf.color = Qt::red;
    masraf.blankWhen = {u"TUR"_s, u"AVANS"_s};
    t.bands.push_back(band(
        BandKind::MasterData, 5,
        {avans, masraf, text(25, 0, 60, 5, u"[Gorev]"_s), text(87, 0, 60, 5, u"[Aciklama]"_s), right(150, 0, 40, 5, u"[Avans_Tutar]"_s)}));
    // GUNBAKIYE also counts the day's own rows, so it equals the next day's carried balance.
    t.bands.push_back(band(BandKind::GroupFooter, 9,
                           {lineItem(120, 0.5, kWidth, 0.5, 0.2), text(87, 1, 60, 5.5, u"Günün Bakiyesi"_s, 9, true),
                            right(150, 1, 40, 5.5, u"[GUNBAKIYE]"_s, kMoney, true)},
                           u"Tarih"_s));
    t.bands.push_back(footer(kPagesDash));
    return t;
}

} // namespace tirsa::personnel
