/*
 * Builds and runs the personnel record window over the shared Dm1.Personel row. The constructor
 * lays out nine tabs from field sections and the PerListTabs pages, wires the list tabs' print
 * requests, the three field rules and the history button, and then fixes the size. The first show
 * opens the lookup datasets when no list window is registered, opens the person's lists with the
 * row's ID and logs the view, and then loads the form and applies the rules. The rules run again
 * after an edit of the field that drives them and after each row reload. Saving commits the form
 * and lets the list window read the person again. Closing shuts the list tabs once, and shuts the
 * lookups only when no list window holds them.
 */
#include "FrmPersonelKayit.h"

#include "DlgHarcirahRP.h"
#include "FrmPersonel.h"
#include "PerListTabs.h"
#include "PersonnelFields.h"
#include "PersonnelPrintouts.h"

#include "app/FieldForm.h"
#include "app/HistoryWindows.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"
#include "data/Dm1.h"
#include "data/History.h"
#include "data/PersonData.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/JetDate.h"

#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {

const QString kPersonel = u"Personel"_s;

// The five lookup datasets that the record's inputs read. This window opens and closes them itself
// only when no personnel list window is registered.
QList<db::Dataset*> lookupLists(data::Dm1& d) { return {&d.Sehir, &d.Ulke, &d.Firma, &d.Departman, &d.Gorev}; }

} // namespace

// Nine fixed names that match the datasets of the nine ListTabDefs in PerListTabs.cpp. The list is
// not derived from those defs.
QStringList FrmPersonelKayit::personListDatasets()
{
    return {u"VizitePuan"_s, u"Vize"_s,           u"OncekiIS"_s,    u"PerIzinKota"_s, u"PerIzin"_s,
            u"PerMaas"_s,    u"PerMaasKesinti"_s, u"PerHarcirah"_s, u"PerHarcama"_s};
}

