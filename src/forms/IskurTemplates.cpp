/*
 * Builds three printable report templates: the İŞKUR leaving declaration, the unemployment-benefit
 * petition and the service contract. Each layout is built top-down with a running y coordinate.
 * The local helpers push frames and text items into a band's item list and return the y just below
 * what they placed, so each call's result becomes the next call's top. The declaration adds a row
 * band repeated per premium line and a page footer, the petition adds a master-data band per
 * previous job and a page footer, and the contract is one title band shifted right as a whole
 * after layout. Values are named by dataset columns, and the fill-in texts embed TempQFRDataset
 * field references.
 */
#include "FormTemplateKit.h"
#include "FormTemplates.h"

// The İŞKUR leaving declaration, the unemployment-benefit petition and the service contract: framed
// A4 forms without an emblem, each written as rows of captions, bold values and tick boxes.
namespace tirsa::forms {

using namespace kit;

namespace {

// Every full-width frame and strip spans this width, and halves() splits it at kWidth / 2, so
// changing kFormWidth moves every right-hand edge and half boundary.
constexpr double kWidth = kFormWidth;
// Default height of a one-line framed strip. Rows whose value may run to two or three lines pass
// 9.5 instead, and single short lines sometimes pass 6.
constexpr double kLine = 5;
const Qt::Alignment kCentre = Qt::AlignCenter;

// One line of pieces inside a framed strip; returns the y below it.
double framedLine(Items& items, double y, const std::vector<Piece>& pieces, double h = kLine)
{
    // The frame covers the whole width while the pieces are laid 1.5 in from each side, so text
    // never touches the frame lines. Example: y = 20 with the default height gives a frame from 20
    // to 25 and returns 25.
    items.push_back(frame(0, y, kWidth, h));
    placePieces(items, 1.5, kWidth - 1.5, y, h, pieces);
    return y + h;
}

// Two halves side by side, each its own pieces.
double halves(Items& items, double y, const std::vector<Piece>& left, const std::vector<Piece>& right, double h = kLine)
{
    // Two adjacent frames meet at the centre line. Each side's pieces get their own 1.5 insets, so
    // the left pieces end at kWidth / 2 - 1.5 and the right ones start at kWidth / 2 + 1.5.
    items.push_back(frame(0, y, kWidth / 2, h));
    items.push_back(frame(kWidth / 2, y, kWidth / 2, h));
    placePieces(items, 1.5, kWidth / 2 - 1.5, y, h, left);
    placePieces(items, kWidth / 2 + 1.5, kWidth - 1.5, y, h, right);
    return y + h;
}

// A paragraph of fixed text wrapping inside its box.
double paragraph(Items& items, double x, double y, double w, double h, const QString& text, double size = kLabelSize)
{
    // The returned y is always y + h, the box height, however much or little the text wraps, so
    // callers must pick h large enough for the text.
    report::Item it = fixedText(x, y, w, h, text, size);
    it.wordWrap = true;
    it.align = Qt::AlignLeft | Qt::AlignTop;
    items.push_back(it);
    return y + h;
}

// A heading of the previous-jobs table, wrapping inside its 35 mm cell.
report::Item wrappedHeading(double x, double y, const QString& text)
{
    // Same 35 width and 8 height as the heading frames drawn at x = 0 and x = 35 in
    // makeIabDilekce, so the wrapped caption fills its cell exactly.
    report::Item it = fixedText(x, y, 35, 8, text, kSmallSize, true, kCentre);
    it.wordWrap = true;
    return it;
}

// Callers pass 0 and set the band's height afterwards to the final y reached by their layout.
report::Band titleBand(double height)
{
    report::Band b;
    b.kind = report::BandKind::ReportTitle;
    b.height = height;
    return b;
}

// --- leaving declaration

std::vector<TableColumn> premiumColumns()
{
    // Only the amount column is right-aligned; the others are centred or use the default
    // alignment. The same list feeds both tableHeading and tableRow, so heading cells and data
    // cells share each column's width (here 16 + 22 + 40 + 22 + 94 = 194). Each entry holds the
    // heading lines, the bound column, the width, an optional display format and the alignment.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {{s(u"Yıl")}, s(u"Yil"), 16, {}, kCentre},
        {{s(u"Ay")}, s(u"Ay"), 22, {}, kCentre},
        {{s(u"Aylık Prime Esas Brüt Kazanç")}, s(u"UcretRakam"), 40, s(u"%2.2n"), right},
        {{s(u"Aylık Prim"), s(u"Gün Sayısı")}, s(u"PrimGunSayi"), 22, {}, kCentre},
        {{s(u"Ay içinde eksik  prim  gün sayısı var ise nedeni (Bu bölüme arka sayfada"),
          s(u"listelenen nedenlerden bir veya birkaçı yazılacaktır.)")},
         s(u"EksikGun"),
         94},
    };
}

report::Band declarationFooter()
{
    // A page-footer band, so its coordinates start at 0 at the footer's own top rather than
    // continuing the title band's y.
    report::Band b;
    b.kind = report::BandKind::PageFooter;
    Items& items = b.items;
    double y = framedLine(
        items, 0,
        {fixed(s(u"Son üç yıl içinde bu işyerindeki işsizlik sigortası  prim ödeme gün sayısı:"), 110), value(s(u"SonPrim_GunSayi"), 0)});
    // sectionStrip returns the y below the strip, and the chain of framedLine and halves calls
    // continues from it.
    y = sectionStrip(items, 0, y, kWidth, s(u"5 - BİLDİRGE İŞLEMLERİ"));
    y = framedLine(items, y, {fixed(s(u"Bildirgenin Verileceği İŞKUR birimi :"), 55), value(s(u"Iskur_Birim"), 0)});
    y = halves(items, y, {fixed(s(u"Düzenleme Tarihi (Gün/Ay/Yıl) : "), 50), value(s(u"Duzen_Tarih"), 0, s(u"dd.mm.yyyy"))},
               {fixed(s(u"Sigortalıya Tebliğ Tarihi (Gün/Ay/Yıl) : "), 56), value(s(u"Teblig_Tarih"), 0, s(u"dd.mm.yyyy"))});
    // The signature block is 36 high and split into two equal framed halves, the employer's
    // statement on the left and the insured person's on the right.
    const double half = kWidth / 2;
    items.push_back(frame(0, y, half, 36));
    items.push_back(frame(half, y, half, 36));
    paragraph(items, 1.5, y + 1, half - 3, 16,
              s(u"       Bu  bildirgede  yer  alan  tüm  bilgilerin  tam ve doğru olduğunu, yanlış veya eksik bilgiler bulunması "
                u"halinde, Kurumca yapılacak haksız ve fazla ödemelerden doğabilecek  her türlü sorumluluğun tarafıma ait olacağını "
                u"kabul ederim."));
    paragraph(items, half + 1.5, y + 1, half - 3, 16,
              s(u"       İşyerinden  onaylı bu  bildirge ve resmi  kimlik belgesi ile birlikte işte çıkış tarihinden sonraki 30 gün "
                u"içinde 5 inci bölümde yazılı İŞKUR birimine başvurmam gerektiğini biliyorum."));
    items.push_back(fixedText(0, y + 18, half, 4, s(u"İŞVEREN/ YETKİLİ"), kLabelSize, true, kCentre));
    items.push_back(fixedText(0, y + 22, half, 4, s(u"Adı Soyadı, Unvanı, İmza, Kaşe"), kSmallSize, false, kCentre));
    items.push_back(fixedText(half, y + 18, half, 4, s(u"SİGORTALI"), kLabelSize, true, kCentre));
    items.push_back(fixedText(half, y + 22, half, 4, s(u"Adı Soyadı, İmza"), kSmallSize, false, kCentre));
    // The footer's height ends exactly at the bottom of the 36-high signature frames, so nothing
    // below them is part of the band.
    b.height = y + 36;
    return b;
}

// --- petition

report::Band petitionFooter()
{
    // Page footer of the petition: benefit history, the pledge block, and the attachments box with
    // name, signature and date.
    report::Band b;
    b.kind = report::BandKind::PageFooter;
    Items& items = b.items;
    double y = sectionStrip(items, 0, 0, kWidth, s(u"C - İŞSİZLİK ÖDENEĞİ İLE İLGİLİ BİLGİLER"));
    // The two tick boxes share the Odenek_Alma column and differ only in the value they stand for,
    // 1 for "Aldım" and 2 for "Almadım".
    y = framedLine(items, y,
                   {fixed(s(u"Daha önce işsizlik ödeneği   "), 38), tick(s(u"Aldım"), s(u"Odenek_Alma"), 1, 20),
                    tick(s(u"Almadım"), s(u"Odenek_Alma"), 2, 24), fixed(s(u"Başlangıç (Gün/Ay/Yıl) : "), 34),
                    value(s(u"Odenek_Bas"), 22, s(u"dd.mm.yyyy")), fixed(s(u"Bitiş (Gün/Ay/Yıl) : "), 28),
                    value(s(u"Odenek_Bit"), 0, s(u"dd.mm.yyyy"))});
    y = framedLine(items, y, {fixed(s(u"İşsizlik ödeneği alınan Türkiye İş Kurumu Birimi : "), 70), value(s(u"Odenek_Kurum"), 0)});
    y = sectionStrip(items, 0, y, kWidth, s(u"D - BEYAN VE TALEP"));
    // The top of the pledge block is kept so one frame can be drawn around all the pledges once
    // their total height is known.
    const double top = y;
    const QStringList pledges = {
        s(u"      * İşsizlik ödeneği aldığım süre içinde, ikamet adresimin değişmesi, bir işte çalışmaya başlamam, herhangi bir sosyal "
          u"güvenlik kuruluşundan yaşlılık aylığı almam, yetkili sağlık kuruluşunca istirahatli kılınmam ve silah altına alınmam "
          u"halinde durumu Kurumunuza derhal bildireceğimi,"),
        s(u"      * Kendi kusurum ve bilgilerdeki eksiklik veya yanlışlık nedeniyle yapılan fazla ödemeleri yasal faizi ile birlikte "
          u"ödeyeceğimi, ayrıca bankada adıma açtırılacak hesap üzerinde Kurumun her türlü tasarruf yetkisi olduğunu kabul ve "
          u"taahhüt ederim."),
        s(u"      * Dilekçemde vermiş olduğum bilgilerin tam ve doğru olduğunu, meslek geliştirme edindirme eğitimi ve iş almaya hazır "
          u"olduğumu beyan ederim."),
        s(u"    * Tarafıma işsizlik ödeneği ödenmesini talep ederim."),
    };
    // Heights are matched to pledges by index, so a new pledge needs a height added here as well.
    // Each paragraph starts 0.5 below the previous y, so the four advance y by 4 × 0.5 + 10 + 10 +
    // 7 + 4.5 = 33.5.
    const double heights[] = {10, 10, 7, 4.5};
    for (int i = 0; i < pledges.size(); ++i) y = paragraph(items, 1.5, y + 0.5, kWidth - 3, heights[i], pledges[i]);
    // The bank and branch are printed over the dotted gaps of the last pledge.
    items.push_back(fillIn(1.5, y + 0.5, kWidth - 3, 10,
                           s(u"    * İşsizlik ödeneğine hak kazanırsam işsizlik ödeneğini, {[TempQFRDataset.\"Odenek_Banka\"]} Bankası "
                             u"{[TempQFRDataset.\"Odenek_Sube\"]} Şubesi aracılığı ile almak istiyorum."),
                           {}, false, 45));
    // The fill-in box runs from y + 0.5 to y + 10.5, and advancing by 11 leaves a 0.5 gap before
    // the block's bottom edge.
    y += 11;
    items.push_back(frame(0, top, kWidth, y - top));
    // The attachments box is 22 high. The two attachment boxes count as ticked for value 2 of
    // their columns. The right part, from x = 120, holds the name, a signature caption and a date
    // line left dotted for handwriting.
    items.push_back(frame(0, y, kWidth, 22));
    items.push_back(fixedText(2, y + 1, 60, 4, s(u"Dilekçe Ekleri"), kLabelSize, true));
    placePieces(items, 4, 100, y + 6, 4, {tick(s(u"İşten Ayrılma Bildirgesi"), s(u"Belge_IAB"), 2, 0)});
    placePieces(items, 4, 100, y + 11, 4, {tick(s(u"Kimlik Belgesi Fotokopisi"), s(u"Belge_Nufus"), 2, 0)});
    placePieces(items, 120, kWidth - 2, y + 0.5, 6, {fixed(s(u"Adı, Soyadı"), 18), value(s(u"AdSoyad"), 0)});
    items.push_back(fixedText(120, y + 7, 40, 4, s(u"İmza")));
    placePieces(items, 120, kWidth - 2, y + 13, 4, {fixed(s(u"Tarih"), 18), fixed(s(u"......./........./............."), 0)});
    // The footer ends at the bottom of the 22-high attachments frame.
    b.height = y + 22;
    return b;
}

} // namespace

