/*
 * Exports a grid through each format the grid offers (xlsx, text, HTML, XML) and reads the files
 * back to compare rows, groups, cell values and escaping. readSheet extracts the spreadsheet's XML
 * parts with the external unzip program and rebuilds the cells as text, so the xlsx tests need
 * unzip on the path. Each test builds its own GridFixture and writes into that fixture's temporary
 * directory. The save dialog is replaced through gridServices().saveFileName, so a returned path
 * means the file is written and an empty one means the dialog was cancelled.
 */
#include "GridFixture.h"

#include "listview/ListExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::GridFixture;

namespace {

QString unzipEntry(const QString& zip, const QString& entry)
{
    QProcess p;
    // -p writes the entry to standard output. A missing program or entry gives an empty string,
    // and the XML readers then find no rows.
    p.start(u"unzip"_s, {u"-p"_s, zip, entry});
    // Waits at most 30 seconds; output read after a timeout may be partial.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of a worksheet as text, row by row, with shared strings resolved.
QList<QStringList> readSheet(const QString& xlsx)
{
    QStringList shared;
    QXmlStreamReader ss(unzipEntry(xlsx, u"xl/sharedStrings.xml"_s));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") shared << ss.readElementText();

    QList<QStringList> rows;
    QXmlStreamReader xml(unzipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s));
    QString type;
    int col = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") rows.append(QStringList());
        // The cell's column comes from the letters of its reference, read as base 26 with A as 1
        // and then moved to start at 0. For example "C3" gives 3 and then 2, and "AA1" gives
        // 1*26+1 = 27 and then 26. Only uppercase A to Z give correct values.
        if (xml.name() == u"c") {
            type = xml.attributes().value(u"t"_s).toString();
            const QString ref = xml.attributes().value(u"r"_s).toString();
            col = 0;
            for (QChar ch : ref) {
                if (!ch.isLetter()) break;
                col = col * 26 + (ch.unicode() - 'A' + 1);
            }
            --col;
        }
        // A value is taken from <v>, or from <t> for inline strings. The cell's type is remembered
        // from its <c> element, which comes before these.
        if (xml.name() == u"v" || (xml.name() == u"t" && type == u"inlineStr")) {
            const QString v = xml.readElementText();
            QStringList& r = rows.last();
            while (r.size() <= col) r << QString();
            // Type "s" means v is an index into the shared strings. Any other value is kept as
            // written, so dates and money stay numbers.
            r[col] = type == u"s" ? shared.value(v.toInt()) : v;
        }
    }
    return rows;
}

} // namespace

TEST(ListExport, SpreadsheetHoldsEveryRowWithGroupsExpanded)
{
    GridFixture f;
    f.ds->open();
    f.grid->groupBy(u"Firma"_s);
    // Collapsing only changes the view; the export must still write every row of every group.
    f.grid->view()->collapseAll(); // collapsed groups are still written out
    const QString path = f.dir.file(u"liste.xlsx"_s);
    QString error;
    ASSERT_TRUE(f.grid->exportTo(ExportFormat::Xlsx, path, &error)) << error.toStdString();

    const QList<QStringList> rows = readSheet(path);
    // One caption row, three Firma groups (Ağaç, Çelik, Tirsa) and the eight persons.
    ASSERT_EQ(rows.size(), 1 + 3 + 8);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"Ad Soyad", "Firma", "Doğum Tarihi"}));
    EXPECT_EQ(rows[1].value(0), u"Firma : Ağaç (Kayıt Sayısı : 2)"_s);
    EXPECT_EQ(rows[2].value(0), u"Irmak"_s);
    // 30003 is Irmak's stored day number, written unchanged as the cell's number.
    EXPECT_EQ(rows[2].value(2), u"30003"_s); // a date is a spreadsheet date
    EXPECT_EQ(rows[2].value(6), u"3000"_s);  // money is a number
    // Exactly one .xlsx file, hidden files included, so no temporary or duplicate file is left
    // beside the target.
    EXPECT_TRUE(QDir(f.dir.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u".xlsx"_s).size() == 1);
}

TEST(ListExport, TextHtmlAndXmlHoldTheSameRows)
{
    GridFixture f;
    f.ds->open();
    // Sorts by Ad Soyad, so Cem comes first and Çetin second.
    f.grid->clickHeader(0);
    QString error;

    const QString txt = f.dir.file(u"l.txt"_s);
    ASSERT_TRUE(f.grid->exportTo(ExportFormat::Text, txt, &error));
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(t.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One caption line and eight person lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith(u"Ad Soyad\tFirma\tDoğum Tarihi"_s));
    EXPECT_TRUE(lines[2].startsWith(u"Çetin\tÇelik\t"_s));
    EXPECT_TRUE(lines[1].contains(u"\t2.000,00"_s)); // the grid's display format

    const QString html = f.dir.file(u"l.html"_s);
    ASSERT_TRUE(f.grid->exportTo(ExportFormat::Html, html, &error));
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(h.readAll());
    // One <tr> for the captions and one per person.
    EXPECT_EQ(page.count(u"<tr>"_s), 1 + 8);
    EXPECT_TRUE(page.contains(u"<th>Kota Miktarı (Gün)</th>"_s));

    const QString xmlPath = f.dir.file(u"l.xml"_s);
    ASSERT_TRUE(f.grid->exportTo(ExportFormat::Xml, xmlPath, &error));
    QFile x(xmlPath);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&x);
    QStringList names;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"cell" && xml.attributes().value(u"field"_s) == u"ADSOYAD")
            names << xml.readElementText();
    EXPECT_FALSE(xml.hasError());
    // The XML must hold the names in the same order as the grid shows them.
    EXPECT_EQ(names, f.names());
}

