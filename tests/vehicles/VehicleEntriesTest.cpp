/*
 * Tests the entry dialogs of a vehicle's record window (movements, fuel, OGS and maintenance) by
 * driving them as a user would. Each test builds an `Entries` program with one person and one
 * vehicle and opens a `Record` on the vehicle. It picks a `ListSection` by dataset name and
 * presses its buttons to get a `ListEditor`, then types into that editor's inputs with `type`.
 * Results are checked in the database, the section's list, the details text and captured reports.
 * `MessageScript` records the message boxes shown and gives them scripted answers. After a dialog
 * closes, `app::test::flushDeletes` must run before `s.editor()` reads as null and a new dialog
 * can open.
 */
#include "VehicleTestSupport.h"

#include "app/Messages.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using namespace tirsa::vehicles::test;
using app::ListEditor;
using app::ListSection;
using app::MessageScript;

namespace {

// A vehicle with a driver and nothing else, its record window open.
struct Entries {
    // Declared first on purpose: members are initialised in declaration order, so `driver` and
    // `vehicle` below can only be added once `p` exists.
    Program p;
    qint64 driver = p.addPerson(u"Ali Veli"_s);
    qint64 vehicle = p.addVehicle(u"06 ABC 12"_s);
};

QWidget* inputOf(ListEditor* e, const char* field) { return e->form().input(QString::fromLatin1(field)); }

// What a person does in each kind of input: types into text, number and date boxes (dd.MM.yyyy)
// and leaves them with Tab, types the start of a drop-down's entry.
void type(ListEditor* e, const char* field, const QString& text)
{
    // An input is found by its field name in the editor's form; a wrong name gives null, which is
    // caught on the next line.
    QWidget* in = inputOf(e, field);
    ASSERT_NE(in, nullptr) << field;
    focusOn(in);
    // A drop-down gets the whole entry typed. It must then show exactly that text, so a name that
    // matches no entry fails here.
    if (auto* combo = qobject_cast<QComboBox*>(in)) {
        typeText(combo, text);
        EXPECT_EQ(combo->currentText(), text) << field;
        return;
    }
    // The dots are dropped because the sections advance on their own: "05.01.2026" becomes "05" +
    // "01" + "2026" = "05012026". The date read back must then print as the text given.
    if (auto* date = qobject_cast<QDateEdit*>(in)) {
        // The sections fill one after the other: day, month, year.
        typeText(date, text.left(2) + text.mid(3, 2) + text.mid(6));
        EXPECT_EQ(date->date().toString(u"dd.MM.yyyy"_s), text) << field;
        return;
    }
    // A memo gets no Tab, since in a plain text edit Tab goes into the text instead of moving the
    // focus.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(in)) {
        typeText(memo, text);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(in);
    ASSERT_NE(line, nullptr) << field;
    // Ctrl+A selects what the box already shows so the typing replaces it. The closing Tab leaves
    // the box, which is when it takes the value.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    typeText(line, text);
    QTest::keyClick(line, Qt::Key_Tab);
}

// The table name is put straight into the SQL, so `table` must be a real table name; the result is
// its row count over all vehicles.
int lines(Program& p, const char* table) { return p.count(u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(table))); }

// Finds the column whose header caption is `caption` and returns the display text at list position
// `pos`.
QString cell(const ListSection& s, int pos, const char* caption)
{
    const listview::ListModel* m = s.grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QString::fromUtf8(caption))
            return m->data(m->indexOfPos(pos, c), Qt::DisplayRole).toString();
    // No column had that caption: "?" matches no expected value, so a renamed column fails the
    // comparison instead of crashing.
    return u"?"_s;
}

} // namespace

