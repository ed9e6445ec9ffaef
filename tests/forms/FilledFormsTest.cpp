/*
 * Fills every sized text column of the database to its full declared width, prints each form, and
 * checks that no value's ink overlaps a fixed text or another value. It also checks that the
 * listed main fields print uncut. The forms' rows must exist before fillToWidths runs so that they
 * are filled too. When pdftotext is present, each form is also written to PDF, its words and boxes
 * are read back with -bbox, and these are checked for overlaps and for the main values appearing
 * in full.
 */
#include "FormPrintSupport.h"

#include "support/LineBoxes.h"

#include <QRegularExpression>

namespace {

using namespace tirsa;
using namespace tirsa::forms::test;
using report::PlacedItem;

// Same whitespace collapsing as elsewhere, so wrapped lines compare equal to the unwrapped text.
QString words(QString s) { return s.replace(QRegularExpression(u"\\s+"_s), u" "_s).trimmed(); }

// Every text column of every table filled to its declared width with wide capitals, digits and
// Turkish words; the long texts (no width) get a 120-letter address's worth.
void fillToWidths(db::Database& db)
{
    // The pattern is 32 characters. filled(n) repeats it n/32+1 times and keeps the first n: for
    // n=40 it repeats twice, giving 64, and cuts to 40.
    const QString pattern = u"ĞŞMW 0123 Çığır Öğün Şükrü İĞNE "_s;
    auto filled = [&](int n) { return pattern.repeated(n / int(pattern.size()) + 1).left(n); };
    // Only text(N) columns, matched case-insensitively, and LongText columns get a value. Every
    // other type is left unchanged.
    static const QRegularExpression textWidth(u"^text\\((\\d+)\\)$"_s, QRegularExpression::CaseInsensitiveOption);
    const db::ResultSet tables = db.query(u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"_s);
    for (const QVariantList& t : tables.rows) {
        const QString table = t[0].toString();
        // The change history takes no changes; the rights are looked up by their area's name.
        if (table == u"Gecmis" || table == u"KullaniciYetki") continue;
        const db::ResultSet cols = db.query(u"SELECT name, type FROM pragma_table_info(:t)"_s, {{u"t"_s, table}});
        QStringList sets;
        QVariantMap values;
        for (const QVariantList& c : cols.rows) {
            const QString name = c[0].toString(), type = c[1].toString();
            if (name == u"Cinsiyet" || name == u"MedeniHal") continue; // the tick boxes' rules
            int width = 0;
            if (const auto m = textWidth.match(type); m.hasMatch())
                width = m.captured(1).toInt();
            else if (type.compare(u"LongText"_s, Qt::CaseInsensitive) == 0)
                width = 120;
            if (width == 0) continue;
            sets << u"\"%1\"=:%1"_s.arg(name);
            values.insert(name, filled(width));
        }
        // One UPDATE per table with no WHERE, so every row of the table is filled. Column and
        // table names are quoted.
        if (!sets.isEmpty()) db.exec(u"UPDATE \"%1\" SET %2"_s.arg(table, sets.join(u',')), values);
    }
}

std::vector<QRectF> inkBoxes(const PlacedItem& p) { return test::lineBoxes(p, true); }

struct Word {
    QRectF box;
    QString text;
};

// The words of a PDF's first page with their boxes, as a PDF reader finds them.
std::vector<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    // Reads only page 1 and writes the bbox HTML to standard output ("-").
    p.start(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-bbox"_s, pdf, u"-"_s});
    // Waits up to 60 seconds, then takes whatever output was produced.
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression wordRe(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    std::vector<Word> out;
    for (auto m = wordRe.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        const QPointF a(w.captured(1).toDouble(), w.captured(2).toDouble()), b(w.captured(3).toDouble(), w.captured(4).toDouble());
        QString text = w.captured(5);
        // Restores the four escaped characters pdftotext writes, so words compare with the printed
        // text.
        text.replace(u"&amp;"_s, u"&"_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
        out.push_back({QRectF(a, b), text});
    }
    return out;
}

// Each form printed from a database filled to its widths: no value is printed over the form's own
// words or over another value, and the values the clerk reads first are printed whole.
TEST(FilledForms, LongValuesStayInTheirPlacesAndTheMainOnesArePrintedWhole)
{
    FormDb f;
    // Set here because fillToWidths skips MedeniHal.
    const qint64 pid = f.person({{u"MedeniHal"_s, u"Evli"_s}});
    f.premiumLines(pid, 2);
    const struct {
        const char* kind;
        qint64 id;
        QStringList whole; // fields whose value must print without a cut
    } forms[] = {
        {"ek2", f.declaration(u"ek2"_s, pid), {u"Personel.Adres"_s, u"Adi"_s, u"Soyadi"_s, u"Nufus_Ilce"_s}},
        {"ek7", f.declaration(u"ek7"_s, pid), {u"Adi"_s, u"Soyadi"_s, u"Nufus_Ilce"_s, u"SigortaMudur"_s}},
        {"ek4", f.visit(pid), {u"AdSoyad"_s, u"Personel.Adres"_s, u"Kaza_Yer"_s, u"UcretYazi"_s}},
        {"ek5", f.relative(u"ViziteYakin"_s, pid), {u"AdSoyad"_s, u"Yakin_AdSoyad"_s}},
        {"ek6", f.relative(u"YakinSaglik"_s, pid), {u"AdSoyad"_s, u"Yakin_AdSoyad"_s}},
        {"iab",
         f.insert(u"IAB"_s, {{u"PersonelID"_s, pid}, {u"FirmaID"_s, f.firm()}}),
         {u"Unvan"_s, u"Firma.Adres"_s, u"Personel.Adres"_s, u"AdSoyad"_s, u"Cikis_Neden"_s}},
        {"iab-dilekce",
         f.insert(u"IABDil"_s, {{u"PersonelID"_s, pid}, {u"Odenek_Alma"_s, 1}}),
         {u"Odenek_Banka"_s, u"Odenek_Sube"_s, u"Adres"_s, u"AdSoyad"_s}},
        {"hizmet-akdi",
         f.insert(u"IsAkit"_s, {{u"PersonelID"_s, pid},
                                {u"FirmaID"_s, f.firm()},
                                {u"BrutTur"_s, 3},
                                {u"BrutUcret"_s, 45000.75},
                                {u"Akit_Bas"_s, QDate(2026, 1, 5)},
                                {u"Akit_Bit"_s, QDate(2027, 1, 4)}}),
         {u"Akit_Bas"_s, u"Akit_Bit"_s, u"BrutUcret"_s, u"Unvan"_s, u"Adres"_s, u"AdSoyad"_s}},
    };
    // Runs after all form rows are inserted, so their text columns are filled too.
    fillToWidths(f.db);
    // The hizmet-akdi wage of 45000.75 must print with a dot between thousands and a comma before
    // the decimals.
    const QString expectedWage = u"Aylık Brüt 45.000,75"_s;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.kind);
        const report::Document doc = f.print(QString::fromLatin1(form.kind), form.id);
        ASSERT_EQ(doc.pages.size(), 1u);
        std::vector<const PlacedItem*> fixedTexts, values;
        for (const PlacedItem& p : doc.pages.front().items)
            if (p.item.kind == report::ItemKind::Text && !p.lines.isEmpty()) (p.item.literal ? fixedTexts : values).push_back(&p);
        // Every ink box of every value is tested against every fixed text's boxes and every other
        // value's boxes, so each pair of values is tested in both directions.
        for (const PlacedItem* v : values) {
            const auto ink = inkBoxes(*v);
            for (const QRectF& a : ink) {
                for (const PlacedItem* t : fixedTexts)
                    for (const QRectF& b : inkBoxes(*t))
                        EXPECT_FALSE(a.intersects(b)) << v->item.text.toStdString() << " over \"" << t->text.toStdString() << '"';
                for (const PlacedItem* w : values)
                    if (w != v)
                        for (const QRectF& b : inkBoxes(*w))
                            EXPECT_FALSE(a.intersects(b)) << v->item.text.toStdString() << " over " << w->item.text.toStdString();
            }
        }
        for (const QString& field : form.whole) {
            bool found = false;
            for (const PlacedItem* v : values) {
                // A value belongs to a field when its expression names the field in quotes or
                // brackets. Several items may match one field.
                if (!v->item.text.contains(u'"' + field + u'"') && !v->item.text.contains(u'[' + field + u']')) continue;
                found = true;
                EXPECT_FALSE(v->cut) << field.toStdString() << ": " << v->lines.join(u" | "_s).toStdString();
                // Not cut, and the printed lines hold every word of the full text.
                EXPECT_EQ(words(v->lines.join(u' ')), words(v->text)) << field.toStdString();
            }
            EXPECT_TRUE(found) << field.toStdString();
        }
        if (QByteArray(form.kind) == "hizmet-akdi") EXPECT_TRUE(texts(doc, 0).join(u'|').contains(expectedWage));

        // Read back from the PDF: no word is printed over another, and the whole values are there.
        if (!havePdftotext()) continue;
        const QString pdf = outDir() + u"/filled-%1.pdf"_s.arg(QString::fromLatin1(form.kind));
        report::writePdf(doc, pdf);
        const std::vector<Word> pdfWordList = pdfWords(pdf);
        ASSERT_FALSE(pdfWordList.empty());
        for (size_t i = 0; i < pdfWordList.size(); ++i) {
            const QRectF& a = pdfWordList[i].box;
            // Each box is shrunk by 0.3 at both sides and by 20% of its height at top and bottom.
            // A box 10 high loses 2 at each end, so words that only touch or share line spacing do
            // not count.
            const QRectF inner = a.adjusted(0.3, a.height() * 0.2, -0.3, -a.height() * 0.2);
            // Starting j after i tests each pair of words once.
            for (size_t j = i + 1; j < pdfWordList.size(); ++j)
                EXPECT_FALSE(inner.intersects(
                    pdfWordList[j].box.adjusted(0.3, pdfWordList[j].box.height() * 0.2, -0.3, -pdfWordList[j].box.height() * 0.2)))
                    << '"' << pdfWordList[i].text.toStdString() << "\" and \"" << pdfWordList[j].text.toStdString() << '"';
        }
        QStringList all;
        for (const Word& w : pdfWordList) all << w.text;
        // Joining with spaces lets a value wrapped over several lines still match as one collapsed
        // string.
        const QString page = all.join(u' ');
        for (const QString& field : form.whole)
            for (const PlacedItem* v : values)
                if (v->item.text.contains(u'"' + field + u'"') || v->item.text.contains(u'[' + field + u']'))
                    EXPECT_TRUE(page.contains(words(v->text))) << field.toStdString() << ": " << words(v->text).toStdString();
    }
}

} // namespace
