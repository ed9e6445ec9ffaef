// The printed entry declaration (EK-2) and insured-person notification (EK-7): tick rules, the
// photograph box, the civil-registration item, forms without company, and the PDF read back.

#include "FormPrintSupport.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using namespace tirsa;
using namespace tirsa::forms::test;

// Builds a 70×90 JPEG of one solid colour in memory. The photograph test expects the printed
// picture to keep exactly this pixel size.
QByteArray jpeg(QColor colour)
{
    QImage img(70, 90, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    return bytes;
}

// The photograph box of the form, or null when it has none.
const report::PlacedItem* photoBox(const report::Document& doc)
{
    // Searches only the first page. The box is found by being a picture item bound to the Resim
    // field, not by where it sits.
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::Picture && p.item.pictureField == u"Resim"_s) return &p;
    return nullptr;
}

// The first literal text printing exactly `text`.
const report::PlacedItem* label(const report::Document& doc, const QString& text)
{
    // Only fixed texts match, and only on the whole printed text. For example, "3" finds the item
    // printing "3" but not one printing "13".
    for (const report::PlacedItem& p : doc.pages.front().items)
        if (p.item.kind == report::ItemKind::Text && p.item.literal && p.text == text) return &p;
    return nullptr;
}

// Collapses every whitespace run to one space and trims, so "a\n  b " becomes "a b". Sentences the
// form wraps over several PDF lines can then be found whole.
QString normalized(QString text) { return text.replace(QRegularExpression(u"\\s+"_s), u" "_s).trimmed(); }

// The boxes an EK-2 (all of them) or an EK-7 (no branch, no article 30) crosses.
QStringList forKind(const QString& kind, QStringList crosses)
{
    // For an EK-7, drops the expected crosses of boxes it lacks. A case expecting "SigortaKolu=2"
    // and "Sakat=1" loses both, while its pension and person crosses stay. The list is sorted
    // because the caller sorts the crosses it reads before comparing.
    if (kind == u"ek7"_s)
        crosses.removeIf(
            [](const QString& c) { return c.startsWith(u"SigortaKolu"_s) || c.startsWith(u"Sakat"_s) || c.startsWith(u"EskiHukum"_s); });
    crosses.sort();
    return crosses;
}

