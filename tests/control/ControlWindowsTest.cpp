/*
 * Drives the control windows through the real main window over a fresh database. Each test builds
 * a Program, adds rows with the Rows helpers, opens a window by triggering its menu action, and
 * then clicks criteria or types into inputs with QTest. It reads the grid back as displayed text
 * through shown(). Modal windows that would block the test (the personnel record window, the print
 * dialog) are handled by timers that find the active modal widget, act on it and close it. Test
 * doubles for the report viewer and the grid services are swapped in and put back, and message
 * boxes are captured through MessageScript.
 */
#include "ControlFixture.h"

#include "app/AppTestSupport.h"

#include "control/ControlWindows.h"
#include "control/FrmKontrol.h"
#include "control/FrmMaasKontrol.h"
#include "control/FrmYaklasanlar.h"

#include "personnel/FrmPersonelKayit.h"
#include "personnel/PersonnelWindows.h"

#include "app/FieldForm.h"
#include "app/Messages.h"
#include "app/PrintReport.h"
#include "app/WindowRegistry.h"
#include "app/WindowRights.h"
#include "data/DueQueries.h"
#include "data/Rights.h"
#include "data/Users.h"
#include "listview/GridServices.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "listview/ListPrintDialog.h"
#include "report/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using control::FrmKontrol;
using control::test::Rows;

namespace {

// The program with the control windows (and the personnel record window they open) over a
// fresh database; the rows are made by each test.
struct Program : app::test::ProgramFixture, Rows {
    // Rows is bound to the program's own database, so the rows a test adds are the ones the
    // windows query. The lambda registers the window classes whose menu actions open() triggers.
    Program()
        : ProgramFixture(
              {0, 0, 1},
              [] {
                  control::registerControlWindows();
                  personnel::registerPersonnelWindows();
              },
              QSize(1366, 768))
        , Rows(db())
    {
    }

    // Opens a window the way a user does, through its menu action, then fetches the instance from
    // the registry by class name. A second call returns the same window.
    template <typename T = FrmKontrol>
    T* open(const char* windowClass)
    {
        main->action(QString::fromLatin1(windowClass))->trigger();
        return app::WindowRegistry::instance().window<T>(QString::fromLatin1(windowClass));
    }
};

// A column of the grid as a person reads it, top to bottom.
QStringList shown(FrmKontrol* w, const QString& field)
{
    // Walks leaf rows by ordinal, so the result follows the grid's display order and uses its
    // formatted cell text (dates as dd.MM.yyyy, money as "30.000,00").
    listview::ListModel* m = w->grid()->model();
    const int c = m->columnOfField(field);
    QStringList out;
    for (int i = 0; i < m->leafCount(); ++i) out << m->cellText(m->posAtOrdinal(i), c);
    return out;
}

// Clicks 8 pixels in from the left edge at mid height, rather than at the widget's centre.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

// The windows query against the real current date, so the expected dates are built from it too, in
// the grid's display format.
QString day(int n) { return QDate::currentDate().addDays(n).toString(u"dd.MM.yyyy"_s); }

// Runs `inside` on the personnel record window once it is up (it is modal), then closes it if
// `inside` left it open.
class RecordWatch {
public:
    // Opening the record window blocks inside its modal loop. Polling every 5 ms from a timer is
    // what runs the callback inside that loop.
    explicit RecordWatch(std::function<void(personnel::FrmPersonelKayit*)> inside)
        : m_inside(std::move(inside))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<personnel::FrmPersonelKayit*>(QApplication::activeModalWidget());
            // Waits until the record window is actually shown before touching it.
            if (!w || !w->isVisible()) return;
            // Stopped first, so the callback runs once even while nested event loops keep turning.
            m_timer.stop();
            seen = true;
            // The callback may close and free the window (for example by saving), so the guard is
            // checked before reject.
            QPointer<personnel::FrmPersonelKayit> guard(w);
            m_inside(w);
            // Rejecting a window that is still open ends its modal loop, so the click that opened
            // it returns and the test goes on.
            if (guard && guard->isVisible()) guard->reject();
        });
        m_timer.start();
    }
    // Tells the test whether any record window appeared at all.
    bool seen = false;

