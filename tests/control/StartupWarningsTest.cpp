#include "ControlFixture.h"

#include "app/DlgAracUyari.h"
#include "app/FrmMain.h"
#include "app/FrmUserX.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "app/WindowRegistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace tirsa;
using app::DlgAracUyari;
using control::test::Store;

namespace {

// What one warning showed.
struct Seen {
    QString caption, heading;
    QStringList titles;
    QList<QStringList> rows;
};

Seen read(DlgAracUyari& d)
{
    Seen s{d.windowTitle(), d.heading(), {}, {}};
    QTableWidget* g = d.grid();
    for (int c = 0; c < g->columnCount(); ++c) s.titles << g->horizontalHeaderItem(c)->text();
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g->columnCount(); ++c) row << g->item(r, c)->text();
        s.rows << row;
    }
    return s;
}

// Answers every warning dialog as it comes up: reads it, then closes it as a person would,
// by turns with Escape and with "Kapat". Lives as long as the test needs it.
class WarningWatch {
public:
    explicit WarningWatch(std::function<void(DlgAracUyari&)> also = {})
        : m_also(std::move(also))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<DlgAracUyari*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d == m_last) return;
            m_last = d;
            seen << read(*d);
            if (m_also) m_also(*d);
            if (seen.size() % 2)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        m_timer.start();
    }
    QList<Seen> seen;

private:
    std::function<void(DlgAracUyari&)> m_also;
    QTimer m_timer;
    QPointer<DlgAracUyari> m_last;
};

const QDate kToday(2025, 3, 10);

} // namespace

