/*
 * Gives a line edit a proxy style that answers the two password hints itself and passes every
 * other hint to the base style.
 */
#include "PasswordBox.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace tirsa::app {

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void hideTypedAsStars(QLineEdit* box)
{
    // Parented to the box so it is deleted with it, since setStyle does not take ownership of the
    // style.
    auto* style = new StarPasswordStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

} // namespace tirsa::app