private:
    std::function<void(personnel::FrmPersonelKayit*)> m_inside;
    QTimer m_timer;
};

} // namespace

TEST(ControlWindows, EachMenuEntryOpensItsWindowOnce)
{
    // Per window: class name, window caption, title label text (with its leading spaces),
    // criterion button texts, and column captions. The due-date window has no criteria.
    const struct {
        const char* cls;
        const char16_t* caption;
        const char16_t* title;
        QStringList criteria;
        QStringList columns;
    } cases[] = {
        {"FrmMaasKontrol",
         u"Personel Maaş/Tahakkuk kontrol formu",
         u"             Personel Maaş/Tahakkuk Kontrol Formu",
         {u"Bugün ödenmesi gereken maaşlar."_s, u"Elle gün seçimi."_s, u"Tüm personeller."_s},
         {u"Personel"_s, u"Firma"_s, u"Maaş Günü"_s, u"Maaş"_s, u"Maaş Toplamı"_s, u"Kesinti Toplamı"_s, u"Tahakkuk"_s}},
        {"FrmPasKontrol",
         u"Pasaport Kontrol Formu",
         u"             Pasaport Kontrol Formu",
         {u"Süresi dolan pasaportlar"_s, u"30 gün içinde süresi dolacak pasaportlar"_s,
          u"Süresinin dolmasına 30 günden fazla olan pasaportlar"_s, u"Tüm pasaportlar"_s},
         {u"Personel"_s, u"Firma"_s, u"Pasaport Seri No"_s, u"Pasaportun Alındığı Yer"_s, u"Pasaport Temdit Tarihi"_s}},
        {"FrmVizeKontrol",
         u"Vize Kontrol Formu",
         u"             Vize Kontrol Formu",
         {u"Süresi dolan vizeler"_s, u"30 gün içinde süresi dolacak vizeler"_s, u"Süresinin dolmasına 30 günden fazla olan vizeler"_s,
          u"Tüm vizeler"_s},
         {u"Personel"_s, u"Firma"_s, u"Vize Başlangıç Tarihi"_s, u"Vize Bitiş Tarihi"_s, u"Ülke"_s}},
        {"FrmAracKontrol",
         u"Araç Kontrol Formu",
         u"             Araç Kontrol Formu",
         {u"Süresi Dolan Trafik Sigortaları"_s, u"Süresi 30 Gün İçinde Dolacak Trafik Sigortaları"_s, u"Süresi Dolan Kasko Sigortaları"_s,
          u"Süresi 30 Gün İçinde Dolacak Kasko Sigortaları"_s, u"Süresi Dolan Araç Muayeneleri"_s,
          u"Süresi 30 Gün İçinde Dolacak Araç Muayeneleri"_s, u"Süresi Dolan Çevre Pulları"_s,
          u"Süresi 30 Gün İçinde Dolacak Çevre Pulları"_s, u"Tüm Araçlar"_s},
         {u"Firma"_s, u"Plaka No"_s, u"Araç No"_s, u"Marka"_s, u"Model"_s, u"Model Yılı"_s, u"Trafik Sig."_s, u"Kasko Sig."_s, u"Muayene"_s,
          u"Çevre Pulu"_s}},
        {"FrmYaklasanlar",
         u"Yaklaşan Tarihler",
         u"             Yaklaşan Tarihler",
         {},
         {u"Tür"_s, u"Tarih"_s, u"Kalan Gün"_s, u"Personel / Plaka"_s, u"Firma"_s}},
    };
    Program p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        ASSERT_TRUE(p.main->action(QString::fromLatin1(c.cls))->isEnabled());
        FrmKontrol* w = p.open(c.cls);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(w->findChild<QLabel*>(u"TitleText"_s)->text(), QString::fromUtf16(c.title));
        QStringList criteria;
        // Counts the criteria by asking for buttons until criterionButton returns null.
        for (int i = 0; w->criterionButton(i); ++i) criteria << w->criterionButton(i)->text();
        EXPECT_EQ(criteria, c.criteria);
        // A window with criteria opens with its first one checked.
        if (!c.criteria.isEmpty()) EXPECT_TRUE(w->criterionButton(0)->isChecked());
        QStringList columns;
        for (const listview::ListColumn& col : w->def().columns) columns << col.caption;
        EXPECT_EQ(columns, c.columns);
        // The list's query is already open right after opening, before any click.
        EXPECT_TRUE(w->query().isOpen());
        EXPECT_EQ(w->toolButton(app::ListCommand::Close)->text(), u"&Kapat"_s);
        EXPECT_EQ(w->toolButton(app::ListCommand::Close)->toolTip(), u"İptal"_s);
        // The Report button is checked only for the windows that have criteria.
        if (!c.criteria.isEmpty()) EXPECT_EQ(w->toolButton(app::ListCommand::Report)->text(), u"       &Rapor       "_s);
        // Opening again brings back the same window instead of making a second one.
        EXPECT_EQ(p.open(c.cls), w);
    }
    // Five distinct classes give five sub-windows, confirming that reopening added none.
    EXPECT_EQ(p.main->mdiArea()->subWindowList().size(), 5);
}

