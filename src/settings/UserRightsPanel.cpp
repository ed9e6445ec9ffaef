/*
 * Shows, and for administrators saves, the rights of the user on the current row of the users'
 * dataset. The table of checkable items, areas down and rights across, is built once. follow
 * reloads it from the database each time the dataset opens or scrolls, and records the user's ID
 * in m_userId. show writes a RightSet into the table and shown reads one back, so presets only
 * fill the table, and nothing is stored until save writes shown() for m_userId. The two dataset
 * subscriptions are held in members, so they last as long as the panel.
 */
#include "UserRightsPanel.h"

#include "app/Messages.h"
#include "app/WindowRights.h"
#include "db/DbError.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

UserRightsPanel::UserRightsPanel(db::Dataset& users, QWidget* parent)
    : QWidget(parent)
    , m_users(users)
{
    setObjectName(u"UserRights"_s);
    m_title = new QLabel(this);
    m_title->setObjectName(u"lbYetkiBaslik"_s);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    // Row a is data::Area(a) and column r is data::rightAt(r); shown and show use the same
    // mapping.
    m_table = new QTableWidget(data::kAreaCount, data::kRightCount, this);
    m_table->setObjectName(u"tblYetkiler"_s);
    QStringList rights, areas;
    for (int r = 0; r < data::kRightCount; ++r) rights << data::rightTitle(data::rightAt(r));
    for (int a = 0; a < data::kAreaCount; ++a) areas << data::areaTitle(data::Area(a));
    m_table->setHorizontalHeaderLabels(rights);
    m_table->setVerticalHeaderLabels(areas);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int a = 0; a < data::kAreaCount; ++a)
        for (int r = 0; r < data::kRightCount; ++r) {
            auto* item = new QTableWidgetItem;
            // The items are checkable but have no edit trigger, so a click only toggles the tick.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(a, r, item);
        }
    // Every area in sight at once, the list above keeping the rest of the page.
    m_table->resizeRowsToContents();
    // The fixed height is every row plus the header plus the frame above and below. For example,
    // with 24-pixel rows, a 26-pixel header and a 1-pixel frame, four areas give 96 + 26 + 2 =
    // 124, so no scroll bar is needed.
    int rows = 0;
    for (int a = 0; a < data::kAreaCount; ++a) rows += m_table->rowHeight(a);
    m_table->setFixedHeight(rows + m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth());
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_admin = new QCheckBox(u"Yö&netici (kullanıcıları ve yetkileri yönetir)"_s, this);
    m_admin->setObjectName(u"cbYonetici"_s);

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(u"Hazır yetki setleri:"_s, this));
    for (const data::Preset& p : data::presets()) {
        auto* b = new QPushButton(p.title, this);
        b->setObjectName(u"btnSet_"_s + p.title);
        b->setAutoDefault(false);
        // Each button keeps its own copy of its preset's set.
        const data::RightSet rights = p.rights;
        // A preset only fills the table; nothing is stored until "Yetkileri Kaydet" is pressed.
        connect(b, &QPushButton::clicked, this, [this, rights] { show(rights); });
        presetRow->addWidget(b);
        m_presets << b;
    }
    presetRow->addStretch(1);
    m_save = new QPushButton(u"&Yetkileri Kaydet"_s, this);
    m_save->setObjectName(u"btnYetkiKaydet"_s);
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &UserRightsPanel::save);
    presetRow->addWidget(m_save);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(m_title);
    l->addWidget(m_table);
    l->addWidget(m_admin);
    l->addLayout(presetRow);

    // Only an administrator hands out rights; the others may look.
    const data::Rights* mine = app::sessionRights();
    // Only a session whose rights say it is not an administrator gets the controls disabled;
    // without session rights they stay enabled.
    if (mine && !mine->isAdmin()) {
        const QString why = u"Yetkileri yalnızca yönetici değiştirebilir."_s;
        for (QWidget* w : std::initializer_list<QWidget*>{m_table, m_admin, m_save}) w->setToolTip(why);
        m_table->setEnabled(false);
        m_admin->setEnabled(false);
        m_save->setEnabled(false);
        for (QPushButton* b : std::as_const(m_presets)) b->setEnabled(false);
    }

    // Opening and scrolling the users' list both reload the panel; the direct call shows the
    // current row at once.
    m_opened = m_users.subscribe(db::Dataset::Event::AfterOpen, [this](db::Dataset&) { follow(); });
    m_scrolled = m_users.subscribe(db::Dataset::Event::AfterScroll, [this](db::Dataset&) { follow(); });
    follow();
}

QPushButton* UserRightsPanel::presetButton(const QString& title) const
{
    for (QPushButton* b : m_presets)
        if (b->text() == title) return b;
    return nullptr;
}

data::RightSet UserRightsPanel::shown() const
{
    data::RightSet set;
    for (int a = 0; a < data::kAreaCount; ++a)
        for (int r = 0; r < data::kRightCount; ++r)
            set.set(data::Area(a), data::rightAt(r), m_table->item(a, r)->checkState() == Qt::Checked);
    set.admin = m_admin->isChecked();
    return set;
}

void UserRightsPanel::follow()
{
    // Only a user row in Browse state counts. While a user is being inserted or edited, the panel
    // shows an empty set and m_userId is 0, so save does nothing.
    const bool onUser = m_users.isOpen() && !m_users.isEmpty() && m_users.state() == db::Dataset::State::Browse;
    m_userId = onUser ? m_users.asInt(u"ID"_s) : 0;
    if (m_userId <= 0) {
        m_title->setText(u"Yetkiler"_s);
        show({});
        return;
    }
    m_title->setText(u"%1 kullanıcısının yetkileri"_s.arg(m_users.text(u"UserName"_s)));
    try {
        // If loading fails, the table is cleared before the error is shown, so it never shows
        // another user's rights.
        show(data::loadRights(m_users.database(), m_userId));
    } catch (const db::DbError& e) {
        show({});
        app::Messages::engineError(window(), e);
    }
}

void UserRightsPanel::show(const data::RightSet& rights)
{
    for (int a = 0; a < data::kAreaCount; ++a)
        for (int r = 0; r < data::kRightCount; ++r)
            m_table->item(a, r)->setCheckState(rights.has(data::Area(a), data::rightAt(r)) ? Qt::Checked : Qt::Unchecked);
    m_admin->setChecked(rights.admin);
}

void UserRightsPanel::save()
{
    // With no user followed, the save is silently skipped.
    if (m_userId <= 0) return;
    const data::Rights* mine = app::sessionRights();
    // The administrator check is repeated here and does not rest on the disabled buttons alone.
    if (mine && !mine->isAdmin()) {
        app::Messages::error(window(), u"Yetkileri yalnızca yönetici değiştirebilir."_s);
        return;
    }
    try {
        data::saveRights(m_users.database(), m_userId, shown());
    } catch (const db::DbError& e) {
        app::Messages::error(window(), e.message());
        follow(); // the table shows what is stored again
        return;
    }
    app::Messages::information(window(), u"%1 kullanıcısının yetkileri kaydedildi."_s.arg(m_users.text(u"UserName"_s)));
}

} // namespace tirsa::settings
