// How long the main window stays frozen during a clerk's actions: the main thread's event loop
// answers a 1 ms timer, and the longest time between two answers while an action runs (and for a
// short while after it) is that action's freeze. The actions run on the real windows of the
// program over demo files made with `tirsa demo --persons N` (20,000 persons unless told; the
// personnel list's own actions also at 100,000 rows), pressed and clicked as a clerk does where a
// key or a click reaches them. Each freeze stands beside the goal of 100 ms.
//
// Beside the freeze, "Kaydet" prints the time from the write's commit to the list showing the row
// (goal: 50 ms at 100,000 rows).
//
// Measured offscreen on the shared 2-core machine (load 2.4-3.2), one run each; the spread between
// runs at this load is about 1.5x:
//                                            20,000 persons        100,000 persons
//   open the personnel list (first rows)        50-73 ms              40-90 ms
//     the rest read in the background       297-473 ms took,      1276-2671 ms took,
//                                            46-58 ms freeze       39-66 ms freeze
//   sort by a header / group                   11-29 ms             21-92 ms  (load 2.1-2.5)
//   open a person's record (Enter)            54-149 ms             84-241 ms
//   "Kaydet", the list grouped / sorted by it   26-70 ms              35-71 ms
//     commit to the list showing the row       4.1-15.2 ms          15-41 ms
//   search, each key / filter                  33-36 / 33-35 ms     48-84 / 79-133 ms
//   open another list window                  10-97 ms  (load 2.1-2.5; the persons by name read
//                                                         through their index)
//
// Run: ./bench/tirsa_freeze_bench [PERSONS...]   e.g. ./bench/tirsa_freeze_bench 20000 100000
// Making the 100,000-person file takes minutes: set TIRSA_BENCH_FILES to a folder to keep it.

#include "DemoFiles.h"

#include "app/FieldForm.h"
#include "app/FrmMain.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "charts/ChartWindows.h"
#include "control/ControlWindows.h"
#include "data/DatabaseFile.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "forms/FormWindows.h"
#include "listview/FilterPanel.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "listview/SearchPanel.h"
#include "personnel/FrmPersonel.h"
#include "personnel/FrmPersonelKayit.h"
#include "personnel/PersonnelWindows.h"
#include "settings/SettingsWindows.h"
#include "vehicles/VehicleWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

constexpr double kGoalMs = 100.0;
constexpr qint64 kSettleMs = 150;     // an action's after-effects (posted events, queued repaints)
constexpr qint64 kGiveUpMs = 120'000; // an action that never finishes counts as frozen this long

// The main thread's answers to a 1 ms timer, as times since the start.
class Ticks {
public:
    Ticks()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_at.push_back(now()); });
        m_timer.start();
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // The longest gap between two answers that overlaps [from, to].
    double worstMs(qint64 from, qint64 to) const
    {
        qint64 worst = 0;
        for (size_t i = 1; i < m_at.size(); ++i)
            if (m_at[i] > from && m_at[i - 1] < to) worst = qMax(worst, m_at[i] - m_at[i - 1]);
        return double(worst) / 1e6;
    }
    // Drops the answers before the last one, which starts the next action's first gap.
    void forget()
    {
        if (m_at.size() > 1) m_at.erase(m_at.begin(), m_at.end() - 1);
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::vector<qint64> m_at;
};

struct Step {
    QString name;
    std::function<void()> act;
    std::function<bool()> done; // finished; by default when `act` returned
};

struct Result {
    QString name;
    int persons;
    double freezeMs;
    double tookMs;
};

// Runs the steps one after another from the event loop, each once the one before has finished
// and settled. A step that opens a modal window finishes when its `done` says so; the next steps
// then run in the modal window's own loop, as the clerk's next keys would.
class Script {
public:
    Script(Ticks& ticks, int persons, std::vector<Step> steps, std::function<QString()> describe)
        : m_ticks(ticks)
        , m_persons(persons)
        , m_steps(std::move(steps))
        , m_describe(std::move(describe))
    {
    }

    std::vector<Result> run()
    {
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [this] { advance(); });
        poll.start();
        m_loop = std::make_unique<QEventLoop>();
        QTimer::singleShot(0, [this] { advance(); });
        m_loop->exec();
        return m_results;
    }

