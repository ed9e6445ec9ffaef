/*
 * Provides two views of the change history. DlgGecmis reads up to kRecordHistoryRows entries for
 * one record through readHistory() and shows each entry as a tree row with its field changes below
 * it. It names fields by the captions it was given and hides values the access guard does not let
 * the user see. registerHistoryWindows() registers the full change-log list as a ListWindow over a
 * newest-first query of Gecmis; the list opens only if mayViewAllHistory() allows it. That check
 * needs a logged-in user, and then either no access guard at all or a Rights guard that marks the
 * user as admin.
 */
#include "HistoryWindows.h"

#include "ListWindow.h"
#include "Messages.h"
#include "Session.h"
#include "WindowRegistry.h"

#include "data/Rights.h"
#include "db/AccessGuard.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// Most a record's window shows; older entries are in "Değişiklik Kayıtları" and `tirsa audit`.
constexpr int kRecordHistoryRows = 5000;

QString cleanCaption(QString caption)
{
    // Turns a form caption into a field label; for example "&Ad Soyad :" loses the '&', then the
    // colon and the spaces around it, leaving "Ad Soyad".
    caption.remove(u'&');
    caption = caption.trimmed();
    while (caption.endsWith(u':')) caption.chop(1);
    return caption.trimmed();
}

ListWindowDef changeLogDef()
{
    using listview::ListColumn;
    ListWindowDef d;
    d.windowClass = u"FrmDegisiklikKayitlari"_s;
    d.caption = u"Değişiklik Kayıtları"_s;
    d.title = u"           Değişiklik Kayıtları"_s;
    d.icon = IconKind::Navigator;
    d.toolbar = {{ListCommand::Close, u"    &Kapat    "_s, u"İptal"_s}};
    d.groupStatistics = true;
    d.doubleClickEdits = false;
    d.columns = {
        ListColumn{u"No"_s, u"ID"_s, 70, Qt::AlignRight | Qt::AlignVCenter},
        ListColumn{u"Zaman"_s, u"Zaman"_s, 130},
        ListColumn{u"Kullanıcı"_s, u"Kullanici"_s, 110},
        ListColumn{u"Bilgisayar"_s, u"Bilgisayar"_s, 110},
        ListColumn{u"İşlem"_s, u"Islem"_s, 90},
        ListColumn{u"Tablo"_s, u"Tablo"_s, 110},
        ListColumn{u"Kayıt No"_s, u"Anahtar"_s, 70, Qt::AlignRight | Qt::AlignVCenter},
        ListColumn{u"Personel No"_s, u"PersonelID"_s, 80, Qt::AlignRight | Qt::AlignVCenter},
        ListColumn{u"Araç No"_s, u"AracID"_s, 70, Qt::AlignRight | Qt::AlignVCenter},
        ListColumn{u"Açıklama"_s, u"Aciklama"_s, 220},
        ListColumn{u"Değişiklikler"_s, u"Degisiklik"_s, 400},
    };
    return d;
}

} // namespace

bool mayViewAllHistory()
{
    if (!isLoggedIn()) return false;
    // Without rights installed (a database whose rights were never set) every user keeps all.
    const db::AccessGuard* guard = context().db ? context().db->accessGuard() : nullptr;
    if (!guard) return true;
    // A guard that is not a Rights object gives null here, so its user never sees the full
    // history.
    const auto* rights = dynamic_cast<const data::Rights*>(guard);
    return rights && rights->isAdmin();
}