// Hands Dm1.Personel to RecordWindow, so saving, reloading and closing all act on that shared row.
// Nothing is read from the database here: reading waits for the first show (opening).
FrmPersonelKayit::FrmPersonelKayit(data::Dm1& dm1, QWidget* parent)
    : RecordWindow(dm1.Personel, u"FrmPersonelKayit"_s, parent)
    , m_dm1(dm1)
{
    setWindowTitle(u"Personel Kayıt"_s);
    saveButton()->setText(u"&Kaydet"_s);
    closeButton()->setText(u"Kapa&t"_s);
    // The position argument 0 puts the personal-data button first in the button row.
    m_personData = buttonRow()->addButton(u"Kişisel Veri Dökümü"_s, u"btnKisiselVeri"_s, 0);
    connect(m_personData, &QPushButton::clicked, this, &FrmPersonelKayit::exportPersonData);

    // Lookup inputs find their datasets by name through Dm1::dataset. The lambda holds dm1 by
    // reference, so dm1 must outlive the form.
    m_form = new app::FieldForm(
        dm1.Personel, [&dm1](const QString& name) { return dm1.dataset(name); }, this);

    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"PageControl"_s);
    // Indexes 0 to 8 are read below, so recordTabCaptions must hold at least nine entries.
    const QStringList captions = recordTabCaptions();

    // "Standart Bilgiler": the fields, and the photograph beside them.
    auto* standard = new QWidget(m_tabs);
    {
        auto* l = new QHBoxLayout(standard);
        l->setContentsMargins(4, 4, 4, 4);
        auto* fieldsColumn = new QVBoxLayout;
        fieldsColumn->addWidget(m_form->buildSection(standardFields(), standard));
        fieldsColumn->addStretch(1);
        l->addLayout(fieldsColumn, 1);
        // The PhotoEditor is returned through &m_photo. opening and rowReloaded both call
        // showStored on it.
        QGroupBox* photoGroup = app::photoGroup(u"Fotoğraf"_s, dm1.Personel, true, {170, 200}, standard, &m_photo);
        photoGroup->setFixedWidth(210);
        l->addWidget(photoGroup, 0, Qt::AlignTop);
    }
    m_tabs->addTab(standard, captions[0]);
    m_tabs->addTab(m_form->buildPage({personalFields()}, m_tabs), captions[1]);

    // "Kayıt Evr.": one title strip over the personal documents and the bank account.
    auto* documents = new QWidget(m_tabs);
    {
        auto* l = new QVBoxLayout(documents);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(app::makeTitleStrip(
            u"           Kayıt Evrakı [Kişisel Evraklar]                                               Banka Hesap Bilgileri"_s, QIcon(),
            documents));
        auto* row = new QHBoxLayout;
        row->addWidget(m_form->buildSection(personalDocumentFields(), documents), 3);
        row->addWidget(m_form->buildSection(bankFields(), documents), 2);
        l->addLayout(row);
        l->addWidget(m_form->buildSection(healthDocumentFields(), documents));
        l->addStretch(1);
    }
    m_tabs->addTab(documents, captions[2]);

    // The ID is read from Personel on each call and is 0 while Personel is closed. PerListTabs
    // treats an ID of 0 or below as a person not yet saved.
    m_lists = new PerListTabs(
        dm1, [&dm1] { return dm1.Personel.isOpen() ? dm1.Personel.asInt(u"ID"_s) : qint64(0); }, this);
    // Registers m_lists as the personnelRecord target for as long as this window holds the slot.
    m_recordSlot = std::make_unique<data::TargetSlot<data::PersonnelRecordHook>>(dm1.targets().personnelRecord, m_lists);
    // The ID and the salary period are read at the moment of the request, not when the page was
    // built.
    connect(m_lists, &PerListTabs::printRequested, this, [this, &dm1](PersonPrint which) {
        const qint64 id = dm1.Personel.isOpen() ? dm1.Personel.asInt(u"ID"_s) : 0;
        const QDate period = m_lists->selectedPeriod();
        db::Database& db = dm1.database();
        switch (which) {
        case PersonPrint::Leave: printPersonnelReport(db, u"personel-izin"_s, {{u"PerID"_s, id}}, this); break;
        case PersonPrint::Travel: {
            auto* dlg = new DlgHarcirahRP(db, id, this);
            dlg->exec();
            break;
        }
        // Only the per-person salary report is skipped for an ID of 0 or below. The period and
        // year reports run for any ID.
        case PersonPrint::SalaryOfPerson:
            if (id > 0)
                printPersonnelReport(db, u"personel-maas"_s, {{u"PerID"_s, id}, {u"MDA"_s, period.month()}, {u"MDY"_s, period.year()}},
                                     this);
            break;
        case PersonPrint::SalaryPeriod:
            printPersonnelReport(db, u"maas-donem"_s, {{u"Ay"_s, period.month()}, {u"Yil"_s, period.year()}}, this);
            break;
        case PersonPrint::SalaryYear:
            printPersonnelReport(db, u"personel-yillik"_s, {{u"P1"_s, id}, {u"P2"_s, period.year()}}, this);
            break;
        }
    });
    m_tabs->addTab(m_lists->premiumPage(m_tabs), captions[3]);
    m_tabs->addTab(m_lists->previousJobsPage(m_tabs), captions[4]);
    auto* passport = new QWidget(m_tabs);
    {
        auto* l = new QVBoxLayout(passport);
        l->setContentsMargins(0, 0, 0, 0);
        auto* upper = m_form->buildPage({passportFields()}, passport);
        l->addWidget(upper);
        auto* visas = m_lists->visaSection(passport);
        visas->setContentsMargins(4, 0, 4, 4);
        l->addWidget(visas, 1);
    }
    m_tabs->addTab(passport, captions[5]);
    m_tabs->addTab(m_lists->leavePage(m_tabs), captions[6]);
    m_tabs->addTab(m_lists->salaryPage(m_tabs), captions[7]);
    m_tabs->addTab(m_lists->travelPage(m_tabs), captions[8]);

    auto* bl = new QVBoxLayout(body());
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(m_tabs);

    // Only these three fields drive rules, and their names are compared without regard to case.
    connect(m_form, &app::FieldForm::edited, this, [this](const QString& field) {
        if (field.compare("Cinsiyet"_L1, Qt::CaseInsensitive) == 0)
            sexRule();
        else if (field.compare("AskerlikDurum"_L1, Qt::CaseInsensitive) == 0)
            militaryRule();
        else if (field.compare("Uyruk"_L1, Qt::CaseInsensitive) == 0)
            nationalityRule();
    });

    // "Geçmiş": who changed what of this person and their lists, in the captions of this window.
    QPushButton* history = buttonRow()->addButton(u"Geç&miş"_s, u"btnGecmis"_s, 0);
    // Does nothing for an unsaved person. The list captions go in first, then each record field is
    // added as "Personel.<field>", so the dialog shows this window's own captions for both.
    connect(history, &QPushButton::clicked, this, [this] {
        const qint64 id = m_dm1.Personel.isOpen() ? m_dm1.Personel.asInt(u"ID"_s) : 0;
        if (id <= 0) return;
        QHash<QString, QString> captions = personListCaptions();
        for (const app::FieldSection& section :
             {standardFields(), personalFields(), personalDocumentFields(), bankFields(), healthDocumentFields(), passportFields()})
            for (const app::FieldDef& f : section.fields) captions.insert(u"Personel."_s + f.field, f.caption);
        app::DlgGecmis dlg(m_dm1.database(), m_dm1.Personel.text(u"AdSoyad"_s), {.personId = id}, captions, this);
        dlg.exec();
    });

    // Fixed, but never below what the tabs need: a larger desktop font widens the window instead of
    // pushing captions into their boxes.
    setFixedSize(minimumSizeHint().expandedTo(QSize(1060, 680)));
}

