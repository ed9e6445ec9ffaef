// What the change history costs: a save of one person through the program's dataset with the
// history's triggers beside the same save without them, on a file and (TIRSA_PG_URL) on a server;
// and the whole history read as "Değişiklik Kayıtları" reads it, on 1,000,000 entries.
// Goal: a save at most 10 % slower with the history (the in-turn benchmarks' cost_pct).
// Run: ./bench/tirsa_history_bench
#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A server database of the benchmark's own (the second one for the in-turn saves), or empty
// without TIRSA_PG_URL.
QString serverDatabase(int which = 0)
{
    static std::array<QString, 2> urls;
    const QString admin = qEnvironmentVariable("TIRSA_PG_URL");
    if (admin.isEmpty()) return {};
    QString& url = urls[size_t(which)];
    if (url.isEmpty()) {
        const QString name = u"tirsa_history_bench_%1"_s.arg(QRandomGenerator::global()->generate() % 100000);
        db::Database(admin).execNative(u"CREATE DATABASE "_s + name);
        url = QString(admin).replace(QRegularExpression(u"/[^/?]*\\?"_s), u"/"_s + name + u'?');
    }
    return url;
}

void dropServerDatabases()
{
    for (int which : {0, 1})
        if (const QString url = serverDatabase(which); !url.isEmpty())
            db::Database(qEnvironmentVariable("TIRSA_PG_URL"))
                .execNative(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(QUrl(url).path().mid(1)));
}

std::unique_ptr<db::Database> sampleDatabase(const QString& where)
{
    data::OpenedDatabase opened = data::openProgramDatabase(where);
    if (opened.db->scalar(u"SELECT count(*) FROM Personel"_s).toInt() == 0) data::fillDemo(*opened.db, {.persons = 2000, .vehicles = 10});
    return std::move(opened.db);
}

// One person's salary changed and saved, as the record window saves it.
void save(benchmark::State& state, const QString& where)
{
    if (where.isEmpty()) {
        state.SkipWithError("TIRSA_PG_URL is not set");
        return;
    }
    const bool history = state.range(0) == 1;
    auto db = sampleDatabase(where);
    db->setHistoryUser(u"JAWQ"_s, u"bench"_s);
    db->pauseHistory(!history);
    // A server records every change: without the history there means without its triggers.
    if (db->isServer() && !history) {
        db->execNative(u"ALTER TABLE personel DISABLE TRIGGER USER"_s);
        db->execNative(u"ALTER TABLE personel ENABLE TRIGGER tirsa_changed"_s);
    }
    db::Dataset person(*db, u"Personel"_s, u"SELECT * FROM Personel WHERE ID = :ID"_s);
    qint64 id = 1;
    double salary = 10000;
    for (auto _ : state) {
        person.setParam(u"ID"_s, id);
        person.open();
        person.edit();
        person.setValue(u"Maas"_s, salary += 1);
        person.post();
        person.close();
        id = id % 2000 + 1;
    }
    if (db->isServer() && !history) db->execNative(u"ALTER TABLE personel ENABLE TRIGGER USER"_s);
    state.SetLabel(history ? "with history" : "without history");
}

// The same saves with and without the history in turn, on two databases alike, timed apart: on
// a machine others share, both halves meet the same load, so their ratio holds where two runs
// one after the other drift apart.
void saveInTurn(benchmark::State& state, const QString& plain, const QString& recorded)
{
    if (plain.isEmpty()) {
        state.SkipWithError("TIRSA_PG_URL is not set");
        return;
    }
    std::array<std::unique_ptr<db::Database>, 2> dbs{sampleDatabase(plain), sampleDatabase(recorded)};
    for (auto& db : dbs) db->setHistoryUser(u"JAWQ"_s, u"bench"_s);
    dbs[0]->pauseHistory(true);
    if (dbs[0]->isServer()) {
        dbs[0]->execNative(u"ALTER TABLE personel DISABLE TRIGGER USER"_s);
        dbs[0]->execNative(u"ALTER TABLE personel ENABLE TRIGGER tirsa_changed"_s);
    }
    std::array<std::unique_ptr<db::Dataset>, 2> persons;
    for (size_t i = 0; i < 2; ++i)
        persons[i] = std::make_unique<db::Dataset>(*dbs[i], u"Personel"_s, u"SELECT * FROM Personel WHERE ID = :ID"_s);
    qint64 id = 1;
    double salary = 20000;
    std::array<double, 2> seconds{};
    qint64 saves = 0;
    for (auto _ : state) {
        for (size_t history : {0, 1}) {
            db::Dataset& person = *persons[history];
            const auto start = std::chrono::steady_clock::now();
            person.setParam(u"ID"_s, id);
            person.open();
            person.edit();
            person.setValue(u"Maas"_s, salary);
            person.post();
            person.close();
            seconds[history] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ++saves;
        salary += 1;
        id = id % 2000 + 1;
    }
    if (dbs[0]->isServer()) dbs[0]->execNative(u"ALTER TABLE personel ENABLE TRIGGER USER"_s);
    const double without = seconds[0] / double(saves) * 1e6, with = seconds[1] / double(saves) * 1e6;
    state.counters["without_us"] = without;
    state.counters["with_us"] = with;
    state.counters["cost_pct"] = (with / without - 1) * 100;
}

void BM_SaveOnFile(benchmark::State& state) { save(state, folder().filePath(u"bench.db"_s)); }
void BM_SaveOnServer(benchmark::State& state) { save(state, serverDatabase()); }
void BM_SaveInTurnOnFile(benchmark::State& state)
{
    saveInTurn(state, folder().filePath(u"plain.db"_s), folder().filePath(u"recorded.db"_s));
}
void BM_SaveInTurnOnServer(benchmark::State& state) { saveInTurn(state, serverDatabase(1), serverDatabase()); }

// The whole history as the window reads it, newest first.
void BM_ReadMillionEntries(benchmark::State& state)
{
    auto db = sampleDatabase(folder().filePath(u"million.db"_s));
    const qint64 have = db->scalar(u"SELECT count(*) FROM Gecmis"_s).toLongLong();
    if (have < 1000000) {
        db::Database::Transaction t(*db);
        db->execNative(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Gecmis (Zaman, Kullanici, Bilgisayar, Tablo, Anahtar, Islem, PersonelID, Degisiklik) "
                       "SELECT 46000 + i / 1000.0, 'JAWQ', 'ofis', 'Personel', i % 2000 + 1, 'Değişiklik', i % 2000 + 1, "
                       "'{\"Maas\":[' || i || ',' || (i + 1) || ']}' FROM n"_s.arg(1000000 - have));
        t.commit();
    }
    for (auto _ : state) {
        db::Dataset list(*db, u"Gecmis"_s,
                         u"SELECT ID, Zaman, Kullanici, Bilgisayar, Islem, Tablo, Anahtar, PersonelID, AracID, Aciklama, "
                         "substr(Degisiklik, 1, 300) AS Degisiklik FROM Gecmis ORDER BY ID DESC"_s);
        list.open();
        benchmark::DoNotOptimize(list.recordCount());
    }
}

} // namespace

BENCHMARK(BM_SaveOnFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SaveOnServer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SaveInTurnOnFile)->Unit(benchmark::kMicrosecond)->MinTime(4.0);
BENCHMARK(BM_SaveInTurnOnServer)->Unit(benchmark::kMicrosecond)->MinTime(4.0);
BENCHMARK(BM_ReadMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!qEnvironmentVariable("TIRSA_PG_URL").isEmpty()) dropServerDatabases();
    return 0;
}
