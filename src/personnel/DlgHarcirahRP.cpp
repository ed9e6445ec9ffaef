/*
 * Builds the travel report's range dialog: two date inputs above "Ok" and "Kapat" buttons, both
 * reset to today each time the dialog shows. "Ok" commits and checks both dates, then passes the
 * person and the range to printPersonnelReport under the Harcırah kind; nothing closes the dialog
 * afterwards. "Kapat" rejects, and because the dialog frees itself when closed, a caller must not
 * use its pointer after that.
 */
#include "DlgHarcirahRP.h"

#include "PersonnelPrintouts.h"

#include "app/FieldForm.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "db/JetDate.h"
#include "input/DateInput.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

DlgHarcirahRP::DlgHarcirahRP(db::Database& db, qint64 personId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_person(personId)
{
    setObjectName(u"DlgHarcirahRP"_s);
    setWindowTitle(u"Harcırah Raporu"_s);
    setAttribute(Qt::WA_DeleteOnClose); // closing frees the dialog
    // Each date input gets its caption and the date-input look, and as a child of the dialog it is
    // freed with it.
    auto makeDate = [this](const QString& caption) {
        auto* e = new input::DateInput(this);
        e->setCaption(caption);
        app::paintAsInput(e, app::InputKind::Date);
        return e;
    };
    m_start = makeDate(u"Başlangıç Tarihi"_s);
    m_end = makeDate(u"Bitiş Tarihi"_s);
    auto* form = new QFormLayout;
    form->setContentsMargins(10, 8, 10, 4);
    form->addRow(u"Başlangıç Tarihi"_s, m_start);
    form->addRow(u"Bitiş Tarihi"_s, m_end);

    m_ok = new QPushButton(u"Ok"_s, this);
    m_close = new QPushButton(u"Kapat"_s, this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &DlgHarcirahRP::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 10);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(app::makeTitleStrip(u"          Harcırah Raporu"_s, QIcon(), this));
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void DlgHarcirahRP::showEvent(QShowEvent* event)
{
    // This runs on every show, not only the first, so a range typed earlier is replaced by today
    // when the dialog is hidden and shown again.
    m_start->setDate(QDate::currentDate());
    m_end->setDate(QDate::currentDate());
    QDialog::showEvent(event);
}

void DlgHarcirahRP::print()
{
    // Dates still being typed are taken (or refused) first.
    if (!m_start->commit() || !m_end->commit()) return;
    // Both dates must be valid once committed; otherwise the user is warned and nothing is
    // printed.
    if (!m_start->date().isValid() || !m_end->date().isValid()) {
        app::Messages::warning(this, u"Lütfen başlangıç ve bitiş tarihlerini girin."_s);
        return;
    }
    // Days go in as day numbers, the way the lines store them.
    const double from = db::JetDate::fromDate(m_start->date());
    const double to = db::JetDate::fromDate(m_end->date());
    // Each value is bound under two parameter names: the person to PerID1 and PerID2, the start
    // day to T1 and T3, and the end day to T2 and T4.
    printPersonnelReport(m_db, QString::fromLatin1(kHarcirahKind),
                         {{u"PerID1"_s, m_person}, {u"PerID2"_s, m_person}, {u"T1"_s, from}, {u"T3"_s, from}, {u"T2"_s, to}, {u"T4"_s, to}},
                         this);
}

} // namespace tirsa::personnel