// Builds the "IAB" template. The title band holds the header and sections 1 to 4, ending with the
// premium table's heading, then comes a 5-high row band repeated per premium line, then the
// declaration footer on each page.
report::Template makeIab()
{
    report::Template t;
    t.name = s(u"IAB");
    t.page = formPage();

    // Created with height 0; the height is set only after the last heading row is placed.
    report::Band title = titleBand(0);
    Items& items = title.items;
    items.push_back(fixedText(0, 0, kWidth, 5, s(u" TÜRKİYE İŞ KURUMU "), 9, false, kCentre));
    items.push_back(fixedText(0, 5, kWidth, 6, s(u"İŞTEN AYRILMA BİLDİRGESİ"), 12, true, kCentre));
    items.push_back(fixedText(0, 11, kWidth, 5, s(u"(İAB)"), 10, true, kCentre));
    // Starts at 17, just under the "(İAB)" line that ends at 16.
    double y = sectionStrip(items, 0, 17, kWidth, s(u"1 - İŞVEREN BİLGİLERİ"));
    // The long texts (title, numbers, addresses, places) each get a whole line, with room for a
    // second or third line where the column is long.
    y = framedLine(items, y, {fixed(s(u"Adı, Soyadı Ünvanı : "), 30), value(s(u"Unvan"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"SSK İş Yeri Sicil No :"), 32), value(s(u"SicilNO"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"Adresi : "), 14), value(s(u"Firma.Adres"), 0)}, 9.5);
    y = halves(items, y, {fixed(s(u"Ticaret Sicil No :"), 26), value(s(u"TicSicilNo"), 0)},
               {fixed(s(u"Kuruluş Tarihi (Gün/Ay/Yıl) :"), 42), value(s(u"KurTarih"), 0, s(u"dd.mm.yyyy"))});
    y = halves(items, y, {fixed(s(u"İl : "), 8), value(s(u"Sehir_Firma.Sehir"), 0)}, {fixed(s(u"İlçe :"), 10), value(s(u"Ilce"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"Ana Çalışma Alanı :"), 28), value(s(u"CalismaAlan"), 0)}, 6);
    // Both boxes stay empty when the company's scope is not known.
    y = framedLine(items, y,
                   {fixed(s(u"Tel : "), 9), value(s(u"TelNo"), 38), fixed(s(u"Faks :"), 10), value(s(u"Firma.FaxNo"), 38),
                    fixed(s(u"Kapsamı :"), 15), tick(s(u"Kamu"), s(u"Kapsam"), 1, 16), tick(s(u"Özel"), s(u"Kapsam"), 2, 16)});

    y = sectionStrip(items, 0, y, kWidth, s(u"2 - SİGORTALI BİLGİLERİ"));
    y = halves(items, y, {fixed(s(u"Adı Soyadı : "), 19), value(s(u"AdSoyad"), 0)},
               {fixed(s(u"SSK Sicil No : "), 22), value(s(u"SSKSicilNo"), 0)});
    y = framedLine(items, y, {fixed(s(u"İkamet Adresi : "), 22), value(s(u"Personel.Adres"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"Doğum Tarihi (Gün/Ay/Yıl) : "), 40), value(s(u"DogumTarih"), 0, s(u"dd.mm.yyyy"))});
    y = framedLine(items, y, {fixed(s(u"Doğum Yeri : "), 19), value(s(u"Sehir_Per.Sehir"), 0)}, 6);
    y = framedLine(items, y,
                   {fixed(s(u"Tel : "), 9), value(s(u"EvTel"), 40), fixed(s(u"Faks : "), 10), value(s(u"Personel.FaxNo"), 40),
                    fixed(s(u"Ana Adı : "), 15), value(s(u"AnneAdi"), 0)});
    // Unlike most other tick boxes here, these compare the Cinsiyet column against text values
    // rather than numbers.
    y = framedLine(items, y,
                   {fixed(s(u"Cinsiyeti :"), 16), tick(s(u"Kadın"), s(u"Cinsiyet"), s(u"Kadın"), 18),
                    tick(s(u"Erkek"), s(u"Cinsiyet"), s(u"Erkek"), 60), fixed(s(u"Baba Adı : "), 16), value(s(u"BabaAdi"), 0)});
    // A caption-only line that introduces the disability row below it.
    y = framedLine(items, y, {fixed(s(u"193 sayılı Gelir Vergisi Kanunun 31 inci maddesi kapsamında olanlar için doldurulacaktır."), 0)});
    y = framedLine(items, y,
                   {fixed(s(u"Sakatlık Derecesi % :"), 30), value(s(u"Sak_Derece"), 30), fixed(s(u"Sakatlık Vergi Dilimi"), 32),
                    tick(s(u"1"), s(u"Sak_Dilim"), 1, 12), tick(s(u"2"), s(u"Sak_Dilim"), 2, 12), tick(s(u"3"), s(u"Sak_Dilim"), 3, 12)});

    y = sectionStrip(items, 0, y, kWidth,
                     s(u"3- SANDIK BİLGİLERİ (Sigortalı, 506 sayılı Kanunun geçici 20 nci maddesi kapsamında  ise doldurulur.)"));
    y = halves(items, y, {fixed(s(u"Sandık Adı : "), 18), value(s(u"San_Adi"), 0)},
               {fixed(s(u"Sigortalı Sandık Sicil No : "), 38), value(s(u"San_SicilNo"), 0)});

    y = sectionStrip(items, 0, y, kWidth, s(u"4- SİGORTALININ  İŞYERİNDEKİ ÇALIŞMA BİLGİLERİ"));
    y = halves(items, y, {fixed(s(u"İşe Giriş Tarihi (Gün/Ay/Yıl) : "), 44), value(s(u"Is_Giris"), 0, s(u"dd.mm.yyyy"))},
               {fixed(s(u"İşten Çıkış Tarihi (Gün/Ay/Yıl) : "), 48), value(s(u"Is_Cikis"), 0, s(u"dd.mm.yyyy"))});
    y = framedLine(items, y, {fixed(s(u"İşten Çıkış Nedeni : "), 30), value(s(u"Cikis_Neden"), 0)}, 6);
    y = framedLine(items, y, {fixed(s(u"İşyerindeki Görevi : "), 30), value(s(u"Gorev.Gorev"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"Son Aldığı Aylık Net Ücret : "), 40), value(s(u"Son_NetUcret"), 0, s(u"%2.2n"))});
    y = framedLine(items, y,
                   {fixed(s(u"Son 120 gün içinde işyerindeki prime ilişkin kayıtlar (En son aydan  başlayarak  geriye doğru "
                            u"doldurulacaktır.)"),
                          0)});
    // Built once and used for both the heading and the row band, so the heading cells stay aligned
    // with the printed values.
    const std::vector<TableColumn> table = premiumColumns();
    y = tableHeading(items, y, 8, table);
    // The title band ends at the bottom of the table heading, so the first premium row follows
    // directly under it.
    title.height = y;

    t.bands.push_back(std::move(title));
    // Band order matters: title, then the repeated premium rows, then the footer.
    t.bands.push_back(tableRow(table, 5));
    t.bands.push_back(declarationFooter());
    return t;
}

