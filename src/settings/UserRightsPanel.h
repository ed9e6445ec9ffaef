#pragma once

#include "data/Rights.h"
#include "db/Dataset.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tirsa::settings {

// The rights of the user under the cursor of the users' list, as a table one reads at a glance:
// the areas down, the rights across, a tick where the user has it; the administrator right
// beside it, the ready sets as buttons that fill the table, and "Yetkileri Kaydet". Only an
// administrator changes them; others see them.
class UserRightsPanel : public QWidget {
    Q_OBJECT
public:
    UserRightsPanel(db::Dataset& users, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QCheckBox* adminBox() const { return m_admin; }
    QPushButton* presetButton(const QString& title) const;
    QPushButton* saveButton() const { return m_save; }
    // What the table shows now, saved or not.
    data::RightSet shown() const;

private:
    void follow();
    void show(const data::RightSet& rights);
    void save();

    db::Dataset& m_users;
    qint64 m_userId = 0;
    QLabel* m_title = nullptr;
    QTableWidget* m_table = nullptr;
    QCheckBox* m_admin = nullptr;
    QList<QPushButton*> m_presets;
    QPushButton* m_save = nullptr;
    db::Dataset::Subscription m_opened, m_scrolled;
};

} // namespace tirsa::settings
