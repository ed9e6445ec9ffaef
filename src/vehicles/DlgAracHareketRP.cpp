/*
 * A dialog for choosing a vehicle statistics report: company, plate, date range or none, and one
 * of six report kinds. Choosing a company refills the plate list for that company. print first
 * settles and checks the dates, then runs app::printReport with the parameters built from
 * choice(), wrapped in a StatisticsWait that keeps the window answering and brings up a
 * cancellable progress box once the run has taken a while.
 */
#include "DlgAracHareketRP.h"

#include "VehicleStatisticsPrintouts.h"

#include "app/Band.h"
#include "app/ButtonDialog.h"
#include "app/Messages.h"
#include "app/PrintReport.h"
#include "db/DbError.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

namespace {

// The index of each text is its radio button's ID in the button group, which choice() returns as
// the report number.
const char16_t* const kChoices[data::kVehicleReportCount] = {
    u"KM Başına Ortalama Yakıt Tüketim Raporu.",
    u"Araç Muayene, Sigorta, Çevre Pulu ve Bakım Tarihleri Raporu.",
    u"Araç Masraf Raporu.",
    u"Araç Hareket Raporu",
    u"Araç Yakıt Hareket Raporu",
    u"Araç Bakım Raporu",
};

// A pick-only list led by its empty entry, which stands for all.
void fill(QComboBox* box, const QStringList& items)
{
    // The list is cleared and led by an empty entry, and the selection is put back on that entry,
    // which means all.
    box->clear();
    box->addItem(QString());
    box->addItems(items);
    box->setCurrentIndex(0);
}

} // namespace

DlgAracHareketRP::DlgAracHareketRP(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(u"DlgAracHareketRP"_s);
    setWindowTitle(u"Araç istatistik raporları"_s);

    m_company = new input::ComboBox(this);
    m_company->setObjectName(u"cbFirma"_s);
    m_plate = new input::ComboBox(this);
    m_plate->setObjectName(u"cbPlaka"_s);
    for (QComboBox* box : {m_company, m_plate}) {
        box->setMinimumContentsLength(28);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto* choices = new QFormLayout;
    choices->addRow(u"Firma seçimi"_s, m_company);
    choices->addRow(u"Araç seçimi"_s, m_plate);

    auto* dates = new QGroupBox(u"Tarih aralığı"_s, this);
    auto makeDate = [dates](const QString& name, const QString& caption) {
        auto* e = new input::DateInput(dates);
        e->setObjectName(name);
        e->setCaption(caption);
        // Both dates start at today.
        e->setDate(QDate::currentDate());
        return e;
    };
    m_start = makeDate(u"edBaslangic"_s, u"Başlangıç tarihi"_s);
    m_end = makeDate(u"edBitis"_s, u"Bitiş tarihi"_s);
    m_anyDate = new QCheckBox(u"Tarih bağımsız"_s, dates);
    m_anyDate->setObjectName(u"chkTarihBagimsiz"_s);
    auto* dl = new QFormLayout(dates);
    dl->addRow(u"Başlangıç tarihi"_s, m_start);
    dl->addRow(u"Bitiş tarihi"_s, m_end);
    dl->addRow(QString(), m_anyDate);
    // "Tarih bağımsız" disables both date inputs, and then choice() leaves the dates at the
    // choice's defaults.
    connect(m_anyDate, &QCheckBox::toggled, this, [this](bool any) {
        m_start->setEnabled(!any);
        m_end->setEnabled(!any);
    });

    auto* kinds = new QGroupBox(u"Rapor Türü"_s, this);
    auto* kl = new QVBoxLayout(kinds);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < data::kVehicleReportCount; ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(kChoices[i]), kinds);
        m_group->addButton(r, i);
        m_reports << r;
        kl->addWidget(r);
    }
    // The first report starts checked, so the group normally has a checked ID; max(0, ...) falls
    // back to report 0 otherwise.
    m_reports.first()->setChecked(true);

    auto* buttons = new app::ButtonRow(this);
    m_close = buttons->addButton(u"Kapat"_s, u"btnKapat"_s);
    m_print = buttons->addButton(u"Rapor"_s, u"btnRapor"_s);
    m_print->setDefault(true); // Enter prints
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(app::makeBand(u"          Araç İstatistik Raporları"_s, Qt::white, Qt::black, 40, this, 2));
    layout->addLayout(choices);
    layout->addWidget(dates);
    layout->addWidget(kinds);
    layout->addLayout(buttons);

    // If loading fails, the error is shown and the dialog still opens with whatever was filled.
    try {
        fill(m_company, data::reportCompanies(m_db));
        fill(m_plate, data::reportPlates(m_db, QString()));
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
    // This is connected only after the first fill, so filling the company list does not trigger a
    // second plate query.
    connect(m_company, &QComboBox::currentTextChanged, this, &DlgAracHareketRP::companyChanged);
}

void DlgAracHareketRP::companyChanged()
{
    try {
        fill(m_plate, data::reportPlates(m_db, m_company->currentText()));
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        // After a failed load, the plate list keeps only the empty "all" entry.
        fill(m_plate, {});
    }
}

data::VehicleReportChoice DlgAracHareketRP::choice() const
{
    data::VehicleReportChoice c;
    c.report = std::max(0, m_group->checkedId());
    c.company = m_company->currentText();
    c.plate = m_plate->currentText();
    if (!m_anyDate->isChecked()) {
        c.start = m_start->date();
        c.end = m_end->date();
    }
    return c;
}

bool DlgAracHareketRP::print()
{
    // The dates are checked only when a range is in use.
    if (!m_anyDate->isChecked()) {
        // Dates still being typed are taken (or refused) first; Enter in a box gets here before
        // the box has been left.
        if (!m_start->commit() || !m_end->commit()) return false;
        if (!m_start->date().isValid() || !m_end->date().isValid()) {
            app::Messages::warning(this, u"Lütfen başlangıç ve bitiş tarihlerini girin."_s);
            return false;
        }
    }
    // A report over a year of a large fleet's movements takes a while to read: the window keeps
    // answering, and a box with "Vazgeç" comes up before the wait is felt.
    QElapsedTimer clock, sinceEvents;
    clock.start();
    sinceEvents.start();
    QPointer<QProgressDialog> box;
    const StatisticsWait wait(
        [&] {
            if (sinceEvents.elapsed() < 25) return true;
            if (!box && clock.elapsed() >= 50) {
                box = new QProgressDialog(u"Rapor hazırlanıyor, lütfen bekleyiniz..."_s, u"Vazgeç"_s, 0, 0, this);
                box->setObjectName(u"RaporHazirlaniyor"_s);
                box->setWindowTitle(statisticsTitle(std::max(0, m_group->checkedId())));
                box->setWindowModality(Qt::WindowModal);
                box->setMinimumDuration(0);
                box->setAutoClose(false);
                box->setAutoReset(false);
                box->show();
            }
            // Until the box is up a click must not start other work; the window still answers.
            QCoreApplication::processEvents(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
            // The function returns false once "Vazgeç" has been pressed.
            return !box || !box->wasCanceled();
        },
        [&] { delete box.data(); });
    // The result is whether the report was shown.
    const bool shown = app::printReport(m_db, QString::fromLatin1(kStatisticsKind), statisticsParams(choice()), true, this);
    delete box.data();
    return shown;
}

} // namespace tirsa::vehicles
