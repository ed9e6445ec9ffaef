/*
 * Builds the list window of one official form from its OfficialForm description. A query of its
 * own over form.listSql feeds the grid, while the Dm1 dataset named by form.sharedDataset is the
 * row that the record window edits. The side panel shows values from the shared row and from the
 * list's current row. It is refreshed when the grid row changes and on the shared dataset's open,
 * scroll, post and close. The drop-down, the context menu and optionally the report button print
 * the current form or open the summary dialog. The optional hook slot lets the rules requery the
 * list or refresh one row after a save.
 */
#include "FrmOfficialList.h"

#include "DlgGenRP.h"
#include "FormPrint.h"
#include "FrmOfficialRecord.h"

#include "app/Messages.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "listview/ListGrid.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::forms {

namespace {

const QString kId = u"ID"_s;

// A name with a "Dm2." or "Dm1." prefix goes to that module with the prefix cut, so "Dm2.Sehir"
// asks Dm2 for "Sehir". A name without a prefix goes to Dm1. The caller skips a null result.
db::Dataset* resolveList(data::Dm1& dm1, data::Dm2& dm2, const QString& name)
{
    if (name.startsWith("Dm2."_L1)) return dm2.dataset(name.mid(4));
    if (name.startsWith("Dm1."_L1)) return dm1.dataset(name.mid(4));
    return dm1.dataset(name);
}

std::unique_ptr<db::Dataset> makeListQuery(const OfficialForm& form, db::Database& db)
{
    // The query is named after the window class plus "Q", so a class "FrmX" gives a query named
    // "FrmXQ".
    auto query = std::make_unique<db::Dataset>(db, form.list.windowClass + u"Q"_s, form.listSql);
    for (const auto& [field, format] : form.listFormats) query->setDisplayFormat(field, format);
    return query;
}

} // namespace

// form.sharedDataset is dereferenced without a check, so it must name a dataset in Dm1. The query
// built here is passed to the base, and m_query is taken back from the base's listDataset().
FrmOfficialList::FrmOfficialList(const OfficialForm& form, data::Dm1& dm1, data::Dm2& dm2, QWidget* parent)
    : ListWindow(form.list, makeListQuery(form, dm1.database()), parent)
    , m_form(form)
    , m_dm1(dm1)
    , m_dm2(dm2)
    , m_shared(*dm1.dataset(form.sharedDataset))
    , m_query(listDataset())
{
    setObjectName(form.list.windowClass);

    // The shared dataset comes first, followed by each windowLists name that resolves. Names that
    // resolve to nothing are dropped without a message.
    QList<db::Dataset*> opened{&m_shared};
    for (const QString& name : form.windowLists)
        if (db::Dataset* ds = resolveList(dm1, dm2, name)) opened << ds;
    setWindowDatasets(opened);
    // New and edit open FrmOfficialRecord on the shared dataset. The last callback writes each of
    // the form's default values into a new row.
    setSharedDataset(
        &m_shared, form.recordClass, [this](QWidget* p) -> QDialog* { return new FrmOfficialRecord(m_form, m_dm1, m_dm2, p); },
        [this](db::Dataset& row) {
            for (const auto& [field, value] : m_form.newRowDefaults) row.setValue(field, value);
        });

    buildSide();
    buildReports();

    connect(grid(), &listview::ListGrid::currentRowChanged, this, [this] { updateSide(); });
    // The subscriptions are kept in m_hooks for the window's lifetime.
    for (auto e :
         {db::Dataset::Event::AfterOpen, db::Dataset::Event::AfterScroll, db::Dataset::Event::AfterPost, db::Dataset::Event::AfterClose})
        m_hooks.push_back(m_shared.subscribe(e, [this](db::Dataset&) { updateSide(); }));

    // listSlot is a member pointer into Dm1's targets. m_slot ties this window to that target for
    // as long as m_slot exists.
    if (m_form.listSlot)
        m_slot = std::make_unique<data::TargetSlot<data::ListWindowHook>>(m_dm1.targets().*(m_form.listSlot),
                                                                          static_cast<data::ListWindowHook*>(this));
}

FrmOfficialList::~FrmOfficialList() = default;

void FrmOfficialList::buildSide()
{
    QStringList captions;
    for (const SideValue& v : m_form.side) captions << v.caption;
    // There is one label per side value, in form.side order. updateSide() reads m_form.side by
    // label index, so both lists have the same length.
    m_values = addSidePanel(u"SeciliKayit"_s, m_form.sideTitle, captions);
}