FrmPersonelKayit::~FrmPersonelKayit() = default;

// Needs a saved ID and an empty refusal from personDataRefusal. The default file name carries the
// ID, for example KisiselVeri-42.pdf in the home folder. An empty path means the user cancelled.
void FrmPersonelKayit::exportPersonData()
{
    const qint64 id = m_dm1.Personel.isOpen() ? m_dm1.Personel.asInt(u"ID"_s) : 0;
    if (id <= 0) {
        app::Messages::warning(this, u"Önce kişinin kaydı kaydedilmeli."_s);
        return;
    }
    if (const QString refusal = data::personDataRefusal(m_dm1.database()); !refusal.isEmpty()) {
        app::Messages::error(this, refusal);
        return;
    }
    const QString path = app::Dialogs::saveFileName(this, u"Kişisel Veri Dökümü"_s, QDir::homePath() + u"/KisiselVeri-%1.pdf"_s.arg(id),
                                                    u"PDF (*.pdf);;JSON (*.json)"_s);
    if (path.isEmpty()) return;
    // The format follows the chosen name only. "a.JSON" is written as JSON, while "a.txt" or
    // "a.pdf" is written as PDF.
    const bool json = path.endsWith(u".json"_s, Qt::CaseInsensitive);
    QString problem;
    try {
        db::Database& db = m_dm1.database();
        const data::PersonData person = data::collectPersonData(db, id);
        const QDateTime when = QDateTime::currentDateTime();
        problem = json ? data::writePersonDataJson(path, person, when) : data::writePersonDataPdf(path, person, when);
        // The export is logged only when the writer reports no problem. A DbError from collecting,
        // writing or logging is shown as the problem.
        if (problem.isEmpty()) data::logPersonDataExport(db, id, json ? u"json"_s : u"pdf"_s, path);
    } catch (const db::DbError& e) {
        problem = e.message();
    }
    if (!problem.isEmpty())
        app::Messages::error(this, problem);
    else
        app::Messages::information(this, u"Kişisel veri dökümü yazıldı: %1"_s.arg(QDir::toNativeSeparators(path)));
}

// True while any window is registered as the personnelList target.
bool FrmPersonelKayit::listWindowExists() const { return m_dm1.targets().personnelList != nullptr; }

void FrmPersonelKayit::showEvent(QShowEvent* event)
{
    RecordWindow::showEvent(event);
    // Loading runs on the first show only. Later shows keep whatever the window already holds.
    if (m_opened) return;
    m_opened = true;
    opening();
}