TEST(VehicleEntries, AMovementOf12000To12350Made350InTheDialogTheListTheDetailsAndTheReport)
{
    Entries t;
    Record r(t.p, t.vehicle);
    ListSection& s = r.section("AracHareket");
    s.button(u"Yeni"_s)->click();
    ListEditor* e = s.editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"Araç Hareket Bilgileri"_s);
    // The driver input has the focus as soon as the dialog opens, before anything is typed.
    EXPECT_EQ(e->focusWidget(), inputOf(e, "PersonelID")) << "the dialog starts on the driver";
    type(e, "PersonelID", u"Ali Veli"_s);
    type(e, "AlTarih", u"05.01.2026"_s);
    type(e, "GetTarih", u"06.01.2026"_s);
    type(e, "AlKm", u"12000"_s);
    type(e, "GetKm", u"12350"_s);
    type(e, "GIDISYER", u"Ankara"_s);
    // The form works out the distance before saving: 12350 − 12000 = 350.
    EXPECT_EQ(e->form().shownText(u"KM"_s), u"350"_s);
    e->saveButton()->click();
    app::test::flushDeletes();
    // Saving closes the dialog; the flush above lets its deletion land first.
    EXPECT_EQ(s.editor(), nullptr);
    EXPECT_EQ(t.p.count(u"SELECT COUNT(*) FROM AracHareket WHERE AracID=:v AND AlKm=12000 AND GetKm=12350"_s, {{u"v"_s, t.vehicle}}), 1);

    ASSERT_EQ(s.list().recordCount(), 1);
    EXPECT_EQ(cell(s, 0, "KM"), u"350"_s);
    EXPECT_EQ(cell(s, 0, "Personel"), u"Ali Veli"_s);
    const QStringList details = r.w->detailsText(u"AracHareket"_s);
    // The details show the fields in dialog order. The empty seventh entry is a field this test
    // never types.
    EXPECT_EQ(details, (QStringList{"Ali Veli", "05.01.2026", "06.01.2026", "12000", "12350", "350", "", "Ankara"}));

    CapturedReports reports;
    s.button(u"Rapor"_s)->click();
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_EQ(reports.shown[0].title, u"Araç Hareket Raporu"_s);
    ASSERT_EQ(reports.shown[0].data.rows.size(), 1);
    // The report's row carries the same 350 under YAPKM.
    EXPECT_EQ(reports.shown[0].data.value(0, u"YAPKM"_s).toInt(), 350);
}

TEST(VehicleEntries, EditOpensTheLineHighlightedInTheList)
{
    Entries t;
    const qint64 person = t.driver;
    for (int i = 0; i < 3; ++i)
        t.p.addMovement(t.vehicle, person, day(2026, 1, 10 + i), 1000 * (i + 1), day(2026, 1, 10 + i), 1000 * (i + 1) + 5);
    for (int i = 0; i < 3; ++i)
        t.p.db().exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, YakitAlKM) VALUES (:v, :p, :d, 'LPG', :k)"_s,
                      {{u"v"_s, t.vehicle}, {u"p"_s, person}, {u"d"_s, day(2026, 2, 1 + i)}, {u"k"_s, 5000 + i}});
    for (int i = 0; i < 3; ++i)
        t.p.db().exec(u"INSERT INTO OGSHAREKET (ARACID, PERSONELID, TARIH, YATAN_BAKIYE) VALUES (:v, :p, :d, :y)"_s,
                      {{u"v"_s, t.vehicle}, {u"p"_s, person}, {u"d"_s, day(2026, 3, 1 + i)}, {u"y"_s, 100 * (i + 1)}});
    for (int i = 0; i < 3; ++i)
        t.p.db().exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM) VALUES (:v, :d, :f, :k)"_s,
                      {{u"v"_s, t.vehicle}, {u"d"_s, day(2026, 4, 1 + i)}, {u"f"_s, u"Usta %1"_s.arg(i)}, {u"k"_s, 9000 + i}});
    Record r(t.p, t.vehicle);

    struct Case {
        const char* dataset;
        const char* field; // shown in the dialog, tells the lines apart
    };
    // "OGSHareket" is the dataset name; its table is OGSHAREKET.
    const Case cases[] = {{"AracHareket", "AlKm"}, {"AracYakit", "YakitAlKM"}, {"OGSHareket", "YATAN_BAKIYE"}, {"AracBakim", "BakimKM"}};
    for (const Case& c : cases) {
        ListSection& s = r.section(c.dataset);
        ASSERT_EQ(s.list().recordCount(), 3) << c.dataset;
        const QString field = QString::fromLatin1(c.field);
        // Each way of asking edits the line the list shows highlighted.
        const std::function<void()> ways[] = {
            [&] { s.button(u"Düzenle"_s)->click(); },
            [&] {
                // Return is pressed on row 2 and the double click goes to row 1, so the three ways
                // cover different rows and not just the first one.
                s.grid()->setCurrentPos(2);
                QTest::keyClick(s.grid()->view(), Qt::Key_Return);
            },
            [&] {
                s.grid()->setCurrentPos(1);
                Q_EMIT s.grid()->rowDoubleClicked(1);
            },
        };
        for (const auto& way : ways) {
            way();
            ListEditor* e = s.editor();
            ASSERT_NE(e, nullptr) << c.dataset;
            const int pos = s.grid()->currentPos();
            // When the list has no column for the field, its list key is read instead, and only
            // the key check below applies.
            const QString listed = s.list().valueAt(pos, s.list().hasField(field) ? field : s.def().listKey).toString();
            EXPECT_EQ(s.dataset().state(), db::Dataset::State::Edit) << c.dataset;
            if (s.list().hasField(field)) EXPECT_EQ(s.dataset().value(field).toString(), listed) << c.dataset << " row " << pos;
            // An empty list key falls back to the key field itself.
            const QString key = s.def().listKey.isEmpty() ? s.def().keyField : s.def().listKey;
            EXPECT_EQ(s.dataset().value(s.def().keyField).toString(), s.list().valueAt(pos, key).toString()) << c.dataset;
            e->closeButton()->click();
            // The dialog is closed and flushed before the next way, so each way opens a fresh
            // editor.
            app::test::flushDeletes();
        }
    }
}

