#pragma once

#include "KeyTable.h"

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace tirsa::app {

// The keys of a list a person has the focus in: Insert adds, Enter or F2 edits, Delete deletes
// (after the question the action asks). A list whose window already handles some of these keys
// names the ones left to it. The key goes no further than the action.
class ListKeys : public QObject {
public:
    ListKeys(QWidget* list, std::function<void(WindowKey)> action,
             QList<WindowKey> keys = {WindowKey::Insert, WindowKey::Enter, WindowKey::Delete});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(WindowKey)> m_action;
    QList<WindowKey> m_keys;
};

} // namespace tirsa::app