// Each case builds a person row and a declaration row from its two maps, prints the form, and
// compares the sorted list of crossed boxes, written as "Field=value", with the expected list.
TEST(DeclarationPrintouts, TickBoxesFollowTheRowValues)
{
    FormDb f;
    const qint64 germany = f.country(u"Almanya"_s);
    // What an untouched row crosses: the "Hayır" box of each of the three pension rows.
    const QStringList noPension{u"MaasAlmaES=0"_s, u"MaasAlmaBagkur=0"_s, u"MaasAlmaDiger=0"_s};
    // person holds the person row's columns, form holds the declaration row's columns, and crosses
    // holds the expected "Field=value" boxes before forKind trims them for EK-7.
    const struct {
        const char* name;
        QVariantMap person, form;
        QStringList crosses;
    } cases[] = {
        // A new declaration saved untouched: "Hayır :" in the three pension rows, nothing else.
        {"saved untouched", {}, {}, noPension},
        {"repeated, branch 2, Bağ-Kur pension, disabled, Turkish man, university",
         {{u"Cinsiyet"_s, u"Erkek"_s}, {u"Uyruk"_s, u"TC"_s}, {u"TahsilDurum"_s, u"Yuksekokul Mezunu"_s}},
         {{u"BelgeMahiyet"_s, 2}, {u"SigortaKolu"_s, 2}, {u"MaasAlmaBagkur"_s, 1}, {u"Sakat"_s, 1}},
         {u"BelgeMahiyet=2"_s, u"SigortaKolu=2"_s, u"MaasAlmaES=0"_s, u"MaasAlmaBagkur=1"_s, u"MaasAlmaDiger=0"_s, u"Sakat=1"_s,
          u"Cinsiyet=Erkek"_s, u"Uyruk=TC"_s, u"TahsilDurum=Yuksekokul Mezunu"_s}},
        {"first, branch 1, other pension, former convict, foreign woman, literate",
         {{u"Cinsiyet"_s, u"Kadın"_s}, {u"Uyruk"_s, u"Yabancı"_s}, {u"UlkeID"_s, germany}, {u"TahsilDurum"_s, u"Okuryazar"_s}},
         {{u"BelgeMahiyet"_s, 1}, {u"SigortaKolu"_s, 1}, {u"MaasAlmaDiger"_s, 1}, {u"EskiHukum"_s, 1}},
         {u"BelgeMahiyet=1"_s, u"SigortaKolu=1"_s, u"MaasAlmaES=0"_s, u"MaasAlmaBagkur=0"_s, u"MaasAlmaDiger=1"_s, u"EskiHukum=1"_s,
          u"Cinsiyet=Kadın"_s, u"TahsilDurum=Okuryazar"_s}},
        {"no pension flags at all",
         {{u"TahsilDurum"_s, u"Ortaokul Mezunu"_s}},
         {{u"MaasAlmaES"_s, QVariant()}, {u"MaasAlmaBagkur"_s, QVariant()}, {u"MaasAlmaDiger"_s, QVariant()}},
         {u"TahsilDurum=Ortaokul Mezunu"_s}},
    };
    // Every case runs against both forms, so each tick rule is checked on EK-2 and on EK-7.
    for (const QString kind : {u"ek2"_s, u"ek7"_s}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(kind.toStdString() + ": " + c.name);
            QVariantMap form = c.form;
            // EK-7 rows take no Sakat or EskiHukum values, and their state-pension column is
            // spelled MaasAlmaEs. take() removes the old key and returns its value, so the value
            // moves to the EK-7 spelling.
            if (kind == u"ek7"_s) {
                form.remove(u"Sakat"_s);
                form.remove(u"EskiHukum"_s);
                if (form.contains(u"MaasAlmaES"_s)) form.insert(u"MaasAlmaEs"_s, form.take(u"MaasAlmaES"_s));
            }
            const report::Document doc = f.print(kind, f.declaration(kind, f.person(c.person), form));
            // Crosses come out in layout order, so both sides are sorted before comparing.
            QStringList got = crosses(doc);
            got.sort();
            EXPECT_EQ(got, forKind(kind, c.crosses));
            // Only the foreign-woman case stores a country. The country's name must print in the
            // "Ulke" value.
            if (c.person.contains(u"UlkeID"_s)) EXPECT_EQ(printed(doc, u"\"Ulke\""_s), u"Almanya"_s);
        }
    }
}

// EK-2 shows the person's stored photograph in the box beside items 3 to 9 instead of the
// instruction; EK-7 has no photograph box.
TEST(DeclarationPrintouts, Ek2PhotographReplacesTheInstruction)
{
    FormDb f;
    const QByteArray photo = jpeg(QColor(40, 90, 160));
    // Two persons who differ only in having a stored photograph.
    const qint64 with = f.person({{u"AdSoyad"_s, u"Fotoğraflı"_s}, {u"Resim"_s, photo}});
    const qint64 without = f.person({{u"AdSoyad"_s, u"Fotoğrafsız"_s}});

    const report::Document shown = f.print(u"ek2"_s, f.declaration(u"ek2"_s, with));
    const report::PlacedItem* box = photoBox(shown);
    // ASSERT rather than EXPECT, because the box is dereferenced below.
    ASSERT_TRUE(box);
    // The picture keeps the 70×90 size jpeg() produced.
    EXPECT_EQ(box->picture.size(), QSize(70, 90));
    // When a photograph is shown, the instruction text is left empty.
    EXPECT_TRUE(box->text.isEmpty());
    const report::PlacedItem *item3 = label(shown, u"3"_s), *item9 = label(shown, u"9"_s);
    ASSERT_TRUE(item3 && item9);
    // The box spans from the top of the item numbered 3 to the bottom of the item numbered 9,
    // within 0.01.
    EXPECT_NEAR(box->rect.top(), item3->rect.top(), 0.01);
    EXPECT_NEAR(box->rect.bottom(), item9->rect.bottom(), 0.01);

    const report::Document instruction = f.print(u"ek2"_s, f.declaration(u"ek2"_s, without));
    ASSERT_TRUE(photoBox(instruction));
    EXPECT_TRUE(photoBox(instruction)->picture.isNull());
    // The instruction is five word groups separated by blank lines, so splitting on newlines
    // yields nine entries.
    EXPECT_EQ(photoBox(instruction)->text.split(u'\n'),
              (QStringList{u"Sigortalının"_s, {}, u"Son 6 aAy İçinde"_s, {}, u"Çekilmiş"_s, {}, u"Fotoğrafını"_s, {}, u"Yapıştırınız"_s}));

    // Printing EK-7 with the photographed person still yields no picture bound to Resim.
    EXPECT_FALSE(photoBox(f.print(u"ek7"_s, f.declaration(u"ek7"_s, with))));

    // The PDF checks run only when pdftotext is available. Otherwise the test ends here without
    // failing.
    if (!havePdftotext()) return;
    const QString pdfWith = outDir() + u"/form_ek2_photo.pdf"_s, pdfWithout = outDir() + u"/form_ek2_nophoto.pdf"_s;
    report::writePdf(shown, pdfWith);
    report::writePdf(instruction, pdfWithout);
    EXPECT_FALSE(pdftotext(pdfWith, 1).contains(u"Yapıştırınız"_s));
    // One word group per line, top to bottom, in the box beside the items.
    const QString text = pdftotext(pdfWithout, 1);
    // Each word group must be found at or after the position of the one before it, which checks
    // top-to-bottom order. qMax keeps `at` from going back to -1 when a group is missing, so the
    // search for the next group continues from the last real match.
    qsizetype at = 0;
    for (const QString& line : {u"Sigortalının"_s, u"Son 6 aAy İçinde"_s, u"Çekilmiş"_s, u"Fotoğrafını"_s, u"Yapıştırınız"_s}) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString();
        at = qMax(at, found);
    }
}