void FrmOfficialList::buildReports()
{
    // The toolbar's drop-down: print, then the date-range summary of this kind of form.
    QMenu* drop = reportMenu();
    m_printAction = drop->addAction(m_form.printEntry);
    connect(m_printAction, &QAction::triggered, this, [this] { printCurrent(true); });
    m_summaryAction = drop->addAction(u"Genel Rapor"_s);
    m_summaryAction->setEnabled(m_form.summaryCode > 0);
    connect(m_summaryAction, &QAction::triggered, this, &FrmOfficialList::openSummary);

    // The context menu has its own entries after the commands; its print keeps the module
    // (EK-4) or frees it like the drop-down (the other forms).
    if (QMenu* context = grid()->contextMenu()) {
        QAction* before = nullptr;
        const QList<QAction*> acts = context->actions();
        for (int i = 0; i < acts.size(); ++i)
            if (acts[i]->isSeparator()) {
                // The new entries go right after the first separator, in front of the next action.
                // With no separator, or nothing after it, before stays null and insertAction
                // appends them.
                before = i + 1 < acts.size() ? acts[i + 1] : nullptr;
                break;
            }
        // When the form gives no context text, the drop-down text is used with "&" put in front.
        m_contextPrint = new QAction(m_form.contextPrintEntry.isEmpty() ? u"&"_s + m_form.printEntry : m_form.contextPrintEntry, context);
        connect(m_contextPrint, &QAction::triggered, this, [this] { printCurrent(m_form.contextPrintFrees); });
        m_contextSummary = new QAction(u"Genel Rapor"_s, context);
        m_contextSummary->setEnabled(m_form.summaryCode > 0);
        connect(m_contextSummary, &QAction::triggered, this, &FrmOfficialList::openSummary);
        context->insertAction(before, m_contextPrint);
        context->insertAction(before, m_contextSummary);
        // A separator closes the inserted block only when something follows it.
        if (before) context->insertSeparator(before);
    }

    // A click on the button part prints without freeing the module, and the arrow still opens the
    // drop-down.
    if (m_form.reportButtonPrints) {
        if (QToolButton* b = toolButton(app::ListCommand::Report)) {
            b->setPopupMode(QToolButton::MenuButtonPopup);
            connect(b, &QToolButton::clicked, this, [this] { printCurrent(false); });
        }
    }
}

void FrmOfficialList::updateSide()
{
    // List-side values need both a shared row and a list row. A label lacking its row is blanked
    // rather than left stale.
    const bool row = m_shared.isOpen() && !m_shared.isEmpty();
    const bool listRow = m_query->isOpen() && !m_query->isEmpty();
    for (int i = 0; i < m_values.size(); ++i) {
        const SideValue& v = m_form.side[i];
        if (v.fromList)
            m_values[i]->setText(row && listRow ? m_query->displayText(v.field) : QString());
        else
            m_values[i]->setText(row ? m_shared.displayText(v.field) : QString());
    }
}

// An out-of-range index gives an empty string.
QString FrmOfficialList::sideText(int index) const { return index >= 0 && index < m_values.size() ? m_values[index]->text() : QString(); }

void FrmOfficialList::printCurrent(bool freeModule)
{
    // An empty list prints the form with its fixed texts only.
    const qint64 id = m_shared.isOpen() && !m_shared.isEmpty() ? m_shared.asInt(kId) : 0;
    printOfficialForm(m_dm1.database(), m_form.key, m_form.printParam, id, freeModule, this);
}

void FrmOfficialList::openSummary()
{
    // The dialog lives on the stack, so it is freed as soon as exec() returns.
    DlgGenRP dialog(m_dm1.database(), m_form.summaryCode, this);
    dialog.exec();
}

void FrmOfficialList::requeryList()
{
    try {
        // Read again and kept on the form the clerk worked on (the shared row, found by key): the
        // next "Düzenle" or "Sil" acts on that form, wherever the save put it in the list.
        const QVariant worked = m_shared.isOpen() && !m_shared.isEmpty() && m_shared.hasField(kId) ? m_shared.value(kId) : QVariant();
        m_query->close();
        m_query->open();
        // The locate is skipped when there was no worked row, its ID is null, or the query has no
        // ID column. The query then stays where open() left it.
        if (worked.isValid() && !worked.isNull() && m_query->hasField(kId)) m_query->locate(kId, worked);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

void FrmOfficialList::listRowChanged(const QVariant& key)
{
    try {
        // The form read again alone and put in its place; a new one becomes the list's row, as
        // the clerk worked on it.
        const int at = m_query->refreshRow(key);
        // Only a row that the refresh reports as added becomes current. An edited row leaves the
        // cursor alone, and a negative position moves nothing.
        if (at >= 0 && m_query->lastRowChange().kind == db::Dataset::RowChange::Kind::Added) m_query->moveTo(at);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

void FrmOfficialList::editRecord()
{
    // This applies only to forms with editEmptyStartsRow. A closed shared dataset goes to the base
    // edit.
    if (m_form.editEmptyStartsRow && m_shared.isOpen() && m_shared.isEmpty()) {
        // Editing an empty list starts a new row.
        runCommand(app::ListCommand::New);
        return;
    }
    ListWindow::editRecord();
}

} // namespace tirsa::forms