TEST(ControlWindows, PassportCriteriaAreChosenByClicking)
{
    Program p;
    const qint64 firm = p.company(u"Anadolu Makine"_s);
    // Passport dates are one day past (with a company), today (with a series number), 31 days
    // ahead, and none.
    p.person(u"Ali Dün"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(-1)}, {u"FirmaID"_s, firm}});
    p.person(u"Berk Bugün"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate()}, {u"PasaportSeriNo"_s, u"U123"_s}});
    p.person(u"Cem Uzak"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(31)}});
    p.person(u"Deniz Pasaportsuz"_s);

    FrmKontrol* w = p.open("FrmPasKontrol");
    // The window opens on criterion 0, so only the run-out passport is shown, with its company and
    // its date.
    EXPECT_EQ(shown(w, u"AdSoyad"_s), QStringList{u"Ali Dün"_s});
    EXPECT_EQ(shown(w, u"Firma"_s), QStringList{u"Anadolu Makine"_s});
    EXPECT_EQ(shown(w, u"PasaportTemditTarih"_s), QStringList{day(-1)});
    const QStringList expected[] = {{u"Ali Dün"_s}, {u"Berk Bugün"_s}, {u"Cem Uzak"_s}, {u"Ali Dün"_s, u"Berk Bugün"_s, u"Cem Uzak"_s}};
    // Criterion 0 comes last, so returning to the first option after the others is tested too. The
    // expected lists are indexed by criterion.
    for (int k : {1, 2, 3, 0}) {
        SCOPED_TRACE(k);
        click(w->criterionButton(k));
        EXPECT_TRUE(w->criterionButton(k)->isChecked());
        EXPECT_EQ(shown(w, u"AdSoyad"_s), expected[k]);
    }
}

