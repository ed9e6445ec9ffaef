/*
 * Implements the modal name finder and the personnel finder built on it. The constructor lays out
 * a header band, a type-in box over a one-column list, and an Ok button. On the first show the
 * finder centres itself and fills the list from its query, storing each row's ID under
 * Qt::UserRole; done empties the list again. Typing, a click and, when keyPicks is set, a key in
 * the list all go through pick. pick writes the row's ID into targetField of the dataset that the
 * target callback returns for the current code, but only while that dataset is open and not in
 * Browse state. DlgPerBul supplies the query and field names and maps its eight codes to Dm1
 * datasets.
 */
#include "DlgPerBul.h"

#include "app/Band.h"

#include "app/Messages.h"
#include "app/WheelToArrows.h"
#include "data/Dm1.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/TurkishText.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::personnel {

namespace {

} // namespace

NameFinder::NameFinder(const FinderDef& def, db::Database& db, std::function<db::Dataset*(int)> target, QWidget* parent)
    : QDialog(parent)
    , m_def(def)
    , m_db(db)
    , m_targets(std::move(target))
{
    setObjectName(def.windowClass);
    setWindowTitle(def.caption);
    setModal(true);

    auto* header = app::makeBand(def.header, Qt::white, Qt::black, 36, this);
    header->setObjectName(u"Header"_s);
    auto* title = app::makeBand(def.title, app::kTitleGrey, Qt::white, 20, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"edAra"_s);
    m_list = new QTableWidget(0, 1, this);
    m_list->setObjectName(u"List"_s);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    // Each row is the font's height plus six pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setHorizontalHeaderLabels({def.listCaption});
    // An empty caption hides the whole heading row.
    if (def.listCaption.isEmpty()) m_list->horizontalHeader()->hide();
    // The filter lets eventFilter see each key press before the list acts on it.
    m_list->installEventFilter(this);

    auto* ok = new QPushButton(u"Ok"_s, this);
    ok->setObjectName(u"btnOk"_s);
    ok->setDefault(true);

    auto* panel = new QVBoxLayout;
    panel->setContentsMargins(6, 6, 6, 6);
    panel->addWidget(title);
    panel->addWidget(m_search);
    panel->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    panel->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(panel, 1);

    connect(m_search, &QLineEdit::textChanged, this, &NameFinder::search);
    // A click writes the current row at once; a double click then also accepts, which closes the
    // finder.
    connect(m_list, &QTableWidget::cellClicked, this, [this] { pick(currentRow()); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_wheel = std::make_unique<app::WheelToArrows>();
    // The size is fixed at the layout's minimum, grown to at least 360 by 420.
    setFixedSize(minimumSizeHint().expandedTo(QSize(360, 420)));
}

NameFinder::~NameFinder() = default;

int NameFinder::rowCount() const { return m_list->rowCount(); }
int NameFinder::currentRow() const { return m_list->currentRow(); }

QString NameFinder::nameAt(int row) const
{
    const QTableWidgetItem* it = m_list->item(row, 0);
    return it ? it->text() : QString();
}

qint64 NameFinder::idAt(int row) const
{
    const QTableWidgetItem* it = m_list->item(row, 0);
    // A missing item gives 0, which pick treats as no choice.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

void NameFinder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show centres, fills and focuses; later shows run just the base handler.
    if (m_opened) return;
    m_opened = true;
    // The dialog is centred on the primary screen's available area; if there is no screen, it
    // stays where it was placed.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    openList();
    m_search->setFocus();
}

void NameFinder::openList()
{
    // The list is read afresh each time the finder shows and dropped when it closes.
    m_list->setRowCount(0);
    try {
        const db::ResultSet rs = m_db.query(m_def.sql);
        // The row count is set before the items are added, so each setItem fills a row that
        // already exists.
        m_list->setRowCount(int(rs.rows.size()));
        for (int r = 0; r < rs.rows.size(); ++r) {
            auto* it = new QTableWidgetItem(rs.value(r, m_def.nameField).toString());
            it->setData(Qt::UserRole, rs.value(r, u"ID"_s));
            m_list->setItem(r, 0, it);
        }
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
    // The first row becomes current, but nothing is written yet; pick runs only on typing, a click
    // or a key.
    if (m_list->rowCount() > 0) m_list->setCurrentCell(0, 0);
}

void NameFinder::done(int result)
{
    // The rows are dropped on every close, accepted or rejected; whatever pick last wrote stands
    // as the choice.
    m_list->setRowCount(0);
    QDialog::done(result);
}

void NameFinder::search(const QString& text)
{
    // Clearing the box does nothing: the selection and the last write stay as they were.
    if (text.isEmpty()) return;
    // Both the typed text and each name are upper-cased by TurkishText, so typing "ay" stops at
    // the first name, in list order, that begins with "AY".
    const QString wanted = db::TurkishText::upper(text);
    for (int r = 0; r < m_list->rowCount(); ++r) {
        if (!db::TurkishText::upper(nameAt(r)).startsWith(wanted)) continue;
        m_list->setCurrentCell(r, 0);
        m_list->scrollToItem(m_list->item(r, 0));
        pick(r);
        return;
    }
}

void NameFinder::pick(int row)
{
    if (row < 0) return;
    const qint64 id = idAt(row);
    // An ID of zero or below is ignored, including the 0 that idAt returns for a missing item.
    if (id <= 0) return;
    // With no callback, or a code the callback does not know, there is no dataset and the pick is
    // dropped.
    db::Dataset* ds = m_targets ? m_targets(m_target) : nullptr;
    // Only a row the record window beneath is inserting or editing takes the choice.
    if (!ds || !ds->isOpen() || ds->state() == db::Dataset::State::Browse) return;
    try {
        // An engine error from the write is shown and the finder stays open.
        ds->setValue(m_def.targetField, id);
    } catch (const db::DbError& e) {
        app::Messages::engineError(this, e);
    }
}

bool NameFinder::eventFilter(QObject* watched, QEvent* event)
{
    // The row current before the key moves the selection is the one written.
    if (watched == m_list && event->type() == QEvent::KeyPress && m_def.keyPicks) pick(currentRow());
    // The base result is returned and the key is not consumed, so the list still moves its
    // selection after the write.
    return QDialog::eventFilter(watched, event);
}

// The lambda keeps a reference to dm1, so dm1 must outlive the finder.
DlgPerBul::DlgPerBul(data::Dm1& dm1, QWidget* parent)
    : NameFinder(
          FinderDef{u"DlgPerBul"_s, u"Personel Bul"_s, u"           Personel Bul"_s, u"  Personel İsmi"_s, u"Personel İsmi"_s,
                    u"Select ID, AdSoyad From Personel Order By AdSoyad"_s, u"AdSoyad"_s, u"PersonelID"_s, true},
          dm1.database(), [&dm1](int code) { return targetDataset(dm1, code); }, parent)
{
}

db::Dataset* DlgPerBul::targetDataset(data::Dm1& dm1, int code)
{
    // Codes outside 0 to 7 return null, and pick then ignores the choice.
    switch (code) {
    case 0: return &dm1.VizitePer;
    case 1: return &dm1.ViziteYakin;
    case 2: return &dm1.YakinSaglik;
    case 3: return &dm1.IseGiris;
    case 4: return &dm1.IAB;
    case 5: return &dm1.IABDil;
    case 6: return &dm1.IsAkit;
    case 7: return &dm1.SSKEk7;
    default: return nullptr;
    }
}

} // namespace tirsa::personnel
