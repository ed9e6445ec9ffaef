/*
 * The modal settings window. It builds its navigation tree from servisTree() and one stacked page
 * for each list def, plus the backup and retention pages, and links a tree entry to its page only
 * by the entry's text through m_pageOf. The list pages' datasets are collected once each in
 * m_edited. On the first show, those not already open are opened and recorded in m_openedHere.
 * done(), or the destructor when the window was never closed, cancels and closes only those
 * recorded datasets, and m_closed keeps this to one run.
 */
#include "FrmServis.h"

#include "BackupPage.h"
#include "RetentionPage.h"
#include "ServisDefs.h"
#include "ServisListPage.h"

#include "app/KeyTable.h"
#include "app/ListWindow.h"
#include "app/Messages.h"
#include "app/Pictures.h"
#include "app/WheelToArrows.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Dataset.h"
#include "db/DbError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

FrmServis::FrmServis(data::Dm1& dm1, data::Dm2* dm2, QWidget* parent)
    : QDialog(parent)
    , m_dm1(dm1)
    , m_dm2(dm2)
{
    setObjectName(u"FrmServis"_s);
    setWindowTitle(u"Servis"_s);
    setWindowIcon(app::programIcon(app::IconKind::Settings));
    setModal(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"Tree"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // The tree items carry only text, one level of children deep, and choose() finds a page by
    // that text, so a def's treeEntry must match its tree text exactly.
    for (const TreeNode& node : servisTree()) {
        auto* item = new QTreeWidgetItem(m_tree, {node.text});
        for (const QString& child : node.children) new QTreeWidgetItem(item, {child});
    }
    m_tree->setMinimumWidth(190);
    m_tree->setMaximumWidth(230);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(u"Pages"_s);
    for (const ListPageDef& def : listPages()) {
        auto* page = new ServisListPage(def, dm1, m_pages);
        m_pages->addWidget(page);
        m_pageOf.insert(def.treeEntry, page);
        // Several pages may share one dataset; the check keeps each dataset once, so it is opened
        // and closed only once.
        if (!m_edited.contains(&page->dataset())) m_edited << &page->dataset();
    }
    auto* backup = new BackupPage(dm1.database(), m_pages);
    m_pages->addWidget(backup);
    m_pageOf.insert(generalPage().treeEntry, backup);
    auto* retention = new RetentionPage(dm1.database(), m_pages);
    m_pages->addWidget(retention);
    // This page is keyed by a literal, so the tree's entry text must be spelled the same for the
    // page to be reachable.
    m_pageOf.insert(u"Saklama ve İmha"_s, retention);

    m_close = new QPushButton(u"&Kapat"_s, this);
    m_close->setObjectName(u"btnKapat"_s);
    // Without auto-default, Enter pressed inside a page does not fall through to "&Kapat" and
    // close the window.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(app::makeTitleStrip(u"Menü Seçimi"_s, QIcon(), this));
    left->addWidget(m_tree, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(m_pages, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    auto* l = new QVBoxLayout(this);
    l->addLayout(middle, 1);
    l->addLayout(bottom);
    // Wide enough for a list's status line to show the selection's hint whole beside the tree.
    resize(1000, 600);

    // currentItemChanged can report a null item, for instance when the tree is cleared, and
    // choose() ignores it.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { choose(item); });

    // Escape closes the window and reaches no control; the wheel moves like the arrow keys.
    new app::WindowKeys(this, app::keyBindings(u"FrmServis"_s), [this](app::WindowKey k) {
        if (k == app::WindowKey::Escape) reject();
    });
    m_wheel = std::make_unique<app::WheelToArrows>();
}

// m_opened guards the close: a window that was never shown opened no datasets, so there is nothing
// to close.
FrmServis::~FrmServis()
{
    // Freed without being closed (the program ending): leave the lists as a close would.
    if (m_opened && !m_closed) closeDatasets();
}

ServisListPage* FrmServis::listPage(const QString& treeEntry) const { return qobject_cast<ServisListPage*>(page(treeEntry)); }

BackupPage* FrmServis::backupPage() const { return qobject_cast<BackupPage*>(page(generalPage().treeEntry)); }

void FrmServis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; the flag limits opening the datasets and picking the first
    // entry to the first show.
    if (m_opened) return;
    m_opened = true;
    openDatasets();
    m_tree->expandAll();
    // Setting the current item emits currentItemChanged, so choose() shows the first entry's page
    // if that entry has one.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_tree->setFocus();
}

void FrmServis::choose(QTreeWidgetItem* item)
{
    // A group entry has no page: the page shown before stays.
    if (QWidget* p = item ? page(item->text(0)) : nullptr) m_pages->setCurrentWidget(p);
}

void FrmServis::openDatasets()
{
    for (db::Dataset* ds : std::as_const(m_edited)) {
        // A dataset that is already open belongs to another window; it is left out of m_openedHere
        // so closing this window leaves it open.
        if (ds->isOpen()) continue;
        try {
            ds->open();
            m_openedHere << ds;
        } catch (const db::DbError& e) {
            // A dataset that fails to open is reported and not recorded, and the others are still
            // tried.
            app::Messages::engineError(this, e);
        }
    }
}

void FrmServis::closeDatasets()
{
    // The flag is set first, so a later done() or the destructor does not close the datasets a
    // second time.
    m_closed = true;
    for (db::Dataset* ds : std::as_const(m_openedHere)) {
        // cancel() before close() drops any edit or insertion still pending in the list instead of
        // leaving it half done.
        ds->cancel();
        ds->close();
    }
    m_openedHere.clear();
}

void FrmServis::done(int result)
{
    // Whether the window ends through "&Kapat", Escape or the title bar, it passes through here,
    // and the guard keeps the cleanup to one run.
    if (!m_closed) {
        closeDatasets();
        // The vehicle window's company list shows the companies as they are now.
        if (m_dm2 && m_dm2->AracFirma.isOpen()) {
            try {
                m_dm2->AracFirma.requery();
            } catch (const db::DbError& e) {
                app::Messages::engineError(this, e);
            }
        }
    }
    QDialog::done(result);
}

} // namespace tirsa::settings
