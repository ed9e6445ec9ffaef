/*
 * GoogleTest cases that drive the personnel record window, FrmPersonelKayit, against a Program
 * fixture with a seeded database. Most tests open the window on one person through PersonRecord.
 * Others open it from the list window: whenRecordWindowOpens supplies a callback, and runCommand
 * then opens the window. The tests act through FieldForm helpers (enter, shownText, background,
 * isInputEnabled) and the window's buttons. Each result is checked three ways: in the edit buffer
 * p.dm1->Personel, in the database through p.scalar, and in the message boxes that MessageScript
 * records.
 */
#include "PersonnelTestSupport.h"

#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "db/Dataset.h"
#include "db/JetDate.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;
using app::FieldForm;
using app::MessageScript;

namespace {

// The record window on one person, opened the way the navigator opens it (no list window).
struct PersonRecord : test::Record {
    using test::Record::Record;
    // Reads the committed value straight from the Personel table rather than from the dm1
    // datasets, so it shows only what a save actually wrote. The column name is spliced into the
    // SQL text and only the id is bound.
    QString stored(const char* column, qint64 id) const
    {
        return p.scalar(u"SELECT %1 FROM Personel WHERE ID=:id"_s.arg(QString::fromLatin1(column)), {{u"id"_s, id}}).toString();
    }
};

// Writes the five rule-related columns directly to the table. It must run before the PersonRecord
// is built, so that the window sees this combination when it is shown.
void setPerson(Program& p, qint64 id, const QString& sex, const QVariant& military, const QVariant& deferment, const QString& nationality,
               const QVariant& country)
{
    p.db().exec(u"UPDATE Personel SET Cinsiyet=:s, AskerlikDurum=:m, TecilTarih=:t, Uyruk=:u, UlkeID=:c WHERE ID=:id"_s,
                {{u"s"_s, sex}, {u"m"_s, military}, {u"t"_s, deferment}, {u"u"_s, nationality}, {u"c"_s, country}, {u"id"_s, id}});
}

// Enabled inputs are expected to have the FieldForm editable colour and disabled ones this silver.
// The rule tests compare backgrounds against these two values.
const QColor kYellow = FieldForm::editableColour();
const QColor kSilver(192, 192, 192);

} // namespace

// Checks the nine tab captions in order, that tab 0 is current, and the window title and button
// captions with their & mnemonics.
TEST(PersonnelRecord, TabsInOrderAndTheFirstSelected)
{
    Program p(2);
    PersonRecord r(p, 1);
    const QStringList expected{"Standart Bilgiler", "Kişisel Bilg.", "Kayıt Evr.",          "Prim Öde. Bilg.", "Önceki İşy.",
                               "Pasaport ve Vize",  "İzin Bilg.",    "Maaş ve Avans Bilg.", "Harcırah Hrk."};
    QStringList tabs;
    for (int i = 0; i < r.w->tabs()->count(); ++i) tabs << r.w->tabs()->tabText(i);
    EXPECT_EQ(tabs, expected);
    EXPECT_EQ(r.w->tabs()->currentIndex(), 0);
    EXPECT_EQ(r.w->windowTitle(), u"Personel Kayıt"_s);
    EXPECT_EQ(r.w->saveButton()->text(), u"&Kaydet"_s);
    EXPECT_EQ(r.w->closeButton()->text(), u"Kapa&t"_s);
    // Either no widget has focus or the PersonelKod input has it; both outcomes are accepted.
    EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == r.form().input(u"PersonelKod"_s), true);
}

// Ctrl+Tab and Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp back, round the end,
// wherever the focus is; the focus goes along onto the new page.
TEST(PersonnelRecord, CtrlTabAndCtrlPageKeysChangeTheTab)
{
    // The steps are traced from tab 0: Tab gives 1, PgDn 2, PgUp 1, Shift+Backtab 0, PgUp at 0
    // wraps to the last tab, and Tab at the last wraps to 0.
    Program p(1);
    PersonRecord r(p, 1);
    r.w->activateWindow();
    // Key clicks are sent to the focus widget, so the window has to be active before the loop asks
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.w));
    r.form().input(u"Adi"_s)->setFocus();
    const int last = r.w->tabs()->count() - 1;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},       {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, last}, {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    for (const auto& s : steps) {
        // Each key goes to whatever widget holds focus after the previous step, so the shortcut is
        // exercised from inside a page, not from the tab bar.
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, s.key, s.modifiers);
        EXPECT_EQ(r.w->tabs()->currentIndex(), s.tab) << s.key;
        QWidget* now = QApplication::focusWidget();
        // Focus must land somewhere inside the newly current page, not stay on the page that was
        // left.
        EXPECT_TRUE(now && r.w->tabs()->currentWidget()->isAncestorOf(now)) << s.key;
    }
}

