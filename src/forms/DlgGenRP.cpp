/*
 * Runs the general summary report dialog, with two dates, a pick-only company list with an "all
 * companies" switch, and Close and Ok buttons. Every show resets both dates to today and refills
 * the companies from the database, so each opening starts fresh. Ok commits and checks both dates,
 * then passes the printout chosen by the form code and the parameters built from the dates and
 * company text to printReport. The dialog stays open after a run.
 */
#include "DlgGenRP.h"

#include "SummaryLists.h"

#include "app/Band.h"
#include "app/ButtonDialog.h"
#include "app/Messages.h"
#include "app/PrintReport.h"
#include "data/VehicleStatistics.h"
#include "db/DbError.h"
#include "input/ComboBox.h"
#include "input/DateInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::forms {

DlgGenRP::DlgGenRP(db::Database& db, int code, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_code(code)
{
    setObjectName(u"DlgGenRP"_s);
    setWindowTitle(u"Genel Rapor"_s);
    setModal(true);

    // Each date input starts at today; showEvent sets today again on every opening anyway.
    auto makeDate = [this](const QString& name, const QString& caption) {
        auto* e = new input::DateInput(this);
        e->setObjectName(name);
        e->setCaption(caption);
        e->setDate(QDate::currentDate());
        return e;
    };
    m_start = makeDate(u"dtBaslangic"_s, u"Başlangıç Tarihi"_s);
    m_end = makeDate(u"dtBitis"_s, u"Bitiş Tarihi"_s);

    // Pick-only: the company is matched by its name exactly as the list shows it.
    m_company = new input::ComboBox(this);
    m_company->setObjectName(u"cbFirma"_s);
    m_company->setMinimumContentsLength(28);
    m_company->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_all = new QCheckBox(u"Tüm Firmalar"_s, this);
    m_all->setObjectName(u"chkTumFirmalar"_s);
    // Ticking selects the blank first entry, so the report gets an empty company text, and locks
    // the box; unticking only unlocks it and leaves the blank selected.
    connect(m_all, &QCheckBox::toggled, this, [this](bool all) {
        if (all) m_company->setCurrentIndex(0);
        m_company->setEnabled(!all);
    });
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(m_company, 1);
    companyRow->addWidget(m_all);

    auto* inputs = new QFormLayout;
    inputs->addRow(u"Başlangıç Tarihi"_s, m_start);
    inputs->addRow(u"Bitiş Tarihi"_s, m_end);
    inputs->addRow(u"Firma Adı"_s, companyRow);

    auto* buttons = new app::ButtonRow(this);
    m_close = buttons->addButton(u"Kapat"_s, u"btnKapat"_s);
    m_ok = buttons->addButton(u"Ok"_s, u"btnOk"_s);
    app::colourButton(m_close, QColor(200, 40, 40));
    app::colourButton(m_ok, QColor(40, 140, 60));
    m_ok->setDefault(true); // Enter runs the list
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] { run(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(app::makeBand(u"          Genel Rapor"_s, Qt::white, Qt::black, 40, this, 2));
    layout->addLayout(inputs);
    layout->addLayout(buttons);
    // The dialog takes its layout's preferred size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DlgGenRP::showEvent(QShowEvent* event)
{
    m_start->setDate(QDate::currentDate());
    m_end->setDate(QDate::currentDate());
    // Refilled here rather than once in the constructor, so companies added since the last opening
    // are listed.
    refillCompanies();
    QDialog::showEvent(event);
}

void DlgGenRP::refillCompanies()
{
    // The blank first item stands for no company filter. If the query throws, the error is shown
    // and only the blank item remains, so the dialog still runs for all companies.
    m_company->clear();
    m_company->addItem(QString());
    try {
        m_company->addItems(data::reportCompanies(m_db));
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
    m_company->setCurrentIndex(0);
}

bool DlgGenRP::run()
{
    // Dates still being typed are taken (or refused) first; Enter in a box gets here before the
    // box has been left.
    if (!m_start->commit() || !m_end->commit()) return false;
    // A date that committed but is still invalid, for example an empty box, stops the run here
    // with a warning and returns false.
    if (!m_start->date().isValid() || !m_end->date().isValid()) {
        app::Messages::warning(this, u"Lütfen başlangıç ve bitiş tarihlerini girin."_s);
        return false;
    }
    // The company is passed as the combo's current text, empty when nothing or "all" is picked;
    // run returns what printReport returns.
    return app::printReport(m_db, summaryPrintout(m_code), summaryParams(m_start->date(), m_end->date(), m_company->currentText()), true,
                            this);
}

} // namespace tirsa::forms
