#pragma once

#include <QProxyStyle>

namespace tirsa::app {

// The desktop program's style: the platform's own, except that the icons of toolbar and menu-bar
// overflow buttons are read when first drawn. Every menu bar makes its overflow button at once,
// and reading that icon makes Qt load and ask every image-format plugin it has (about 1.5 ms of
// the start), for a button that shows only when the window is too narrow for its menus.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};

// Puts the program's style over the style the application chose (the platform's or the one the
// user asked for with -style or QT_STYLE_OVERRIDE).
void installProgramStyle();

} // namespace tirsa::app
