#pragma once

#include "app/ListWindow.h"
#include "data/RuleTargets.h"
#include "db/Dataset.h"

#include <QString>

#include <memory>

class QLabel;

namespace tirsa::data {
class Dm1;
}
namespace tirsa::db {
class Database;
}
namespace tirsa::app {
class PhotoBox;
}

namespace tirsa::personnel {

// The next personnel code: the highest code read as a whole number, plus one; 1 for an empty
// table. A code that is no whole number, or one out of the 16-bit range, gives 0.
int nextPersonnelCode(db::Database& db);

// The SQL text of the personnel list: every person once, with the names of company, department,
// duty and birth city (empty where missing), and the working state as text.
QString personelQSql();

// The personnel list window: the list of every person with a side panel showing the selected
// person's photograph, name, department and duty; starts the record window for a new or an
// existing person and deletes persons. The shared Dm1.Personel follows the list's row.
class FrmPersonel : public app::ListWindow, public data::PersonnelListHook {
    Q_OBJECT
public:
    FrmPersonel(data::Dm1& dm1, QWidget* parent = nullptr);
    ~FrmPersonel() override;

    db::Dataset& personelQ() const { return *m_query; }
    app::PhotoBox* photoBox() const { return m_photo; }
    QString sideText(int index) const; // 0 name, 1 department, 2 duty
    QMenu* printMenu() const { return reportMenu(); }

    // After the record window saved: that person's row read again and put in place, highlighted,
    // and their photograph shown.
    void personSaved();
    void showCurrentPhoto();

    // data::PersonnelListHook
    void showPhoto(const QImage& image) override;
    void clearPhoto() override;
    void requeryList() override;
    void listRowChanged(const QVariant& key) override;

protected:
    void editRecord() override;
    void deleteRecord() override;

private:
    bool locateListRow();
    void updateSideTexts();

    data::Dm1& m_dm1;
    db::Dataset* m_query = nullptr; // the window's own list query
    db::Dataset::Subscription m_sideHook;
    app::PhotoBox* m_photo = nullptr;
    QLabel* m_values[3] = {};
    std::unique_ptr<data::TargetSlot<data::PersonnelListHook>> m_slot;
};

app::ListWindowDef personelDef();

} // namespace tirsa::personnel
