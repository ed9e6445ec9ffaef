#pragma once

#include "data/History.h"

#include <QDialog>
#include <QHash>

class QTreeWidget;

namespace tirsa::db {
class Database;
}

namespace tirsa::app {

// Whether the logged-in user may read the whole change history ("Değişiklik Kayıtları"). The one
// place that decides it: today every logged-in user.
bool mayViewAllHistory();

// "Geçmiş": the history of one record (a person with their lists, a vehicle with its lists),
// newest first: when, who, from which computer, what was done, and each changed field by its
// caption with the old and the new value.
class DlgGecmis : public QDialog {
    Q_OBJECT
public:
    // `captions`: a field's caption by "Table.Field" or by "Field" alone (any case); a field
    // without one shows its name.
    DlgGecmis(db::Database& db, const QString& title, const data::HistoryFilter& filter, QHash<QString, QString> captions,
              QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }

private:
    QString caption(const QString& table, const QString& field) const;

    QTreeWidget* m_tree = nullptr;
    QHash<QString, QString> m_captions; // lower-case keys
};

// Registers "Değişiklik Kayıtları" (FrmDegisiklikKayitlari): the whole history in the list toolkit
// (filter, search, group, print, export), for those mayViewAllHistory() lets in.
void registerHistoryWindows();

} // namespace tirsa::app