TEST(PersonnelRecord, InputsShowTheStoredValuesTheTurkishWay)
{
    Program p(2);
    // The stored raw values are chosen to show the Turkish formats. Maas 7500 appears as 7.500,00,
    // with a dot for thousands and a comma for decimals. The date appears as dd.MM.yyyy, and 0 in
    // the hepatitis B result appears as Negatif.
    p.db().exec(u"UPDATE Personel SET Maas=7500, DogumTarih=:d, MaasGun=15, Sak_Dilim=2, HizmetAkti=1, "
                "Evrak_HepatitB_Sonuc=0 WHERE ID=1"_s,
                {{u"d"_s, db::JetDate::fromDate(QDate(1980, 3, 7))}});
    PersonRecord r(p, 1);
    struct Case {
        const char* field;
        QString shown;
    };
    const Case cases[] = {
        {"Maas", u"7.500,00"_s},
        {"DogumTarih", u"07.03.1980"_s},
        {"MaasGun", u"15"_s},
        {"Sak_Dilim", u"2"_s},
        {"HizmetAkti", u"1"_s},
        {"Evrak_HepatitB_Sonuc", u"Negatif"_s},
        {"Adi", r.stored("Adi", 1)},
        {"DogumYeri", p.scalar(u"SELECT Sehir FROM Sehir WHERE ID=(SELECT DogumYeri FROM Personel WHERE ID=1)"_s).toString()},
    };
    for (const Case& c : cases) EXPECT_EQ(r.form().shownText(QString::fromLatin1(c.field)), c.shown) << c.field;
    EXPECT_EQ(r.form().label("UlkeID")->text(), u"Ülke"_s);
    EXPECT_EQ(r.form().label("IlkSoyad")->text(), u"İIlk Soyadı"_s);
    EXPECT_EQ(r.form().label("Sak_Dilim")->text(), u"Sakatlık Vergi Dilimi"_s);
}

