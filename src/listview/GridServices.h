#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tirsa::listview {

// The message boxes and the save dialog the grid needs. The program points them at its own
// message and dialog services (which tests script); left alone they use plain Qt boxes.
struct GridServices {
    // An error box with an OK button.
    std::function<void(QWidget* parent, const QString& text)> error;
    // The standard error box for a database error.
    std::function<void(QWidget* parent, const QString& text)> engineError;
    // A message box with an OK button.
    std::function<void(QWidget* parent, const QString& text)> information;
    // A save dialog asking before overwriting; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter)> saveFileName;
    // The font dialog preset with `initial`; empty when cancelled.
    std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> font;
};

GridServices& gridServices();

} // namespace tirsa::listview