// A grouped list with an empty row: the XML holds the groups with their rows inside, a cell per
// shown column in the list's order, an empty cell read back empty, and the same lines in the same
// order as the text export.
TEST(ListExport, XmlHoldsTheGroupsRowsAndCellsOfTheTextExport)
{
    GridFixture f;
    // A row with only a name. Its empty Firma forms a group of its own, and its other cells are
    // empty.
    f.db->exec(u"INSERT INTO Kisi (AdSoyad) VALUES ('Ufuk')"_s);
    f.ds->open();
    f.grid->groupBy(u"Firma"_s);
    f.grid->view()->collapseAll();
    QString error;
    const auto written = [&](ExportFormat format) {
        const QString path = f.dir.file(u"g"_s + exportExtension(format));
        EXPECT_TRUE(f.grid->exportTo(format, path, &error)) << error.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    QStringList textLines = written(ExportFormat::Text).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(textLines.isEmpty());
    // Group lines in the text export begin with tabs, which are removed so the lines compare with
    // the group captions in the XML.
    textLines.removeFirst(); // the captions
    for (QString& l : textLines)
        while (l.startsWith(u'\t') && l.contains(u"Firma : "_s)) l.remove(0, 1);

    QStringList fields;
    for (const ListColumn& c : GridFixture::columns()) fields << c.field;
    QXmlStreamReader xml(written(ExportFormat::Xml));
    // path is the stack of open element names. It is used to see whether a row's parent element is
    // a group.
    QStringList xmlLines, path, rowCells, rowFields;
    QString ufuk;
    int rowsOutsideGroups = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (xml.name() == u"group") xmlLines << xml.attributes().value(u"text"_s).toString();
            if (xml.name() == u"row") {
                rowCells.clear();
                rowFields.clear();
                // A row whose parent element is not a group would lie outside any group.
                rowsOutsideGroups += path.value(path.size() - 2) != u"group";
            }
            if (xml.name() == u"cell") {
                rowFields << xml.attributes().value(u"field"_s).toString();
                rowCells << xml.readElementText();
                // readElementText has already consumed the cell's end element, so the cell is
                // popped here instead of in the end-element branch.
                path.removeLast();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"row") {
                // Every row must have one cell per shown column, in column order.
                EXPECT_EQ(rowFields, fields);
                xmlLines << rowCells.join(u'\t');
                if (rowCells.value(0) == u"Ufuk") ufuk = rowCells.join(u'|');
            }
            path.removeLast();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rowsOutsideGroups, 0);
    EXPECT_EQ(xmlLines, textLines);
    // Four groups (Ağaç, Çelik, Tirsa and the empty Firma) and nine persons.
    EXPECT_EQ(xmlLines.size(), 4 + 9);
    // Seven cells joined with "|": the name followed by six empty cells.
    EXPECT_EQ(ufuk, u"Ufuk||||||"_s);
}

