#pragma once

#include "app/ListTab.h"

#include "data/RuleTargets.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace tirsa::input {
class DateInput;
}
namespace tirsa::data {
class Dm1;
}

namespace tirsa::personnel {

class DlgKesTaksit;

// The printouts the list tabs ask the record window for.
enum class PersonPrint {
    Leave,          // the leave list ("Yazdır" under the leave lines)
    Travel,         // the travel report dialog ("Yazdır" under the advances)
    SalaryOfPerson, // "Seçili personele ait rapor"
    SalaryPeriod,   // "Dönem raporu"
    SalaryYear,     // "Yıllık rapor (seçili yıla ait)"
};

// The list tabs of the personnel record window, each described by data (app::ListTabDef) and built by
// app::ListSection, with what sits around the lists: the line details, the period and day choices and
// the totals. Answers the record rules' totals through the personnel-record hook; the record
// window puts this object into its slot.
class PerListTabs : public QObject, public data::PersonnelRecordHook {
    Q_OBJECT
public:
    PerListTabs(data::Dm1& dm1, std::function<qint64()> personId, QWidget* owner);
    ~PerListTabs() override;

    // The tab pages, built once each.
    QWidget* premiumPage(QWidget* parent);
    QWidget* previousJobsPage(QWidget* parent);
    QWidget* visaSection(QWidget* parent); // the lower part of "Pasaport ve Vize"
    QWidget* leavePage(QWidget* parent);
    QWidget* salaryPage(QWidget* parent);
    QWidget* travelPage(QWidget* parent);

    // Opens every list for the person: the period becomes this month, the day today.
    void open(qint64 personId, const QDate& today = QDate::currentDate());
    // Cancels pending edits and closes the lists the window closes (the travel lists stay open).
    void close();

    // By dataset name ("PerIzin", "PerMaasKesinti", ...), null before its page is built.
    app::ListSection* section(const QString& dataset) const;

    QComboBox* monthBox() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }
    input::DateInput* dayBox() const { return m_day; }
    void setPeriod(int month, int year);
    void setTravelDay(const QDate& day);

    // The shown values of the totals blocks, top to bottom.
    QStringList leaveTotalsText() const;
    QStringList periodTotalsText() const;
    QStringList travelTotalsText() const;
    // The details above the premium-day and previous-job lists, in order.
    QStringList detailsText(const QString& dataset) const;

    // "Taksit. Kesinti": the instalment dialog (application-modal), or null when the guard refused.
    DlgKesTaksit* openInstalments();

    // PersonnelRecordHook
    void setLeaveTotals(int quota, int used, int left) override;
    QDate selectedPeriod() const override;
    void runPeriodTotals(qint64 personId, const QDate& periodStart) override;
    QDate selectedTravelDay() const override;
    void runTravelTotals(qint64 personId, const QDate& day) override;

Q_SIGNALS:
    void printRequested(PersonPrint which);

private:
    struct Details;
    app::ListSection* addSection(const app::ListTabDef& def, QWidget* parent);
    // The current line's captioned values: perColumn[i] items in column i, the rest one per line
    // across the panel.
    QWidget* detailsPanel(const QString& dataset, const QList<QPair<QString, QString>>& items, const QList<int>& perColumn,
                          QWidget* parent);
    void periodChanged();
    void dayChanged();

    data::Dm1& m_dm1;
    std::function<qint64()> m_personId;
    QWidget* m_owner;
    QHash<QString, app::ListSection*> m_sections;
    QHash<QString, QList<QLabel*>> m_details;
    QList<QLabel*> m_leave, m_period, m_travel;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    input::DateInput* m_day = nullptr;
    QDate m_shownDay;
    QPointer<DlgKesTaksit> m_instalments;
    bool m_settingPeriod = false;
};

// The captions the list tabs give their lines' fields, by field name: the history names them so.
QHash<QString, QString> personListCaptions();

} // namespace tirsa::personnel
