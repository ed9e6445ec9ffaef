/*
 * Builds the personnel list window and keeps it in step with the shared Dm1.Personel dataset. The
 * grid shows its own query, PersonelQ, which joins the company, department, task and birth-city
 * names onto each person. Edit and delete first locate the same person in Dm1.Personel by ID, and
 * those commands then act on that dataset. A side panel shows the current row's name, department
 * and task, and a photograph read from Personel. While the window lives it is registered as the
 * personnel-list hook, and requeryList, listRowChanged and personSaved refresh the list without
 * rebuilding it.
 */
#include "FrmPersonel.h"

#include "FrmPersonelKayit.h"
#include "PersonnelPrintouts.h"

#include "app/DeleteRecord.h"
#include "app/FieldDefs.h"
#include "app/ListKeys.h"
#include "app/Messages.h"
#include "app/PhotoBox.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "listview/ListGrid.h"

#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {

const QString kId = u"ID"_s;

// Columns that must be zero in a new row: every check box of the record window starts unticked.
const char* const kZeroOnNew[] = {
    "Sabika",
    "Mahkumiyet",
    "HizmetAkti",
    "CalismaDurum",
    "Evrak_Resim",
    "Evrak_Temiz_Kagidi",
    "Evrak_Sigorta_Karti",
    "Evrak_Kan_Grubu",
    "Evrak_Odyo",
    "Evrak_Periyodik_Muayene",
    "Evrak_Ikametgah_Belge",
    "Evrak_Saglik_Raporu",
    "Evrak_Per_Bilgi_Formu",
    "Evrak_Portor_Muayene",
    "Evrak_Tetanoz",
    "Evrak_Nufus_Sureti",
    "Evrak_Agir_Is_Rapor",
    "Evrak_HepatitB_Anti",
    "Evrak_HepatitB",
    "Evrak_Nufus_Fotokopi",
    "Evrak_Diploma_Fotokopi",
};

// A column given no width uses col's default.
QList<listview::ListColumn> personelColumns()
{
    using app::defs::col;
    // A column without a caption of its own is headed by its field name. Barkod is hidden: only
    // the filter offers it.
    return {
        col(u"Personel Kodu"_s, u"PersonelKod"_s, 90),
        col(u"Adı"_s, u"Adi"_s, 110),
        col(u"Soyadı"_s, u"Soyadi"_s, 110),
        col(u"Firma Adı"_s, u"FIRMAADI"_s, 150),
        col(u"Departman Adı"_s, u"DEPARTMANADI"_s, 130),
        col(u"Görevi"_s, u"GOREVADI"_s, 130),
        col(u"Medeni Hali"_s, u"MedeniHal"_s),
        col(u"Doğum Tarihi"_s, u"DogumTarih"_s),
        col(u"Doğum Yeri"_s, u"DOGUMSEHIR"_s),
        col(u"İşe Giriş Tarihi"_s, u"GirisTarih"_s),
        col(u"Tahsil Durumu"_s, u"TahsilDurum"_s, 120),
        col(u"SSK Sicil No"_s, u"SSKSicilNo"_s),
        col(u"Kan Grubu"_s, u"KanGrubu"_s),
        col(u"Çalısma Durumu"_s, u"CALISMADURUMX"_s),
        col(u"Cinsiyeti"_s, u"Cinsiyet"_s),
        col(u"Askerlik Durumu"_s, u"AskerlikDurum"_s),
        col(u"Tecil Tarihi"_s, u"TecilTarih"_s),
        col(u"Ehliyet"_s, u"Ehliyet"_s),
        col(u"Ev Tel"_s, u"EvTel"_s),
        col(u"Cep Tel"_s, u"CepTel"_s),
        col(u"TC Kimlik No"_s, u"Mernis"_s),
        col(u"EMail"_s, u"EMail"_s, 150),
        col(u"Uyruğu"_s, u"Uyruk"_s),
        col(u"Vergi No"_s, u"VergiNo"_s),
        col(u"Ikamet Tezkeresi Tarihi"_s, u"IkametTarih"_s, 140),
        col(u"Barkod"_s, u"Barkod"_s).hide(),
        col(u"Maas"_s, u"Maas"_s),
        col(u"İstihdam Durumu"_s, u"Istihdam_Durum"_s),
    };
}

} // namespace

int nextPersonnelCode(db::Database& db)
{
    try {
        // CINT compares the codes as numbers, so "10" counts as higher than "9", where text order
        // would rank "9" higher.
        const QVariant max = db.scalar(u" Select Max(CINT(PersonelKod)) as Maximus From Personel "_s);
        return int(max.toLongLong()) + 1; // an empty table's NULL reads as 0
    } catch (...) {
        // Any failure gives 0, so the new row gets the code "0".
        return 0;
    }
}