// Builds the "IAB_Dilekce" petition. The title band holds the addressee, the personal and
// employment sections and the heading of the previous-jobs table. A 10-high master-data band
// repeats per job, and the petition footer closes each page.
report::Template makeIabDilekce()
{
    report::Template t;
    t.name = s(u"IAB_Dilekce");
    t.page = formPage();

    report::Band title = titleBand(0);
    Items& items = title.items;
    items.push_back(fixedText(0, 0, kWidth, 6, s(u"TÜRKİYE İŞ KURUMU"), 12, true, kCentre));
    // The addressee: the directorate followed by " MÜDÜRLÜĞÜNE", the suffix alone when none is given.
    report::Item to = report::textItem(0, 6, kWidth, 6, s(u"[TempQFRDataset.\"Belge_Kurum\"] MÜDÜRLÜĞÜNE"), 10, true, kCentre);
    items.push_back(to);
    // Starts at 14, leaving 2 below the addressee line that ends at 12.
    double y = sectionStrip(items, 0, 14, kWidth, s(u"A - KİŞİSEL BİLGİLER"));
    y = halves(items, y, {fixed(s(u"Adı Soyadı : "), 19), value(s(u"AdSoyad"), 0)},
               {fixed(s(u"SSK Sicil No : "), 22), value(s(u"SSKSicilNo"), 0)});
    y = halves(items, y, {fixed(s(u"Baba Adı : "), 16), value(s(u"BabaAdi"), 0)},
               {fixed(s(u"Vergi Sicil No : "), 24), value(s(u"VergiNo"), 0)});
    y = halves(items, y, {fixed(s(u"Ana Adı : "), 15), value(s(u"AnneAdi"), 0)},
               {fixed(s(u"Doğum Tarihi (Gün/Ay/Yıl) : "), 40), value(s(u"DogumTarih"), 0, s(u"dd.mm.yyyy"))});
    // The address has a whole line, with room for three.
    y = framedLine(items, y, {fixed(s(u"İkamet Adresi : "), 22), value(s(u"Adres"), 0)}, 9.5);
    y = framedLine(items, y, {fixed(s(u"Telefon Numarası : "), 27), value(s(u"EvTel"), 0)});
    y = sectionStrip(items, 0, y, kWidth, s(u"B - ÇALIŞMA SÜRESİ İLE İLGİLİ BİLGİLER"));
    y = framedLine(items, y, {fixed(s(u"Hizmet akdinin sona erdiği tarih : "), 48), value(s(u"Hiz_Son_Tarih"), 0, s(u"dd.mm.yyyy"))});
    // A full-width caption strip, then a three-column heading (35, 35 and the rest of the width)
    // whose x positions match the frames of the job band below.
    items.push_back(frame(0, y, kWidth, 5));
    items.push_back(fixedText(0, y, kWidth, 5, s(u"HİZMET AKDİ SONA ERDİĞİ TARİHTEN ÖNCEKİ SON 3 YIL İÇİNDE ÇALIŞILAN İŞYERLERİ"),
                              kLabelSize, true, kCentre));
    y += 5;
    items.push_back(frame(0, y, 35, 8));
    items.push_back(frame(35, y, 35, 8));
    items.push_back(frame(70, y, kWidth - 70, 8));
    items.push_back(wrappedHeading(0, y, s(u"ÇALIŞMANIN BAŞLADIĞI TARİH")));
    items.push_back(wrappedHeading(35, y, s(u"ÇALIŞMANIN  SONA ERDİĞİ TARİH")));
    items.push_back(fixedText(70, y, kWidth - 70, 8, s(u"İŞYERİ ADI VE ADRESİ"), kSmallSize, true, kCentre));
    // The title ends at the bottom of the 8-high column heading, where the first job block starts.
    title.height = y + 8;

    // One framed block per previous job: the firm over its address, the dates on the second line.
    report::Band job;
    // Each job block repeats the heading's three frames at 10 high. The two dates sit in the lower
    // half at y = 5, while the third column stacks the firm name over its address, inset 1 from
    // both sides of its frame.
    job.kind = report::BandKind::MasterData;
    job.height = 10;
    job.items.push_back(frame(0, 0, 35, 10));
    job.items.push_back(frame(35, 0, 35, 10));
    job.items.push_back(frame(70, 0, kWidth - 70, 10));
    job.items.push_back(boundText(0, 5, 35, 5, s(u"OncekiIS.Is_Giris"), s(u"dd.mm.yyyy"), false, kCentre));
    job.items.push_back(boundText(35, 5, 35, 5, s(u"OncekiIS.Is_Cikis"), s(u"dd.mm.yyyy"), false, kCentre));
    job.items.push_back(boundText(71, 0, kWidth - 72, 5, s(u"FirmaAd")));
    job.items.push_back(boundText(71, 5, kWidth - 72, 5, s(u"FirmaAdres")));

    t.bands.push_back(std::move(title));
    t.bands.push_back(std::move(job));
    // Title, then the per-job rows, then the footer.
    t.bands.push_back(petitionFooter());
    return t;
}