TEST(PersonnelRecord, RulesAtShow)
{
    struct Case {
        const char* name;
        QString sex;
        QVariant military;
        QString nationality;
        bool militaryOn, deferOn, countryOn;
        bool militaryKept, deferKept, countryKept;
    };
    const QVariant none;
    // Military state is enabled only for a man, the deferment date only when he is deferred
    // (Tecilli), and the country only for a foreign national (Yabancı). The Kept flags say whether
    // the stored value survives showing the window; a disallowed value is expected to be cleared
    // in the edit buffer.
    const Case cases[] = {
        {"man, deferred, foreign", "Erkek", "Tecilli", "Yabancı", true, true, true, true, true, true},
        {"man, done, Turkish", "Erkek", "Bitirdi", "TC", true, false, false, true, false, false},
        {"woman", "Kadın", "Tecilli", "TC", false, false, false, false, false, false},
        {"sex empty", "", none, "", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Program, so values cleared by one case do not carry into the
        // next.
        Program p(1);
        const QVariant deferment = db::JetDate::fromDate(QDate(2030, 1, 1));
        // The lowest country ID is used only to have some existing country to store.
        const QVariant country = p.scalar(u"SELECT MIN(ID) FROM Ulke"_s);
        setPerson(p, 1, c.sex, c.military, deferment, c.nationality, country);
        PersonRecord r(p, 1);
        FieldForm& f = r.form();
        EXPECT_EQ(f.isInputEnabled("AskerlikDurum"), c.militaryOn) << c.name;
        EXPECT_EQ(f.isInputEnabled("TecilTarih"), c.deferOn) << c.name;
        EXPECT_EQ(f.isInputEnabled("UlkeID"), c.countryOn) << c.name;
        EXPECT_EQ(f.background("AskerlikDurum"), c.militaryOn ? kYellow : kSilver) << c.name;
        EXPECT_EQ(f.background("UlkeID"), c.countryOn ? kYellow : kSilver) << c.name;
        // These checks read the edit buffer, not the table, because clearing at show time is not
        // yet saved.
        EXPECT_EQ(!p.dm1->Personel.isNull("AskerlikDurum"), c.militaryKept) << c.name;
        EXPECT_EQ(!p.dm1->Personel.isNull("TecilTarih"), c.deferKept) << c.name;
        EXPECT_EQ(!p.dm1->Personel.isNull("UlkeID"), c.countryKept) << c.name;
    }
}

// Starts from a deferred foreign man, so every rule-controlled input begins enabled and filled.
TEST(PersonnelRecord, RulesWhileEditingAndCloseRestores)
{
    Program p(1);
    const QVariant country = p.scalar(u"SELECT MIN(ID) FROM Ulke"_s);
    setPerson(p, 1, "Erkek", "Tecilli", db::JetDate::fromDate(QDate(2030, 1, 1)), "Yabancı", country);
    {
        PersonRecord r(p, 1);
        FieldForm& f = r.form();
        // Man to woman: military state and deferment emptied at once, both silver.
        ASSERT_TRUE(f.enter("Cinsiyet", "Kadın"));
        EXPECT_TRUE(p.dm1->Personel.isNull("AskerlikDurum"));
        EXPECT_TRUE(p.dm1->Personel.isNull("TecilTarih"));
        EXPECT_EQ(f.shownText("AskerlikDurum"), QString());
        EXPECT_EQ(f.background("AskerlikDurum"), kSilver);
        EXPECT_EQ(f.background("TecilTarih"), kSilver);
        // Back to a man: deferred enables the date, exempt empties it again.
        ASSERT_TRUE(f.enter("Cinsiyet", "Erkek"));
        EXPECT_TRUE(f.isInputEnabled("AskerlikDurum"));
        ASSERT_TRUE(f.enter("AskerlikDurum", "Tecilli"));
        EXPECT_TRUE(f.isInputEnabled("TecilTarih"));
        // 05.06.2031 is read day first, which gives 5 June 2031 in the buffer.
        ASSERT_TRUE(f.enter("TecilTarih", "05.06.2031"));
        EXPECT_EQ(p.dm1->Personel.asDate("TecilTarih"), QDate(2031, 6, 5));
        ASSERT_TRUE(f.enter("AskerlikDurum", "Muaf"));
        EXPECT_TRUE(p.dm1->Personel.isNull("TecilTarih"));
        EXPECT_FALSE(f.isInputEnabled("TecilTarih"));
        // Turkish after foreign empties the country.
        ASSERT_TRUE(f.enter("Uyruk", "TC"));
        EXPECT_TRUE(p.dm1->Personel.isNull("UlkeID"));
        EXPECT_EQ(f.background("UlkeID"), kSilver);
        r.w->closeButton()->click();
        r.w = nullptr;
    }
    // "Kapa&t" cancelled the whole edit.
    EXPECT_EQ(p.scalar("SELECT AskerlikDurum FROM Personel WHERE ID=1").toString(), u"Tecilli"_s);
    EXPECT_FALSE(p.scalar("SELECT TecilTarih FROM Personel WHERE ID=1").isNull());
    EXPECT_EQ(p.scalar("SELECT UlkeID FROM Personel WHERE ID=1"), country);
    EXPECT_EQ(p.dm1->Personel.text("AskerlikDurum"), u"Tecilli"_s);
    EXPECT_EQ(p.dm1->Personel.state(), db::Dataset::State::Browse);
}

TEST(PersonnelRecord, SaveJoinsTheTrimmedNames)
{
    struct Case {
        QString first, last, joined;
    };
    // AdSoyad is the trimmed first name, one space, then the trimmed last name. The space is kept
    // even when a side is empty: "" and "Kaya" give " Kaya".
    const Case cases[] = {
        {"  Ali  ", "Veli  ", "Ali Veli"},
        {"", "Kaya", " Kaya"},
        {"Ayşe", "", "Ayşe "},
    };
    for (const Case& c : cases) {
        Program p(1);
        PersonRecord r(p, 1);
        ASSERT_TRUE(r.form().enter("Adi", c.first));
        ASSERT_TRUE(r.form().enter("Soyadi", c.last));
        ASSERT_TRUE(r.w->save());
        r.w = nullptr;
        EXPECT_EQ(r.stored("AdSoyad", 1), c.joined) << c.first.toStdString();
        // Adi itself is stored untrimmed, exactly as entered.
        EXPECT_EQ(r.stored("Adi", 1), c.first) << c.first.toStdString();
    }
}

// Dates typed key by key over a stored date and into an empty box, with Tab between them.
TEST(PersonnelRecord, TypedDatesAreSavedAndTabLeavesEveryDateBox)
{
    Program p(1);
    // One box starts over a stored date and the other starts empty, so typing is tested both over
    // existing text and from nothing.
    p.db().exec(u"UPDATE Personel SET DogumTarih=:d, IkametTarih=NULL WHERE ID=1"_s, {{u"d"_s, db::JetDate::fromDate(QDate(1980, 6, 2))}});
    PersonRecord r(p, 1);
    MessageScript boxes;
    r.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.w));
    FieldForm& f = r.form();
    QWidget* birth = f.input("DogumTarih");
    QWidget* residence = f.input("IkametTarih");

    birth->setFocus();
    // Ctrl+A selects the shown date so that the typed text replaces it rather than being appended.
    QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(birth, u"15.06.1985"_s);
    QTest::keyClick(birth, Qt::Key_Tab);
    EXPECT_FALSE(birth->hasFocus());
    EXPECT_EQ(f.shownText("DogumTarih"), u"15.06.1985"_s);
    // A birth date lies behind: a two-digit year is read in the hundred years up to today.
    birth->setFocus();
    QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
    // Under that rule, 46 becomes 1946, because 2046 would lie ahead of today.
    QTest::keyClicks(birth, u"1.6.46"_s);
    QTest::keyClick(birth, Qt::Key_Tab);
    EXPECT_EQ(f.shownText("DogumTarih"), u"01.06.1946"_s);

    residence->setFocus();
    QTest::keyClick(residence, Qt::Key_Tab);
    EXPECT_FALSE(residence->hasFocus()) << "Tab leaves an empty date box";
    // Shift+Tab is sent to whichever widget took focus after the previous Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(residence->hasFocus()) << "and Shift+Tab comes back";
    QTest::keyClicks(residence, u"1.6.85"_s);
    QTest::keyClick(residence, Qt::Key_Tab);
    EXPECT_FALSE(residence->hasFocus());

    r.w->saveButton()->click();
    r.w = nullptr;
    // Typing, tabbing and saving must pass without any message box.
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Dates are stored as Jet date numbers, so the stored double is compared with
    // JetDate::fromDate.
    EXPECT_EQ(p.scalar(u"SELECT DogumTarih FROM Personel WHERE ID=1"_s).toDouble(), db::JetDate::fromDate(QDate(1946, 6, 1)));
    EXPECT_EQ(p.scalar(u"SELECT IkametTarih FROM Personel WHERE ID=1"_s).toDouble(), db::JetDate::fromDate(QDate(1985, 6, 1)));
}