private:
    void advance()
    {
        if (m_running) {
            const Step& s = m_steps[m_index];
            const bool finished = s.done ? s.done() : m_returned;
            const qint64 t = m_ticks.now();
            if (!finished && t - m_from < kGiveUpMs * 1'000'000) return;
            if (m_to < 0) m_to = t;
            if (t - m_to < kSettleMs * 1'000'000) return;
            m_results.push_back({s.name, m_persons, m_ticks.worstMs(m_from, m_to + kSettleMs * 1'000'000), double(m_to - m_from) / 1e6});
            // What the list shows afterwards, so a step that did not take shows as such.
            std::printf("  %-58s %9.1f ms   %s\n", qPrintable(s.name), m_results.back().freezeMs, qPrintable(m_describe()));
            std::fflush(stdout);
            m_running = false;
            ++m_index;
        }
        if (m_starting) return;
        if (m_index >= m_steps.size()) {
            if (m_loop) m_loop->quit();
            return;
        }
        m_starting = true;
        m_running = true;
        m_returned = false;
        m_to = -1;
        m_ticks.forget();
        const size_t index = m_index;
        QTimer::singleShot(0, [this, index] {
            m_starting = false;
            m_from = m_ticks.now();
            m_steps[index].act(); // may open a modal window and return only when it closes
            if (m_index == index) m_returned = true;
        });
    }

    Ticks& m_ticks;
    int m_persons;
    std::vector<Step> m_steps;
    std::function<QString()> m_describe;
    std::vector<Result> m_results;
    std::unique_ptr<QEventLoop> m_loop;
    size_t m_index = 0;
    bool m_running = false;
    bool m_starting = false;
    bool m_returned = false;
    qint64 m_from = 0;
    qint64 m_to = -1;
};

// The time from a save's commit to the list showing the saved row, per run.
std::vector<double>& saveToList()
{
    static std::vector<double> ms;
    return ms;
}

template <typename W>
W* shown(const QString& windowClass)
{
    auto* w = app::WindowRegistry::instance().window<W>(windowClass);
    return w && w->isVisible() ? w : nullptr;
}

void clickHeaderOf(listview::ListGrid* grid, const QString& caption)
{
    QHeaderView* header = grid->view()->header();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->headerData(c, Qt::Horizontal).toString() != caption) continue;
        grid->view()->scrollTo(grid->model()->index(0, c));
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        return;
    }
    std::fprintf(stderr, "no column %s\n", qPrintable(caption));
}

void showSideTab(listview::ListGrid* grid, int tab)
{
    if (!grid->sidePanel()->isVisible()) QTest::mouseClick(grid->button(listview::ListGrid::Button::Filter), Qt::LeftButton);
    QTabBar* bar = grid->sideTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A step of several keys, each pressed from the event loop as a person's keys arrive: the freeze is
// that of the slowest key, not of all of them together.
Step keysApart(const QString& name, std::vector<std::function<void()>> keys)
{
    auto left = std::make_shared<size_t>(0);
    auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(keys));
    auto press = std::make_shared<std::function<void()>>();
    *press = [left, all, press] {
        if (*left >= all->size()) return;
        (*all)[(*left)++]();
        QTimer::singleShot(0, *press);
    };
    return {name,
            [left, press] {
                *left = 0;
                (*press)();
            },
            [left, all] { return *left >= all->size(); }};
}

// The program's windows over one demo file, as after the login.
struct Program {
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    std::unique_ptr<app::FrmMain> main;

    explicit Program(const QString& file)
    {
        db = std::move(data::openProgramDatabase(file).db);
        dm1 = std::make_unique<data::Dm1>(*db);
        dm2 = std::make_unique<data::Dm2>(*db, *dm1);
        app::context() = {db.get(), dm1.get(), dm2.get()};
        main = std::make_unique<app::FrmMain>();
        main->resize(1400, 860);
        main->show();
    }
    ~Program()
    {
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        app::context() = {};
        dm2.reset();
        dm1.reset();
        db.reset();
    }
};