TEST(VehicleEntries, ClosingADialogWithoutSavingLeavesNoLine)
{
    Entries t;
    Record r(t.p, t.vehicle);
    struct Case {
        const char* dataset;
        const char* field;
        QString typed;
        // `out` is how the dialog is left without saving: close button, Escape, or closing the
        // window directly.
        std::function<void(ListEditor*)> out;
    };
    const Case cases[] = {
        {"AracBakim", "BakimFirma", u"Oto Usta"_s, [](ListEditor* e) { e->closeButton()->click(); }},
        {"AracBakim", "BakimFirma", u"Oto Usta"_s, [](ListEditor* e) { QTest::keyClick(e, Qt::Key_Escape); }},
        {"AracHareket", "GIDISYER", u"İzmir"_s, [](ListEditor* e) { e->close(); }},
        {"OGSHareket", "YATAN_BAKIYE", u"150"_s, [](ListEditor* e) { e->closeButton()->click(); }},
    };
    for (const Case& c : cases) {
        ListSection& s = r.section(c.dataset);
        s.button(u"Yeni"_s)->click();
        ASSERT_NE(s.editor(), nullptr) << c.dataset;
        // "İzmir" starts with a non-ASCII letter, so it goes through the unicode path of
        // `typeText`.
        type(s.editor(), c.field, c.typed);
        c.out(s.editor());
        app::test::flushDeletes();
        EXPECT_EQ(s.editor(), nullptr) << c.dataset;
        // Closing unsaved also takes the dataset out of insert, back to browsing.
        EXPECT_EQ(s.dataset().state(), db::Dataset::State::Browse) << c.dataset;
    }
    // Only after all four cases: none of the ways out wrote a line to any table.
    for (const char* table : {"AracBakim", "AracHareket", "OGSHAREKET"}) EXPECT_EQ(lines(t.p, table), 0) << table;
}

