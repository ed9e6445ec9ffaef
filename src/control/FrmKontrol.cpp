/*
 * Window for one control list. It builds a panel with one radio per criterion, then reruns the
 * query with the prepared parameters when a radio is clicked or the window first opens. It keeps
 * the parameters last listed for the printout. A person's record opens through the shared Personel
 * dataset, and the list is rebuilt afterwards.
 */
#include "FrmKontrol.h"

#include "app/Band.h"
#include "app/Messages.h"
#include "app/PrintReport.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "db/DbError.h"
#include "listview/ListGrid.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::control {

namespace {

const QString kId = u"ID"_s;
const QString kRecordWindow = u"FrmPersonelKayit"_s;

// The query's name matches the one the export dataset uses.
std::unique_ptr<db::Dataset> makeQuery(const ControlListDef& list, db::Database& db)
{
    auto q = std::make_unique<db::Dataset>(db, list.window.windowClass + u"Q"_s, list.sql);
    for (const auto& [field, format] : list.formats) q->setDisplayFormat(field, format);
    return q;
}

} // namespace

FrmKontrol::FrmKontrol(const ControlListDef& list, db::Database& db, QWidget* parent)
    : ListWindow(list.window, makeQuery(list, db), parent)
    , m_list(list)
    , m_query(listDataset())
{
    setObjectName(list.window.windowClass);

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"KriterPaneli"_s);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(app::makeBand(u"  Kriter seçimi"_s, app::kTitleGrey, Qt::white, 22, m_panel));
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(4, 6, 4, 6);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnStretch(0, 1);
    layout->addLayout(m_grid);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(m_body);
    layout->addStretch(1);

    m_group = new QButtonGroup(this);
    for (int i = 0; i < list.criteria.size(); ++i) {
        auto* radio = new QRadioButton(list.criteria[i], m_panel);
        radio->setObjectName(u"Kriter%1"_s.arg(i));
        m_grid->addWidget(radio, i, 0);
        m_group->addButton(radio, i);
        m_radios << radio;
    }
    // Checking the first radio matches criterionChoice's default "Kriter" of 0.
    if (!m_radios.isEmpty()) m_radios.first()->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { criterionChosen(id); });
    placeBesideGrid(m_panel, m_panel->sizeHint().width());

    if (!list.reportTitle.isEmpty()) addReport(list.reportTitle, [this] { print(); });
}

int FrmKontrol::criterion() const { return m_group->checkedId(); }

db::Params FrmKontrol::choices() const
{
    // Without radios, `prepare` falls back to every default.
    if (m_radios.isEmpty()) return {};
    return {{u"Kriter"_s, criterion()}};
}

void FrmKontrol::criterionChosen(int) { select(); }

void FrmKontrol::openDatasets() { select(); }

void FrmKontrol::select()
{
    try {
        // Preparing comes first, so an out-of-range choice throws before any parameter changes. On
        // failure the query is closed and the grid reloaded, leaving an empty list instead of
        // stale rows.
        const db::Params params = m_list.prepare(choices(), QDate::currentDate());
        m_query->close();
        for (auto it = params.cbegin(); it != params.cend(); ++it) m_query->setParam(it.key(), it.value());
        m_query->open();
        m_listed = params;
    } catch (const db::DbError& e) {
        m_query->close();
        app::Messages::engineError(this, e);
        grid()->reload();
    }
}

void FrmKontrol::print()
{
    if (!m_query->isOpen() || m_list.reportTitle.isEmpty()) return;
    app::printReport(m_query->database(), m_list.key, m_listed, true, this);
}

void FrmKontrol::editRecord()
{
    // The shared Personel dataset is opened only if it was closed, and letGo closes it again only
    // in that case.
    if (!m_list.opensPerson || !m_query->isOpen() || m_query->isEmpty()) return;
    data::Dm1* dm1 = app::context().dm1;
    auto& registry = app::WindowRegistry::instance();
    const auto factory = registry.factory(kRecordWindow);
    if (!dm1 || !factory) return;

    const qint64 id = m_query->asInt(kId);
    db::Dataset& per = dm1->Personel;
    const bool openedHere = !per.isOpen();
    auto letGo = [&] {
        if (openedHere) per.close();
    };
    try {
        if (openedHere) per.open();
        // A dataset already in edit or insert elsewhere is left untouched.
        if (per.state() != db::Dataset::State::Browse) {
            letGo();
            return;
        }
        if (!per.locate(kId, id)) {
            // The person is gone since the list was made: list again without the row.
            letGo();
            select();
            return;
        }
        per.edit();
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
        letGo();
        return;
    }
    registry.showModal(kRecordWindow, [&] { return qobject_cast<QDialog*>(factory(this)); });
    // Anything left unsaved in the record window is discarded.
    if (per.state() != db::Dataset::State::Browse) per.cancel();
    letGo();

    // What was renewed shows at once; the list stays on the person where the person still is.
    const int pos = grid()->currentPos();
    select();
    if (m_query->isOpen() && !m_query->isEmpty()) {
        // When the person has dropped out of the list, the cursor keeps its old position, clamped
        // to the rows left: position 5 with 3 rows becomes 2.
        if (!m_query->locate(kId, id)) grid()->setCurrentPos(qBound(0, pos, m_query->recordCount() - 1));
    }
}

} // namespace tirsa::control