// Item 13: the labels always, the values only where the person has them.
TEST(DeclarationPrintouts, CivilRegistrationLabelsPrintWithOrWithoutValues)
{
    FormDb f;
    // caption is the fixed label, column is the person column written, printedAs is the text of
    // the value item's expression, stored is what is written, and shown is what must print. The İl
    // row stores a city ID, looked up from Sehir, and prints the name through Nufus_Sehir.Sehir.
    const struct {
        const char* caption;
        const char* column;
        const char* printedAs;
        QVariant stored;
        const char* shown;
    } items[] = {
        {"İl", "Nufus_Il", "Nufus_Sehir.Sehir", f.db.scalar(u"SELECT ID FROM Sehir WHERE Sehir='İstanbul'"_s), "İstanbul"},
        {"İlçe", "Nufus_Ilce", "\"Nufus_Ilce\"", u"Kadıköy"_s, "Kadıköy"},
        {"Mahalle / Köy", "Nufus_Koy", "\"Nufus_Koy\"", u"Moda"_s, "Moda"},
        {"Cilt No", "Nufus_Cilt", "\"Nufus_Cilt\"", u"112"_s, "112"},
        {"Aile Sıra No (Hane-Kütük)", "Nufus_Hane", "\"Nufus_Hane\"", u"45"_s, "45"},
        {"Sıra No", "Nufus_Sira", "\"Nufus_Sira\"", u"7"_s, "7"},
        {"Sayfa No", "Nufus_SayfaNo", "\"Nufus_SayfaNo\"", u"19"_s, "19"},
    };
    QVariantMap registered;
    for (const auto& i : items) registered.insert(QString::fromLatin1(i.column), i.stored);
    // bare has none of the item-13 columns; full has all seven.
    const qint64 bare = f.person({}), full = f.person(registered);
    for (const QString kind : {u"ek2"_s, u"ek7"_s}) {
        SCOPED_TRACE(kind.toStdString());
        const report::Document empty = f.print(kind, f.declaration(kind, bare));
        const report::Document filled = f.print(kind, f.declaration(kind, full));
        // The section heading prints even when the person has no registration data.
        ASSERT_TRUE(label(empty, u"Nüfusa Kayıtlı Olduğu Yer"_s));
        for (const auto& i : items) {
            const QString caption = QString::fromUtf8(i.caption), column = QString::fromUtf8(i.printedAs);
            SCOPED_TRACE(i.caption);
            ASSERT_TRUE(label(empty, caption));
            // With no stored values, each value prints as an empty string, while its caption still
            // prints.
            EXPECT_EQ(printed(empty, column), QString());
            EXPECT_EQ(printed(filled, column), QString::fromUtf8(i.shown));
            // The value stands in its caption's box, below the caption.
            const report::PlacedItem* cap = label(filled, caption);
            // Finds every value item whose expression names this column. Each must start at the
            // caption's left edge, have its centre below the caption's centre, and have its top
            // less than 6.5 below the caption's top.
            for (const report::PlacedItem& p : filled.pages.front().items)
                if (p.item.kind == report::ItemKind::Text && !p.item.literal && p.item.text.contains(column)) {
                    EXPECT_NEAR(p.rect.left(), cap->rect.left(), 0.01);
                    EXPECT_GT(p.rect.center().y(), cap->rect.center().y());
                    EXPECT_LT(p.rect.top() - cap->rect.top(), 6.5);
                }
        }
    }
}