// A vehicle whose traffic insurance ended last month and whose inspection is due in five days is
// in the first and the third dialog; maintenance exactly ten days ahead is listed, eleven is not.
TEST(StartupWarnings, EachCheckWithVehiclesShowsAFreshDialogInTurn)
{
    Store s;
    const qint64 firm = s.company(u"Tirsa Gıda"_s);
    s.vehicle(firm, u"34 A 1"_s,
              {{u"Marka"_s, u"Ford"_s},
               {u"Model"_s, u"Transit"_s},
               {u"ModelYili"_s, 2019},
               {u"TrafikSig"_s, kToday.addDays(-25)},
               {u"Muayene"_s, kToday.addDays(5)},
               {u"KaskoSig"_s, kToday.addDays(100)}});
    s.vehicle(firm, u"34 B 2"_s, {{u"SONRAKIBAKIMTARIH"_s, kToday.addDays(10)}});
    s.vehicle(firm, u"34 C 3"_s, {{u"SONRAKIBAKIMTARIH"_s, kToday.addDays(11)}});

    app::MessageScript script;
    QStringList openWhileShown;
    WarningWatch watch(
        [&](DlgAracUyari&) { openWhileShown << (app::WindowRegistry::instance().isOpen(u"DlgAracUyari"_s) ? u"açık"_s : u"yok"_s); });
    app::runVehicleWarnings(*s.db, kToday, nullptr);

    ASSERT_EQ(watch.seen.size(), 3);
    EXPECT_EQ(watch.seen[0].heading, u"            Trafik sigortası 10 gün içinde dolacak araçlar."_s);
    EXPECT_EQ(watch.seen[1].heading, u"            Muayene süresi 10 gün içinde dolacak araçlar."_s);
    EXPECT_EQ(watch.seen[2].heading, u"            Periyodik bakım süresi 10 gün içinde gelecek araçlar."_s);
    for (const Seen& seen : watch.seen) {
        EXPECT_EQ(seen.caption, u"Araç Uyarı"_s);
        EXPECT_EQ(seen.titles, (QStringList{u"Marka"_s, u"Model"_s, u"ModelYili"_s, u"PlakaNo"_s, u"TrafikSig"_s, u"KaskoSig"_s,
                                            u"Muayene"_s, u"CevrePulu"_s, u"Periyodik Bakım"_s}));
        EXPECT_EQ(seen.rows.size(), 1);
    }
    const auto date = [](int n) { return kToday.addDays(n).toString(u"dd.MM.yyyy"_s); };
    EXPECT_EQ(watch.seen[0].rows[0],
              (QStringList{u"Ford"_s, u"Transit"_s, u"2019"_s, u"34 A 1"_s, date(-25), date(100), date(5), QString(), QString()}));
    EXPECT_EQ(watch.seen[1].rows[0][3], u"34 A 1"_s);
    EXPECT_EQ(watch.seen[2].rows[0][3], u"34 B 2"_s);
    EXPECT_EQ(watch.seen[2].rows[0][8], date(10));
    // Each dialog is the window's one reference while it shows, and is freed when it closes.
    EXPECT_EQ(openWhileShown, (QStringList{u"açık"_s, u"açık"_s, u"açık"_s}));
    EXPECT_FALSE(app::WindowRegistry::instance().isOpen(u"DlgAracUyari"_s));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST(StartupWarnings, TheDialogLooksAsAWarningShould)
{
    Store s;
    s.vehicle(s.company(u"Ege Tekstil"_s), u"35 EGE 35"_s, {{u"CevrePulu"_s, kToday}});
    QFont closeFont;
    QColor closeColour;
    QSize size;
    WarningWatch watch([&](DlgAracUyari& d) {
        closeFont = d.closeButton()->font();
        closeColour = d.closeButton()->palette().color(QPalette::ButtonText);
        size = d.size();
    });
    app::runVehicleWarnings(*s.db, kToday, nullptr);
    ASSERT_EQ(watch.seen.size(), 1);
    EXPECT_EQ(watch.seen[0].heading, u"            Çevre pulu süresi 10 gün içinde dolacak araçlar."_s);
    EXPECT_TRUE(closeFont.bold());
    EXPECT_EQ(closeColour, QColor(Qt::red));
    EXPECT_GE(size.width(), 700);
    EXPECT_GE(size.height(), 360);
}

TEST(StartupWarnings, NothingDueShowsNothing)
{
    Store s;
    s.vehicle(s.company(u"Ege Tekstil"_s), u"35 EGE 35"_s, {{u"TrafikSig"_s, kToday.addDays(11)}});
    app::MessageScript script;
    WarningWatch watch;
    app::runVehicleWarnings(*s.db, kToday, nullptr);
    EXPECT_TRUE(watch.seen.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
}

// A database whose upgrade failed: the engine's message once, then the program goes on.
TEST(StartupWarnings, ADatabaseErrorIsShownOnceAndEndsTheChecks)
{
    Store s;
    s.db->exec(u"Drop Table Araclar"_s);
    app::MessageScript script;
    WarningWatch watch;
    app::runVehicleWarnings(*s.db, kToday, nullptr);
    EXPECT_TRUE(watch.seen.isEmpty());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, app::BoxKind::Error);
    EXPECT_TRUE(script.shown()[0].text.contains(u"Araclar"_s)) << script.shown()[0].text.toStdString();
}

// After the login the warnings come up over the main window, and the program goes on once the
// last one is closed.
TEST(StartupWarnings, ComeAfterTheLoginOverTheMainWindow)
{
    Store s;
    s.vehicle(s.company(u"Ege Tekstil"_s), u"35 EGE 35"_s, {{u"KaskoSig"_s, QDate::currentDate().addDays(-3)}});
    s.db.reset(); // the program opens the file itself

    QApplication::setQuitOnLastWindowClosed(false);
    app::setLoggedIn(false);
    app::MessageScript script;
    script.answerYes(); // the close question at the end
    bool loginClosedFirst = false, mainShown = false;
    WarningWatch watch([&](DlgAracUyari& d) {
        loginClosedFirst = app::isLoggedIn() && !qobject_cast<app::FrmUserX*>(QApplication::activeModalWidget());
        auto* main = qobject_cast<app::FrmMain*>(d.parentWidget());
        mainShown = main && main->isVisible();
        // Once this dialog is closed, the user ends the program from the menu.
        QTimer::singleShot(50, main, [main] {
            if (!QApplication::activeModalWidget()) main->close();
        });
    });
    QTimer login;
    login.setInterval(5);
    QObject::connect(&login, &QTimer::timeout, [&] {
        if (auto* l = qobject_cast<app::FrmUserX*>(QApplication::activeModalWidget())) {
            login.stop();
            QTest::keyClick(l->userField(), Qt::Key_Return); // a new installation: the fields are filled in
        }
    });
    login.start();
    EXPECT_EQ(app::runDesktop(*qApp, s.path), 0);
    ASSERT_EQ(watch.seen.size(), 1);
    EXPECT_EQ(watch.seen[0].heading, u"            Kasko sigortası 10 gün içinde dolacak araçlar."_s);
    EXPECT_TRUE(loginClosedFirst);
    EXPECT_TRUE(mainShown);
    app::setLoggedIn(false);
}
