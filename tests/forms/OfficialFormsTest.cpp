#include "FormsTestSupport.h"

#include "personnel/DlgPerBul.h"

#include "app/FieldForm.h"
#include "db/Dataset.h"
#include "listview/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tirsa;
using namespace tirsa::forms;
using namespace tirsa::forms::test;

namespace {

const QString kEk4List = QStringLiteral("FrmVizitePer");
const QString kEk4Record = QStringLiteral("FrmVizitePerKayit");

qint64 maxId(const Program& p, const char* table)
{
    return p.scalar(QStringLiteral("Select Max(ID) From %1").arg(QLatin1String(table))).toLongLong();
}

TEST(OfficialForms, MenuEntriesOpenTheirListWindows)
{
    Program p(3);
    for (const OfficialForm& f : officialForms()) {
        ASSERT_TRUE(p.main->action(f.list.windowClass)) << f.key.toStdString();
        EXPECT_TRUE(p.main->action(f.list.windowClass)->isEnabled()) << f.key.toStdString();
        FrmOfficialList* w = p.openList(f.list.windowClass);
        ASSERT_TRUE(w) << f.key.toStdString();
        EXPECT_EQ(w->windowTitle(), f.list.caption);
        EXPECT_TRUE(w->shared().isOpen());
        const int rows = int(p.scalar(QStringLiteral("Select Count(*) From %1").arg(f.sharedDataset)).toLongLong());
        EXPECT_EQ(w->listQuery().recordCount(), rows) << f.key.toStdString();
        // The shared dataset follows the list's row, and the side panel shows it.
        w->grid()->setCurrentPos(1);
        EXPECT_EQ(w->shared().asInt(QStringLiteral("ID")), w->listQuery().asInt(QStringLiteral("ID")));
        EXPECT_FALSE(w->sideText(1).isEmpty());
        EXPECT_FALSE(w->summaryAction()->isEnabled()); // "Genel Rapor" waits for its dialog
    }
}

TEST(OfficialForms, Ek6ListsOldestFirstTheOthersNewestFirst)
{
    Program p(4);
    FrmOfficialList* ek4 = p.openList(kEk4List);
    EXPECT_EQ(ek4->listQuery().asInt(QStringLiteral("ID")), maxId(p, "VizitePer"));
    FrmOfficialList* ek6 = p.openList(QStringLiteral("FrmYakinSaglik"));
    ek6->grid()->setCurrentPos(0);
    EXPECT_EQ(ek6->listQuery().asInt(QStringLiteral("ID")),
              p.scalar(QStringLiteral("Select Min(ID) From YakinSaglik")).toLongLong());
}

TEST(OfficialForms, Ek4NewFormPickedPersonSavedAndPrintedIsTheRowJustSaved)
{
    Program p(6);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    ASSERT_TRUE(w);
    const qint64 person =
        p.scalar(QStringLiteral("Select Max(PersonelID) From VizitePuantaj")).toLongLong();
    const QString name = p.scalar(QStringLiteral("Select AdSoyad From Personel Where ID=:P"), {{QStringLiteral("P"), person}}).toString();
    const int lines = int(p.scalar(QStringLiteral("Select Count(*) From VizitePuantaj Where PersonelID=:P"),
                                   {{QStringLiteral("P"), person}}).toLongLong());
    ASSERT_GT(lines, 0);

    app::MessageScript script;
    script.answerYes();
    bool viewEnabledAtFirst = true;
    int premiumRows = -1;
    QString shownPerson;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        viewEnabledAtFirst = r->viewButton()->isEnabled();
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Personel İçin Vizite Kağıdı Bilgileri"));
        EXPECT_EQ(r->tabs()->currentIndex(), 0);
        // The finder button opens "Personel Bul" with this form's target; typing picks.
        QTimer::singleShot(0, [&] {
            auto* f = app::WindowRegistry::instance().window<personnel::DlgPerBul>(QStringLiteral("DlgPerBul"));
            if (!f) return;
            EXPECT_EQ(f->target(), 0);
            f->searchBox()->setText(name);
            f->accept();
        });
        r->findPerson();
        premiumRows = r->premiumDays()->isOpen() ? r->premiumDays()->recordCount() : -1;
        shownPerson = r->fields().shownText(QStringLiteral("PersonelID"));
        EXPECT_TRUE(r->fields().enter(QStringLiteral("BelgeDuzenTarih"), QStringLiteral("02.03.2026")));
        EXPECT_TRUE(r->fields().enter(QStringLiteral("Kaza_Yer"), QStringLiteral("Yeni Atölye")));
        QLineEdit* t = r->timeInput(QStringLiteral("ViziteCikisSaat"));
        QTest::keyClicks(t, QStringLiteral("0945"));
        QTest::keyClick(t, Qt::Key_Return);
        r->saveForm();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_FALSE(viewEnabledAtFirst);
    EXPECT_EQ(premiumRows, lines);
    EXPECT_EQ(shownPerson, name);

    const qint64 id = maxId(p, "VizitePer");
    EXPECT_EQ(p.scalar(QStringLiteral("Select PersonelID From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).toLongLong(), person);
    EXPECT_NEAR(p.scalar(QStringLiteral("Select ViziteCikisSaat From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).toDouble(),
                (9 * 60 + 45) / 1440.0, 1e-6);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Vizite kağıdını görüntülemek istermisiniz ?"));
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(QStringLiteral("Kaza_Yer")).toString(), QStringLiteral("Yeni Atölye"));
    EXPECT_EQ(printed.lastRowCount(), lines); // one row per premium-day line
    // The list shows the new form as its first row, and the side panel follows.
    EXPECT_EQ(w->listQuery().asInt(QStringLiteral("ID")), id);
    EXPECT_EQ(w->sideText(0), name);
}

TEST(OfficialForms, Ek4EditingAnOlderFormPrintsThatForm)
{
    Program p(5);
    for (int i = 0; i < 3; ++i)
        p.db().exec(QStringLiteral("Insert Into VizitePer (PersonelID, Kaza_Yer) Select Min(ID), 'Ek' From Personel"));
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    const qint64 oldest = p.scalar(QStringLiteral("Select Min(ID) From VizitePer")).toLongLong();
    ASSERT_LT(oldest, maxId(p, "VizitePer"));
    w->grid()->setCurrentPos(w->listQuery().recordCount() - 1);
    ASSERT_EQ(w->shared().asInt(QStringLiteral("ID")), oldest);

    app::MessageScript script;
    script.answerYes();
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        EXPECT_TRUE(r->viewButton()->isEnabled());
        r->fields().enter(QStringLiteral("Kaza_Yer"), QStringLiteral("Eski Depo"));
        r->saveForm();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(QStringLiteral("Kaza_Yer")).toString(), QStringLiteral("Eski Depo"));
    EXPECT_EQ(printed.last(QStringLiteral("VizitePer.ID")).toLongLong(), oldest);
    EXPECT_NE(w->listQuery().asInt(QStringLiteral("ID")), oldest); // the list went back to its first row
}

TEST(OfficialForms, Ek4TimeThatTheDayDoesNotHaveIsRefused)
{
    Program p(3);
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    QVariant stored = 1.0;
    QString shown;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        QLineEdit* t = r->timeInput(QStringLiteral("Kaza_Saat"));
        ASSERT_TRUE(t);
        t->setFocus();
        QTest::keyClicks(t, QStringLiteral("2599"));
        EXPECT_EQ(t->text(), QStringLiteral("25:99"));
        QTest::keyClick(t, Qt::Key_Return);
        stored = r->shared().value(QStringLiteral("Kaza_Saat"));
        shown = t->text();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(stored.isNull());
    EXPECT_EQ(shown, QStringLiteral(":"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(p.dm1->VizitePer.state(), db::Dataset::State::Browse); // closing cancelled the new row
}

TEST(OfficialForms, Ek4NotEndedClearsAndDisablesTheEndDate)
{
    Program p(3);
    const qint64 id = maxId(p, "VizitePer");
    p.db().exec(QStringLiteral("Update VizitePer Set Kaza_PrimDurum='Sona Erdi', Kaza_PrimTarih=46000 Where ID=:I"),
                {{QStringLiteral("I"), id}});
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    script.answerNo();
    bool enabledAtShow = false, enabledAfter = true, enabledAgain = false;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        enabledAtShow = f.isInputEnabled(QStringLiteral("Kaza_PrimTarih"));
        f.enter(QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Ermedi"));
        enabledAfter = f.isInputEnabled(QStringLiteral("Kaza_PrimTarih"));
        EXPECT_TRUE(r->shared().isNull(QStringLiteral("Kaza_PrimTarih")));
        EXPECT_TRUE(f.shownText(QStringLiteral("Kaza_PrimTarih")).isEmpty());
        f.enter(QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Erdi"));
        enabledAgain = f.isInputEnabled(QStringLiteral("Kaza_PrimTarih"));
        f.enter(QStringLiteral("Kaza_PrimDurum"), QStringLiteral("Sona Ermedi"));
        r->saveForm();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(enabledAtShow);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(enabledAgain);
    EXPECT_TRUE(p.scalar(QStringLiteral("Select Kaza_PrimTarih From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).isNull());
    EXPECT_EQ(p.scalar(QStringLiteral("Select Kaza_PrimDurum From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("Sona Ermedi"));
}

TEST(OfficialForms, EmptyListEditsAndDeletesNothingAndPrintsOnlyTheFixedTexts)
{
    Program p(2);
    p.db().exec(QStringLiteral("Delete From VizitePer"));
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    app::MessageScript script;
    auto seen = whenRecordOpens(kEk4Record, [](FrmOfficialRecord*) {});
    w->runCommand(app::ListCommand::Edit);
    app::test::flushDeletes();
    EXPECT_FALSE(*seen);
    w->runCommand(app::ListCommand::Delete);
    EXPECT_TRUE(script.shown().isEmpty());
    w->printAction()->trigger();
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.lastRowCount(), 0);
    // The drop-down lets the report module go; the context menu keeps it.
    EXPECT_FALSE(report::ReportModules::instance().exists(QStringLiteral("Report1")));
    w->contextPrintAction()->trigger();
    EXPECT_TRUE(report::ReportModules::instance().exists(QStringLiteral("Report1")));
    report::ReportModules::instance().release(QStringLiteral("Report1"));
}

TEST(OfficialForms, FormWhosePersonIsGonePrintsNoRows)
{
    Program p(2);
    p.db().exec(QStringLiteral("Insert Into VizitePer (PersonelID, Kaza_Yer) Values (987654, 'Sahipsiz')"));
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    ASSERT_EQ(w->shared().text(QStringLiteral("Kaza_Yer")), QStringLiteral("Sahipsiz"));
    EXPECT_TRUE(w->listQuery().text(QStringLiteral("AdSoyad")).isEmpty()); // listed with an empty name
    w->printCurrent(true);
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.lastRowCount(), 0);
}

TEST(OfficialForms, DeleteGoesThroughTheDeleteRoutineAndRefreshesTheList)
{
    Program p(3);
    FrmOfficialList* w = p.openList(kEk4List);
    const int before = w->listQuery().recordCount();
    const qint64 id = w->shared().asInt(QStringLiteral("ID"));
    app::MessageScript script;
    script.answerYes();
    w->runCommand(app::ListCommand::Delete);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(w->listQuery().recordCount(), before - 1);
    EXPECT_EQ(p.scalar(QStringLiteral("Select Count(*) From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).toLongLong(), 0);
}

TEST(OfficialForms, Ek5NationalityRuleAndPremiumStatusAndPrintOfTheSavedRow)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(QStringLiteral("FrmViziteYakin"));
    app::MessageScript script;
    script.answerYes();
    bool countryAtFirst = true, countryForeign = false, countryTc = true;
    QVariant countryAfterTc = 1;
    auto seen = whenRecordOpens(QStringLiteral("FrmViziteYakinKayit"), [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        countryAtFirst = f.isInputEnabled(QStringLiteral("Yakin_UyrukUlke"));
        f.enter(QStringLiteral("PersonelID"), p.dm2->Personel.text(QStringLiteral("AdSoyad")));
        f.enter(QStringLiteral("Yakin_Uyruk"), QStringLiteral("Yabancı"));
        countryForeign = f.isInputEnabled(QStringLiteral("Yakin_UyrukUlke"));
        EXPECT_TRUE(f.enter(QStringLiteral("Yakin_UyrukUlke"), p.dm2->Vizite_Ulke.text(QStringLiteral("Ulke"))));
        EXPECT_FALSE(r->shared().isNull(QStringLiteral("Yakin_UyrukUlke")));
        f.enter(QStringLiteral("Yakin_Uyruk"), QStringLiteral("TC"));
        countryTc = f.isInputEnabled(QStringLiteral("Yakin_UyrukUlke"));
        countryAfterTc = r->shared().value(QStringLiteral("Yakin_UyrukUlke"));
        f.enter(QStringLiteral("Yakin_AdSoyad"), QStringLiteral("Ayşe Yakın"));
        f.enter(QStringLiteral("Yakin_PrimTarih"), QStringLiteral("05.01.2026"));
        f.enter(QStringLiteral("Yakin_PrimDurum"), QStringLiteral("Sona Ermedi"));
        EXPECT_FALSE(f.isInputEnabled(QStringLiteral("Yakin_PrimTarih")));
        r->saveForm();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    EXPECT_FALSE(countryAtFirst);
    EXPECT_TRUE(countryForeign);
    EXPECT_FALSE(countryTc);
    EXPECT_TRUE(countryAfterTc.isNull());
    const qint64 id = maxId(p, "ViziteYakin");
    EXPECT_TRUE(p.scalar(QStringLiteral("Select Yakin_PrimTarih From ViziteYakin Where ID=:I"), {{QStringLiteral("I"), id}}).isNull());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Vizite kağıdını görüntülemek istermisiniz ?"));
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(QStringLiteral("Yakin_AdSoyad")).toString(), QStringLiteral("Ayşe Yakın"));
}

TEST(OfficialForms, Ek5EditOnAnEmptyListStartsANewRowEk6DoesNothing)
{
    Program p(2);
    p.db().exec(QStringLiteral("Delete From ViziteYakin"));
    p.db().exec(QStringLiteral("Delete From YakinSaglik"));
    FrmOfficialList* ek5 = p.openList(QStringLiteral("FrmViziteYakin"));
    db::Dataset::State state = db::Dataset::State::Browse;
    auto seen = whenRecordOpens(QStringLiteral("FrmViziteYakinKayit"), [&](FrmOfficialRecord* r) { state = r->shared().state(); });
    ek5->runCommand(app::ListCommand::Edit);
    EXPECT_TRUE(*seen);
    EXPECT_EQ(state, db::Dataset::State::Insert);

    FrmOfficialList* ek6 = p.openList(QStringLiteral("FrmYakinSaglik"));
    auto seen6 = whenRecordOpens(QStringLiteral("FrmYakinSaglikKayit"), [](FrmOfficialRecord*) {});
    ek6->runCommand(app::ListCommand::Edit);
    app::test::flushDeletes();
    EXPECT_FALSE(*seen6);
}

TEST(OfficialForms, Ek6SavedCertificateIsPrintedAlthoughItIsTheLastRow)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(QStringLiteral("FrmYakinSaglik"));
    app::MessageScript script;
    script.answerYes();
    auto seen = whenRecordOpens(QStringLiteral("FrmYakinSaglikKayit"), [&](FrmOfficialRecord* r) {
        app::FieldForm& f = r->fields();
        f.enter(QStringLiteral("PersonelID"), p.dm2->Personel.text(QStringLiteral("AdSoyad")));
        f.enter(QStringLiteral("Yakin_Derece"), QStringLiteral("Baba"));
        f.enter(QStringLiteral("Yakin_AdSoyad"), QStringLiteral("Hüseyin Baba"));
        f.enter(QStringLiteral("BelgeSonTarih"), QStringLiteral("31.12.2026"));
        r->saveForm();
    });
    w->runCommand(app::ListCommand::New);
    ASSERT_TRUE(*seen);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Sağlık belgesini görüntülemek istermisiniz ?"));
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(QStringLiteral("Yakin_AdSoyad")).toString(), QStringLiteral("Hüseyin Baba"));
    EXPECT_EQ(p.scalar(QStringLiteral("Select Yakin_Derece From YakinSaglik Where ID=:I"), {{QStringLiteral("I"), maxId(p, "YakinSaglik")}})
                  .toLongLong(),
              4);
    EXPECT_NE(w->listQuery().asInt(QStringLiteral("ID")), maxId(p, "YakinSaglik")); // first row is the oldest
}

} // namespace

namespace {

TEST(OfficialForms, ViewButtonPostsThePendingChangeAndPrintsKeepingTheModule)
{
    Program p(4);
    Printed printed;
    FrmOfficialList* w = p.openList(kEk4List);
    const qint64 id = w->shared().asInt(QStringLiteral("ID"));
    report::ReportModules::instance().release(QStringLiteral("Report1"));
    bool stillOpen = false;
    db::Dataset::State state = db::Dataset::State::Browse;
    auto seen = whenRecordOpens(kEk4Record, [&](FrmOfficialRecord* r) {
        r->fields().enter(QStringLiteral("Kaza_Yer"), QStringLiteral("Görüntülenen Yer"));
        r->viewButton()->click();
        stillOpen = r->isVisible();
        state = r->shared().state();
    });
    w->runCommand(app::ListCommand::Edit);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(state, db::Dataset::State::Edit);
    EXPECT_EQ(p.scalar(QStringLiteral("Select Kaza_Yer From VizitePer Where ID=:I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("Görüntülenen Yer"));
    ASSERT_EQ(printed.reports.size(), 1u);
    EXPECT_EQ(printed.last(QStringLiteral("Kaza_Yer")).toString(), QStringLiteral("Görüntülenen Yer"));
    EXPECT_TRUE(report::ReportModules::instance().exists(QStringLiteral("Report1")));
    report::ReportModules::instance().release(QStringLiteral("Report1"));
}

} // namespace
