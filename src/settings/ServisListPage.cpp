/*
 * Builds one list page of the settings window from a ListPageDef and runs its commands on the Dm1
 * dataset the definition names. Toolbar buttons, a double click and the Insert, Enter and Delete
 * keys all go through run, which hands each command to one handler. New and Edit first put the
 * dataset into append or edit state, then showDialog opens the page's dialog modally through the
 * WindowRegistry and cancels afterwards, so the dataset is browsing again however the dialog
 * ended. Dataset errors are caught and shown in a message box; none leaves a handler.
 */
#include "ServisListPage.h"

#include "app/Band.h"
#include "app/DeleteRecord.h"
#include "app/ListKeys.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/Pictures.h"
#include "app/WindowRegistry.h"
#include "data/Dm1.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/TurkishText.h"
#include "listview/ListGrid.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// One toolbar button: the command it runs, its icon and its tooltip; the navigation buttons have
// no tooltip.
struct ToolDef {
    ServisListPage::Command command;
    QString picture; // an icon of the program's, or of this folder's resources
    QString hint;
};

// Buttons are added in this order; the constructor puts a separator before First, parting editing
// from moving.
const QList<ToolDef>& toolbar()
{
    using C = ServisListPage::Command;
    static const QList<ToolDef> tools = {
        {C::New, u"new-record"_s, u"Yeni Kayıt"_s},      {C::Edit, u"edit-record"_s, u"Düzenle"_s},
        {C::Delete, u"delete-record"_s, u"Sil"_s},       {C::First, u":/tirsa/settings/first.svg"_s, {}},
        {C::Prior, u":/tirsa/settings/prior.svg"_s, {}}, {C::Next, u":/tirsa/settings/next.svg"_s, {}},
        {C::Last, u":/tirsa/settings/last.svg"_s, {}},
    };
    return tools;
}

// A name beginning with ':' is a Qt resource path; any other name is looked up through
// app::resourceIcon.
QIcon toolIcon(const QString& picture) { return picture.startsWith(u':') ? QIcon(picture) : app::resourceIcon(picture); }

} // namespace

// A white panel with black text: autoFillBackground is needed for the palette's background to be
// painted. Plain text keeps the lines from being read as markup, and the title is bold and three
// points larger.
QWidget* makePageHeader(const QString& header, const QStringList& texts, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(u"PageHeader"_s);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(p);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(2);
    auto* title = new QLabel(header, panel);
    title->setObjectName(u"PageTitle"_s);
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    l->addWidget(title);
    for (const QString& line : texts) {
        auto* label = new QLabel(line, panel);
        label->setObjectName(u"PageText"_s);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        l->addWidget(label);
    }
    return panel;
}

// The dataset is looked up by the definition's name and must exist; the assertion checks this only
// in debug builds.
ServisListPage::ServisListPage(const ListPageDef& def, data::Dm1& dm1, QWidget* parent)
    : QWidget(parent)
    , m_def(def)
    , m_dm1(dm1)
    , m_ds(dm1.dataset(def.dataset))
{
    Q_ASSERT(m_ds);
    setObjectName(u"Page"_s + def.dataset);

    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar"_s);
    bar->setIconSize(QSize(22, 22));
    for (const ToolDef& t : toolbar()) {
        if (t.command == Command::First) bar->addSeparator();
        auto* b = new QToolButton(bar);
        b->setIcon(toolIcon(t.picture));
        b->setToolTip(t.hint);
        b->setAutoRaise(true);
        // The command is copied so that each lambda keeps its own value and not the loop variable.
        const Command c = t.command;
        connect(b, &QToolButton::clicked, this, [this, c] { run(c); });
        bar->addWidget(b);
        // Keyed by the command's integer value so that button() can find it.
        m_buttons.insert(int(c), b);
    }

    m_grid = new listview::ListGrid(this);
    m_grid->setColumns({m_def.column});
    m_grid->setGroupStatisticsEnabled(false);
    m_grid->groupArea()->hide(); // one column: nothing to group by
    m_grid->setDataset(m_ds);
    connect(m_grid, &listview::ListGrid::rowDoubleClicked, this, [this] { run(Command::Edit); });
    new app::ListKeys(m_grid->view(), [this](app::WindowKey key) {
        // Insert means New and Enter means Edit; every other key ListKeys reports means Delete.
        const Command c = key == app::WindowKey::Insert ? Command::New : key == app::WindowKey::Enter ? Command::Edit : Command::Delete;
        // The entry dialog is modal: it opens once the key has been delivered.
        QMetaObject::invokeMethod(
            this, [this, c] { run(c); }, Qt::QueuedConnection);
    });

    auto* searchLabel = new QLabel(m_def.searchLabel, this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"edAra"_s);
    // The buddy lets the label's shortcut move focus into the search box.
    searchLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ServisListPage::search);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(4, 2, 4, 2);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(makePageHeader(m_def.header, m_def.texts, this));
    l->addWidget(app::makeTitleStrip(m_def.listTitle, QIcon(), this));
    l->addWidget(bar);
    l->addLayout(searchRow);
    l->addWidget(m_grid, 1);
    // Only a definition with a side-panel factory, the users' page here, gets a panel under the
    // list.
    if (m_def.makeSidePanel) l->addWidget(m_def.makeSidePanel(m_dm1, this));
}

