// What falls due, on a large file: 10,000 persons with 20,000 visas and 10,000 vehicles. Each
// figure is printed beside its goal (goal_ms):
//   the five start-up checks together      <= 100 ms before the first dialog
//   each control list's selection          <= 200 ms
//   `tirsa due`, the whole process         <= 300 ms
// Run: ./bench/tirsa_control_bench

#include "control/ControlLists.h"
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "data/DueQueries.h"
#include "db/Dataset.h"
#include "db/JetDate.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kPersons = 10000;
constexpr int kVisas = 20000;
constexpr int kVehicles = 10000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Made once: the demo's persons, then exactly two visas each and 10,000 vehicles whose dates
// spread from two months ago to a year ahead (one in ten left empty).
const QString& largeFile()
{
    static const QString path = [] {
        const QString p = workDir().filePath(u"due.db"_s);
        data::OpenedDatabase opened = data::openProgramDatabase(p);
        db::Database& db = *opened.db;
        data::fillDemo(db, {.persons = kPersons, .vehicles = 0, .seed = 1});
        QRandomGenerator r(7);
        const qint64 today = qint64(db::JetDate::today());
        auto date = [&](int chanceEmpty) -> QVariant {
            if (int(r.bounded(100)) < chanceEmpty) return {};
            return today + qint64(r.bounded(-60, 400));
        };
        db::Database::Transaction t(db);
        db.exec(u"Delete From Vize"_s);
        const QVariantList people = [&] {
            QVariantList ids;
            for (const QVariantList& row : db.query(u"Select ID From Personel"_s).rows) ids << row[0];
            return ids;
        }();
        const QVariantList countries = [&] {
            QVariantList ids;
            for (const QVariantList& row : db.query(u"Select ID From Ulke"_s).rows) ids << row[0];
            return ids;
        }();
        const QVariantList firms = [&] {
            QVariantList ids;
            for (const QVariantList& row : db.query(u"Select ID From Firma"_s).rows) ids << row[0];
            return ids;
        }();
        for (int i = 0; i < kVisas; ++i)
            db.exec(u"Insert Into Vize (PersonelID, UlkeID, VizeBasTarih, VizeBitTarih) Values (:P, :U, :B, :E)"_s,
                    {{u"P"_s, people[i % people.size()]},
                     {u"U"_s, countries[int(r.bounded(int(countries.size())))]},
                     {u"B"_s, today - 200},
                     {u"E"_s, date(5)}});
        for (int i = 0; i < kVehicles; ++i)
            db.exec(u"Insert Into Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu, AracNo, "
                    "SONRAKIBAKIMTARIH) Values (:F, 'Fiat', 'Doblo', 2020, :P, :T, :K, :M, :C, :N, :S)"_s,
                    {{u"F"_s, firms[i % firms.size()]},
                     {u"P"_s, u"34 B %1"_s.arg(i)},
                     {u"T"_s, date(10)},
                     {u"K"_s, date(10)},
                     {u"M"_s, date(10)},
                     {u"C"_s, date(10)},
                     {u"N"_s, i + 1},
                     {u"S"_s, date(10)}});
        t.commit();
        return p;
    }();
    return path;
}

// The five checks of the start-up warnings, one after another, as they run before the first dialog.
void BM_StartupChecks(benchmark::State& state)
{
    db::Database db(largeFile());
    const QDate today = QDate::currentDate();
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (data::VehicleDate d : data::kVehicleDates) listed += data::vehiclesDue(db, d, today).rows.size();
    }
    state.counters["goal_ms"] = 100;
    state.counters["vehicles_listed"] = double(listed);
}
BENCHMARK(BM_StartupChecks)->Unit(benchmark::kMillisecond);

// One selection of a control window: its query closed, given the criterion's parameters and
// opened, every row read, as the window's list does it.
void BM_ControlSelection(benchmark::State& state, const control::ControlListDef* list, db::Params choices)
{
    db::Database db(largeFile());
    db::Dataset query(db, list->window.windowClass + u"Q"_s, list->sql);
    const db::Params params = list->prepare(choices, QDate::currentDate());
    for (auto it = params.cbegin(); it != params.cend(); ++it) query.setParam(it.key(), it.value());
    for (auto _ : state) {
        query.close();
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
    }
    state.counters["goal_ms"] = 200;
    state.counters["rows"] = query.recordCount();
}

// `tirsa due` as a daily job runs it: a process of its own that opens the file and prints.
void BM_DueWholeProcess(benchmark::State& state)
{
    const QString file = largeFile();
    QByteArray output;
    for (auto _ : state) {
        QProcess p;
        p.start(QString::fromUtf8(TIRSA_BINARY), {u"due"_s, u"--database"_s, file});
        p.waitForFinished(60000);
        output = p.readAllStandardOutput();
        if (p.exitCode() != 0) state.SkipWithError("tirsa due failed");
    }
    state.counters["goal_ms"] = 300;
    state.counters["lines"] = double(output.count('\n'));
}
BENCHMARK(BM_DueWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const control::ControlListDef& list : control::controlLists()) {
        const int criteria = std::max(1, int(list.criteria.size()));
        for (int k = 0; k < criteria; ++k) {
            db::Params choices;
            if (list.key == QLatin1StringView(control::kMaasKontrol))
                choices = {{u"Secim"_s, k}, {u"Gun"_s, 1}};
            else if (!list.criteria.isEmpty())
                choices = {{u"Kriter"_s, k}};
            const std::string name = "BM_ControlSelection/" + list.key.toStdString() + "/" + std::to_string(k);
            benchmark::RegisterBenchmark(name.c_str(), BM_ControlSelection, &list, choices)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
