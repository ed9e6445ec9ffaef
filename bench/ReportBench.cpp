// The report engine: a 1,000-row list printout and a one-page form of 150 items, each from its
// query to a finished PDF file.

#include "data/DatabaseFile.h"
#include "report/Registry.h"
#include "report/Render.h"
#include "vehicles/VehiclePrintouts.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

db::Database& fleetDb()
{
    static data::OpenedDatabase opened = [] {
        data::OpenedDatabase o = data::openProgramDatabase(workDir().filePath(u"fleet.db"_s));
        db::Database::Transaction tx(*o.db);
        for (int i = 1; i <= 1000; ++i)
            o.db->exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu) "
                       "VALUES (1, 'Renault', 'Clio', :y, :p, :d, :d, :d, :d)"_s,
                       {{"y", 2000 + i % 25}, {"p", u"34 AB %1"_s.arg(i)}, {"d", QDate(2026, 1, 1).addDays(i)}});
        tx.commit();
        return o;
    }();
    return *opened.db;
}

void BM_VehicleList1000RowsToPdf(benchmark::State& state)
{
    db::Database& db = fleetDb();
    const QString pdf = workDir().filePath(u"list.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        const Document doc = layout(openPrintout(db, u"AracListesi"_s, {}));
        writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_VehicleList1000RowsToPdf)->Unit(benchmark::kMillisecond);

// Forty numbered boxes, each a frame, a label and a value, thirty of them with a tick box: 150
// items on one page, like an official form.
Report formReport()
{
    Template t;
    t.name = u"Form"_s;
    t.page.frame = true;
    Band title{BandKind::ReportTitle, 270};
    db::ResultSet rs;
    QVariantList row;
    for (int i = 0; i < 40; ++i) {
        const double x = (i % 2) * 95.0, y = (i / 2) * 10.5;
        title.items.push_back(rectItem(x, y, 94, 10));
        title.items.push_back(textItem(x + 1, y, 40, 5, u"%1  Alan %1"_s.arg(i + 1), 7));
        Item value = textItem(x + 1, y + 4.5, 60, 5.5, u"[TempQFRDataset.\"A%1\"]"_s.arg(i), 9, true);
        value.format = i % 3 == 0 ? u"dd.mm.yyyy"_s : QString();
        title.items.push_back(value);
        if (i < 30) title.items.push_back(checkItem(x + 85, y + 3, 4, u"A%1"_s.arg(i), u"x"_s));
        db::Column c;
        c.name = u"A%1"_s.arg(i);
        c.kind = i % 3 == 0 ? db::FieldKind::Date : db::FieldKind::Text;
        rs.columns << c;
        row << (i % 3 == 0 ? QVariant(45000.0 + i) : QVariant(u"Değer %1"_s.arg(i)));
    }
    rs.rows << row;
    t.bands = {title};
    return Report{t, rs};
}

void BM_Form150ItemsToPdf(benchmark::State& state)
{
    const Report r = formReport();
    const QString pdf = workDir().filePath(u"form.pdf"_s);
    for (auto _ : state) writePdf(layout(r), pdf);
    state.counters["items"] = double(r.tpl.bands[0].items.size());
}
BENCHMARK(BM_Form150ItemsToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text is laid out with real fonts
    vehicles::registerVehiclePrintouts(Registry::instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
