/*
 * Builds the vehicle warning dialog from a result set and runs the start-up checks that show it.
 * runVehicleWarnings walks vehicleWarnings() in order, queries the vehicles due for each date, and
 * opens one modal dialog through WindowRegistry for each non-empty result. queueVehicleWarnings
 * puts that run behind the event loop. The dialog matches the fixed kColumns table to result-set
 * columns by field name and formats each cell by the column's kind.
 */
#include "DlgAracUyari.h"

#include "Messages.h"
#include "Session.h"
#include "WindowRegistry.h"

#include "db/DbError.h"
#include "db/DisplayFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// One grid column: the result-set field it reads, its header title and the width asked for.
struct WarningColumn {
    const char* field;
    const char16_t* title;
    int width; // 0: the grid's default
};

// Every dialog shows all five dates of a listed vehicle, whichever check listed it.
const WarningColumn kColumns[] = {
    {"Marka", u"Marka", 100},    {"Model", u"Model", 0},          {"ModelYili", u"ModelYili", 50},
    {"PlakaNo", u"PlakaNo", 0},  {"TrafikSig", u"TrafikSig", 60}, {"KaskoSig", u"KaskoSig", 60},
    {"Muayene", u"Muayene", 60}, {"CevrePulu", u"CevrePulu", 60}, {"SONRAKIBAKIMTARIH", u"Periyodik Bakım", 87},
};

// The name under which WindowRegistry shows each warning dialog.
const QString kDialogName = u"DlgAracUyari"_s;

} // namespace

DlgAracUyari::DlgAracUyari(const QString& heading, const db::ResultSet& vehicles, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(u"Araç Uyarı"_s);

    // The heading's leading blanks leave room for the icon drawn over its left end.
    auto* strip = new QWidget(this);
    strip->setObjectName(u"HeadingStrip"_s);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    strip->setPalette(pal);
    strip->setMinimumHeight(44);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 4, 8, 4);
    m_heading = new QLabel(heading, strip);
    m_heading->setObjectName(u"Heading"_s);
    m_heading->setTextFormat(Qt::PlainText);
    QFont hf = m_heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 1);
    m_heading->setFont(hf);
    QPalette hp = m_heading->palette();
    hp.setColor(QPalette::WindowText, QColor(0, 86, 130));
    m_heading->setPalette(hp);
    stripLayout->addWidget(m_heading, 1);
    // The icon is placed by fixed geometry on the strip, outside its layout, and raised so it
    // draws over the label's left end.
    auto* icon = new QLabel(strip);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setGeometry(8, 6, 32, 32);
    icon->raise();

    // One grid row per result row and one column per kColumns entry, whatever the result set
    // holds.
    m_grid = new QTableWidget(int(vehicles.rows.size()), int(std::size(kColumns)), this);
    m_grid->setObjectName(u"Grid"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(true); // the row indicator
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    QStringList titles;
    for (const WarningColumn& c : kColumns) titles << QString::fromUtf16(c.title);
    m_grid->setHorizontalHeaderLabels(titles);
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        // A field absent from the result set gives -1, so its cells get an empty QVariant
        // formatted as kind Unknown and the column still shows, blank.
        const int source = vehicles.columnIndex(QString::fromLatin1(kColumns[col].field));
        const db::FieldKind kind = source >= 0 ? vehicles.columns[source].kind : db::FieldKind::Unknown;
        for (int row = 0; row < vehicles.rows.size(); ++row) {
            const QVariant v = source >= 0 ? vehicles.rows[row][source] : QVariant();
            auto* item = new QTableWidgetItem(db::DisplayFormat::value(v, kind));
            // Dates and numbers are right-aligned; all other kinds keep the default alignment.
            if (kind == db::FieldKind::Date || db::isNumericKind(kind)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, col, item);
        }
    }
    // The widths asked for, widened where a title or a date would not fit.
    m_grid->resizeColumnsToContents();
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        // A width of 0 falls back to the header's default section size. The larger of that and the
        // content width wins, e.g. a title needing 95 px in a 60 px column keeps 95.
        const int wanted = kColumns[col].width > 0 ? kColumns[col].width : m_grid->horizontalHeader()->defaultSectionSize();
        m_grid->setColumnWidth(col, std::max(wanted, m_grid->columnWidth(col)));
    }
    // The first row starts selected when any were found.
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);

    m_close = new QPushButton(u"Kapat"_s, this);
    m_close->setObjectName(u"btnKapat"_s);
    // The button does not become the default button when it takes focus.
    m_close->setAutoDefault(false);
    QFont bf = m_close->font();
    bf.setBold(true);
    m_close->setFont(bf);
    QPalette bp = m_close->palette();
    bp.setColor(QPalette::ButtonText, Qt::red);
    m_close->setPalette(bp);
    m_close->setMinimumWidth(90);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(strip);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // About 700 by 360, wider when the columns need it.
    int tableWidth = m_grid->verticalHeader()->sizeHint().width() + m_grid->frameWidth() * 2 + 24;
    for (int col = 0; col < m_grid->columnCount(); ++col) tableWidth += m_grid->columnWidth(col);
    resize(std::max(700, tableWidth + 16), 360);
}

// Returns the heading text as shown, leading blanks included.
QString DlgAracUyari::heading() const { return m_heading->text(); }

const QList<VehicleWarning>& vehicleWarnings()
{
    using data::VehicleDate;
    // Each heading begins with twelve blanks, the room of the icon.
    static const QList<VehicleWarning> list = {
        {VehicleDate::TrafikSig, u"            Trafik sigortası 10 gün içinde dolacak araçlar."_s},
        {VehicleDate::KaskoSig, u"            Kasko sigortası 10 gün içinde dolacak araçlar."_s},
        {VehicleDate::Muayene, u"            Muayene süresi 10 gün içinde dolacak araçlar."_s},
        {VehicleDate::CevrePulu, u"            Çevre pulu süresi 10 gün içinde dolacak araçlar."_s},
        {VehicleDate::SonrakiBakim, u"            Periyodik bakım süresi 10 gün içinde gelecek araçlar."_s},
    };
    // Built once, on the first call, and shared by every caller.
    return list;
}

void runVehicleWarnings(db::Database& db, const QDate& today, QWidget* parent)
{
    for (const VehicleWarning& w : vehicleWarnings()) {
        db::ResultSet vehicles;
        try {
            // Each check queries its own date against the same today.
            vehicles = data::vehiclesDue(db, w.date, today);
        } catch (const db::DbError& e) {
            // The error is reported once and the remaining checks are skipped.
            Messages::engineError(parent, e);
            return;
        }
        // A check that finds nothing opens no dialog.
        if (vehicles.rows.isEmpty()) continue;
        // A fresh dialog per check: closing frees it and empties its reference.
        WindowRegistry::instance().showModal(kDialogName, [&] { return new DlgAracUyari(w.heading, vehicles, parent); });
    }
}

void queueVehicleWarnings(QWidget* parent)
{
    // The parent is the timer's context, so the call is dropped if the parent is destroyed first.
    // With no database in context() nothing runs.
    QTimer::singleShot(0, parent, [parent] {
        if (db::Database* db = context().db) runVehicleWarnings(*db, QDate::currentDate(), parent);
    });
}

} // namespace tirsa::app
