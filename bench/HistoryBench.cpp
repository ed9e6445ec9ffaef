// What the change history costs: a save of one person through the program's dataset with the
// history's triggers beside the same save without them, on a file and (TIRSA_PG_URL) on a server;
// and the whole history read as "Değişiklik Kayıtları" reads it, on 1,000,000 entries.
// Goal: a save at most 10 % slower with the history. Run: ./bench/tirsa_history_bench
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

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A server database of its own, or empty without TIRSA_PG_URL.
QString serverDatabase()
{
    static const QString url = [] {
        const QString admin = qEnvironmentVariable("TIRSA_PG_URL");
        if (admin.isEmpty()) return QString();
        const QString name = u"tirsa_history_bench_%1"_s.arg(QRandomGenerator::global()->generate() % 100000);
        db::Database(admin).execNative(u"CREATE DATABASE "_s + name);
        return QString(admin).replace(QRegularExpression(u"/[^/?]*\\?"_s), u"/"_s + name + u'?');
    }();
    return url;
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

void BM_SaveOnFile(benchmark::State& state) { save(state, folder().filePath(u"bench.db"_s)); }
void BM_SaveOnServer(benchmark::State& state) { save(state, serverDatabase()); }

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
BENCHMARK(BM_ReadMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (const QString url = serverDatabase(); !url.isEmpty())
        db::Database(qEnvironmentVariable("TIRSA_PG_URL"))
            .execNative(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(QUrl(url).path().mid(1)));
    return 0;
}