// Enter on the list's row, a first name typed in the record window, "Kaydet"; beside the freeze,
// the time from the write's commit to the list showing the row.
void editAndSave(std::vector<Step>& s, Program& p, const QString& label, const QString& typed)
{
    auto list = [] { return shown<personnel::FrmPersonel>(u"FrmPersonel"_s); };
    auto grid = [list] { return list()->grid(); };
    auto record = [] { return shown<personnel::FrmPersonelKayit>(u"FrmPersonelKayit"_s); };
    s.push_back({u"open a person's record (Enter)"_s + label, [grid] { QTest::keyClick(grid()->view(), Qt::Key_Return); },
                 [record] { return record() != nullptr; }});
    s.push_back({u"\"Kaydet\" in the person's record (a name typed)"_s + label,
                 [record, list, &p, typed] {
                     auto* w = record();
                     auto* name = qobject_cast<QLineEdit*>(w->form().input(u"Adi"_s));
                     if (name) typeInto(name, typed);
                     // From the write's commit to the list's row shown (the grid follows the
                     // row in its own hook, which runs before this one).
                     QElapsedTimer clock;
                     qint64 written = -1, shownAt = -1;
                     auto a =
                         p.dm1->Personel.subscribe(db::Dataset::Event::AfterPost, [&](db::Dataset&) { written = clock.nsecsElapsed(); });
                     auto b = list()->personelQ().subscribe(db::Dataset::Event::AfterRowRead,
                                                            [&](db::Dataset&) { shownAt = clock.nsecsElapsed(); });
                     clock.start();
                     QTest::mouseClick(w->saveButton(), Qt::LeftButton);
                     saveToList().push_back(written >= 0 && shownAt >= 0 ? double(shownAt - written) / 1e6 : -1.0);
                 },
                 [record] { return record() == nullptr; }});
}

