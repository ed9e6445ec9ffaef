// Printing a list as the list print dialog does: 10,000 rows of 8 columns, from "Tamam" to the
// preview's first page (the report built and laid out) and the whole list to PDF.
#include "db/Database.h"
#include "db/FieldKind.h"
#include "listview/ListPrintLayout.h"
#include "report/Render.h"

#include <QDate>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tirsa;

namespace {

// Ten thousand rows, inserted in one transaction and read back once into the fixture's print
// source.
constexpr int kRows = 10000;

// Built once through fixture() and shared by both benchmarks; the database object lives only in
// the constructor, and the benchmarks use only the queried rows and the column settings.
struct Fixture {
    QTemporaryDir dir;
    listview::ListPrintSource source;
    std::vector<listview::ColumnSetting> columns;

    Fixture()
    {
        db::Database db(dir.filePath(u"liste.db"_s));
        db.exec(u"Create Table Kisi (ID COUNTER CONSTRAINT PKEY Primary Key, AdSoyad Text(50), Firma Text(50), Sehir Text(30),"
                " GirisTarih Date, Maas Currency, Gun Integer, Kod Text(1))"_s);
        // A fixed seed makes each run insert the same rows.
        QRandomGenerator rng(11);
        db::Database::Transaction tx(db);
        for (int i = 0; i < kRows; ++i)
            db.exec(u"INSERT INTO Kisi (AdSoyad, Firma, Sehir, GirisTarih, Maas, Gun, Kod) VALUES (:a, :f, :s, :t, :m, :g, :k)"_s,
                    {{"a", u"Çalışan %1 Öztürk"_s.arg(i)},
                     {"f", u"Firma %1 A.Ş."_s.arg(rng.bounded(40))},
                     {"s", u"İlçe %1"_s.arg(rng.bounded(80))},
                     {"t", QDate(2000, 1, 1).addDays(int(rng.bounded(9000)))},
                     {"m", double(rng.bounded(2000000)) / 100.0},
                     {"g", int(rng.bounded(31))},
                     {"k", rng.bounded(2) ? u"E"_s : u"K"_s}});
        tx.commit();
        source.data = db.query(u"SELECT ID, AdSoyad, Firma, Sehir, GirisTarih, Maas, Gun, Kod FROM Kisi"_s);
        // The eight printed columns in the query's order, each with its caption, width and field
        // kind.
        const struct {
            const char16_t* field;
            const char16_t* caption;
            int width;
            db::FieldKind kind;
        } cols[] = {{u"ID", u"No", 50, db::FieldKind::Long},
                    {u"AdSoyad", u"Ad Soyad", 160, db::FieldKind::Text},
                    {u"Firma", u"Firma", 140, db::FieldKind::Text},
                    {u"Sehir", u"Şehir", 100, db::FieldKind::Text},
                    {u"GirisTarih", u"Giriş Tarihi", 90, db::FieldKind::Date},
                    {u"Maas", u"Maaş", 100, db::FieldKind::Currency},
                    {u"Gun", u"Gün", 50, db::FieldKind::Long},
                    {u"Kod", u"Kod", 40, db::FieldKind::Text}};
        for (const auto& c : cols) {
            listview::ColumnSetting s =
                listview::initialColumnSetting(QString::fromUtf16(c.field), QString::fromUtf16(c.caption), c.width, c.kind);
            // Every column is ticked, and totals are on wherever the column offers one.
            s.ticked = true;
            s.total = s.offersTotal();
            columns.push_back(s);
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The dialog's options: a title and row numbers, made anew for each report built.
listview::ListPrintOptions options()
{
    listview::ListPrintOptions o;
    o.title = u"Personel Listesi"_s;
    o.rowNumbers = true;
    return o;
}

// "Tamam" to the preview's first page: the report is built and its first page laid out (the
// preview lays out the rest afterwards, between the window's events).
void BM_ListPrintToPreview(benchmark::State& state)
{
    Fixture& f = fixture();
    int ready = 0;
    for (auto _ : state) {
        const report::Report r = listview::buildListReport(f.source, f.columns, options());
        report::PagedLayout paged(r);
        // Lays out in steps of 16 until a page is ready; a false from advance ends the loop with
        // nothing left to lay out, so ready stays 0 for a report without pages.
        while (paged.readyPages() < 1 && paged.advance(16)) {}
        ready = paged.readyPages();
    }
    // The last iteration's count shows that the first page was reached.
    state.counters["pages_ready"] = ready;
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_ListPrintToPreview)->Unit(benchmark::kMillisecond);

void BM_ListPrintToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString pdf = f.dir.filePath(u"liste.pdf"_s);
    // Each iteration builds the report again and writes the whole list over the same file in the
    // temporary folder.
    for (auto _ : state) report::writePdf(listview::buildListReport(f.source, f.columns, options()), pdf);
    state.counters["goal_ms"] = 3000;
}
BENCHMARK(BM_ListPrintToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // An existing platform setting is kept; otherwise the offscreen one lets the benchmark run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text is measured with real fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
