#pragma once

#include <QHash>
#include <QMainWindow>

class QAction;
class QMdiArea;

namespace tirsa::app {

// The main window: the frame of all child windows and the home of the main menu.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    // The menu action that opens a window class ("FrmPersonel"), or the exit entry ("Çıkış").
    QAction* action(const QString& key) const { return m_actions.value(key); }
    // Enables each entry whose window the logged-in user may open; the others say why in their
    // tooltip.
    void applyRights();

Q_SIGNALS:
    // Emitted once, just after the window is first on the screen.
    void firstShown();
    // Emitted when a close was confirmed: the program ends.
    void closeConfirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void open(const QString& windowClass, bool modal);

    QMdiArea* m_mdi = nullptr;
    QHash<QString, QAction*> m_actions;
    bool m_shownOnce = false;
};

} // namespace tirsa::app