DlgGecmis::DlgGecmis(db::Database& db, const QString& title, const data::HistoryFilter& filter, QHash<QString, QString> captions,
                     QWidget* parent)
    : QDialog(parent)
{
    // Keys are lower-cased, so caption() finds them whatever their case; a key may be
    // "table.field" or a field name alone.
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) m_captions.insert(it.key().toLower(), cleanCaption(it.value()));
    setWindowTitle(u"Geçmiş: %1"_s.arg(title));
    setObjectName(u"DlgGecmis"_s);
    resize(900, 520);
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"GecmisListe"_s);
    m_tree->setHeaderLabels({u"Zaman"_s, u"Kullanıcı"_s, u"Bilgisayar"_s, u"İşlem"_s, u"Alan"_s, u"Eski değer"_s, u"Yeni değer"_s});
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_tree, 1);

    data::HistoryFilter newest = filter;
    // The caller's filter is copied, and only its row limit is replaced.
    newest.limit = kRecordHistoryRows;
    QList<data::HistoryEntry> entries;
    try {
        entries = data::readHistory(db, newest);
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
    // The count is formatted by Turkish rules, for example 1234 shows as "1.234".
    auto* note = new QLabel(entries.isEmpty() ? u"Bu kaydın geçmişinde bir şey yok."_s
                                              : u"%1 olay, yeniden eskiye."_s.arg(QLocale(QLocale::Turkish).toString(entries.size())),
                            this);
    note->setObjectName(u"GecmisOzet"_s);
    layout->insertWidget(0, note);

    const db::AccessGuard* guard = db.accessGuard();
    // Rows are added in the reverse of the order in which readHistory() returned the entries.
    for (auto e = entries.crbegin(); e != entries.crend(); ++e) {
        QString what = e->note;
        // When an entry has no note, the row names the table and, if there is one, the record key,
        // for example "Personel 42".
        if (what.isEmpty() && !e->table.isEmpty()) what = e->table + (e->key.isNull() ? QString() : u" "_s + e->key.toString());
        auto* item = new QTreeWidgetItem(m_tree, {e->when.toString(u"dd.MM.yyyy HH:mm"_s), e->user, e->computer, e->action, what});
        for (const data::HistoryChange& c : e->changes) {
            // The record's own key is no change a clerk made.
            if (c.before.isNull() != c.after.isNull() && c.field.compare(u"ID"_s, Qt::CaseInsensitive) == 0) continue;
            // A field the user may not see shows that it changed, never its values.
            if (guard && !guard->may(e->table, c.field, db::AccessGuard::See)) {
                new QTreeWidgetItem(item, {QString(), QString(), QString(), QString(), caption(e->table, c.field), u"(gizli)"_s,
                                           u"(gizli)"_s});
                continue;
            }
            new QTreeWidgetItem(item, {QString(), QString(), QString(), QString(), caption(e->table, c.field),
                                       data::historyValueText(db, e->table, c.field, c.before),
                                       data::historyValueText(db, e->table, c.field, c.after)});
        }
    }
    m_tree->expandAll();
    // Every column except the last (the new value) is sized to fit its contents.
    for (int c = 0; c < m_tree->columnCount() - 1; ++c) m_tree->resizeColumnToContents(c);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(u"&Kapat"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"btnKapat"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString DlgGecmis::caption(const QString& table, const QString& field) const
{
    // Looks up "table.field" first and then the field name alone, both lower-cased; if neither has
    // a caption, the raw field name is shown.
    const QString full = (table + u'.' + field).toLower();
    if (const auto it = m_captions.constFind(full); it != m_captions.cend()) return *it;
    if (const auto it = m_captions.constFind(field.toLower()); it != m_captions.cend()) return *it;
    return field;
}

void registerHistoryWindows()
{
    WindowRegistry::instance().registerFactory(u"FrmDegisiklikKayitlari"_s, [](QWidget* parent) -> QWidget* {
        db::Database* db = context().db;
        // With no database, or without the right, the factory returns null and no window opens;
        // only a missing right shows a message.
        if (!db) return nullptr;
        if (!mayViewAllHistory()) {
            Messages::error(parent, u"Değişiklik kayıtlarını yalnızca yöneticiler görebilir."_s);
            return nullptr;
        }
        // Newest first; a change's fields cut to what a cell shows (the whole text is in `tirsa audit`).
        auto list =
            std::make_unique<db::Dataset>(*db, u"Gecmis"_s,
                                          u"SELECT ID, Zaman, Kullanici, Bilgisayar, Islem, Tablo, Anahtar, PersonelID, AracID, Aciklama, "
                                          "substr(Degisiklik, 1, 300) AS Degisiklik FROM Gecmis ORDER BY ID DESC"_s);
        list->setDisplayFormat(u"Zaman"_s, u"dd.mm.yyyy hh:nn"_s);
        // The list window takes ownership of the dataset through the unique_ptr.
        return new ListWindow(changeLogDef(), std::move(list), parent);
    });
}

} // namespace tirsa::app
