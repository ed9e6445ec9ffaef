#pragma once

#include "data/DueQueries.h"
#include "db/Database.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tirsa::app {

// The warning of one start-up check ("Araç Uyarı"): the check's heading on a white strip, the
// vehicles it found with all five of their dates, and "Kapat". Escape closes it too.
class DlgAracUyari : public QDialog {
    Q_OBJECT
public:
    DlgAracUyari(const QString& heading, const db::ResultSet& vehicles, QWidget* parent = nullptr);

    QString heading() const;
    QTableWidget* grid() const { return m_grid; }
    QPushButton* closeButton() const { return m_close; }

private:
    QLabel* m_heading = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_close = nullptr;
};

// One check of the start-up warnings: the date it looks at and the heading of its dialog.
struct VehicleWarning {
    data::VehicleDate date;
    QString heading;
};

// The five checks, in the order they run.
const QList<VehicleWarning>& vehicleWarnings();

// The start-up warnings: each check in turn lists the vehicles whose date is today + 10 days or
// earlier, in a fresh modal dialog when it found any, and the next check runs once that dialog has
// closed. A database error is shown once and ends the checks. Returns when the last dialog closed.
void runVehicleWarnings(db::Database& db, const QDate& today, QWidget* parent);

// Runs the warnings over the program's database as soon as the event loop is back, so whatever
// the caller starts after this call (the update check) does not wait for the dialogs.
void queueVehicleWarnings(QWidget* parent);

} // namespace tirsa::app