TEST(ListExport, AnUnwritablePathGivesAClearMessageAndNoFile)
{
    GridFixture f;
    f.ds->open();
    // A path inside a folder that does not exist, and below it a folder named like an xlsx file,
    // so both a missing parent and a path that is a directory are tried.
    const QString missingFolder = f.dir.file(u"yok/liste"_s);
    QDir().mkpath(f.dir.file(u"klasor.xlsx"_s));
    for (ExportFormat fmt : {ExportFormat::Xlsx, ExportFormat::Text, ExportFormat::Html, ExportFormat::Xml}) {
        for (const QString& path : {missingFolder + exportExtension(fmt), f.dir.file(u"klasor.xlsx"_s)}) {
            QString error;
            EXPECT_FALSE(f.grid->exportTo(fmt, path, &error)) << path.toStdString();
            EXPECT_TRUE(error.startsWith(u"İhraç çıkış dosyası oluşturulamıyor"_s)) << error.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(missingFolder + u".xlsx"_s));
    // Nothing half-written is left beside the targets.
    const QStringList left = QDir(f.dir.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Any file whose name contains one of the four extensions counts, temporary names included.
    EXPECT_TRUE(left.filter(QRegularExpression(u"\\.(xlsx|txt|html|xml)"_s)).isEmpty()) << left.join(u' ').toStdString();
}

TEST(ListExport, TheSaveDialogProposesTheWindowCaptionAndTheExtension)
{
    GridFixture f;
    f.ds->open();
    struct Case {
        ExportFormat format;
        const char* name;
        const char* filter;
        const char* caption;
    };
    const Case cases[] = {
        {ExportFormat::Xlsx, "Araç Tanımlamaları.xlsx", "*.xlsx", "Excel e ihraç et (*.xlsx)"},
        {ExportFormat::Text, "Araç Tanımlamaları.txt", "*.txt", "Text olarak ihraç et (*.txt)"},
        {ExportFormat::Html, "Araç Tanımlamaları.html", "*.html", "Web sayfası olarak ihraç et (*.html)"},
        {ExportFormat::Xml, "Araç Tanımlamaları.xml", "*.xml", "XML olarak ihraç et (*.xml)"},
    };
    for (const Case& c : cases) {
        QString proposed, filter, caption;
        gridServices().saveFileName = [&](QWidget*, const QString& cap, const QString& p, const QString& fl) {
            proposed = p;
            filter = fl;
            caption = cap;
            // An empty path counts as cancelled: nothing is written and no message is raised.
            return QString(); // cancelled: nothing written
        };
        f.grid->exportWithDialog(c.format);
        // The proposed name is the window title plus the format's extension.
        EXPECT_EQ(proposed, QString::fromUtf8(c.name));
        EXPECT_EQ(filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    }
    EXPECT_TRUE(f.boxes.isEmpty());

    // Confirmed: the file is written where the dialog says.
    const QString target = f.dir.file(u"secilen.txt"_s);
    gridServices().saveFileName = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    f.grid->exportWithDialog(ExportFormat::Text);
    EXPECT_TRUE(QFile::exists(target));
}

// Characters that mean something to a format come out as that format writes them, whatever else
// the cell holds: a tab or line break in a text line is a blank, markup is an entity, and XML gives
// back the text, its line breaks and tabs included, without the control characters it cannot hold.
TEST(ListExport, MarkupTabsAndLineBreaksInACellAreWrittenAsEachFormatNeeds)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* text; // the txt cell
        const char* html; // the html cell
        const char* xml;  // read back by an XML reader
    };
    // Each case stores one name and checks its cell in the text, HTML and XML exports. Text turns
    // a tab, line feed or carriage return into a blank. HTML escapes <, >, & and double quotes but
    // keeps whitespace and control characters. XML drops characters such as \x01 that it cannot
    // hold.
    const Case cases[] = {
        {"plain Turkish", "Şükrü Öztürk", "Şükrü Öztürk", "Şükrü Öztürk", "Şükrü Öztürk"},
        {"markup", "<b>A&B</b> \"C\"", "<b>A&B</b> \"C\"", "&lt;b&gt;A&amp;B&lt;/b&gt; &quot;C&quot;", "<b>A&B</b> \"C\""},
        {"tab and breaks", "a\tb\nc\rd", "a b c d", "a\tb\nc\rd", "a\tb\nc\nd"}, // XML reads a carriage return as a line break
        {"control character", "x\x01y", "x\x01y", "x\x01y", "xy"},
        {"markup at both ends", "&x<", "&x<", "&amp;x&lt;", "&x<"},
        {"markup after long plain runs", "Çalışma Dairesi<q>&r\"sabcdefghijklmn>", "Çalışma Dairesi<q>&r\"sabcdefghijklmn>",
         "Çalışma Dairesi&lt;q&gt;&amp;r&quot;sabcdefghijklmn&gt;", "Çalışma Dairesi<q>&r\"sabcdefghijklmn>"},
        {"control character and tab at word edges", "abcdefg\x01hijklmno\tp", "abcdefg\x01hijklmno p", "abcdefg\x01hijklmno\tp",
         "abcdefghijklmno\tp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(false);
        f.db->exec(u"INSERT INTO Kisi (AdSoyad) VALUES (:a)"_s, {{"a", QString::fromUtf8(c.stored)}});
        f.ds->open();
        QString error;
        const auto written = [&](ExportFormat format) {
            const QString path = f.dir.file(u"l"_s + exportExtension(format));
            EXPECT_TRUE(f.grid->exportTo(format, path, &error)) << error.toStdString();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        };
        const QList<QByteArray> lines = written(ExportFormat::Text).split('\n');
        ASSERT_GE(lines.size(), 2);
        // The first tab-separated field of the row, which is the Ad Soyad cell.
        EXPECT_EQ(lines[1].split('\t').value(0), QByteArray(c.text));
        EXPECT_TRUE(written(ExportFormat::Html).contains("<td>" + QByteArray(c.html) + "</td>"));
        QXmlStreamReader xml(written(ExportFormat::Xml));
        QStringList cells;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"cell" &&
                xml.attributes().value(u"field"_s) == u"ADSOYAD")
                cells << xml.readElementText();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(cells, QStringList{QString::fromUtf8(c.xml)});
    }
}
