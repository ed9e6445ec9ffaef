// The printed SSK forms, each from its print query to a finished one-page PDF file, over a demo
// database. The goal of each form is 50 ms in a release build; EK-4's figure is the reference
// the others are read against. Run: ./bench/tirsa_forms_bench

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "forms/FormPrintouts.h"
#include "report/Registry.h"
#include "report/Render.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace tirsa;

namespace {

constexpr double kGoalMs = 50;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

db::Database& formsDb()
{
    static data::OpenedDatabase opened = [] {
        data::OpenedDatabase o = data::openProgramDatabase(workDir().filePath(u"forms.db"_s));
        data::fillDemo(*o.db, {20, 0, 7});
        forms::registerFormPrintouts(report::Registry::instance());
        return o;
    }();
    return *opened.db;
}

// Form `kind` of the first person (who has a stored photograph), from its query to the PDF.
void formToPdf(benchmark::State& state, const QString& kind, const QString& table)
{
    db::Database& db = formsDb();
    const qint64 id = db.scalar(u"SELECT MIN(ID) FROM %1 WHERE PersonelID = (SELECT MIN(PersonelID) FROM %1)"_s.arg(table)).toLongLong();
    const QString pdf = workDir().filePath(kind + u".pdf"_s);
    const report::PrintoutDef* def = report::Registry::instance().find(kind);
    int pages = 0;
    for (auto _ : state) {
        const report::Document doc = report::layout(report::openPrintout(db, kind, {{def->idParam, id}}));
        report::writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["goal_ms"] = kGoalMs;
}

void BM_Ek4ToPdf(benchmark::State& state) { formToPdf(state, u"ek4"_s, u"VizitePer"_s); }
void BM_Ek2ToPdf(benchmark::State& state) { formToPdf(state, u"ek2"_s, u"IseGiris"_s); }
void BM_Ek7ToPdf(benchmark::State& state) { formToPdf(state, u"ek7"_s, u"SSKEK7"_s); }

BENCHMARK(BM_Ek4ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ek2ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ek7ToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text is laid out with real fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