TEST(PersonnelRecord, LettersInANumberAreRefusedAndNothingIsPosted)
{
    Program p(1);
    // The original child count is kept as text to prove that nothing was written later.
    const QString before = p.scalar("SELECT CocukSayi FROM Personel WHERE ID=1").toString();
    PersonRecord r(p, 1);
    MessageScript boxes;
    // Entering letters fails. It shows one error box that quotes the typed text, and the input
    // goes back to the stored value.
    EXPECT_FALSE(r.form().enter("CocukSayi", "iki"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().kind, app::BoxKind::Error);
    EXPECT_TRUE(boxes.shown().first().text.contains(u"iki"_s)) << boxes.shown().first().text.toStdString();
    EXPECT_EQ(r.form().shownText("CocukSayi"), before);
    // A typed number that is not written yet is checked again by "&Kaydet", which then stops.
    auto* box = qobject_cast<QLineEdit*>(r.form().input("CocukSayi"));
    box->setText("3a");
    Q_EMIT box->textEdited(box->text());
    EXPECT_FALSE(r.w->save());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(r.w->isVisible());
    EXPECT_EQ(p.scalar("SELECT CocukSayi FROM Personel WHERE ID=1").toString(), before);
    // A proper number goes through.
    EXPECT_TRUE(r.form().enter("CocukSayi", "3"));
    // A Turkish-formatted amount is accepted: 12.345,50 is stored as 12345.5.
    EXPECT_TRUE(r.form().enter("Maas", "12.345,50"));
    ASSERT_TRUE(r.w->save());
    r.w = nullptr;
    EXPECT_EQ(p.scalar("SELECT CocukSayi FROM Personel WHERE ID=1").toInt(), 3);
    EXPECT_DOUBLE_EQ(p.scalar("SELECT Maas FROM Personel WHERE ID=1").toDouble(), 12345.5);
}

TEST(PersonnelRecord, ValueTheDatabaseRefusesKeepsTheWindowOpen)
{
    Program p(1);
    PersonRecord r(p, 1);
    MessageScript boxes;
    // Names of 25 and 50 letters make an AdSoyad longer than its 50 characters.
    ASSERT_TRUE(r.form().enter("Adi", QString(25, u'A')));
    ASSERT_TRUE(r.form().enter("Soyadi", QString(50, u'B')));
    EXPECT_FALSE(r.w->save());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().kind, app::BoxKind::Error);
    EXPECT_TRUE(r.w->isVisible());
    // After the refusal the buffer stays in Edit, the typed surname is still shown, and the table
    // keeps its old surname.
    EXPECT_EQ(p.dm1->Personel.state(), db::Dataset::State::Edit);
    EXPECT_EQ(r.form().shownText("Soyadi"), QString(50, u'B'));
    EXPECT_NE(r.stored("Soyadi", 1), QString(50, u'B'));
}

