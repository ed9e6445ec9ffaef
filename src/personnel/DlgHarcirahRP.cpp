#include "DlgHarcirahRP.h"

#include "PersonnelPrintouts.h"

#include "db/JetDate.h"

#include <QDateEdit>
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
    auto* header = new QLabel(u"          Harcırah Raporu"_s, this);
    QFont f = header->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    header->setFont(f);

    auto makeDate = [this] {
        auto* e = new QDateEdit(this);
        e->setCalendarPopup(true);
        e->setDisplayFormat(u"dd.MM.yyyy"_s);
        return e;
    };
    m_start = makeDate();
    m_end = makeDate();
    auto* form = new QFormLayout;
    form->addRow(u"Başlangıç Tarihi"_s, m_start);
    form->addRow(u"Bitiş Tarihi"_s, m_end);

    m_ok = new QPushButton(u"Ok"_s, this);
    m_close = new QPushButton(u"Kapat"_s, this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &DlgHarcirahRP::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void DlgHarcirahRP::showEvent(QShowEvent* event)
{
    m_start->setDate(QDate::currentDate());
    m_end->setDate(QDate::currentDate());
    QDialog::showEvent(event);
}

void DlgHarcirahRP::print()
{
    // Days go in as day numbers, the way the lines store them.
    const double from = db::JetDate::fromDate(m_start->date());
    const double to = db::JetDate::fromDate(m_end->date());
    printPersonnelReport(m_db, QString::fromLatin1(kHarcirahKind),
                         {{u"PerID1"_s, m_person}, {u"PerID2"_s, m_person}, {u"T1"_s, from}, {u"T3"_s, from}, {u"T2"_s, to}, {u"T4"_s, to}},
                         this);
}

} // namespace tirsa::personnel