QString personelQSql()
{
    // The RIGHT JOINs keep every Personel row even when its company, department, task or birth
    // city is missing; those names are then NULL. CALISMADURUMX turns a CalismaDurum of 1 into
    // "Çalışıyor" and any other value into "Çalışmıyor".
    return u"SELECT Personel.*, Firma.Firma as FIRMAADI, Departman.Departman as DEPARTMANADI, Gorev.Gorev as GOREVADI, "
           "Sehir.Sehir as DOGUMSEHIR, IIF(Personel.CalismaDurum=1,'Çalışıyor','Çalışmıyor') as CALISMADURUMX FROM Sehir "
           "RIGHT JOIN (Gorev RIGHT JOIN (Departman RIGHT JOIN (Firma RIGHT JOIN Personel ON Firma.ID = Personel.FirmaID) ON "
           "Departman.ID = Personel.DepartmanID) ON Gorev.ID = Personel.GorevID) ON Sehir.ID = Personel.DogumYeri "
           "ORDER BY Personel.ID"_s;
}

app::ListWindowDef personelDef()
{
    app::ListWindowDef s;
    s.windowClass = u"FrmPersonel"_s;
    s.caption = u"Personel Tanımlamaları"_s;
    s.title = u"             Personel Tanımlamaları"_s;
    s.icon = app::IconKind::Person;
    // The arrows move Dm1.Personel only.
    s.toolbar = app::browsingToolbar(u"Ya&zdır"_s);
    s.wheelToArrows = true;
    s.groupStatistics = true;
    s.doubleClickEdits = true;
    s.columns = personelColumns();
    // Group rows carry the grid's own count, "Kayıt Sayısı : #,###".
    return s;
}

FrmPersonel::FrmPersonel(data::Dm1& dm1, QWidget* parent)
    : ListWindow(personelDef(), std::make_unique<db::Dataset>(dm1.database(), u"PersonelQ"_s, personelQSql()), parent)
    , m_dm1(dm1)
    , m_query(listDataset())
{
    m_query->setDisplayFormat(u"Maas"_s, u"#,###0.00"_s);
    for (const char* f : {"DogumTarih", "GirisTarih", "TecilTarih", "IkametTarih"})
        m_query->setDisplayFormat(QString::fromLatin1(f), u"dd.mm.yyyy"_s);

    setWindowDatasets({&dm1.Sehir, &dm1.Ulke, &dm1.Firma, &dm1.Departman, &dm1.Gorev, &dm1.Personel});
    // The final callback is given Dm1.Personel. It writes the next personnel code as text and sets
    // every kZeroOnNew column to 0.
    setSharedDataset(
        &dm1.Personel, u"FrmPersonelKayit"_s, [&dm1](QWidget* p) -> QDialog* { return new FrmPersonelKayit(dm1, p); },
        [this](db::Dataset& per) {
            per.setValue(u"PersonelKod"_s, QString::number(nextPersonnelCode(m_dm1.database())));
            for (const char* f : kZeroOnNew) per.setValue(QString::fromLatin1(f), 0);
        });

    QMenu* print = reportMenu();
    print->addAction(u"Personel sicil kartı"_s, this, [this] {
        // Nothing prints while Personel is closed or empty. The card's ID is taken from
        // Dm1.Personel's current row, not from the list query.
        if (m_dm1.Personel.isOpen() && !m_dm1.Personel.isEmpty())
            printPersonnelReport(m_dm1.database(), u"personel-sicil"_s, {{u"PERID"_s, m_dm1.Personel.asInt(u"ID"_s)}}, this);
    });
    print->addSeparator();
    print->addAction(u"Fotoğraflı liste"_s, this, [this] { printPersonnelReport(m_dm1.database(), u"personel-foto-liste"_s, {}, this); });

    // Side panel beside the grid: the photograph and three values of the current person.
    m_photo = new app::PhotoBox(this);
    m_photo->setFixedSize(180, 210);
    const QList<QLabel*> values = addSidePanel(u"SeciliPersonel"_s, u"  Seçili Personel"_s,
                                               {u" Adı Soyadı"_s, u" Çalıştığı Departman"_s, u" Görevi"_s}, m_photo, 200);
    // The labels hold name, department and task, in the order updateSideTexts fills them.
    for (int i = 0; i < 3; ++i) m_values[i] = values[i];

    connect(grid(), &listview::ListGrid::currentRowChanged, this, [this] { updateSideTexts(); });
    // Delete in the list deletes the person after the question, as the hint line says; in the
    // search box it stays a key of the text.
    new app::ListKeys(grid()->view(), [this](app::WindowKey) { runCommand(app::ListCommand::Delete); }, {app::WindowKey::Delete});
    // The labels are also refilled after each open of the list query, in addition to each row
    // change.
    m_sideHook = m_query->subscribe(db::Dataset::Event::AfterOpen, [this](db::Dataset&) { updateSideTexts(); });

    // Registers this window as dm1.targets().personnelList for as long as m_slot lives.
    m_slot = std::make_unique<data::TargetSlot<data::PersonnelListHook>>(dm1.targets().personnelList,
                                                                         static_cast<data::PersonnelListHook*>(this));
}

