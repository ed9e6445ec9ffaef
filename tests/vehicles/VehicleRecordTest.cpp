/*
 * Drives the vehicle record window through the Program and Record test helpers. The tests cover
 * captions, tab and field order, how stored values show and typed values save, each way of leaving
 * without saving, the rules for a new vehicle, and the photograph rules. Every test or case builds
 * its own Program, so the database and the shared Araclar dataset start fresh each time. Typing
 * changes that dataset right away, and the table changes only on save. Script objects answer
 * message boxes and file dialogs and record what was shown. Closed windows are deleted later, so
 * tests flush deferred deletions before checking that the window pointer is gone.
 */
#include "VehicleTestSupport.h"

#include "app/PhotoTestSupport.h"

#include "app/Messages.h"
#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::vehicles;
using namespace tirsa::vehicles::test;
using app::MessageScript;

namespace {

// Looks up a form input by field name. The result is null when that field's input is not a line
// edit, as with the company drop-down.
QLineEdit* line(const Record& r, const char* field) { return qobject_cast<QLineEdit*>(r.form().input(QString::fromLatin1(field))); }

// Replaces what a text box holds by what a person types.
void retype(QLineEdit* box, const QString& text)
{
    // Focus comes first so the key clicks reach this box. Ctrl+A selects all of its text and
    // Delete removes it, so the typing replaces the content instead of adding to it.
    focusOn(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

QString stored(Program& p, const char* column, qint64 id)
{
    // The column name is pasted into the SQL text rather than bound, so only the fixed names these
    // tests pass belong there.
    return p.scalar(u"SELECT %1 FROM Araclar WHERE ID=:id"_s.arg(QString::fromLatin1(column)), {{u"id"_s, id}}).toString();
}

qint64 addCompany(Program& p, const QString& name)
{
    p.db().exec(u"INSERT INTO Firma (Firma) VALUES (:f)"_s, {{u"f"_s, name}});
    return p.db().lastInsertId();
}

} // namespace

TEST(VehicleRecord, TabsCaptionsAndFieldsInOrder)
{
    Program p;
    Record r(p, p.addVehicle(u"06 ABC 12"_s));
    EXPECT_EQ(r.w->windowTitle(), u"Araç Bilgileri"_s);
    // The header text is compared exactly, leading spaces included.
    EXPECT_EQ(r.w->findChild<QLabel*>(u"Header"_s)->text(), u"          Araç Bilgileri"_s);
    QStringList tabs;
    for (int i = 0; i < r.w->tabs()->count(); ++i) tabs << r.w->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Araç Bilgileri", "Araç Hareketleri", "Araç Yakıt Hareketleri", "Araç Bakımları", "OGS Bilgileri"}));
    EXPECT_EQ(r.w->tabs()->currentIndex(), 0);

    QStringList labels;
    // A field without a label adds its field name instead, so a missing label shows up as a
    // mismatch at its place in the order. Texts are compared character for character, spacing
    // included.
    for (const QString& f : r.form().fields()) labels << (r.form().label(f) ? r.form().label(f)->text() : f);
    EXPECT_EQ(labels, (QStringList{"Firma", "Araç Plakası", "Firma Araç No", "Araç Markası", "Araç Modeli", "Model Yılı",
                                   "Trafik Sigortası Bitiş Tarihi", "Kasko Bitiş Tarifi", "Araç Muayenesi Bitiş Tarihi",
                                   "Çevre Pulu Son  Geç. Tarihi", "Bir sonraki Per. Bakım Tarihi", "OGS Etiket No", "Banka Şubesi",
                                   "Hesap No", "Şifre", "Sınıf", "Türü"}));
    EXPECT_EQ(r.w->photo()->pickButton()->toolTip(), u"Resim Dosyası Seç"_s);
    EXPECT_EQ(r.w->photo()->removeButton()->toolTip(), u"Resmi Sil"_s);
    // The vehicle photograph is built without a camera button.
    EXPECT_EQ(r.w->photo()->cameraButton(), nullptr);

    // The entry tabs: "Yeni", "Düzenle", "Sil", "Rapor" with their hints.
    for (const char* ds : {"AracHareket", "AracYakit", "AracBakim", "OGSHareket"}) {
        QStringList texts, hints;
        // Only the section's direct child buttons are taken, so buttons inside nested widgets such
        // as the list are not counted.
        for (QPushButton* b : r.section(ds).findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            texts << b->text();
            hints << b->toolTip();
        }
        EXPECT_EQ(texts, (QStringList{"Yeni", "Düzenle", "Sil", "Rapor"})) << ds;
        // Only the first three hints are pinned; the report button's hint is not checked.
        EXPECT_EQ(hints.mid(0, 3), (QStringList{"Yeni Kayıt", "Düzenle", "Sil"})) << ds;
    }
}

TEST(VehicleRecord, ShowsTheStoredValuesAndSavesWhatIsTyped)
{
    Program p;
    const qint64 company = addCompany(p, u"Tirsa Lojistik A.Ş."_s);
    const qint64 id = p.addVehicle(u"06 ABC 12"_s);
    // Sets the company, vehicle number, a traffic insurance end date and the OGS fields directly,
    // so the form has stored values to show. KaskoSig stays null and must show as an empty text.
    p.db().exec(u"UPDATE Araclar SET FirmaID=:f, AracNo=17, TrafikSig=:t, OGSTur=0, OGSNo='1234567' WHERE ID=:id"_s,
                {{u"f"_s, company}, {u"t"_s, day(2026, 5, 31)}, {u"id"_s, id}});
    {
        Record r(p, id);
        const struct {
            const char* field;
            QString shown;
        } cases[] = {{"FirmaID", u"Tirsa Lojistik A.Ş."_s}, {"PlakaNo", u"06 ABC 12"_s}, {"AracNo", u"17"_s},     {"Model", u"Transit"_s},
                     {"TrafikSig", u"31.05.2026"_s},        {"KaskoSig", QString()},     {"OGSNo", u"1234567"_s}, {"OGSTur", u"Şahıs"_s}};
        // shownText is what the input displays: the company's name instead of FirmaID, the date as
        // dd.MM.yyyy, and OGSTur 0 as "Şahıs".
        for (const auto& c : cases) EXPECT_EQ(r.form().shownText(QString::fromLatin1(c.field)), c.shown) << c.field;

        // Lower-case letters become capitals as they are typed.
        retype(line(r, "PlakaNo"), u"34 abc 123"_s);
        EXPECT_EQ(line(r, "PlakaNo")->text(), u"34 ABC 123"_s);
        retype(line(r, "Model"), u"Tourneo"_s);
        retype(line(r, "ModelYili"), u"2024"_s);
        // Brings the fifth tab forward before its radio button is clicked.
        r.w->tabs()->setCurrentIndex(4);
        for (QRadioButton* b : r.form().input(u"OGSTur"_s)->findChildren<QRadioButton*>())
            if (b->text() == u"Şirket"_s) b->click();
        // Saving closes the window. The stored row is read after the Record has gone out of scope.
        r.w->saveButton()->click();
        EXPECT_FALSE(r.w->isVisible());
    }
    EXPECT_EQ(stored(p, "PlakaNo", id), u"34 ABC 123"_s);
    EXPECT_EQ(stored(p, "Model", id), u"Tourneo"_s);
    EXPECT_EQ(stored(p, "ModelYili", id), u"2024"_s);
    // "Şirket" is stored as 1, against the 0 that showed as "Şahıs" above.
    EXPECT_EQ(stored(p, "OGSTur", id), u"1"_s);
}

TEST(VehicleRecord, EveryWayOutButSaveLeavesTheRowUnchanged)
{
    struct Case {
        const char* name;
        std::function<void(FrmAraclarKayit*)> out;
    };
    const Case cases[] = {
        {"Kapat", [](FrmAraclarKayit* w) { w->closeButton()->click(); }},
        {"Escape", [](FrmAraclarKayit* w) { QTest::keyClick(w->tabs(), Qt::Key_Escape); }},
        {"close box", [](FrmAraclarKayit* w) { w->close(); }},
    };
    // Every way of leaving gets its own Program and vehicle, so nothing left over from one case
    // reaches the next.
    for (const Case& c : cases) {
        Program p;
        const qint64 id = p.addVehicle(u"06 ABC 12"_s, u"Transit"_s);
        Record r(p, id);
        retype(line(r, "Model"), u"Başka"_s);
        // Typing has already changed the dataset's field before any save, so leaving must really
        // undo it.
        EXPECT_EQ(p.dm1->Araclar.text(u"Model"_s), u"Başka"_s) << c.name;
        c.out(r.w);
        // The window is deleted later, not when it closes, so deferred deletions are processed
        // before checking that the guarded pointer became null.
        app::test::flushDeletes();
        EXPECT_TRUE(r.w.isNull()) << c.name;
        EXPECT_EQ(stored(p, "Model", id), u"Transit"_s) << c.name;
        // Leaving cancels the edit: the dataset is back in Browse and its field holds the stored
        // "Transit" again.
        EXPECT_EQ(p.dm1->Araclar.state(), db::Dataset::State::Browse) << c.name;
        EXPECT_EQ(p.dm1->Araclar.text(u"Model"_s), u"Transit"_s) << c.name;
    }
}

TEST(VehicleRecord, ANewVehicleNeedsItsCompanyAndItsListsStayInertUntilSaved)
{
    Program p;
    addCompany(p, u"Tirsa Lojistik A.Ş."_s);
    p.addPerson(u"Ali Veli"_s);
    // Id 0 opens the record of a new vehicle, which has no key yet.
    Record r(p, 0);

    // The entry tabs do nothing for a vehicle without a key.
    MessageScript boxes;
    // "Yeni" is clicked on every entry tab. No editor opens and no rows are listed, and the check
    // after the loop shows that no box appeared either.
    for (const char* ds : {"AracHareket", "AracYakit", "AracBakim", "OGSHareket"}) {
        r.section(ds).button(u"Yeni"_s)->click();
        EXPECT_EQ(r.section(ds).editor(), nullptr) << ds;
        EXPECT_EQ(r.section(ds).list().recordCount(), 0) << ds;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Without a company the database refuses; the window stays with what was typed.
    retype(line(r, "PlakaNo"), u"35 yeni 1"_s);
    r.w->saveButton()->click();
    // The database refuses a row without a company. One box is shown, the window stays open in
    // Insert state, and the typed plate is kept.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(r.w->isVisible());
    EXPECT_EQ(p.dm1->Araclar.state(), db::Dataset::State::Insert);
    EXPECT_EQ(line(r, "PlakaNo")->text(), u"35 YENİ 1"_s);

    auto* company = qobject_cast<QComboBox*>(r.form().input(u"FirmaID"_s));
    ASSERT_NE(company, nullptr);
    focusOn(company);
    // Down picks the only company in the drop-down.
    QTest::keyClick(company, Qt::Key_Down);
    EXPECT_EQ(company->currentText(), u"Tirsa Lojistik A.Ş."_s);
    r.w->saveButton()->click();
    app::test::flushDeletes();
    EXPECT_TRUE(r.w.isNull());
    // Exactly one row with this plate and a company exists, so the refused first save left no row
    // behind.
    EXPECT_EQ(p.count(u"SELECT COUNT(*) FROM Araclar WHERE PlakaNo='35 YENİ 1' AND FirmaID IS NOT NULL"_s), 1);
}

namespace {

// A small JPEG of one plain colour at quality 90. It is the picture stored before each case and
// the base the exact-size files grow from.
QByteArray smallJpeg() { return app::test::encoded(app::test::samplePicture({120, 90}, QColor(200, 60, 40)), "JPEG", 90); }

} // namespace

TEST(VehicleRecord, PhotographFollowsThePersonnelPhotoRules)
{
    using app::PhotoEditor;
    struct Case {
        const char* fileName;
        std::function<QByteArray()> content;
        enum { Stored, StoredAsJpeg, Refused } outcome;
        QString message; // "*": the reader's own
    };
    // 100000 bytes is accepted and 100001 refused, so the size limit includes 100000 itself.
    // ".Jpeg" passes whatever the case of its letters. A BMP is stored after being re-encoded as
    // JPEG, a PNG is refused, and bytes that are no picture are refused with the reader's own
    // message.
    const Case cases[] = {
        {"arac.jpg", [] { return app::test::jpegOfSize(smallJpeg(), 100000); }, Case::Stored, {}},
        {"arac.jpg", [] { return app::test::jpegOfSize(smallJpeg(), 100001); }, Case::Refused, PhotoEditor::tooLargeText},
        {"arac.Jpeg", [] { return smallJpeg(); }, Case::Stored, {}},
        {"arac.bmp",
         [] {
             return app::test::encoded(app::test::noisePicture({900, 700}), "BMP");
         },
         Case::StoredAsJpeg,
         {}},
        {"arac.png",
         [] {
             return app::test::encoded(app::test::samplePicture({60, 40}, Qt::red), "PNG");
         },
         Case::Refused, PhotoEditor::wrongKindText},
        {"bozuk.jpg", [] { return QByteArray("no picture"); }, Case::Refused, u"*"_s},
    };
    for (const Case& c : cases) {
        Program p;
        const qint64 id = p.addVehicle(u"06 ABC 12"_s);
        const QByteArray before = smallJpeg();
        // A picture is stored first, so a refused file must leave exactly these bytes in place.
        p.db().exec(u"UPDATE Araclar SET Resim=:r WHERE ID=:id"_s, {{u"r"_s, before}, {u"id"_s, id}});
        TempDir files;
        const QString path = files.file(QString::fromLatin1(c.fileName));
        const QByteArray content = c.content();
        {
            // The inner block closes the file before the window opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Record r(p, id);
        // The stored picture must be showing before a new one is picked.
        ASSERT_TRUE(r.w->photo()->box()->hasPicture());
        MessageScript boxes;
        app::DialogScript dialogs;
        // The scripted file dialog answers with the written path, so the pick button reads this
        // file.
        dialogs.answerFile(path);
        r.w->photo()->pickButton()->click();
        r.w->saveButton()->click();
        const QByteArray saved = p.scalar(u"SELECT Resim FROM Araclar WHERE ID=:id"_s, {{u"id"_s, id}}).toByteArray();
        switch (c.outcome) {
        case Case::Stored: EXPECT_EQ(saved, content) << c.fileName; break;
        // The expected bytes are the BMP decoded and then encoded as JPEG at quality 85 by the
        // same helper, which makes an exact comparison possible.
        case Case::StoredAsJpeg: EXPECT_EQ(saved, app::test::encoded(QImage::fromData(content, "BMP"), "JPEG", 85)) << c.fileName; break;
        case Case::Refused:
            EXPECT_EQ(saved, before) << c.fileName;
            ASSERT_EQ(boxes.shown().size(), 1) << c.fileName;
            // "*" means only the number of boxes is checked, not their text.
            if (c.message != "*"_L1) EXPECT_EQ(boxes.shown()[0].text, c.message) << c.fileName;
            break;
        }
    }
}