// The company is joined with an inner join: a declaration whose company is 0 or gone, like one
// whose person is gone, prints the fixed texts only.
TEST(DeclarationPrintouts, DeclarationWithoutCompanyPrintsFixedTextsOnly)
{
    FormDb f;
    // The person has a sex and a photograph, so any print that joined the person would show a
    // cross or a picture.
    const qint64 pid = f.person({{u"Cinsiyet"_s, u"Erkek"_s}, {u"Resim"_s, jpeg(Qt::red)}});
    // A company that exists when the declarations are saved and is deleted afterwards, leaving
    // FirmaID pointing at no row.
    const qint64 gone = f.insert(u"Firma"_s, {{u"Firma"_s, u"Kapanan Şirket"_s}});
    std::vector<std::pair<QString, qint64>> forms;
    for (const QString kind : {u"ek2"_s, u"ek7"_s}) {
        // Each kind gets one declaration with FirmaID 0 and one with the deleted company. Their
        // BelgeMahiyet values would cross a box if the row were joined.
        forms.emplace_back(kind, f.declaration(kind, pid, {{u"FirmaID"_s, 0}, {u"BelgeMahiyet"_s, 1}}));
        forms.emplace_back(kind, f.declaration(kind, pid, {{u"FirmaID"_s, gone}, {u"BelgeMahiyet"_s, 2}}));
    }
    // The delete happens after the declarations are saved, so they keep the ID of a row that no
    // longer exists.
    f.db.exec(u"DELETE FROM Firma WHERE ID=:id"_s, {{u"id"_s, gone}});
    for (const auto& [kind, id] : forms) {
        SCOPED_TRACE(kind.toStdString() + " " + std::to_string(id));
        const report::Document doc = f.print(kind, id);
        ASSERT_EQ(doc.pages.size(), 1u);
        // No box is crossed, even though BelgeMahiyet and Cinsiyet are stored.
        EXPECT_TRUE(crosses(doc).isEmpty());
        for (const report::PlacedItem& p : doc.pages.front().items)
            if (p.item.kind == report::ItemKind::Text && !p.item.literal) EXPECT_EQ(p.text, QString()) << p.item.text.toStdString();
        // The fixed code text at the foot of each kind still prints, so the page is not blank.
        EXPECT_TRUE(texts(doc, 0).contains(kind == u"ek2"_s ? u"07.0500.047.00"_s : u"07.1000.001.00"_s));
    }
}

// The line of the PDF's text (laid out as printed) that holds `label`, with the `below` lines
// that follow it; empty when no line holds it.
QString lineWith(const QStringList& lines, const QString& label, int below = 0)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(label)) return lines.mid(i, below + 1).join(u'\n');
    return {};
}