TEST(PersonnelRecord, OpeningAndClosingTheListDatasets)
{
    Program p(2);
    // The datasets that hold one person's list rows, each expected to be filtered to the opened
    // person.
    const QStringList perPerson = FrmPersonelKayit::personListDatasets();
    {
        PersonRecord r(p, 2);
        for (const QString& name : perPerson) {
            db::Dataset* ds = p.dm1->dataset(name);
            EXPECT_TRUE(ds->isOpen()) << name.toStdString();
            // Every row in each list must belong to person 2.
            for (int i = 0; i < ds->recordCount(); ++i) EXPECT_EQ(ds->valueAt(i, "PersonelID").toInt(), 2) << name.toStdString();
        }
        // At least one of these lists has rows, so the filter check above does not pass trivially
        // on empty lists.
        EXPECT_GT(p.dm1->OncekiIS.recordCount() + p.dm1->PerIzin.recordCount() + p.dm1->Vize.recordCount(), 0);
        for (db::Dataset* ds : {&p.dm1->Sehir, &p.dm1->Ulke, &p.dm1->Firma, &p.dm1->Departman, &p.dm1->Gorev}) EXPECT_TRUE(ds->isOpen());
    }
    // Without the list window the lookups close; the travel lists stay open.
    for (db::Dataset* ds : {&p.dm1->Sehir, &p.dm1->Ulke, &p.dm1->Firma, &p.dm1->Departman, &p.dm1->Gorev}) EXPECT_FALSE(ds->isOpen());
    for (const QString& name : perPerson) {
        // Only PerHarcirah and PerHarcama are expected to stay open after the window closes; the
        // other per-person lists close.
        const bool travel = name == "PerHarcirah" || name == "PerHarcama";
        EXPECT_EQ(p.dm1->dataset(name)->isOpen(), travel) << name.toStdString();
    }
    p.dm1->Personel.close();
    {
        // With sex still empty on a new person, all three rule-controlled inputs start disabled.
        PersonRecord r(p, 0); // a new person has empty lists
        for (const QString& name : perPerson) EXPECT_EQ(p.dm1->dataset(name)->recordCount(), 0) << name.toStdString();
        EXPECT_FALSE(r.form().isInputEnabled("AskerlikDurum"));
        EXPECT_FALSE(r.form().isInputEnabled("TecilTarih"));
        EXPECT_FALSE(r.form().isInputEnabled("UlkeID"));
        EXPECT_EQ(r.form().background("TecilTarih"), kSilver);
    }
}

