/*
 * Builds the report templates for the entry declaration (EK-2) and the insured-person notification
 * (EK-7). Both share one title band laid out from a DeclarationForm and differ only in their
 * footers. The title band stacks the head, section A, section B's identity grid with the
 * registration and address column beside it, and section C. Each layout helper returns the y where
 * the next part starts, and the band's height is the last y. The entry flag adds the photograph,
 * item 15's insurance branch and items 18 and 19, and shifts the numbers of the shared items by
 * one; EK-2 takes the shared section D footer, while EK-7 builds its own with the insured's
 * declaration.
 */
#include "FormTemplateKit.h"
#include "FormTemplates.h"

namespace tirsa::forms {

using namespace kit;
using report::Item;

namespace {

constexpr double kWidth = kFormWidth;
constexpr double kRow = 6.5;       // one numbered item of section B
constexpr double kLeftWidth = 119; // items 1 to 12; items 13 and 14 (and EK-2's photograph) to their right
// Taken from the right-hand column's width when the photograph is drawn.
constexpr double kPhotoWidth = 30;

// What tells the entry declaration (EK-2) and the insured-person notification (EK-7) apart.
struct DeclarationForm {
    QString name;
    QString annex;
    QString title;
    QString subtitle;
    bool entry = false; // EK-2: the photograph, the insurance branch, the start date and article 30
};

// Items 1 to 12: identity, birth, sex, nationality and schooling.
std::vector<FormLine> identityLines()
{
    const QString educ = s(u"TahsilDurum");
    // Wraps each item as a number, a single label line, its pieces and the common kRow height.
    auto line = [](const char16_t* number, const char16_t* label, std::vector<Piece> pieces) {
        return FormLine{s(number), {s(label)}, std::move(pieces), kRow};
    };
    return {
        line(u"1", u"TC Kimlik No.", {value(s(u"Mernis"), 0)}),
        line(u"2", u"Vergi Kimlik No", {value(s(u"VergiNo"), 0)}),
        line(u"3", u"Soyadı", {value(s(u"Soyadi"), 0)}),
        line(u"4", u"İlk Soyadı", {value(s(u"IlkSoyad"), 0)}),
        line(u"5", u"Adı", {value(s(u"Adi"), 0)}),
        line(u"6", u"Baba Adı", {value(s(u"BabaAdi"), 0)}),
        line(u"7", u"Ana Adı", {value(s(u"AnneAdi"), 0)}),
        line(u"8", u"Doğum Yeri", {value(s(u"Sehir.Sehir"), 0)}),
        line(u"9", u"Doğum Tarihi", {value(s(u"DogumTarih"), 0, s(u"dd.mm.yyyy"))}),
        line(u"10", u"Cinsiyeti",
             {tickAfter(s(u"Erkek :"), s(u"Cinsiyet"), s(u"Erkek"), 18), tickAfter(s(u"Kadın : "), s(u"Cinsiyet"), s(u"Kadın"), 18)}),
        line(u"11", u"Uyruğu (Yabancı ise Ülke Adı)",
             {tickAfter(s(u"T.C."), s(u"Uyruk"), s(u"TC"), 10), fixed(s(u"  Ülke Adı :"), 16), value(s(u"Ulke"), 0)}),
        line(u"12", u"Öğrenim Durumu",
             {tickAfter(s(u"İlk :"), educ, s(u"Ilkokul Mezunu"), 10), tickAfter(s(u"Orta :"), educ, s(u"Ortaokul Mezunu"), 12.5),
              tickAfter(s(u"Lise :"), educ, s(u"Lise Mezunu"), 12), tickAfter(s(u"Yüksek :"), educ, s(u"Yuksekokul Mezunu"), 16.5),
              tickAfter(s(u"Okuryazar :"), educ, s(u"Okuryazar"), 0)}),
    };
}

// Beside items 1 to 12: item 13 (the civil registration) and item 14 (home address and
// telephones); EK-2 holds the photograph beside items 3 to 9.
void registrationAndAddress(Items& items, double top, bool photo)
{
    // The right column starts where items 1 to 12 end and takes the rest of the form width.
    const double x = kLeftWidth, w = kWidth - kLeftWidth;
    // With the photograph, the registration and address boxes give up kPhotoWidth on the right.
    const double middle = photo ? w - kPhotoWidth : w;
    double y = formLines(items, {x, w, w - kNumberWidth}, top, {{s(u"13"), {s(u"Nüfusa Kayıtlı Olduğu Yer")}, {}, kRow}});
    // The district's name is the longer of the two.
    const double cityW = w * 0.42;
    captionedBox(items, x, y, cityW, kRow, s(u"İl"), s(u"Nufus_Sehir.Sehir"));
    captionedBox(items, x + cityW, y, w - cityW, kRow, s(u"İlçe"), s(u"Nufus_Ilce"));
    y += kRow;
    // Marks the top of the registration rows. The address height and the photograph frame are both
    // measured from here.
    const double photoTop = y;
    // The registration's short numbers take lower rows, so the address below them has four lines.
    constexpr double registryRow = 5.5;
    // Five rows of 5.5 take 27.5 units, less than the 32.5 that five kRow rows would need.
    for (const auto& [caption, column] : {std::pair{u"Mahalle / Köy", u"Nufus_Koy"},
                                          {u"Cilt No", u"Nufus_Cilt"},
                                          {u"Aile Sıra No (Hane-Kütük)", u"Nufus_Hane"},
                                          {u"Sıra No", u"Nufus_Sira"},
                                          {u"Sayfa No", u"Nufus_SayfaNo"}}) {
        captionedBox(items, x, y, middle, registryRow, s(caption), s(column));
        y += registryRow;
    }

    // Item 14: the address wraps in what is left down to item 9's foot, beside the photograph.
    const double addressH = photoTop + 7 * kRow - y;
    // Taking each row at its given height: photoTop is top + 2 × 6.5 = top + 13, and the address
    // starts at photoTop + 27.5. addressH is then 45.5 − 27.5 = 18, so the address ends at top +
    // 58.5, the foot of item 9.
    items.push_back(frame(x, y, middle, addressH));
    items.push_back(fixedText(x + 0.5, y + 0.2, 5, 3, s(u"14"), kLabelSize, true));
    items.push_back(fixedText(x + 5.5, y + 0.2, middle - 6, 3, s(u"İkametgah Adresi : ")));
    // Starts below the caption line and is 3.3 shorter than the frame, so the wrapped address
    // stays inside it.
    Item address = boundText(x + 0.5, y + 3.2, middle - 1, addressH - 3.3, s(u"Personel.Adres"));
    address.wordWrap = true;
    address.font.size = 7;
    address.align = Qt::AlignLeft | Qt::AlignTop;
    items.push_back(address);
    y += addressH;
    // The photograph frame spans from photoTop down to the address foot, beside the registration
    // rows and the address.
    if (photo) {
        Item box;
        box.kind = report::ItemKind::Picture;
        box.rect = QRectF(x + middle, photoTop, kPhotoWidth, y - photoTop);
        box.pictureField = s(u"Resim");
        // Drawn over by the person's stored photograph; shown only when there is none.
        box.text = s(u"Sigortalının\n\nSon 6 aAy İçinde\n\nÇekilmiş\n\nFotoğrafını\n\nYapıştırınız");
        box.font.size = kLabelSize;
        box.wordWrap = true;
        box.align = Qt::AlignCenter;
        box.border = true;
        box.lineWidth = 0.25;
        box.padding = 1;
        items.push_back(box);
    }
    // Three more kRow rows bring the column from top + 58.5 to top + 78, level with item 12's
    // foot.
    for (const auto& [caption, column] :
         {std::pair{u"Posta Kodu :", u"Personel.PostaKod"}, {u"Ev Tel :", u"EvTel"}, {u"Cep Tel : ", u"CepTel"}})
        y = cellRow(items, x, y, kRow, kWidth, {{0, {fixed(s(caption), 18), value(s(column), 0)}}});
}

// The other social security institutions: a heading, then one row each with its pension ticks.
double otherInstitutions(Items& items, double y, const QString& number)
{
    constexpr double h = 5;
    y = formLines(items, {0, kWidth, kWidth - kNumberWidth}, y,
                  {{number, {s(u"Diğer Sosyal Güvenlik Kurumlarında Geçen Hizmetleri ve Bu Kurumlardan Aylık Alıp Almadığı")}, {}, h}});
    y = cellRow(items, 0, y, h, kWidth,
                {{kNumberWidth, {}},
                 {62, {fixed(s(u"Kurumun Adı"), 0)}},
                 {62, {fixed(s(u"Sicil / Sandık No"), 0)}},
                 {0, {fixed(s(u"Aylık Alıyor mu?"), 0)}}});
    // Each institution row gives its name pieces, the column holding its registration number and
    // the column whose value ticks "Evet" when 1 or "Hayır" when 0.
    const struct {
        std::vector<Piece> name;
        const char16_t* number;
        const char16_t* draws;
    } rows[] = {
        {{fixed(s(u"T.C. Emekli Sandığı"), 0)}, u"Maas_ES", u"MaasAlmaES"},
        {{fixed(s(u"Bağ-Kur"), 0)}, u"Maas_Bagkur", u"MaasAlmaBagkur"},
        {{fixed(s(u"Diğer : "), 11), value(s(u"DigerKurum"), 0)}, u"Maas_Diger", u"MaasAlmaDiger"},
    };
    for (const auto& r : rows)
        y = cellRow(items, 0, y, h, kWidth,
                    {{kNumberWidth, {}},
                     {62, r.name},
                     {62, {value(s(r.number), 0)}},
                     {0, {tickAfter(s(u"Evet :"), s(r.draws), 1, 20), tickAfter(s(u"Hayır :"), s(r.draws), 0, 22)}}});
    return y;
}

// The last insured workplace before this one.
double previousWorkplace(Items& items, double y, const QString& number)
{
    // A 5-high heading, a caption row, then one 10-high row so that the title and address can wrap
    // onto a second line.
    y = formLines(items, {0, kWidth, kWidth - kNumberWidth}, y,
                  {{number, {s(u"Bu İşyerine Girmeden Önce Sigortalı Olarak Çalışmış İse Son Çalıştığı İşyerinin")}, {}, 5}});
    y = cellRow(
        items, 0, y, 5, kWidth,
        {{kNumberWidth, {}}, {50, {fixed(s(u"Bulunduğu İl / İlçe"), 0)}}, {64, {fixed(s(u"Ünvanı"), 0)}}, {0, {fixed(s(u"Adresi"), 0)}}});
    return cellRow(items, 0, y, 10, kWidth,
                   {{kNumberWidth, {}},
                    {50, {value(s(u"OncIs_Sehir"), 24), value(s(u"OncIs_Ilce"), 0)}},
                    {64, {wrapped(s(u"OncIs_Unvan"), 0)}},
                    {0, {wrapped(s(u"OncIs_Adres"), 0)}}});
}

report::Band titleBand(const DeclarationForm& f)
{
    report::Band title;
    title.kind = report::BandKind::ReportTitle;
    Items& items = title.items;
    // One unit of space is left under the head.
    double y = formHead(items, kWidth, f.annex, {s(u"SOSYAL SİGORTLAR KURUMU"), f.title}, f.subtitle) + 1;

    // A: first or repeated declaration.
    sectionStrip(items, 0, y, 62, s(u"A-BELGENİN MAHİYETİ"));
    // BelgeMahiyet 1 ticks the first declaration and 2 ticks a repeated one.
    y = cellRow(items, 62, y, 5, kWidth,
                {{0, {tick(s(u"İlk"), s(u"BelgeMahiyet"), 1, 20), tick(s(u"Tekrar"), s(u"BelgeMahiyet"), 2, 22)}}}) +
        1;

    // B: identity.
    if (f.entry) {
        y = sectionStrip(items, 0, y, kWidth, s(u"B - SİGORTALININ KİMLİK BİLGİLERİ"));
    } else {
        y = sectionStrip(items, 0, y, kWidth, s(u"B- BİLDİRİMDE BULUNAN SİGORTALININ"));
        y = sectionStrip(items, 0, y, kWidth, s(u"KİMLİK BİLGİLERİ"), false);
    }
    // The registration number box spans the left column, and the control number sits in the right
    // column on the same 9-high row.
    captionedBox(items, 0, y, kLeftWidth, 9, s(u"SİGORTA SİCİL NUMARASI"), s(u"SSKSicilNo"));
    items.push_back(frame(kLeftWidth, y, kWidth - kLeftWidth, 9));
    items.push_back(fixedText(kLeftWidth + 0.5, y + 1, 16, 3.5, s(u"Kontrol ")));
    items.push_back(fixedText(kLeftWidth + 0.5, y + 4.5, 16, 3.5, s(u"Numarası")));
    items.push_back(boundText(kLeftWidth + 17, y, kWidth - kLeftWidth - 18, 9, s(u"KontrolNo")));
    y += 9;
    // Saved so that the right column's items 13 and 14 start level with item 1.
    const double top = y;
    y = formLines(items, {0, kLeftWidth, 40}, y, identityLines());
    // Its end is not taken. The left column's y carries on, which holds because both columns end
    // at top + 78.
    registrationAndAddress(items, top, f.entry);

    // C: social security.
    y = sectionStrip(items, 0, y + 1, kWidth, s(u"C - SİGORTALININ SOSYAL GÜVENLİK BİLGİLERİ"));
    // Only EK-2 asks for the branch, ticked by SigortaKolu 1 or 2, in a row 8 high that fits its
    // two label lines.
    if (f.entry) {
        y = formLines(items, {0, kWidth, 84}, y,
                      {{s(u"15"),
                        {s(u"Sosyal Sigortalar Kurumundan (SSK) Yaşlılık Aylığı Alıyorsa "), s(u"Devam Etmek İstediği Sigorta Kolu")},
                        {tickAfter(s(u"Sosyal Sigortalar Destek Primi   :"), s(u"SigortaKolu"), 1, 50),
                         tickAfter(s(u"Tüm Sigorta Kolları                     :"), s(u"SigortaKolu"), 2, 50)},
                        8}});
    }
    // EK-7 has no item 15 for the branch, so the later items move down by one number.
    y = otherInstitutions(items, y, f.entry ? s(u"16") : s(u"15"));
    y = previousWorkplace(items, y, f.entry ? s(u"17") : s(u"16"));
    if (f.entry) {
        y = formLines(
            items, {0, kWidth, 84}, y,
            {{s(u"18"), {s(u"Sigortalının İşe Başlayacağı / Başladığı Tarih")}, {value(s(u"Is_BasTarih"), 0, s(u"dd.mm.yyyy"))}, kRow},
             {s(u"19"),
              {s(u"Sigortalı İş Kanunun 30 uncu Maddesine Göre Çalıştırılıyorsa")},
              {tickAfter(s(u"Eski Hükümlü :"), s(u"EskiHukum"), 1, 26), tickAfter(s(u"Sakat :"), s(u"Sakat"), 1, 18)},
              kRow}});
    }
    // The band is exactly as tall as its content, down to item 17 in EK-7 or item 19 in EK-2.
    title.height = y;
    return title;
}

// EK-7's section D: the workplace the insured started at and the insured's own declaration.
report::Band notificationFooter()
{
    report::Band band;
    band.kind = report::BandKind::PageFooter;
    Items& items = band.items;
    double y = sectionStrip(items, 0, 0, kWidth, s(u"D- ÇALIŞMAYA BAŞLANILAN İŞYERİNİN"));
    y = employerBoxes(items, y, kWidth, s(u"Firma_Sehir.Sehir"), {s(u"17"), s(u"18"), s(u"19")});

    constexpr double h = 33;
    items.push_back(frame(0, y, kWidth, h));
    items.push_back(fixedText(1, y + 0.5, 5, 4, s(u"20"), kLabelSize, true));
    items.push_back(fixedText(6, y + 0.5, 60, 4, s(u"Beyan ve Taahhüt"), kLabelSize, true));

    // The directorate and the start date stand written on their dotted parts.
    items.push_back(fillIn(3, y + 4.5, 150, 5, s(u"{[TempQFRDataset.\"SigortaMudur\"]} SİGORTA MÜDÜRLÜĞÜNE"), {}, false, 40));
    // The start date inside the sentence is formatted dd.mm.yyyy.
    items.push_back(
        fillIn(1, y + 11, kWidth - 2, 10,
               s(u"  Yukarıdaki ünvanı, adresi ve İşyeri Sicil Numarasını belirttiğim işyerinde {[TempQFRDataset.\"Is_BasTarih\"]} "
                 u"tarihinden itibaren çalışmaya başladığımı ve bu bildirgedeki bilgilerin gerçeğe uygun olduğunu beyan "
                 u"ederim."),
               s(u"dd.mm.yyyy"), false, 28));

    items.push_back(fixedText(3, y + 25, 90, 4, s(u"Tarih : ........../............/.......................")));
    items.push_back(fixedText(kWidth - 80, y + 23, 78, 4, s(u"Bildirimde Bulunan Sigortalının"), kLabelSize, false, Qt::AlignCenter));
    items.push_back(fixedText(kWidth - 80, y + 27, 78, 4, s(u"Adı-Soyadı ve İmzası"), kLabelSize, false, Qt::AlignCenter));
    y += h;
    items.push_back(fixedText(0, y + 0.5, 120, 4, s(u"NOT : Bu Bildirgeye, Nüfus Cüzdan Fotokopinizi Ekleyiniz."), kLabelSize, true));
    items.push_back(fixedText(0, y + 4.5, 40, 4, s(u"07.1000.001.00"), 7));
    // The extra 8.5 units cover the note line and the form code below it.
    band.height = y + 8.5;
    return band;
}

// The title band comes first and the given footer second; the footer is moved in.
report::Template makeDeclaration(const DeclarationForm& f, report::Band footer)
{
    report::Template t;
    t.name = f.name;
    t.page = formPage();
    t.bands.push_back(titleBand(f));
    t.bands.push_back(std::move(footer));
    return t;
}

} // namespace

report::Template makeIseGiris()
{
    // No subtitle, and entry set to true for the EK-2 extras.
    const DeclarationForm f{s(u"Ise_Giris"), s(u"EK-2"), s(u"SİGORTALI İŞE GİRİŞ BİLDİRGESİ"), QString(), true};
    FooterTexts footer{s(u"Firma_Sehir.Sehir"),
                       s(u"          Yukarıdaki yazılı hususların sigortalının Nüfus Cüzdanındaki ve beyan ettiği resmi belgelerdeki "
                         u"kayıtlara uygun bulunduğunu ve doğru olduğunu, sigortalı işyerimizden ayrıldığında Kuruma usulüne uygun "
                         u"bildireceğimi beyan ederim."),
                       s(u"07.0500.047.00"),
                       {s(u"İşverenin Veya Vekilinin "), s(u"Adı-Soyadı İmzası, Mühür veya Kaşesi")}};
    // EK-2's footer is the shared section D, filled with the company's city column, the employer's
    // declaration, the form code and two signature caption lines.
    return makeDeclaration(f, sectionD(kWidth, footer));
}

report::Template makeIseGirisEk7()
{
    const DeclarationForm f{s(u"Ise_GirisEK7"), s(u"EK-7"), s(u"SİGORTALI BİLDİRİM BELGESİ"),
                            s(u"(Sigortalı Tarafından Düzenlenerek Kuruma Verilir)"), false};
    // EK-7 has a subtitle and no entry extras, and uses its own footer.
    return makeDeclaration(f, notificationFooter());
}

} // namespace tirsa::forms