void FrmPersonelKayit::opening()
{
    try {
        // Only closed lookups are opened, so a dataset that something else already opened is left
        // as it is.
        if (!listWindowExists())
            for (db::Dataset* ds : lookupLists(m_dm1))
                if (!ds->isOpen()) ds->open();
        m_tabs->setCurrentIndex(0);

        const qint64 id = m_dm1.Personel.isOpen() ? m_dm1.Personel.asInt(u"ID"_s) : 0;
        // A DbError here, from the lookups, the lists or the history log, is shown. The form is
        // still loaded below.
        m_lists->open(id);
        // Who looked at a person's record is part of the history.
        if (id > 0)
            data::logHistoryEvent(m_dm1.database(),
                                  {QString::fromUtf16(data::HistoryAction::Open), u"Personel"_s, id, id, {}, u"Personel kaydı açıldı"_s});
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }

    // The rules run after the load so that they see the stored values. sexRule runs first because
    // it can empty AskerlikDurum. For example, with Cinsiyet not "Erkek", AskerlikDurum is
    // emptied, so militaryRule then finds it not "Tecilli" and empties and disables TecilTarih as
    // well.
    m_form->load();
    m_photo->showStored();
    sexRule();
    militaryRule();
    nationalityRule();
    if (QWidget* code = m_form->input(u"PersonelKod"_s)) code->setFocus();
}

// Writes null only when the field holds a value, which avoids needless writes. A DbError, such as
// one from a row that is not in edit state, leaves the value as it is. The input is refreshed in
// either case.
void FrmPersonelKayit::setEmpty(const QString& field)
{
    try {
        if (!m_dm1.Personel.isNull(field)) m_form->setValue(field, QVariant());
    } catch (const db::DbError&) {
        // A row that is not being edited keeps its value.
    }
    m_form->refresh(field);
}

void FrmPersonelKayit::sexRule()
{
    // Only the exact text "Erkek" counts as male. An empty or any other value disables both
    // military inputs.
    const bool male = m_dm1.Personel.text(u"Cinsiyet"_s) == "Erkek"_L1;
    if (!male) {
        setEmpty(u"AskerlikDurum"_s);
        setEmpty(u"TecilTarih"_s);
    }
    m_form->setInputEnabled(u"AskerlikDurum"_s, male);
    m_form->setInputEnabled(u"TecilTarih"_s, male);
}

void FrmPersonelKayit::militaryRule()
{
    // Can disable TecilTarih again right after sexRule enabled it for a male. Only "Tecilli" keeps
    // the deferral date.
    const bool deferred = m_dm1.Personel.text(u"AskerlikDurum"_s) == "Tecilli"_L1;
    if (!deferred) setEmpty(u"TecilTarih"_s);
    m_form->setInputEnabled(u"TecilTarih"_s, deferred);
}

void FrmPersonelKayit::nationalityRule()
{
    // The country input is open only for the exact text "Yabancı". Any other value empties UlkeID.
    const bool foreign = m_dm1.Personel.text(u"Uyruk"_s) == u"Yabancı"_s;
    if (!foreign) setEmpty(u"UlkeID"_s);
    m_form->setInputEnabled(u"UlkeID"_s, foreign);
}

// The result of commit is passed on unchanged as the result of the save check.
bool FrmPersonelKayit::beforeSave()
{
    // The full name is made by the dataset as it saves (Dm1).
    return m_form->commit();
}

void FrmPersonelKayit::afterSave()
{
    // Only a registered list window that is an FrmPersonel is told about the save.
    if (auto* list = dynamic_cast<FrmPersonel*>(m_dm1.targets().personnelList)) list->personSaved();
}

// After the base reload, the photograph and all three rules are taken from the reloaded row.
void FrmPersonelKayit::rowReloaded()
{
    RecordWindow::rowReloaded();
    m_photo->showStored();
    sexRule();
    militaryRule();
    nationalityRule();
}

// m_closing makes the cleanup run once even if done is called again. RecordWindow::done is still
// called every time.
void FrmPersonelKayit::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        if (!listWindowExists())
            for (db::Dataset* ds : lookupLists(m_dm1)) ds->close();
        m_lists->close();
    }
    RecordWindow::done(result);
}

} // namespace tirsa::personnel
