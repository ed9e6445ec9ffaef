#include "app/ButtonDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A record window as the program's are made: the buttons exist before the inputs, the inputs
// sit on tabs, and the first box only shows a value.
class Record : public tirsa::app::ButtonDialog {
public:
    QLineEdit* code = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* surname = nullptr;
    QPushButton* view = nullptr;
    int saves = 0;

    Record()
    {
        view = buttonRow()->addButton(u"Görüntüle"_s, u"btnGoruntule"_s);
        auto* tabs = new QTabWidget(body());
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        code = new QLineEdit(u"17"_s, page);
        code->setReadOnly(true);
        name = new QLineEdit(page);
        surname = new QLineEdit(page);
        l->addWidget(code);
        l->addWidget(name);
        l->addWidget(surname);
        tabs->addTab(page, u"Genel"_s);
        tabs->addTab(new QWidget, u"Diğer"_s);
        (new QVBoxLayout(body()))->addWidget(tabs);
    }
    bool save() override
    {
        ++saves;
        return true;
    }
};

QString nameOf(QWidget* w) { return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) : u"-"_s; }

} // namespace

// Opened, the first box a person can type into has the focus (not "Kaydet", not the shown-only
// code, not the tab bar), and Tab goes through the inputs, then the buttons left to right.
TEST(ButtonDialog, OpensOnTheFirstInputAndTabsThroughTheButtonsInScreenOrder)
{
    Record d;
    d.name->setObjectName(u"name"_s);
    d.surname->setObjectName(u"surname"_s);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.focusWidget(), d.name) << nameOf(d.focusWidget()).toStdString();

    // A Space typed at once lands in the box, and nothing is saved.
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(d.saves, 0);

    QStringList reached;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        reached << nameOf(d.focusWidget());
    }
    // The row holds Kaydet, Kapat and Görüntüle in that order on the screen.
    QStringList onScreen;
    for (QPushButton* b : d.buttonRow()->buttons()) onScreen << b->objectName();
    ASSERT_EQ(onScreen, (QStringList{u"btnKaydet"_s, u"btnKapat"_s, u"btnGoruntule"_s}));
    EXPECT_EQ(reached.mid(0, 4).join(u", "_s).toStdString(), "surname, btnKaydet, btnKapat, btnGoruntule");
}
