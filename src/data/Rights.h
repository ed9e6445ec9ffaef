#pragma once

#include "db/AccessGuard.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace tirsa::db {
class Database;
}

namespace tirsa::data {

// The parts of the program a right is given for.
enum class Area { Personnel, Salary, Health, Forms, Vehicles, ControlLists, Settings, Users };
inline constexpr int kAreaCount = 8;
// What may be done in an area; the print right covers exports as well.
enum Right { See = 1, Add = 2, Change = 4, Delete = 8, Print = 16 };
inline constexpr int kRightCount = 5;
inline constexpr int kAllRights = See | Add | Change | Delete | Print;

QString areaTitle(Area area);    // "Maaş ve ödemeler"
QString rightTitle(Right right); // "Görme"
Right rightAt(int index);        // 0..4 in the order of the table

// One user's rights: a set of Rights per area, and whether the user manages users and rights.
struct RightSet {
    std::array<int, kAreaCount> areas{};
    bool admin = false;

    bool has(Area area, Right right) const { return areas[size_t(area)] & right; }
    void set(Area area, Right right, bool on);
    bool operator==(const RightSet&) const = default;
};

// The ready sets of the users page.
struct Preset {
    QString title;
    RightSet rights;
};
const QList<Preset>& presets(); // "Yönetici", "Muhasebe", "İnsan Kaynakları", "Sadece Görüntüleme"
RightSet everything();          // the administrator's

// Whether there are users but no rights at all: an older database, an import, a copy from one.
// Every user becomes an administrator then, so nothing changes for an office until it sets
// rights. Once any rights are set, a user without rows of its own has none (a new user).
bool rightsNeverSet(db::Database& db);
void grantAdminToAllUsers(db::Database& db);

RightSet loadRights(db::Database& db, qint64 userId);
// Writes a user's rights in one transaction. Refuses (DbError, in Turkish) taking the
// administrator right from the last administrator.
void saveRights(db::Database& db, qint64 userId, const RightSet& rights);
// The Turkish reason a user may not be deleted (the last administrator), or empty.
QString userDeleteRefusal(db::Database& db, qint64 userId);
// Drops the rights rows of a user that is gone.
void forgetRights(db::Database& db, qint64 userId);
int administratorCount(db::Database& db);

// The rights of the one user the program (or a command) works for: what the data layer asks
// before it shows, writes or deletes a row or a field, and what the menu asks before it opens a
// window.
class Rights : public db::AccessGuard {
public:
    explicit Rights(RightSet set)
        : m_set(set)
    {
    }
    static std::shared_ptr<const Rights> forUser(db::Database& db, qint64 userId);

    const RightSet& set() const { return m_set; }
    bool may(Area area, Right right) const { return m_set.has(area, right); }
    bool isAdmin() const { return m_set.admin; }

    // The area a table or one of its fields belongs to.
    static Area areaOf(const QString& table, const QString& column);

    int allowed(const QString& table, const QString& column) const override;
    QString areaTitle(const QString& table, const QString& column) const override;
    bool namesHidden(const QString& sql) const override;
    QString printRefusal(const QString& sql) const override;

private:
    RightSet m_set;
};

// A command acts for whoever runs it. On a file that is the operating-system user, whose rights
// are the file system's: nothing is installed. On a server it is the database role: when a
// program user has the role's name (Turkish letters, without regard to case), that user's rights
// are installed; a role without one keeps what the server grants it. Returns the user's ID or 0.
qint64 actAsCommandUser(db::Database& db);

// The Turkish sentence a menu entry's tooltip gives when the user may not open its window.
QString missingRightText(Area area, Right right);

} // namespace tirsa::data