// The slot is released first, so the hook stops pointing here before the rest of the window is
// torn down.
FrmPersonel::~FrmPersonel() { m_slot.reset(); }

// An index outside 0 to 2 gives an empty string.
QString FrmPersonel::sideText(int index) const { return index >= 0 && index < 3 ? m_values[index]->text() : QString(); }

void FrmPersonel::updateSideTexts()
{
    // With no open, non-empty query or no current record, all three labels are cleared.
    const bool row = m_query->isOpen() && !m_query->isEmpty() && m_query->recNo() >= 0;
    const char* fields[3] = {"AdSoyad", "DEPARTMANADI", "GOREVADI"};
    for (int i = 0; i < 3; ++i) m_values[i]->setText(row ? m_query->text(QString::fromLatin1(fields[i])) : QString());
}

bool FrmPersonel::locateListRow()
{
    db::Dataset& per = m_dm1.Personel;
    // Refuses while Personel is closed or not in Browse state (inserting or editing), while the
    // list is closed or empty, or while sharedReady is false.
    if (!per.isOpen() || !m_query->isOpen() || m_query->isEmpty() || per.state() != db::Dataset::State::Browse || !sharedReady())
        return false;
    try {
        // Moves Dm1.Personel to the row whose ID matches the list row's ID; returns false when no
        // such ID is found.
        return per.locate(kId, m_query->value(kId));
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        return false;
    }
}

void FrmPersonel::editRecord()
{
    // The base edit runs only after Personel stands on the list's row.
    if (locateListRow()) ListWindow::editRecord();
}

void FrmPersonel::deleteRecord()
{
    // The deletion acts on Dm1.Personel, not on the list query.
    if (locateListRow()) app::deleteCurrentRecord(m_dm1.Personel, this);
}

void FrmPersonel::showPhoto(const QImage& image) { m_photo->showImage(image); }

void FrmPersonel::clearPhoto() { m_photo->clear(); }

void FrmPersonel::showCurrentPhoto()
{
    const db::Dataset& per = m_dm1.Personel;
    QByteArray bytes;
    // Resim holds the picture bytes; a closed or empty Personel, or an empty field, clears the
    // box.
    if (per.isOpen() && !per.isEmpty()) bytes = per.value(u"Resim"_s).toByteArray();
    if (bytes.isEmpty()) {
        m_photo->clear();
        return;
    }
    // A picture that cannot be read leaves the previous one.
    if (auto image = app::decodeJpeg(bytes)) m_photo->showImage(*image);
}

void FrmPersonel::requeryList()
{
    try {
        // A requery rereads the whole list.
        m_query->requery();
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

void FrmPersonel::listRowChanged(const QVariant& key)
{
    try {
        // Only the row with this key is reread.
        m_query->refreshRow(key);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

void FrmPersonel::personSaved()
{
    // The person just saved stays the highlighted row wherever the list now puts it, so the next
    // "Düzenle" or "Sil" acts on that person.
    const db::Dataset& per = m_dm1.Personel;
    const QVariant saved = per.isOpen() && !per.isEmpty() ? per.value(kId) : QVariant();
    try {
        // Only that person's row is read again and put in its place; the list keeps its sort,
        // groups and filter.
        const int at = saved.isValid() && !saved.isNull() ? m_query->refreshRow(saved) : -1;
        // refreshRow returns the row's new position, or -1 when the row is not in the list; in
        // that case the highlight stays where it was.
        if (at >= 0) {
            m_query->moveTo(at);
            // Both the dataset cursor and the grid move, so the side panel and the next command
            // see the same row.
            grid()->setCurrentPos(at);
        }
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        // After an error the photograph is not reloaded.
        return;
    }
    // The photograph is read from Dm1.Personel, which still stands on the person just saved.
    showCurrentPhoto();
}

} // namespace tirsa::personnel
