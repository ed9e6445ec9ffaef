// The vehicle windows over a large fleet: the list window opening its dataset over 10,000
// vehicles; the record window of one vehicle with 20,000 movements and 20,000 fuel purchases
// opening all four entry lists (goal: 150 ms); that vehicle's movement report of 20,000 rows
// printed to PDF (goal: 3 s). Each benchmark shows its goal as floor_ms beside the time, and the
// process's peak memory (peak_rss_mb). Run: ./bench/tirsa_vehicle_bench

#include "vehicles/FrmAraclar.h"
#include "vehicles/FrmAraclarKayit.h"
#include "vehicles/VehiclePrintouts.h"

#include "app/ListTab.h"
#include "app/Session.h"
#include "data/DatabaseFile.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/JetDate.h"
#include "listview/ListGrid.h"
#include "listview/ListModel.h"
#include "report/Render.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PeakMemory.h"

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr int kVehicles = 10000;
constexpr int kEntries = 20000;

using bench::peakRssMb;

// 10,000 vehicles of one company and 60 persons; the last vehicle carries 20,000 movements and as
// many fuel purchases, a few maintenance lines and top-ups.
struct Fleet {
    QTemporaryDir dir;
    data::OpenedDatabase opened;
    db::Database& db;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    qint64 busy = 0;

    Fleet()
        : opened(data::openProgramDatabase(dir.filePath(u"Personel.db"_s)))
        , db(*opened.db)
    {
        db::Database::Transaction tx(db);
        db.exec(u"INSERT INTO Firma (Firma) VALUES ('Tirsa Lojistik')"_s);
        const qint64 company = db.lastInsertId();
        QList<qint64> persons;
        for (int i = 0; i < 60; ++i) {
            db.exec(u"INSERT INTO Personel (Adi, Soyadi, AdSoyad) VALUES ('Ad', :s, :a)"_s,
                    {{u"s"_s, u"Soyad %1"_s.arg(i)}, {u"a"_s, u"Ad Soyad %1"_s.arg(i)}});
            persons << db.lastInsertId();
        }
        const QString models[] = {u"Clio"_s, u"Doblo"_s, u"Transit"_s, u"Corolla"_s};
        for (int i = 1; i <= kVehicles; ++i) {
            db.exec(u"INSERT INTO Araclar (FirmaID, AracNo, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu) "
                    "VALUES (:f, :n, 'Marka', :m, :y, :p, :d, :d, :d, :d)"_s,
                    {{u"f"_s, company},
                     {u"n"_s, i},
                     {u"m"_s, models[i % 4]},
                     {u"y"_s, 2005 + i % 20},
                     {u"p"_s, u"34 AB %1"_s.arg(i)},
                     {u"d"_s, QDate(2026, 1, 1).addDays(i % 700)}});
        }
        busy = db.lastInsertId();
        const QDate start(2015, 1, 1);
        int km = 1000;
        for (int i = 0; i < kEntries; ++i) {
            const double day = db::JetDate::fromDate(start.addDays(i / 6));
            const qint64 who = persons[i % persons.size()];
            db.exec(u"INSERT INTO AracHareket (AracID, PersonelID, AlTarih, GetTarih, AlKm, GetKm, GIDISYER, GIDISNEDEN, MALMIKTAR) "
                    "VALUES (:v, :p, :d, :d, :a, :b, 'Ankara', 'Müşteri ziyareti', 10)"_s,
                    {{u"v"_s, busy}, {u"p"_s, who}, {u"d"_s, day}, {u"a"_s, km}, {u"b"_s, km + 120}});
            db.exec(u"INSERT INTO AracYakit (AracID, PersonelID, AlTarih, YakitTur, Miktar, Tutar, YakitAlKM) "
                    "VALUES (:v, :p, :d, 'Mazot', 42.5, 1890, :k)"_s,
                    {{u"v"_s, busy}, {u"p"_s, who}, {u"d"_s, day}, {u"k"_s, km + 120}});
            km += 120;
        }
        for (int i = 0; i < 40; ++i) {
            db.exec(u"INSERT INTO AracBakim (AracID, BakimTarih, BakimFirma, BakimKM, Tutar, Aciklama) VALUES (:v, :d, 'Usta', :k, 2500, "
                    "'Periyodik bakım')"_s,
                    {{u"v"_s, busy}, {u"d"_s, db::JetDate::fromDate(start.addDays(i * 80))}, {u"k"_s, 1000 + i * 60000}});
            db.exec(u"INSERT INTO OGSHAREKET (ARACID, PERSONELID, TARIH, MEVCUT_BAKIYE, YATAN_BAKIYE) VALUES (:v, :p, :d, 20, 500)"_s,
                    {{u"v"_s, busy}, {u"p"_s, persons[i]}, {u"d"_s, db::JetDate::fromDate(start.addDays(i * 80))}});
        }
        tx.commit();
        dm1 = std::make_unique<data::Dm1>(db);
        dm2 = std::make_unique<data::Dm2>(db, *dm1);
        app::context() = {&db, dm1.get(), dm2.get()};
        vehicles::registerVehiclePrintouts(report::Registry::instance());
    }
};

Fleet& fleet()
{
    static Fleet f;
    return f;
}

void report(benchmark::State& state, double floorMs)
{
    if (floorMs > 0) state.counters["floor_ms"] = floorMs;
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The list window made and shown: Dm1.Araclar (every vehicle, newest first) and the company list
// opened, the grid filled.
void BM_VehicleListWindowOpens10000Vehicles(benchmark::State& state)
{
    Fleet& f = fleet();
    int rows = 0;
    for (auto _ : state) {
        auto w = std::make_unique<vehicles::FrmAraclar>(*f.dm1, *f.dm2);
        w->show();
        rows = w->grid()->model()->leafCount();
        state.PauseTiming();
        w->close();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    report(state, 0);
}
BENCHMARK(BM_VehicleListWindowOpens10000Vehicles)->Unit(benchmark::kMillisecond)->Iterations(5);

// The record window of the busy vehicle made and shown: its four entry lists, the editable
// datasets, the personnel lists and the photograph.
void BM_RecordWindowOpensWith20000MovementsAnd20000Fuel(benchmark::State& state)
{
    Fleet& f = fleet();
    db::Dataset& cars = f.dm1->Araclar;
    cars.open();
    cars.locate(u"ID"_s, f.busy);
    int listed = 0;
    for (auto _ : state) {
        cars.edit();
        auto* w = new vehicles::FrmAraclarKayit(*f.dm1, *f.dm2);
        w->show();
        listed = w->section(u"AracHareket"_s)->list().recordCount() + w->section(u"AracYakit"_s)->list().recordCount();
        state.PauseTiming();
        w->reject();
        delete w;
        state.ResumeTiming();
    }
    cars.close();
    state.counters["entries"] = listed;
    report(state, 150);
}
BENCHMARK(BM_RecordWindowOpensWith20000MovementsAnd20000Fuel)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Araç Hareket Raporu" of the busy vehicle, from its query to a finished PDF file.
void BM_MovementReport20000RowsToPdf(benchmark::State& state)
{
    Fleet& f = fleet();
    const QString pdf = f.dir.filePath(u"hareket.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        const report::Document doc =
            report::layout(report::openPrintout(f.db, QString::fromLatin1(vehicles::kMovementKind), {{u"AID"_s, f.busy}}));
        report::writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
    report(state, 3000);
}
BENCHMARK(BM_MovementReport20000RowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