// Builds the "ISAkitRP" contract as a single title band. Items are laid out with x measured from
// the inner left edge and are all shifted right by the inset at the end.
report::Template makeIsAkit()
{
    report::Template t;
    t.name = s(u"ISAkitRP");
    t.page = formPage();

    report::Band title = titleBand(0);
    Items& items = title.items;
    // Kept off the page's frame on both sides.
    constexpr double kInset = 3;
    // The inner width leaves an equal inset on both sides: kWidth - 6.
    constexpr double kInner = kWidth - 2 * kInset;
    constexpr double head = 44; // the clause headings' column
    // Draws a clause heading in the first head-wide column with a colon in the 3-wide gap after
    // it. It does not advance y; the caller does that, usually through para, whose text starts at
    // head + 3.
    const auto clause = [&items](double y, const QString& heading, double h = 5) {
        items.push_back(fixedText(0, y, head, h, heading, kLabelSize, true, Qt::AlignLeft | Qt::AlignTop));
        items.push_back(fixedText(head, y, 3, h, s(u":"), kLabelSize, true, Qt::AlignLeft | Qt::AlignTop));
    };
    // Returns the y below the paragraph, so clause bodies chain like the strip helpers.
    const auto para = [&items](double y, double h, const QString& text) {
        return paragraph(items, head + 3, y, kInner - head - 3, h, text);
    };

    items.push_back(fixedText(0, 2, kInner, 8, s(u"HİZMET AKTİ"), 14, true, kCentre));
    double y = 14;
    items.push_back(fixedText(0, y, kInner, 5, s(u"I - TARAFLAR"), kLabelSize, true));
    y += 5;
    items.push_back(fixedText(4, y, 40, 5, s(u"1 - İŞVEREN"), kLabelSize, true));
    // The title and the address may take two lines each.
    placePieces(items, head + 3, kInner, y, 9, {fixed(s(u"Ünvanı : "), 14), value(s(u"Unvan"), 0)});
    y += 9;
    placePieces(items, head + 3, kInner, y, 9, {fixed(s(u"Adresi : "), 14), value(s(u"Adres"), 0)});
    y += 10;
    items.push_back(fixedText(4, y, 40, 5, s(u"2 - İŞÇİ"), kLabelSize, true));
    // Each worker line is 5 high, with the caption in 22, a colon in 3 and the value filling the
    // rest.
    const struct {
        const char16_t* caption;
        const char16_t* column;
    } worker[] = {{u"Adı Soyadı ", u"AdSoyad"}, {u"Baba Adı ", u"BabaAdi"}, {u"Doğum Yeri ", u"Sehir"}};
    for (const auto& w : worker) {
        placePieces(items, head + 3, kInner, y, 5, {fixed(s(w.caption), 22), fixed(s(u":"), 3), value(s(w.column), 0)});
        y += 5;
    }
    // The marital-status boxes compare the MedeniHal column against the text values "Evli" and
    // "Bekar".
    placePieces(items, head + 3, kInner, y, 5,
                {fixed(s(u"Medeni Hali "), 22), fixed(s(u":"), 3), tick(s(u"Evli"), s(u"MedeniHal"), s(u"Evli"), 18),
                 tick(s(u"Bekar"), s(u"MedeniHal"), s(u"Bekar"), 18)});
    y += 5;
    placePieces(items, head + 3, kInner, y, 5, {fixed(s(u"Tahsili "), 22), fixed(s(u":"), 3), value(s(u"TahsilDurum"), 0)});
    // 5 for the education line plus a 2 gap before clause II.
    y += 7;

    clause(y, s(u"II - YAPILACAK İŞ"));
    items.push_back(boundText(head + 3, y, kInner - head - 3, 5, s(u"Yapicalak_Is")));
    y += 7;
    // The heading is 9 high to span the two 4.5-high paragraphs beside it.
    clause(y, s(u"III - DENEME SÜRESİ"), 9);
    y = para(y, 4.5, s(u"Bu sözleşmede deneme süresi 1 aydır."));
    // Adding 2 leaves a gap before the next clause.
    y = para(y, 4.5, s(u"Taraflar bu süre içinde akdi ihbarsız ve tazminatsız feshedebilriler.")) + 2;
    clause(y, s(u"IV - AKDİN SÜRESİ"), 9);
    items.push_back(fillIn(head + 3, y, kInner - head - 3, 10,
                           s(u"Bu hizmet akdi işçinin fiilen işe başladığı {[TempQFRDataset.\"Akit_Bas\"]} tarihinden başlayarak "
                             u"{[TempQFRDataset.\"Akit_Bit\"]} tarihine kadar yürürlüktedir, veya süresizdir."),
                           s(u"dd.mm.yyyy"), true));
    // The 10-high fill-in box plus a 2 gap.
    y += 12;
    clause(y, s(u"V - ÜCRET VE ÖDEME ŞEKLİ"));
    // Over the gap: the period, then the amount; the amount alone when no period is kept.
    items.push_back(fillIn(head + 3, y, kInner - head - 3, 5,
                           s(u"a) işçiye çalışmasına karşılık {[TempQFRDataset.\"BrutTurYazi\"][TempQFRDataset.\"BrutUcret\"]} brüt ücret "
                             u"ödenir."),
                           s(u"%2.2m"), false, 60));
    // 5.5 clears the 5-high fill-in line with a half-unit gap.
    y += 5.5;
    y = para(y, 4.5, s(u"b) Bu ücrete ek olarak işçiye ayrıca aşağıda belirtilen miktar ve nitelikte ödemeler yapılır."));
    // Three 6-high lines for extra payments, indented 5 further than the clause text, so this
    // block adds 18 to y.
    for (const auto& [caption, column] :
         {std::pair{u"aa : ", u"EkOdemeA"}, std::pair{u"bb : ", u"EkOdemeB"}, std::pair{u"cc : ", u"EkOdemeC"}}) {
        placePieces(items, head + 8, kInner, y, 6, {fixed(s(caption), 8), value(s(column), 0)});
        y += 6;
    }
    y = para(y, 4.5, s(u"c) İşçi ücret ve diğer mali haklardaki artışlar bakımından işyerinde uygulanan usul ve kurallara tabidir."));
    y = para(y, 8,
             s(u"d) Gerek ücret ve gerekse diğer parasal hakların ödenme şekli ve ödenme zamanı için işyerinde uygulanan usullere göre "
               u"hareket edilir.")) +
        2;
    items.push_back(fixedText(0, y, kInner, 5, s(u"VI - İŞÇİNİN YÜKÜMLÜLÜKLERİ :"), kLabelSize, true));
    y += 5;
    // Each duty carries its own box height because paragraph() does not measure the wrapped text.
    // F is the longest and gets 11; the others get 8.
    const struct {
        const char16_t* text;
        double h;
    } duties[] = {
        {u"A - İşçi akdin konusunu teşkil eden ve yukarıda yazılı işyerinde mutaden yapılan her türlü işlerde ve işverene bağlı çeşitli "
         u"işyerlerinde geçici veya devamlı çalışıtırılabilir.",
         8},
        {u"B - İşçi, işyerinde çalışan tüm işçilerin uymak zorunda oldukları çalışma koşullarına iş disiplini, iş güvenliği ve işçi "
         u"sağlığı kurallarına ve bu yolda alınan hükümlere uymak zorundadır. ",
         8},
        {u"C - İşçi işinin yapılması ile ilgili olarak işverence çıkarılacak yönetme genelge, sirküler vb. hükümlerine uymayı taahhüt "
         u"eder.",
         8},
        {u"D - İşçi, işin icap ettirdiği durumlarda iş kanunu hükümlerine uygun olarak fazla çalışması, işle ilgili olarak seyahat "
         u"etmeyi kabul eder.",
         8},
        {u"E - İşveren kanunen işyerini kapatmaya mecbur olmadığı kanuni tatil günlerinde önceden çalışacağı kendisine ilan yolu ile "
         u"bildirilen işçi, işe gelmeye mecburdur. Bu mecburiyete uymamak işyeri emirlerine itaatsizlik kabul edilir.",
         8},
        {u"F - İşçi, verilen işi beklenildiği ve en iyi şekilde sıhhatli ve özenli olarak yapmayı, işyerine ait ve işle ilgili hertürlü "
         u"sır sayılacak hususları sadakatle saklamayı, işletme dışında ifşa etmemeyi ve kendisine çıkar sağlama için kullanmamayı "
         u"kanuni ve vicdani bir vecibe olarak kabul eder.",
         11},
    };
    // The duties span from x = 4 across the whole inner width instead of sitting in the
    // clause-text column.
    for (const auto& d : duties) y = paragraph(items, 4, y, kInner - 4, d.h, s(d.text));
    y += 2;
    // The heading's height of 8 matches the 8-high paragraph placed beside it.
    clause(y, s(u"VII - DİĞER HÜKÜMLER"), 8);
    y = para(y, 8,
             s(u"Bu sözleşmede düzenlenmemiş konularda 1475 sayılı iş yasası hükümleri ile başkaca ilgili mevzuat hükümleri "
               u"uygulanır.")) +
        2;
    clause(y, s(u"VIII - AKDİN TARİHİ"));
    items.push_back(boundText(head + 3, y, 40, 5, s(u"Akit_Tarih"), s(u"dd.mm.yyyy")));
    // Leaves 3 below the 5-high date before the closing paragraph.
    y += 8;
    y = paragraph(items, 0, y, kInner, 8,
                  s(u"İşbu hizmet akti iki nüsha olarak tanzim olunarak, imza edildikten sonra birer nüsha taraflarca alıkonuldu.")) +
        4;
    // The worker's and employer's captions sit at opposite sides of the same line. The 22 added to
    // y afterwards is blank room for the signatures.
    items.push_back(fixedText(10, y, 50, 5, s(u"İŞÇİ"), 9, true, kCentre));
    items.push_back(fixedText(kInner - 60, y, 50, 5, s(u"İŞVEREN"), 9, true, kCentre));
    y += 22;
    items.push_back(
        fixedText(0, y, kInner, 5, s(u"Bu sözleşme her türlü damga vergisi, resim ve harçtan muhaftır."), kLabelSize, false, kCentre));
    // Applies the inset to every item placed so far, which is why the layout above uses x from 0.
    // Any item pushed after this loop would not be shifted and would need the inset added by hand.
    for (report::Item& it : items) it.rect.translate(kInset, 0);
    // The band ends 6 below the last line's top, clearing its 5 height by 1.
    title.height = y + 6;
    t.bands.push_back(std::move(title));
    return t;
}

} // namespace tirsa::forms