TEST(VehicleEntries, DialogsSaveTheirLinesWhateverTheVehicleWindowDoesLater)
{
    Entries t;
    {
        Record r(t.p, t.vehicle);
        ListSection& fuel = r.section("AracYakit");
        fuel.button(u"Yeni"_s)->click();
        ListEditor* e = fuel.editor();
        auto* kind = qobject_cast<QComboBox*>(inputOf(e, "YakitTur"));
        ASSERT_NE(kind, nullptr);
        QStringList offered;
        for (int i = 0; i < kind->count(); ++i) offered << kind->itemText(i);
        EXPECT_EQ(offered, (QStringList{"Benzin", "Mazot", "LPG"}));
        // Not editable: typing "Mazot" below can only pick an existing entry.
        EXPECT_FALSE(kind->isEditable()) << "only the three can be chosen";
        type(e, "PersonelID", u"Ali Veli"_s);
        type(e, "AlTarih", u"07.01.2026"_s);
        type(e, "YakitTur", u"Mazot"_s);
        // Numbers are typed in Turkish form: a comma for decimals and dots for thousands. So
        // "45,5" is 45.5, listed as "45,50", and "2.030" is 2030, as the SQL check after the
        // window closes shows.
        type(e, "Miktar", u"45,5"_s);
        type(e, "Tutar", u"2.030"_s);
        e->saveButton()->click();
        app::test::flushDeletes();
        EXPECT_EQ(cell(fuel, 0, "Miktar"), u"45,50"_s);
        EXPECT_EQ(cell(fuel, 0, "Tutar"), u"2.030"_s);
        EXPECT_EQ(r.w->detailsText(u"AracYakit"_s).mid(0, 3), (QStringList{"Ali Veli", "Mazot", "07.01.2026"}));

        ListSection& tag = r.section("OGSHareket");
        tag.button(u"Yeni"_s)->click();
        e = tag.editor();
        EXPECT_EQ(e->windowTitle(), u"OGS Hareket Girişi"_s);
        EXPECT_TRUE(e->saveButton()->isDefault()) << "Enter saves";
        type(e, "PERSONELID", u"Ali Veli"_s);
        type(e, "YATAN_BAKIYE", u"250"_s);
        // Return in a number box triggers the default button and saves; no click is needed.
        QTest::keyClick(inputOf(e, "YATAN_BAKIYE"), Qt::Key_Return);
        app::test::flushDeletes();
        EXPECT_EQ(tag.editor(), nullptr);
        EXPECT_EQ(cell(tag, 0, "Ödemeyi Yapan Personel"), u"Ali Veli"_s);
        // The vehicle window is closed while the saved lines exist only through its dialogs. The
        // counts after the block show they reached the database anyway.
        r.w->closeButton()->click();
    }
    EXPECT_EQ(t.p.count(u"SELECT COUNT(*) FROM AracYakit WHERE YakitTur='Mazot' AND Miktar=45.5 AND Tutar=2030"_s), 1);
    EXPECT_EQ(t.p.count(u"SELECT COUNT(*) FROM OGSHAREKET WHERE YATAN_BAKIYE=250 AND ARACID=:v"_s, {{u"v"_s, t.vehicle}}), 1);

    // "Sil" asks and deletes the line the list shows.
    Record r(t.p, t.vehicle);
    // The first box to ask is answered yes, so "Sil" goes ahead.
    MessageScript boxes;
    boxes.answerYes();
    r.section("AracYakit").button(u"Sil"_s)->click();
    EXPECT_EQ(lines(t.p, "AracYakit"), 0);
    EXPECT_EQ(r.section("AracYakit").list().recordCount(), 0);
}

TEST(VehicleEntries, LettersInANumberBoxAreRefusedAndNothingIsSaved)
{
    Entries t;
    Record r(t.p, t.vehicle);
    // What each line needs besides, so that only the letters stand in the way.
    const QHash<QString, QList<QPair<const char*, QString>>> required{
        {u"AracHareket"_s, {{"PersonelID", u"Ali Veli"_s}}},
        {u"AracYakit"_s, {{"PersonelID", u"Ali Veli"_s}, {"AlTarih", u"07.01.2026"_s}}},
        {u"AracBakim"_s, {{"BakimTarih", u"08.01.2026"_s}, {"BakimFirma", u"Usta"_s}}},
        {u"OGSHareket"_s, {{"PERSONELID", u"Ali Veli"_s}}},
    };
    struct Case {
        const char* dataset;
        const char* field;
        const char* table;
    };
    const Case cases[] = {
        {"AracHareket", "AlKm", "AracHareket"}, {"AracHareket", "GetKm", "AracHareket"},      {"AracYakit", "YakitAlKM", "AracYakit"},
        {"AracYakit", "Miktar", "AracYakit"},   {"AracYakit", "Tutar", "AracYakit"},          {"AracBakim", "BakimKM", "AracBakim"},
        {"AracBakim", "Tutar", "AracBakim"},    {"OGSHareket", "YATAN_BAKIYE", "OGSHAREKET"},
    };
    for (const Case& c : cases) {
        ListSection& s = r.section(c.dataset);
        s.button(u"Yeni"_s)->click();
        ListEditor* e = s.editor();
        ASSERT_NE(e, nullptr) << c.field;
        for (const auto& [field, text] : required.value(QString::fromLatin1(c.dataset))) type(e, field, text);
        MessageScript boxes;
        auto* box = qobject_cast<QLineEdit*>(inputOf(e, c.field));
        ASSERT_NE(box, nullptr) << c.field;
        // The dialog is new, so the box starts empty and no Ctrl+A is needed; no Tab is pressed
        // either, and the save click is what checks the text.
        focusOn(box);
        QTest::keyClicks(box, u"12a"_s);
        e->saveButton()->click();
        // Exactly one box, so a second complaint about some other field would fail the case.
        ASSERT_EQ(boxes.shown().size(), 1) << c.dataset << "." << c.field;
        EXPECT_TRUE(boxes.shown()[0].text.contains(u"geçerli bir sayı değil"_s)) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(s.editor(), e) << "the dialog stays open";
        // The table column matters because the dataset and table names differ for OGS.
        EXPECT_EQ(lines(t.p, c.table), 0) << c.field;
        e->closeButton()->click();
        app::test::flushDeletes();
    }
}