// The grid is detached from the dataset before the page's children are destroyed, so it stays
// hooked to nothing after the page is gone.
ServisListPage::~ServisListPage() { m_grid->setDataset(nullptr); }

void ServisListPage::run(Command command)
{
    switch (command) {
    case Command::New: newEntry(); break;
    case Command::Edit: editEntry(); break;
    case Command::Delete: deleteEntry(); break;
    case Command::First:
    case Command::Prior:
    case Command::Next:
    case Command::Last: move(command); break;
    }
}

// A closed dataset ignores the command.
void ServisListPage::newEntry()
{
    if (!m_ds->isOpen()) return;
    try {
        m_ds->append();
    } catch (const db::DbError& e) {
        // A failed append is cancelled so the dataset is not left half in insert state, and no
        // dialog opens.
        m_ds->cancel();
        app::Messages::engineError(window(), e);
        return;
    }
    showDialog();
}

void ServisListPage::editEntry()
{
    if (!m_ds->isOpen()) return;
    // On an empty list "Düzenle" starts the first entry.
    if (m_ds->isEmpty()) {
        newEntry();
        return;
    }
    try {
        // A failed edit shows the error and opens no dialog.
        m_ds->edit();
    } catch (const db::DbError& e) {
        app::Messages::engineError(window(), e);
        return;
    }
    showDialog();
}

void ServisListPage::deleteEntry()
{
    // There is nothing to delete on a closed or empty list; a non-empty refusal text is shown as a
    // warning and stops the delete.
    if (!m_ds->isOpen() || m_ds->isEmpty()) return;
    if (m_def.deleteRefusal) {
        const QString why = m_def.deleteRefusal(*m_ds);
        if (!why.isEmpty()) {
            app::Messages::warning(window(), why);
            return;
        }
    }
    // The confirmation question and the delete itself are left to the shared app helper.
    app::deleteCurrentRecord(*m_ds, window());
}

// Errors while moving are shown, and the cursor stays wherever the dataset left it.
void ServisListPage::move(Command command)
{
    if (!m_ds->isOpen()) return;
    try {
        switch (command) {
        case Command::First: m_ds->first(); break;
        case Command::Prior: m_ds->prior(); break;
        case Command::Next: m_ds->next(); break;
        case Command::Last: m_ds->last(); break;
        default: break;
        }
    } catch (const db::DbError& e) {
        app::Messages::engineError(window(), e);
    }
}

void ServisListPage::showDialog()
{
    // The dialog is owned by the top-level window rather than the page.
    QWidget* owner = window();
    app::WindowRegistry::instance().showModal(m_def.dialogClass, [this, owner] { return m_def.makeDialog(m_dm1, owner); });
    // However the dialog was left, the dataset is browsing again.
    m_ds->cancel();
}

void ServisListPage::search(const QString& text)
{
    // Only a search with something to look for moves the list; it never filters it.
    if (text.trimmed().isEmpty() || !m_ds->isOpen()) return;
    // Both sides go through the same TurkishText::upper, and the match is on the start of the
    // field. For example, "an" becomes "AN", which skips "Adana" and stops on "Ankara".
    const QString wanted = db::TurkishText::upper(text);
    // Rows are read with valueAt without moving the cursor; only the first match is moved to, and
    // with no match the position stays as it was.
    for (int pos = 0; pos < m_ds->recordCount(); ++pos) {
        if (!db::TurkishText::upper(m_ds->valueAt(pos, m_def.column.field).toString()).startsWith(wanted)) continue;
        try {
            m_ds->moveTo(pos);
        } catch (const db::DbError& e) {
            app::Messages::engineError(window(), e);
        }
        return;
    }
}

} // namespace tirsa::settings