// The personnel list's actions: opening, sorting, grouping, filtering, searching, a person's
// record saved, closing.
std::vector<Step> personnelSteps(Program& p, bool everyWindow)
{
    auto list = [] { return shown<personnel::FrmPersonel>(u"FrmPersonel"_s); };
    auto grid = [list] { return list()->grid(); };
    auto record = [] { return shown<personnel::FrmPersonelKayit>(u"FrmPersonelKayit"_s); };
    std::vector<Step> s;
    s.push_back({u"open the personnel list (menu)"_s, [&p] { p.main->action(u"FrmPersonel"_s)->trigger(); }, {}});
    // The rest of the list and of the persons read between events, nothing else asked meanwhile.
    s.push_back({u"the rest of the list read in the background"_s, [] {},
                 [list, &p] { return !list()->personelQ().isLoading() && !p.dm1->Personel.isLoading(); }});
    s.push_back({u"sort by \"Adı\" (header click)"_s, [grid] { clickHeaderOf(grid(), u"Adı"_s); }, {}});
    s.push_back({u"sort by \"Adı\" descending (header click)"_s, [grid] { clickHeaderOf(grid(), u"Adı"_s); }, {}});
    s.push_back({u"sort by \"Doğum Tarihi\" (header click)"_s, [grid] { clickHeaderOf(grid(), u"Doğum Tarihi"_s); }, {}});
    s.push_back({u"group by \"Firma Adı\""_s, [grid] { grid()->groupBy(u"FIRMAADI"_s); }, {}});
    s.push_back(keysApart(u"move down 10 rows (Down key, each)"_s,
                          std::vector<std::function<void()>>(10, [grid] { QTest::keyClick(grid()->view(), Qt::Key_Down); })));
    editAndSave(s, p, u" (list by birth date, grouped)"_s, u"Bekir"_s);
    s.push_back({u"ungroup"_s, [grid] { grid()->ungroup(u"FIRMAADI"_s); }, {}});
    s.push_back({u"side panel: search tab"_s, [grid] { showSideTab(grid(), 0); }, {}});
    s.push_back({u"sort by \"Adı\" again (the search follows it)"_s, [grid] { clickHeaderOf(grid(), u"Adı"_s); }, {}});
    editAndSave(s, p, u" (list by first name: the row moves)"_s, u"Adem"_s);
    {
        std::vector<std::function<void()>> keys{[grid] {
            QLineEdit* box = grid()->searchPanel()->searchBox();
            box->setFocus();
            box->clear();
        }};
        for (const char c : std::string("Zeynep")) keys.push_back([grid, c] { QTest::keyClick(grid()->searchPanel()->searchBox(), c); });
        s.push_back(keysApart(u"search \"Zeynep\" typed in the search box (each key)"_s, std::move(keys)));
    }
    s.push_back({u"side panel: filter tab"_s, [grid] { showSideTab(grid(), 1); }, {}});
    s.push_back({u"filter \"Adı\" typed, \"Filtrele\""_s,
                 [grid] {
                     auto* box = grid()->sidePanel()->findChild<QLineEdit*>(u"EditBox2"_s);
                     if (box) typeInto(box, u"A"_s);
                     if (auto* b = grid()->sidePanel()->findChild<QPushButton*>(u"FiltreleButton"_s)) QTest::mouseClick(b, Qt::LeftButton);
                 },
                 {}});
    s.push_back({u"filter removed"_s,
                 [grid] {
                     if (auto* b = grid()->sidePanel()->findChild<QPushButton*>(u"FiltreKaldirButton"_s))
                         QTest::mouseClick(b, Qt::LeftButton);
                     else
                         grid()->filterPanel()->removeFilter();
                 },
                 {}});
    s.push_back({u"side panel: group statistics tab"_s, [grid] { showSideTab(grid(), 2); }, {}});
    s.push_back({u"close the personnel list (Escape)"_s, [grid] { QTest::keyClick(grid()->view(), Qt::Key_Escape); },
                 [list] { return list() == nullptr; }});
    if (!everyWindow) return s;

    // Every other list window of the menu, opened and closed.
    const QStringList windows = {u"FrmNavigator"_s,  u"FrmAraclar"_s,     u"FrmVizitePer"_s,   u"FrmViziteYakin"_s, u"FrmYakinSaglik"_s,
                                 u"FrmIseGiris"_s,   u"FrmSSKEk7"_s,      u"FrmIAB"_s,         u"FrmIABDil"_s,      u"FrmHizmetAkdi"_s,
                                 u"FrmPasKontrol"_s, u"FrmVizeKontrol"_s, u"FrmAracKontrol"_s, u"FrmMaasKontrol"_s, u"FrmYaklasanlar"_s};
    for (const QString& w : windows) {
        QAction* a = p.main->action(w);
        if (!a || !a->isEnabled()) continue;
        s.push_back({u"open %1 (menu)"_s.arg(w), [a] { a->trigger(); },
                     [w] {
                         // A window that asks for its criteria first is answered with its defaults.
                         if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->accept();
                         return app::WindowRegistry::instance().isOpen(w);
                     }});
        s.push_back({u"close %1"_s.arg(w), [w] { app::closeWindow(app::WindowRegistry::instance().window(w)); },
                     [w] { return !app::WindowRegistry::instance().isOpen(w); }});
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    personnel::registerPersonnelWindows();
    vehicles::registerVehicleWindows();
    charts::registerChartWindows();
    forms::registerFormWindows();
    settings::registerSettingsWindows();
    control::registerControlWindows();

    QList<int> sizes;
    for (int i = 1; i < argc; ++i) sizes << QString::fromLocal8Bit(argv[i]).toInt();
    sizes.removeAll(0);
    if (sizes.isEmpty()) sizes = {20000, 100000};

    Ticks ticks;
    std::vector<Result> all;
    for (int persons : sizes) {
        // A copy, so the saves of one run do not change the next one's file.
        const QString& demo = bench::demoFile(persons);
        const QString work = QDir(bench::folder()).filePath(u"freeze-%1.db"_s.arg(persons));
        QFile::remove(work);
        if (!QFile::copy(demo, work)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(demo));
            return 1;
        }
        std::printf("%d persons:\n", persons);
        {
            Program p(work);
            // Every window at the clerks' size of 20,000 persons; at other sizes the personnel list.
            const auto describe = [] {
                auto* w = shown<personnel::FrmPersonel>(u"FrmPersonel"_s);
                if (!w || !w->personelQ().isOpen()) return QString();
                const listview::ListModel* m = w->grid()->model();
                return u"[%1 rows; sorted %2%3; grouped %4; current %5]"_s.arg(m->leafCount())
                    .arg(m->sortField(), m->sortDescending() ? u" desc"_s : QString(), m->groupFields().join(u','),
                         w->personelQ().text(u"Adi"_s));
            };
            Script script(ticks, persons, personnelSteps(p, persons == 20000), describe);
            const std::vector<Result> r = script.run();
            all.insert(all.end(), r.begin(), r.end());
            for (double ms : saveToList())
                std::printf("  \"Kaydet\": from the commit to the list showing the row: %.1f ms (goal: 50 ms)\n", ms);
            saveToList().clear();
        }
        QFile::remove(work);
    }

    std::printf("\n| Action | Persons | Longest freeze | Took | Goal | |\n|---|---:|---:|---:|---:|---|\n");
    for (const Result& r : all)
        std::printf("| %s | %d | %.0f ms | %.0f ms | %.0f ms | %s |\n", qPrintable(r.name), r.persons, r.freezeMs, r.tookMs, kGoalMs,
                    r.freezeMs <= kGoalMs ? "ok" : "OVER");
    return 0;
}