// A filled declaration read back from its PDF: every printed text of the form, and each value on
// the line of its label (or on the line below a caption that stands above its value).
TEST(DeclarationPrintouts, FilledDeclarationsReadBackFromThePdf)
{
    // Skipped rather than failed when pdftotext is missing, since every check here reads the PDF.
    if (!havePdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    FormDb f;
    const qint64 pid = f.person({{u"AdSoyad"_s, u"Elif Yıldız"_s},
                                 {u"Soyadi"_s, u"Yıldız"_s},
                                 {u"IlkSoyad"_s, u"Aksoy"_s},
                                 {u"Adi"_s, u"Elif"_s},
                                 {u"BabaAdi"_s, u"Hasan"_s},
                                 {u"AnneAdi"_s, u"Fatma"_s},
                                 {u"Mernis"_s, u"12345678901"_s},
                                 {u"VergiNo"_s, u"9876543210"_s},
                                 {u"SSKSicilNo"_s, u"12-3456789-01"_s},
                                 {u"DogumTarih"_s, QDate(1990, 5, 14)},
                                 {u"Cinsiyet"_s, u"Kadın"_s},
                                 {u"Uyruk"_s, u"TC"_s},
                                 {u"TahsilDurum"_s, u"Lise Mezunu"_s},
                                 {u"Nufus_Ilce"_s, u"Keçiören"_s},
                                 {u"Nufus_Koy"_s, u"Etlik"_s},
                                 {u"Adres"_s, u"Atatürk Cad. No: 5 Çankaya"_s},
                                 {u"PostaKod"_s, u"06100"_s},
                                 {u"EvTel"_s, u"0312 555 11 22"_s},
                                 {u"CepTel"_s, u"0532 555 33 44"_s}});
    // Declaration columns shared by both kinds. Per-kind columns come from each case's form map.
    const QVariantMap form{{u"KontrolNo"_s, u"K12345"_s},
                           {u"BelgeMahiyet"_s, 1},
                           {u"DigerKurum"_s, u"Esnaf Sandığı"_s},
                           {u"Maas_Bagkur"_s, u"BK-2"_s},
                           {u"Maas_Diger"_s, u"DG-3"_s},
                           {u"OncIs_Sehir"_s, u"İzmir"_s},
                           {u"OncIs_Ilce"_s, u"Bornova"_s},
                           {u"OncIs_Unvan"_s, u"Ege Dokuma A.Ş."_s},
                           {u"OncIs_Adres"_s, u"Sanayi Sitesi 3. Blok"_s},
                           {u"Is_BasTarih"_s, QDate(2026, 3, 2)}};
    // The firm's title is read back so the employer box can be checked against whatever the
    // fixture stored.
    const QString firm = f.db.scalar(u"SELECT Unvan FROM Firma WHERE ID=:id"_s, {{u"id"_s, f.firm()}}).toString();

    // Both forms: the items of sections A to C and the employer's boxes of D.
    const QStringList shared{u"SOSYAL SİGORTLAR KURUMU"_s,
                             u"A-BELGENİN MAHİYETİ"_s,
                             u"SİGORTA SİCİL NUMARASI"_s,
                             u"Kontrol"_s,
                             u"Numarası"_s,
                             u"TC Kimlik No."_s,
                             u"Vergi Kimlik No"_s,
                             u"İlk Soyadı"_s,
                             u"Baba Adı"_s,
                             u"Ana Adı"_s,
                             u"Doğum Yeri"_s,
                             u"Doğum Tarihi"_s,
                             u"Cinsiyeti"_s,
                             u"Erkek :"_s,
                             u"Kadın :"_s,
                             u"Uyruğu (Yabancı ise Ülke Adı)"_s,
                             u"T.C."_s,
                             u"Ülke Adı :"_s,
                             u"Öğrenim Durumu"_s,
                             u"İlk :"_s,
                             u"Orta :"_s,
                             u"Lise :"_s,
                             u"Yüksek :"_s,
                             u"Okuryazar :"_s,
                             u"Nüfusa Kayıtlı Olduğu Yer"_s,
                             u"Mahalle / Köy"_s,
                             u"Cilt No"_s,
                             u"Aile Sıra No (Hane-Kütük)"_s,
                             u"Sıra No"_s,
                             u"Sayfa No"_s,
                             u"İkametgah Adresi :"_s,
                             u"Posta Kodu :"_s,
                             u"Ev Tel :"_s,
                             u"Cep Tel :"_s,
                             u"C - SİGORTALININ SOSYAL GÜVENLİK BİLGİLERİ"_s,
                             u"Diğer Sosyal Güvenlik Kurumlarında Geçen Hizmetleri ve Bu Kurumlardan Aylık Alıp Almadığı"_s,
                             u"Kurumun Adı"_s,
                             u"Sicil / Sandık No"_s,
                             u"Aylık Alıyor mu?"_s,
                             u"T.C. Emekli Sandığı"_s,
                             u"Bağ-Kur"_s,
                             u"Diğer :"_s,
                             u"Evet :"_s,
                             u"Hayır :"_s,
                             u"Bu İşyerine Girmeden Önce Sigortalı Olarak Çalışmış İse Son Çalıştığı İşyerinin"_s,
                             u"Bulunduğu İl / İlçe"_s,
                             u"Ünvanı"_s,
                             u"Adresi"_s,
                             u"İşverenin Adı - Soyadı / Ünvanı"_s,
                             u"İşyeri Sicil No"_s,
                             u"İşverenin Adresi"_s,
                             u"Semt :"_s,
                             u"İlçe :"_s,
                             u"Şehir :"_s,
                             u"Tarih : ........../............/......................."_s};
    // The state-pension column is Maas_ES on EK-2 and Maas_Es on EK-7. SigortaMudur exists only on
    // EK-7, where it prints before "SİGORTA MÜDÜRLÜĞÜNE".
    const struct {
        const char* kind;
        QStringList texts;
        QVariantMap form;
    } cases[] = {
        {"ek2",
         {u"EK-2"_s, u"SİGORTALI İŞE GİRİŞ BİLDİRGESİ"_s, u"B - SİGORTALININ KİMLİK BİLGİLERİ"_s,
          u"Sosyal Sigortalar Kurumundan (SSK) Yaşlılık Aylığı Alıyorsa"_s, u"Devam Etmek İstediği Sigorta Kolu"_s,
          u"Sosyal Sigortalar Destek Primi :"_s, u"Tüm Sigorta Kolları :"_s, u"Sigortalının İşe Başlayacağı / Başladığı Tarih 02.03.2026"_s,
          u"Sigortalı İş Kanunun 30 uncu Maddesine Göre Çalıştırılıyorsa"_s, u"Eski Hükümlü :"_s, u"Sakat :"_s,
          u"D - BEYAN VE TAAHHÜTLER"_s,
          u"Yukarıdaki yazılı hususların sigortalının Nüfus Cüzdanındaki ve beyan ettiği resmi belgelerdeki kayıtlara uygun "
          "bulunduğunu ve doğru olduğunu, sigortalı işyerimizden ayrıldığında Kuruma usulüne uygun bildireceğimi beyan ederim."_s,
          u"İşverenin Veya Vekilinin"_s, u"Adı-Soyadı İmzası, Mühür veya Kaşesi"_s, u"07.0500.047.00"_s},
         {{u"Maas_ES"_s, u"ES-1"_s}, {u"SigortaKolu"_s, 2}}},
        {"ek7",
         {u"EK-7"_s, u"SİGORTALI BİLDİRİM BELGESİ"_s, u"(Sigortalı Tarafından Düzenlenerek Kuruma Verilir)"_s,
          u"B- BİLDİRİMDE BULUNAN SİGORTALININ"_s, u"KİMLİK BİLGİLERİ"_s, u"D- ÇALIŞMAYA BAŞLANILAN İŞYERİNİN"_s,
          u"17 İşverenin Adı - Soyadı / Ünvanı"_s, u"18 İşyeri Sicil No"_s, u"19 İşverenin Adresi"_s, u"20 Beyan ve Taahhüt"_s,
          u"Çankaya SGK SİGORTA MÜDÜRLÜĞÜNE"_s,
          u"Yukarıdaki ünvanı, adresi ve İşyeri Sicil Numarasını belirttiğim işyerinde 02.03.2026 tarihinden "
          "itibaren çalışmaya başladığımı ve bu bildirgedeki bilgilerin gerçeğe uygun olduğunu beyan ederim."_s,
          u"Bildirimde Bulunan Sigortalının"_s, u"Adı-Soyadı ve İmzası"_s, u"NOT : Bu Bildirgeye, Nüfus Cüzdan Fotokopinizi Ekleyiniz."_s,
          u"07.1000.001.00"_s},
         {{u"Maas_Es"_s, u"ES-1"_s}, {u"SigortaMudur"_s, u"Çankaya SGK"_s}}},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(c.kind);
        QVariantMap values = form;
        // Adds the per-kind columns to the shared ones. A key present in both would take the
        // per-kind value.
        values.insert(c.form);
        const QString pdf = outDir() + u"/form_%1_filled.pdf"_s.arg(kind);
        report::writePdf(f.print(kind, f.declaration(kind, pid, values)), pdf);
        const QString text = pdftotext(pdf, 1);
        // Fixed texts are matched on the flattened text, because long sentences wrap over several
        // PDF lines.
        const QString flat = normalized(text);
        for (const QString& t : shared + c.texts) EXPECT_TRUE(flat.contains(t)) << t.toStdString();

        // Placement checks use the unflattened lines, so a value only counts when it shares its
        // label's line, or the following `below` lines.
        const QStringList lines = text.split(u'\n');
        // Each entry requires its value on the first line holding its label. below widens this to
        // the lines under a caption that stands above its value. The two "Diğer :" entries require
        // both values on that one line.
        const struct {
            QString label, value;
            int below = 0; // a caption above its value
        } placed[] = {
            {u"TC Kimlik No."_s, u"12345678901"_s},
            {u"Vergi Kimlik No"_s, u"9876543210"_s},
            {u"İlk Soyadı"_s, u"Aksoy"_s},
            {u" Adı "_s, u"Elif"_s},
            {u"Baba Adı"_s, u"Hasan"_s},
            {u"Ana Adı"_s, u"Fatma"_s},
            {u"Doğum Yeri"_s, u"Ankara"_s},
            {u"Doğum Tarihi"_s, u"14.05.1990"_s},
            {u"Posta Kodu :"_s, u"06100"_s},
            {u"Ev Tel :"_s, u"0312 555 11 22"_s},
            {u"Cep Tel :"_s, u"0532 555 33 44"_s},
            {u"T.C. Emekli Sandığı"_s, u"ES-1"_s},
            {u"Bağ-Kur"_s, u"BK-2"_s},
            {u"Diğer :"_s, u"Esnaf Sandığı"_s},
            {u"Diğer :"_s, u"DG-3"_s},
            {u"Kontrol"_s, u"K12345"_s, 1},
            {u"SİGORTA SİCİL NUMARASI"_s, u"12-3456789-01"_s, 2},
            {u"Mahalle / Köy"_s, u"Etlik"_s, 1},
            {u"İşverenin Adı - Soyadı / Ünvanı"_s, firm, 1},
        };
        for (const auto& p : placed)
            EXPECT_TRUE(lineWith(lines, p.label, p.below).contains(p.value)) << p.label.toStdString() << " / " << p.value.toStdString();
    }
}

// No fixed text of any form is cut short: each fits the box it is printed in.
TEST(DeclarationPrintouts, EveryFixedTextOfEveryFormFitsItsBox)
{
    FormDb f;
    // An 8×8 image used only as a paint device at 1200 dpi. 1200 / 0.0254 is about 47244.09, which
    // int() truncates to 47244 dots per metre.
    QImage device(8, 8, QImage::Format_ARGB32);
    const int dpm = int(1200 / 0.0254);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    // A person with no data, so only the fixed texts carry content.
    const qint64 pid = f.person({});
    const struct {
        const char* kind;
        qint64 id;
    } forms[] = {{"ek2", f.declaration(u"ek2"_s, pid)},
                 {"ek7", f.declaration(u"ek7"_s, pid)},
                 {"ek4", f.visit(pid)},
                 {"ek5", f.relative(u"ViziteYakin"_s, pid)},
                 {"ek6", f.relative(u"YakinSaglik"_s, pid)}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.kind);
        const report::Document doc = f.print(QString::fromLatin1(form.kind), form.id);
        for (const report::PlacedItem& p : doc.pages.front().items) {
            // Only fixed, single-line, fixed-size texts with content are measured. Wrapped or
            // growing items may take more lines or height instead of width.
            if (p.item.kind != report::ItemKind::Text || !p.item.literal || p.item.wordWrap || p.item.grows || p.text.isEmpty()) continue;
            const QFontMetricsF fm(report::toQFont(p.item.font), &device);
            // Converts the advance from 1200-dpi pixels to millimetres, so 1200 pixels are 25.4
            // mm.
            const double needMm = fm.horizontalAdvance(p.text) * 25.4 / 1200;
            // The text must fit the rect's width less the padding on both sides, with 0.01
            // tolerance.
            EXPECT_LE(needMm, p.rect.width() - 2 * p.item.padding + 0.01) << p.text.toStdString();
        }
    }
}

} // namespace