// The day list works with the second option only, "Ay" and "Yıl" with the third; the first option
// puts the period back to this month.
TEST(ControlWindows, SalaryInputsFollowTheChosenOption)
{
    Program p;
    const QDate today = QDate::currentDate();
    const data::DayRange todays = data::payDaysOf(today);
    // Picks a pay day that differs from today's day: 16 when today is the 15th, otherwise 15.
    const int other = today.day() == 15 ? 16 : 15;
    // This person is paid today. The March 2024 lines below are only seen in period mode.
    const qint64 odenen = p.person(u"Bugün Ödenen"_s, {{u"MaasGun"_s, today.day()}, {u"Maas"_s, 30000}});
    p.person(u"Başka Gün"_s, {{u"MaasGun"_s, other}});
    p.person(u"Günsüz Kişi"_s);
    p.earning(odenen, 3, 2024, 5000);
    p.deduction(odenen, 3, 2024, 1500);

    auto* w = p.open<control::FrmMaasKontrol>("FrmMaasKontrol");
    ASSERT_NE(w, nullptr);
    // Enabled state of the day list, month list and year box, in that order.
    auto enabled = [w] { return QList<bool>{w->dayList()->isEnabled(), w->monthList()->isEnabled(), w->yearBox()->isEnabled()}; };
    // The first option shows today's date, disables all three inputs, and presets month and year
    // to today's.
    EXPECT_EQ(w->dateText()->text(), today.toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
    EXPECT_EQ(w->monthList()->currentText(), QString::number(today.month()));
    EXPECT_EQ(w->yearBox()->value(), today.year());
    QStringList paidToday{u"Bugün Ödenen"_s};
    if (other >= todays.from && other <= todays.to) paidToday.prepend(u"Başka Gün"_s);
    EXPECT_EQ(shown(w, u"AdSoyad"_s), paidToday);
    // The salary is shown with dot grouping and comma decimals. The person paid today is the last
    // row.
    EXPECT_EQ(shown(w, u"Maas"_s).last(), u"30.000,00"_s);

    // The second option enables only the day list, which starts at "1". Typing selects that day
    // and lists the persons paid on it.
    click(w->criterionButton(1));
    EXPECT_EQ(enabled(), (QList<bool>{true, false, false}));
    EXPECT_EQ(w->dayList()->currentText(), u"1"_s);
    w->dayList()->setFocus();
    QTest::keyClicks(w->dayList(), QString::number(other));
    EXPECT_EQ(w->dayList()->currentText(), QString::number(other));
    EXPECT_EQ(shown(w, u"AdSoyad"_s), QStringList{u"Başka Gün"_s});

    // The third option enables month and year and lists every person, including the one with no
    // pay day.
    click(w->criterionButton(2));
    EXPECT_EQ(enabled(), (QList<bool>{false, true, true}));
    EXPECT_EQ(shown(w, u"AdSoyad"_s), (QStringList{u"Başka Gün"_s, u"Bugün Ödenen"_s, u"Günsüz Kişi"_s}));
    w->yearBox()->setFocus();
    // Ctrl+A selects the spin box text, so the typed year replaces it instead of adding to it.
    QTest::keyClick(w->yearBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->yearBox(), u"2024"_s);
    w->monthList()->setFocus();
    QTest::keyClicks(w->monthList(), u"3"_s);
    EXPECT_EQ(w->monthList()->currentText(), u"3"_s);
    EXPECT_EQ(w->yearBox()->value(), 2024);
    // For March 2024 only the second row has lines: 5000 - 1500 = 3500. The others show empty sums
    // but an accrual of 0,00.
    EXPECT_EQ(shown(w, u"MaasToplam"_s), (QStringList{QString(), u"5.000,00"_s, QString()}));
    EXPECT_EQ(shown(w, u"KesToplam"_s), (QStringList{QString(), u"1.500,00"_s, QString()}));
    EXPECT_EQ(shown(w, u"Tahakkuk"_s), (QStringList{u"0,00"_s, u"3.500,00"_s, u"0,00"_s}));

    // Going back to the first option resets month and year to today's and lists today's pay days
    // again.
    click(w->criterionButton(0));
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
    EXPECT_EQ(w->monthList()->currentText(), QString::number(today.month()));
    EXPECT_EQ(w->yearBox()->value(), today.year());
    EXPECT_EQ(shown(w, u"AdSoyad"_s), paidToday);
}

// "Rapor" prints what the window lists, under the list's own printout.
TEST(ControlWindows, ReportPrintsTheRowsListed)
{
    Program p;
    const qint64 firm = p.company(u"Karadeniz Fındık"_s);
    // Kasko dates 3 days past and 12 days ahead; only the second falls under criterion 3 (within
    // 30 days).
    p.vehicle(firm, u"61 KF 1"_s, {{u"KaskoSig"_s, QDate::currentDate().addDays(-3)}});
    p.vehicle(firm, u"61 KF 2"_s, {{u"KaskoSig"_s, QDate::currentDate().addDays(12)}});
    QStringList printed;
    QString title;
    // The replacement viewer records the template name and the plates of the report data instead
    // of showing anything. The previous viewer is kept to put back afterwards.
    const app::ReportViewer before = app::setReportViewer([&](report::Report& r, QWidget*) {
        title = r.tpl.name;
        const int c = r.data.columnIndex(u"PlakaNo"_s);
        for (const QVariantList& row : r.data.rows) printed << row[c].toString();
    });
    FrmKontrol* w = p.open("FrmAracKontrol");
    click(w->criterionButton(3));
    EXPECT_EQ(shown(w, u"PlakaNo"_s), QStringList{u"61 KF 2"_s});
    QTest::mouseClick(w->toolButton(app::ListCommand::Report), Qt::LeftButton);
    // Put back right after the click, so later tests get the previous viewer again.
    app::setReportViewer(before);
    EXPECT_EQ(title, u"Araç Kontrol Formu Raporu"_s);
    // The report data holds exactly the rows the window lists, not the kasko that has run out.
    EXPECT_EQ(printed, QStringList{u"61 KF 2"_s});
}

// A clerk who may see the control lists but not print them: the list is shown, its report and an
// export of its rows are refused with the reason, and nothing is printed or written.
TEST(ControlWindows, WithoutTheControlListsPrintRightTheReportAndTheExportAreRefused)
{
    Program p;
    const qint64 firm = p.company(u"Karadeniz Fındık"_s);
    p.vehicle(firm, u"61 KF 2"_s, {{u"KaskoSig"_s, QDate::currentDate().addDays(12)}});
    data::RightSet rights;
    rights.areas[size_t(data::Area::Vehicles)] = data::See | data::Print; // the vehicles' own list may be printed
    // The clerk may only see the control lists, not print them.
    rights.areas[size_t(data::Area::ControlLists)] = data::See;
    // A new user with these rights, and a session started for them, so the checks that follow use
    // the clerk's rights.
    const qint64 clerk = data::addUser(p.db(), u"KATİP"_s, u"Gizli123"_s);
    data::saveRights(p.db(), clerk, rights);
    app::startSession(p.db(), clerk);

    bool printed = false;
    // Sets a flag if any report reaches the viewer.
    const app::ReportViewer viewer = app::setReportViewer([&](report::Report&, QWidget*) { printed = true; });
    QStringList errors;
    QTemporaryDir dir;
    const QString target = dir.filePath(u"liste.txt"_s);
    // The saved copy lets the services be put back. Errors are collected instead of shown, and the
    // save dialog is answered with a file in a temporary folder.
    listview::GridServices& services = listview::gridServices();
    const listview::GridServices saved = services;
    services.error = [&](QWidget*, const QString& text) { errors << text; };
    services.saveFileName = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };

    FrmKontrol* w = p.open("FrmAracKontrol");
    ASSERT_NE(w, nullptr);
    click(w->criterionButton(3));
    EXPECT_EQ(shown(w, u"PlakaNo"_s), QStringList{u"61 KF 2"_s});
    app::MessageScript boxes;
    // The report request is refused; the message box is captured by boxes.
    QTest::mouseClick(w->toolButton(app::ListCommand::Report), Qt::LeftButton);
    // Opens the grid's context menu and clicks its "Text e çevir" entry, which exports the rows to
    // a file.
    QMenu* menu = w->grid()->contextMenu();
    menu->popup(w->grid()->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* toText = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u"Text e çevir") toText = a;
    ASSERT_NE(toText, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(toText).center());

    // Services, viewer and guard are put back before the first ASSERT, which could return early
    // and leave the test doubles in place.
    services = saved;
    app::setReportViewer(viewer);
    p.db().setAccessGuard(nullptr);
    // The same reason text is expected twice: once as the report's message box and once as the
    // export's error through the grid services.
    const QString why = u"Bu listeyi yazdırma veya dışa aktarma yetkiniz yok (Kontrol listeleri)."_s;
    EXPECT_FALSE(printed);
    // Only one box appears, because the export's refusal goes through services.error, not a
    // message box.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, why);
    EXPECT_EQ(errors, QStringList{why});
    EXPECT_FALSE(QFile::exists(target));
}