// A required value left empty is named by the caption the entry dialog shows it under, and
// nothing is saved.
TEST(VehicleEntries, AnEmptyRequiredValueIsNamedByItsCaption)
{
    Entries t;
    Record r(t.p, t.vehicle);
    struct Case {
        const char* dataset;
        QList<QPair<const char*, QString>> typed;
        const char* missing;
        QString caption;
    };
    // Two maintenance cases leave out a different one of its two required values, so each is named
    // on its own.
    const Case cases[] = {
        {"AracHareket", {}, "PersonelID", u"Aracı kullanan personel"_s},
        {"AracYakit", {{"PersonelID", u"Ali Veli"_s}}, "AlTarih", u"Yakıt alım tarihi"_s},
        {"AracBakim", {{"BakimTarih", u"08.01.2026"_s}}, "BakimFirma", u"Aracın bakım yaptırıldığı firma/servis ismi"_s},
        {"AracBakim", {{"BakimFirma", u"Usta"_s}}, "BakimTarih", u"Bakım tarihi"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ListSection& s = r.section(c.dataset);
        s.button(u"Yeni"_s)->click();
        ListEditor* e = s.editor();
        ASSERT_NE(e, nullptr);
        for (const auto& [field, text] : c.typed) type(e, field, text);
        MessageScript boxes;
        // A real mouse press on the button, not a programmatic click().
        QTest::mouseClick(e->saveButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, u"\"%1\" alanı boş bırakılamaz"_s.arg(c.caption));
        EXPECT_EQ(s.editor(), e) << "the dialog stays open";
        // Here dataset names and table names are the same, so the dataset name counts the table.
        EXPECT_EQ(lines(t.p, c.dataset), 0);
        e->closeButton()->click();
        app::test::flushDeletes();
    }
}

TEST(VehicleEntries, AMovementOfADeletedDriverIsListedWithoutANameButNotPrinted)
{
    Entries t;
    const qint64 gone = t.p.addPerson(u"Ayrılan Kişi"_s);
    t.p.addMovement(t.vehicle, gone, day(2026, 1, 3), 500, day(2026, 1, 3), 600);
    t.p.addMovement(t.vehicle, t.driver, day(2026, 1, 4), 600, day(2026, 1, 4), 650);
    // The person is deleted after their movement exists, leaving a movement that points at no one.
    t.p.db().exec(u"DELETE FROM Personel WHERE ID=:id"_s, {{u"id"_s, gone}});
    Record r(t.p, t.vehicle);
    ListSection& s = r.section("AracHareket");
    ASSERT_EQ(s.list().recordCount(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i) names << cell(s, i, "Personel");
    names.sort();
    // Sorted because the list's order is not what is tested; the orphan movement shows an empty
    // name.
    EXPECT_EQ(names, (QStringList{"", "Ali Veli"}));

    CapturedReports reports;
    s.button(u"Rapor"_s)->click();
    ASSERT_EQ(reports.shown.size(), 1);
    ASSERT_EQ(reports.shown[0].data.rows.size(), 1);
    // The report joins the person, so only the movement with a living driver is printed.
    EXPECT_EQ(reports.shown[0].data.value(0, u"AdSoyad"_s).toString(), u"Ali Veli"_s);
}

// The vehicle's readings before: a movement on 10.01 from 10.000 to 10.500 and fuel on 20.01 at 11.000.
TEST(VehicleEntries, AReadingThatDoesNotFitAsksBeforeSaving)
{
    struct Case {
        const char* name;
        const char* dataset;
        QList<QPair<const char*, QString>> typed;
        QStringList questions;
    };
    const Case cases[] = {
        {"a movement in between",
         "AracHareket",
         {{"PersonelID", "Ali Veli"}, {"AlTarih", "15.01.2026"}, {"GetTarih", "15.01.2026"}, {"AlKm", "10600"}, {"GetKm", "10900"}},
         {}},
        {"returned below taken, both above the later fuel",
         "AracHareket",
         {{"PersonelID", "Ali Veli"}, {"AlTarih", "15.01.2026"}, {"GetTarih", "16.01.2026"}, {"AlKm", "12000"}, {"GetKm", "11900"}},
         {"Aracı getirdiği KM (11.900), aracı aldığı KM'den (12.000) küçük, yine de kaydedilsin mi?",
          "Aracı aldığı KM (12.000), 20.01.2026 tarihli kayıttaki KM'den (11.000) büyük, yine de kaydedilsin mi?",
          "Aracı getirdiği KM (11.900), 20.01.2026 tarihli kayıttaki KM'den (11.000) büyük, yine de kaydedilsin mi?"}},
        {"fuel below the earlier fuel",
         "AracYakit",
         {{"PersonelID", "Ali Veli"}, {"AlTarih", "05.02.2026"}, {"YakitAlKM", "10800"}},
         {"Araç KM (10.800), 20.01.2026 tarihli kayıttaki KM'den (11.000) küçük, yine de kaydedilsin mi?"}},
        {"maintenance above a later movement",
         "AracBakim",
         {{"BakimTarih", "02.01.2026"}, {"BakimFirma", "Usta"}, {"BakimKM", "10200"}},
         {"Araç KM (10.200), 10.01.2026 tarihli kayıttaki KM'den (10.000) büyük, yine de kaydedilsin mi?"}},
    };
    for (const Case& c : cases) {
        // A fresh program per case, so every case starts from the same two readings: count = 2.
        Entries t;
        t.p.addMovement(t.vehicle, t.driver, day(2026, 1, 10), 10000, day(2026, 1, 10), 10500);
        t.p.db().exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, YakitAlKM) VALUES (:v, :p, :d, 'LPG', 11000)"_s,
                      {{u"v"_s, t.vehicle}, {u"p"_s, t.driver}, {u"d"_s, day(2026, 1, 20)}});
        // Sums the lines of all three tables; each case saves at most one line, so this reads 2
        // before and 3 after a save.
        const QString count = u"SELECT (SELECT COUNT(*) FROM AracHareket) + (SELECT COUNT(*) FROM AracYakit) + "
                              "(SELECT COUNT(*) FROM AracBakim)"_s;
        Record r(t.p, t.vehicle);
        ListSection& s = r.section(c.dataset);
        s.button(u"Yeni"_s)->click();
        ListEditor* e = s.editor();
        ASSERT_NE(e, nullptr) << c.name;
        for (const auto& [field, text] : c.typed) type(e, field, text);

        // "Hayır" to the first question: the dialog stays with what was typed, nothing is saved.
        MessageScript boxes;
        boxes.answerNo();
        e->saveButton()->click();
        // 10600–10900 on 15.01 lies between 10500 (10.01) and 11000 (20.01): no question is asked,
        // the scripted "no" is never used, and the first click saves.
        if (c.questions.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.name;
            EXPECT_EQ(t.p.count(count), 3) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << c.name;
        EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Confirmation) << c.name;
        // Numbers in the questions carry dot thousands separators. In case 2, 11.900 < 12.000,
        // then 12.000 and 11.900 are both > 11.000 from the later fuel. In case 3, 10.800 < 11.000
        // from the earlier fuel. In case 4, 10.200 > 10.000, the later movement's taken reading.
        EXPECT_EQ(boxes.shown()[0].text, c.questions[0]) << c.name;
        EXPECT_EQ(s.editor(), e) << c.name;
        // Answering no stops at the first question: the dialog stays open and nothing is added.
        EXPECT_EQ(t.p.count(count), 2) << c.name;

        // "Evet" to each: a corrected odometer is a real case.
        boxes.clear();
        // One yes per question, so every check passes in turn and the line is saved.
        for (int i = 0; i < c.questions.size(); ++i) boxes.answerYes();
        e->saveButton()->click();
        QStringList asked;
        for (const app::ShownBox& b : boxes.shown()) asked << b.text;
        EXPECT_EQ(asked, c.questions) << c.name;
        EXPECT_EQ(t.p.count(count), 3) << c.name;
        app::test::flushDeletes();
    }
}