TEST(PersonnelRecord, NewPersonSavedFromTheListIsTheLastRow)
{
    Program p(4);
    FrmPersonel* w = p.openList();
    // Moves the list cursor off the first row so the test shows that the new row becomes current
    // no matter where the cursor was.
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(1));
    // The callback runs once the record window opens during runCommand. The shared flag seen
    // confirms afterwards that it actually ran.
    auto seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        rw->form().enter("Adi", " Zeynep ");
        rw->form().enter("Soyadi", "Yıldız");
        rw->form().enter("Cinsiyet", "Kadın");
        rw->saveButton()->click();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    // Four seeded persons plus the saved one make five, and the list query is reloaded with the
    // new person as its current row.
    EXPECT_EQ(p.scalar("SELECT COUNT(*) FROM Personel").toInt(), 5);
    EXPECT_EQ(w->personelQ().recordCount(), 5);
    EXPECT_EQ(w->personelQ().text("AdSoyad"), u"Zeynep Yıldız"_s);
    EXPECT_EQ(w->sideText(0), u"Zeynep Yıldız"_s);
    EXPECT_EQ(p.dm1->Personel.text("AdSoyad"), u"Zeynep Yıldız"_s);
    // The current list row carries the PersonelKod of the row with the highest ID, which is the
    // one just inserted.
    EXPECT_EQ(w->personelQ().text("PersonelKod"), p.scalar("SELECT PersonelKod FROM Personel ORDER BY ID DESC LIMIT 1").toString());
    // The lookups stay open while the list window exists.
    EXPECT_TRUE(p.dm1->Sehir.isOpen());

    // Editing keeps the row.
    w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(2));
    // The ID is captured before editing so the test can show that the list cursor stays on the
    // same person after the save.
    const qint64 id = w->personelQ().asInt("ID");
    seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
        rw->form().enter("Soyadi", "Değişti");
        rw->saveButton()->click();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(w->personelQ().asInt("ID"), id);
    EXPECT_TRUE(w->personelQ().text("AdSoyad").endsWith(u" Değişti"_s));
}

TEST(PersonnelRecord, RemovedPhotoStaysUntilSaved)
{
    // The first pass closes without saving, the second saves; the expected picture state flips
    // with the save flag.
    for (bool save : {false, true}) {
        Program p(2); // the demo's first persons have a photograph
        const QByteArray before = p.scalar("SELECT Resim FROM Personel WHERE ID=1").toByteArray();
        ASSERT_FALSE(before.isEmpty());
        FrmPersonel* w = p.openList();
        w->grid()->setCurrentPos(w->grid()->model()->posAtOrdinal(0));
        ASSERT_EQ(w->personelQ().asInt("ID"), 1);
        bool shown = false;
        auto seen = whenRecordWindowOpens([&](FrmPersonelKayit* rw) {
            // Records whether the photo was present on open, before the remove button clears the
            // box.
            shown = rw->photo()->box()->hasPicture();
            rw->photo()->removeButton()->click();
            EXPECT_FALSE(rw->photo()->box()->hasPicture());
            (save ? rw->saveButton() : rw->closeButton())->click();
        });
        w->runCommand(app::ListCommand::Edit);
        ASSERT_TRUE(*seen);
        EXPECT_TRUE(shown);
        const QByteArray after = p.scalar("SELECT Resim FROM Personel WHERE ID=1").toByteArray();
        // After Close the picture remains in the table and in the list's photo box. After a save
        // both are empty.
        EXPECT_EQ(after.isEmpty(), save) << save;
        EXPECT_EQ(w->photoBox()->hasPicture(), !save) << save;
    }
}

TEST(PersonnelRecord, UnreadablePictureFileLeavesThePhoto)
{
    Program p(1);
    PersonRecord r(p, 1);
    ASSERT_TRUE(r.w->photo()->box()->hasPicture());
    const QImage before = r.w->photo()->box()->image();
    // The file holds plain text rather than image data, so loading it as a picture fails.
    const QString path = p.store.dir.file("bozuk.jpg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir resim değil");
    }
    MessageScript boxes;
    app::DialogScript files;
    // The next file dialog is answered with this path instead of waiting for the user.
    files.answerFile(path);
    r.w->photo()->pickButton()->click();
    // The failed load leaves both the shown image and the buffer's Resim bytes unchanged, and the
    // bytes still equal the stored ones.
    EXPECT_EQ(r.w->photo()->box()->image(), before);
    EXPECT_EQ(p.dm1->Personel.value("Resim").toByteArray(), p.scalar("SELECT Resim FROM Personel WHERE ID=1").toByteArray());
}