// A double-click on a passport opens the person's record; what is renewed there leaves the list.
TEST(ControlWindows, APassportRowOpensThePersonsRecord)
{
    Program p;
    // Both passports have run out, so both start in the default list.
    p.person(u"Ayla Yenileyen"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(-10)}});
    p.person(u"Burak Bekleyen"_s, {{u"PasaportTemditTarih"_s, QDate::currentDate().addDays(-20)}});
    FrmKontrol* w = p.open("FrmPasKontrol");
    ASSERT_EQ(shown(w, u"AdSoyad"_s).size(), 2);

    QString opened;
    // Reads the shown first name, then moves the renewal date 400 days ahead and saves.
    RecordWatch watch([&](personnel::FrmPersonelKayit* rw) {
        opened = rw->form().shownText(u"Adi"_s);
        EXPECT_TRUE(rw->form().enter(u"PasaportTemditTarih"_s, day(400)));
        rw->saveButton()->click();
    });
    QTreeView* view = w->grid()->view();
    // The rectangle of the row shown first, found through its position in display order.
    const QRect first = view->visualRect(w->grid()->model()->indexOfPos(w->grid()->model()->posAtOrdinal(0)));
    // A double-click: the first click of it, then the second.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first.center());
    // Saving a date beyond 30 days removes that person from the run-out list when it refreshes,
    // leaving only the other person.
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(opened, u"Ayla"_s);
    EXPECT_EQ(shown(w, u"AdSoyad"_s), QStringList{u"Burak Bekleyen"_s});
    EXPECT_FALSE(p.dm1->Personel.isOpen()); // opened for the record window only

    // A person deleted meanwhile opens nothing; the list forgets the row.
    p.db().exec(u"Delete From Personel Where AdSoyad = 'Burak Bekleyen'"_s);
    RecordWatch none([](personnel::FrmPersonelKayit*) {});
    view->setFocus();
    // Return on the current row asks for the record just as a double-click does. The row no longer
    // exists, so no record window opens and the row leaves the list.
    QTest::keyClick(view, Qt::Key_Return);
    // Gives the watch timer time to fire if a record window did appear.
    QTest::qWait(50);
    EXPECT_FALSE(none.seen);
    EXPECT_TRUE(shown(w, u"AdSoyad"_s).isEmpty());
}

