#include "PersonnelTestSupport.h"

#include "app/Messages.h"
#include "app/WindowRights.h"
#include "data/Rights.h"
#include "data/Users.h"
#include "listview/ListGrid.h"
#include "support/TypeText.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::personnel;
using namespace tirsa::personnel::test;

namespace {

data::RightSet presetNamed(const QString& title)
{
    for (const data::Preset& p : data::presets())
        if (p.title == title) return p.rights;
    return {};
}

} // namespace

// A clerk of personnel without the salary right: the person's salary is not shown and cannot be
// typed, while the rest of the record is saved as usual and the stored salary stays.
TEST(PersonnelRights, TheSalaryIsNeitherShownNorTypedAndTheRestIsSaved)
{
    Program p(2);
    p.db().exec(u"UPDATE Personel SET Maas=7500, Boy='182' WHERE ID=1"_s);
    const qint64 clerk = data::addUser(p.db(), u"AYŞE"_s, u"Gizli123"_s);
    data::saveRights(p.db(), clerk, presetNamed(u"İnsan Kaynakları"_s));
    app::startSession(p.db(), clerk);
    {
        Record r(p, 1);
        app::FieldForm& f = r.form();
        EXPECT_EQ(f.shownText(u"Maas"_s), QString());
        ASSERT_NE(f.input(u"Maas"_s), nullptr);
        EXPECT_FALSE(f.input(u"Maas"_s)->isEnabled());
        EXPECT_EQ(f.input(u"Maas"_s)->toolTip(), u"Bu alanı görme yetkiniz yok."_s);
        EXPECT_EQ(f.shownText(u"Boy"_s), u"182"_s) << "the health right is there";

        auto* surname = qobject_cast<QLineEdit*>(f.input(u"Soyadi"_s));
        ASSERT_NE(surname, nullptr);
        surname->setFocus();
        surname->selectAll();
        support::typeText(surname, u"Kaya"_s);
        app::MessageScript boxes;
        QTest::mouseClick(r.w->saveButton(), Qt::LeftButton);
        r.w = nullptr; // saved, the window closed itself
        for (const app::ShownBox& b : boxes.shown()) {
            ADD_FAILURE() << b.text.toStdString();
        }
    }
    app::test::flushDeletes();
    EXPECT_EQ(p.scalar(u"SELECT Soyadi FROM Personel WHERE ID=1"_s).toString(), u"Kaya"_s);
    EXPECT_DOUBLE_EQ(p.scalar(u"SELECT Maas FROM Personel WHERE ID=1"_s).toDouble(), 7500);
    p.db().setAccessGuard(nullptr);
}

// A personnel clerk without the salary area's delete right presses Delete on a person who has
// salary lines: the delete is refused with the reason, and the person and the lines stay.
TEST(PersonnelRights, APersonWithSalaryLinesIsNotDeletedWithoutTheSalaryDeleteRight)
{
    Program p(2);
    p.db().exec(u"INSERT INTO PerMaas (PersonelID, MaasDonemAy, MaasDonemYil, Maas) SELECT ID, 1, 2026, 1000 FROM Personel"_s);
    const qint64 clerk = data::addUser(p.db(), u"AYŞE"_s, u"Gizli123"_s);
    data::saveRights(p.db(), clerk, presetNamed(u"İnsan Kaynakları"_s));
    app::startSession(p.db(), clerk);
    FrmPersonel* w = p.openList();
    ASSERT_NE(w, nullptr);
    const qint64 persons = p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toLongLong();
    const qint64 lines = p.scalar(u"SELECT COUNT(*) FROM PerMaas"_s).toLongLong();
    {
        app::MessageScript boxes;
        boxes.answerYes();
        QWidget* view = w->grid()->view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown().last().text, u" Dikkat bu kaydı silemezsiniz !!! Bu kişi silinemez: kişiyle birlikte maaş satırları da "
                                             "silinir, \"Maaş ve ödemeler\" alanında ise silme yetkiniz yok."_s);
    }
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM Personel"_s).toLongLong(), persons);
    EXPECT_EQ(p.scalar(u"SELECT COUNT(*) FROM PerMaas"_s).toLongLong(), lines);
    w->close();
    app::test::flushDeletes();
    p.db().setAccessGuard(nullptr);
}