TEST(ControlWindows, EscapeClosesAndFreesTheWindow)
{
    Program p;
    FrmKontrol* w = p.open("FrmVizeKontrol");
    // Escape on the grid closes the window.
    QTest::keyClick(w->grid()->view(), Qt::Key_Escape);
    // Runs the pending deferred deletes, so the registry and the MDI area no longer see the
    // window.
    app::test::flushDeletes();
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"FrmVizeKontrol"_s));
    EXPECT_TRUE(p.main->mdiArea()->subWindowList().isEmpty());
}

TEST(ControlWindows, TheDueListFollowsTheDaysTyped)
{
    Program p;
    const qint64 firm = p.company(u"Ege Tekstil"_s);
    // Inspection at +5 and stamp at +20. Only the first falls inside the default day count.
    p.vehicle(firm, u"35 EG 5"_s, {{u"Muayene"_s, QDate::currentDate().addDays(5)}});
    p.vehicle(firm, u"35 EG 20"_s, {{u"CevrePulu"_s, QDate::currentDate().addDays(20)}});
    auto* w = p.open<control::FrmYaklasanlar>("FrmYaklasanlar");
    // Each item shows its kind text, its date, and its days left as a number.
    EXPECT_EQ(shown(w, u"Ad"_s), QStringList{u"35 EG 5"_s});
    EXPECT_EQ(shown(w, u"Tur"_s), QStringList{u"Muayene"_s});
    EXPECT_EQ(shown(w, u"Tarih"_s), QStringList{day(5)});
    EXPECT_EQ(shown(w, u"KalanGun"_s), QStringList{u"5"_s});
    w->daysBox()->setFocus();
    // Ctrl+A selects the current value, so typing 30 replaces it. The list then shows both items
    // in date order.
    QTest::keyClick(w->daysBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->daysBox(), u"30"_s);
    EXPECT_EQ(shown(w, u"Ad"_s), (QStringList{u"35 EG 5"_s, u"35 EG 20"_s}));
}

// A criterion whose query fails leaves the list empty after the engine's message.
TEST(ControlWindows, AFailingQueryLeavesTheListEmpty)
{
    Program p;
    // Without the vehicle table every vehicle criterion fails.
    p.db().exec(u"Drop Table Araclar"_s);
    app::MessageScript script;
    FrmKontrol* w = p.open("FrmAracKontrol");
    // Opening runs the first criterion, which shows one error box and leaves the grid empty.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(w->grid()->model()->leafCount(), 0);
    // Choosing "Tüm Araçlar" runs a failing query again, which adds a second box.
    click(w->criterionButton(8));
    EXPECT_EQ(script.shown().size(), 2);
}

// The amounts of the salary control list are money to its printout too: Float, "#,###0.00",
// right-aligned, each with its " Rapor sonunda toplam al" box.
TEST(ControlWindows, TheSalaryControlsAmountsPrintAsMoney)
{
    Program p;
    // The earning is in the current month and year, so the period option shows a row with sums.
    const qint64 someone = p.person(u"Bugün Ödenen"_s, {{u"MaasGun"_s, 1}, {u"Maas"_s, 30000}});
    p.earning(someone, QDate::currentDate().month(), QDate::currentDate().year(), 72250);
    auto* w = p.open<control::FrmMaasKontrol>("FrmMaasKontrol");
    ASSERT_NE(w, nullptr);
    // The period option, whose month and year start at today's.
    click(w->criterionButton(2));
    QStringList kinds;
    int totalBoxes = 0;
    // The print dialog is modal. A zero-delay timer runs inside its loop after the click below
    // opens it.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<listview::ListPrintDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // Each column setting is flattened as "field type format alignment" so the checks can
        // match whole strings.
        for (const listview::ColumnSetting& s : d->settings())
            kinds << s.vFieldName + u' ' + s.vFieldType + u' ' + s.vDisplayFormat + u' ' + QString::number(s.vAlignment);
        for (QCheckBox* b : d->findChildren<QCheckBox*>())
            if (b->text() == u" Rapor sonunda toplam al"_s) ++totalBoxes;
        // Closed without printing.
        d->reject();
    });
    QTest::mouseClick(w->grid()->button(listview::ListGrid::Button::Print), Qt::LeftButton);
    for (const char* money : {"MaasToplam", "KesToplam", "Tahakkuk"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(money) + u" Float #,###0.00 1"_s)) << money << " " << kinds.join(u'|').toStdString();
    // At least four total boxes, matching the four money columns named in the message.
    EXPECT_GE(totalBoxes, 4) << "Maaş, Maaş Toplamı, Kesinti Toplamı, Tahakkuk";
}

// "Kalan Gün" of the due list is a number to its printout as on the screen: right-aligned (a
// whole number in the file; the server hands the difference back as a decimal).
TEST(ControlWindows, TheDueListsDaysLeftPrintRightAligned)
{
    Program p;
    const qint64 firm = p.company(u"Ege Tekstil"_s);
    p.vehicle(firm, u"35 EG 5"_s, {{u"Muayene"_s, QDate::currentDate().addDays(5)}});
    auto* w = p.open<control::FrmYaklasanlar>("FrmYaklasanlar");
    ASSERT_NE(w, nullptr);
    QString daysLeft;
    // Reads the alignment that the print dialog gives the KalanGun column.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<listview::ListPrintDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        for (const listview::ColumnSetting& s : d->settings())
            if (s.vFieldName == u"KalanGun"_s) daysLeft = QString::number(s.vAlignment);
        d->reject();
    });
    QTest::mouseClick(w->grid()->button(listview::ListGrid::Button::Print), Qt::LeftButton);
    // The expected alignment value 1 is the same one the money columns of the salary list get.
    EXPECT_EQ(daysLeft.toStdString(), "1");
}
