// The report engine: a 1,000-row list printout, a one-page form of 150 items, and the printed SSK
// forms EK-4, EK-2 and EK-7 over a demo database, each from its query to a finished PDF file. The
// goal of each SSK form is 50 ms in a release build; EK-4's figure is the one the others are read
// against.

#include "data/DatabaseFile.h"
#include "data/Demo.h"
#include "forms/FormPrintouts.h"
#include "forms/SummaryLists.h"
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

// The fleet database is built on the first call only, inside a function-local static, so its 1,000
// inserts are never part of a timed loop; every later call returns the same open database.
db::Database& fleetDb()
{
    static data::OpenedDatabase opened = [] {
        data::OpenedDatabase o = data::openProgramDatabase(workDir().filePath(u"fleet.db"_s));
        // All 1,000 inserts run under one transaction and are committed together rather than each
        // as its own write.
        db::Database::Transaction tx(*o.db);
        // Row i gets model year 2000 + i % 25, plate "34 AB i" and the same date for all four date
        // columns, 1 January 2026 plus i days; for example, row 30 gets 2005, "34 AB 30" and 31
        // January 2026.
        for (int i = 1; i <= 1000; ++i)
            o.db->exec(u"INSERT INTO Araclar (FirmaID, Marka, Model, ModelYili, PlakaNo, TrafikSig, KaskoSig, Muayene, CevrePulu) "
                       "VALUES (1, 'Renault', 'Clio', :y, :p, :d, :d, :d, :d)"_s,
                       {{"y", 2000 + i % 25}, {"p", u"34 AB %1"_s.arg(i)}, {"d", QDate(2026, 1, 1).addDays(i)}});
        tx.commit();
        return o;
    }();
    return *opened.db;
}

// Each iteration opens the AracListesi printout with no parameters, lays it out and writes it over
// the same PDF file, so query, layout and PDF writing are all timed; pages keeps the last
// iteration's count.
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
        // Boxes fill two columns: even i at x 0, odd i at x 95, and each pair goes 10.5 lower; box
        // 39, for example, lands at x 95, y 199.5.
        const double x = (i % 2) * 95.0, y = (i / 2) * 10.5;
        title.items.push_back(rectItem(x, y, 94, 10));
        title.items.push_back(textItem(x + 1, y, 40, 5, u"%1  Alan %1"_s.arg(i + 1), 7));
        Item value = textItem(x + 1, y + 4.5, 60, 5.5, u"[TempQFRDataset.\"A%1\"]"_s.arg(i), 9, true);
        // Every third box (i = 0, 3, …, 39, fourteen in all) gets a date format, matching the Date
        // kind given to its column below.
        value.format = i % 3 == 0 ? u"dd.mm.yyyy"_s : QString();
        title.items.push_back(value);
        // Only the first 30 boxes get a tick box, so 40 frames + 40 labels + 40 values + 30 ticks
        // make the 150 items.
        if (i < 30) title.items.push_back(checkItem(x + 85, y + 3, 4, u"A%1"_s.arg(i), u"x"_s));
        db::Column c;
        c.name = u"A%1"_s.arg(i);
        c.kind = i % 3 == 0 ? db::FieldKind::Date : db::FieldKind::Text;
        rs.columns << c;
        row << (i % 3 == 0 ? QVariant(45000.0 + i) : QVariant(u"Değer %1"_s.arg(i)));
    }
    // The dataset has exactly one row, so the title band is filled once.
    rs.rows << row;
    t.bands = {title};
    return Report{t, rs};
}

void BM_Form150ItemsToPdf(benchmark::State& state)
{
    const Report r = formReport();
    const QString pdf = workDir().filePath(u"form.pdf"_s);
    // The report is built once, outside the loop, so only layout and PDF writing are timed.
    for (auto _ : state) writePdf(layout(r), pdf);
    state.counters["items"] = double(r.tpl.bands[0].items.size());
}
BENCHMARK(BM_Form150ItemsToPdf)->Unit(benchmark::kMillisecond);

constexpr double kFormGoalMs = 50;

db::Database& formsDb()
{
    // Filling the demo data and registering the form printouts happen together, once; the Registry
    // lookups in formToPdf and BM_Iab120PremiumLinesToPdf depend on formsDb() having been called
    // before them.
    static data::OpenedDatabase opened = [] {
        data::OpenedDatabase o = data::openProgramDatabase(workDir().filePath(u"forms.db"_s));
        data::fillDemo(*o.db, {20, 0, 7});
        forms::registerFormPrintouts(Registry::instance());
        return o;
    }();
    return *opened.db;
}

// Form `kind` of the first person (who has a stored photograph), from its query to the PDF.
void formToPdf(benchmark::State& state, const QString& kind, const QString& table)
{
    db::Database& db = formsDb();
    // Picks the smallest form ID among the forms of the person with the smallest PersonelID in
    // `table`; both %1 placeholders take the same table name.
    const qint64 id = db.scalar(u"SELECT MIN(ID) FROM %1 WHERE PersonelID = (SELECT MIN(PersonelID) FROM %1)"_s.arg(table)).toLongLong();
    const QString pdf = workDir().filePath(kind + u".pdf"_s);
    // def->idParam is the parameter name under which the chosen ID is passed to the printout.
    const PrintoutDef* def = Registry::instance().find(kind);
    int pages = 0;
    for (auto _ : state) {
        const Document doc = layout(openPrintout(db, kind, {{def->idParam, id}}));
        writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
    // The goal is only reported as a counter; nothing fails when it is exceeded.
    state.counters["goal_ms"] = kFormGoalMs;
}

void BM_Ek4ToPdf(benchmark::State& state) { formToPdf(state, u"ek4"_s, u"VizitePer"_s); }
void BM_Ek2ToPdf(benchmark::State& state) { formToPdf(state, u"ek2"_s, u"IseGiris"_s); }
void BM_Ek7ToPdf(benchmark::State& state) { formToPdf(state, u"ek7"_s, u"SSKEK7"_s); }
BENCHMARK(BM_Ek4ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ek2ToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ek7ToPdf)->Unit(benchmark::kMillisecond);

void BM_IabToPdf(benchmark::State& state) { formToPdf(state, u"iab"_s, u"IAB"_s); }
void BM_IabDilekceToPdf(benchmark::State& state) { formToPdf(state, u"iab-dilekce"_s, u"IABDil"_s); }
void BM_HizmetAkdiToPdf(benchmark::State& state) { formToPdf(state, u"hizmet-akdi"_s, u"IsAkit"_s); }
BENCHMARK(BM_IabToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IabDilekceToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HizmetAkdiToPdf)->Unit(benchmark::kMillisecond);

// A leaving declaration whose person has 120 premium-day lines: one table line each.
void BM_Iab120PremiumLinesToPdf(benchmark::State& state)
{
    db::Database& db = formsDb();
    // Runs once per process: the first IAB person's VizitePuantaj lines are deleted and replaced
    // by 120 new ones, and every later run reuses the resulting ID.
    static const qint64 id = [&db] {
        const qint64 person = db.scalar(u"SELECT MIN(PersonelID) FROM IAB"_s).toLongLong();
        db.exec(u"DELETE FROM VizitePuantaj WHERE PersonelID=:P"_s, {{u"P"_s, person}});
        db::Database::Transaction tx(db);
        // Line i is for year 2016 + i / 12 and month i % 12 + 1, passed as text; i = 0 gives 2016
        // month "1" and i = 119 gives 2025 month "12", ten full years.
        for (int i = 0; i < 120; ++i)
            db.exec(u"INSERT INTO VizitePuantaj (PersonelID, Yil, Ay, PrimGunSayi, UcretRakam) VALUES (:P, :Y, :A, 30, 25000)"_s,
                    {{u"P"_s, person}, {u"Y"_s, 2016 + i / 12}, {u"A"_s, QString::number(i % 12 + 1)}});
        tx.commit();
        // The printout is opened by that person's first IAB form, not by the person.
        return db.scalar(u"SELECT MIN(ID) FROM IAB WHERE PersonelID=:P"_s, {{u"P"_s, person}}).toLongLong();
    }();
    const PrintoutDef* def = Registry::instance().find(u"iab"_s);
    const QString pdf = workDir().filePath(u"iab-120.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        const Document doc = layout(openPrintout(db, u"iab"_s, {{def->idParam, id}}));
        writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["goal_ms"] = 150;
}
BENCHMARK(BM_Iab120PremiumLinesToPdf)->Unit(benchmark::kMillisecond);

// The general report: 100,000 forms of one kind (Arg: its code, 1 to 8), all in the range, from
// "Ok" to the preview's first page: the query run, the rows bound and every page laid out (the
// preview shows page 1 once the page count is known). Goal: 1 s.
constexpr int kSummaryForms = 100000;

// Built once: 20 firms, departments and duties, 2,000 persons, then 100,000 forms in each of the
// eight tables below, 800,000 rows in all under one transaction.
db::Database& summaryDb()
{
    static data::OpenedDatabase opened = [] {
        data::OpenedDatabase o = data::openProgramDatabase(workDir().filePath(u"summaries.db"_s));
        db::Database& db = *o.db;
        db::Database::Transaction tx(db);
        for (int i = 1; i <= 20; ++i) {
            db.exec(u"INSERT INTO Firma (Firma) VALUES (:F)"_s, {{u"F"_s, u"Firma %1 A.Ş."_s.arg(i)}});
            db.exec(u"INSERT INTO Departman (Departman) VALUES (:D)"_s, {{u"D"_s, u"Departman %1"_s.arg(i)}});
            db.exec(u"INSERT INTO Gorev (Gorev) VALUES (:G)"_s, {{u"G"_s, u"Görev %1"_s.arg(i)}});
        }
        // Person i points at firm, department and duty 1 + i % 20 through the one :F value, and
        // starts work on 1 January 2015 plus i days.
        for (int i = 1; i <= 2000; ++i)
            db.exec(
                u"INSERT INTO Personel (PersonelKod, AdSoyad, FirmaID, DepartmanID, GorevID, GirisTarih) VALUES (:K, :A, :F, :F, :F, :G)"_s,
                {{u"K"_s, QString::number(i)},
                 {u"A"_s, u"Çalışan %1 Öztürk"_s.arg(i)},
                 {u"F"_s, 1 + i % 20},
                 {u"G"_s, QDate(2015, 1, 1).addDays(i)}});
        // For each table, the first listed column is the form's date, bound to :D; the rest are
        // bound to :V1, :V2 and so on. IsAkit, for example, gives "INSERT INTO IsAkit (PersonelID,
        // Akit_Tarih, FirmaID, Akit_Bas, Akit_Bit) VALUES (:P, :D, :V1, :V2, :V3)".
        const struct {
            const char16_t* table;
            const char16_t* columns;
        } kinds[] = {
            {u"VizitePer", u"BelgeDuzenTarih, ViziteCikisTarih"},
            {u"ViziteYakin", u"BelgeTarih, Yakin_AdSoyad, Yakin_Derece"},
            {u"YakinSaglik", u"BelgeTarih, Yakin_AdSoyad, Yakin_Derece"},
            {u"IseGiris", u"Is_BasTarih, FirmaID"},
            {u"IAB", u"Is_Cikis, FirmaID"},
            {u"IABDil", u"Belge_Tarih, Hiz_Son_Tarih"},
            {u"IsAkit", u"Akit_Tarih, FirmaID, Akit_Bas, Akit_Bit"},
            {u"SSKEK7", u"Is_BasTarih, FirmaID"},
        };
        for (const auto& k : kinds) {
            const QStringList columns = QString::fromUtf16(k.columns).split(u", "_s);
            QStringList values{u":P"_s, u":D"_s};
            for (qsizetype c = 1; c < columns.size(); ++c) values << u":V%1"_s.arg(c);
            const QString sql = u"INSERT INTO %1 (PersonelID, %2) VALUES (%3)"_s.arg(QString::fromUtf16(k.table), columns.join(u", "_s),
                                                                                     values.join(u", "_s));
            for (int i = 0; i < kSummaryForms; ++i) {
                // Dates cycle through 2025 by i % 365, so every form falls within that year; i =
                // 400, for example, gives 5 February 2025.
                const QDate day = QDate(2025, 1, 1).addDays(i % 365);
                // Forms are spread evenly over the 2,000 persons, 50 per person per table.
                db::Params p{{u"P"_s, 1 + i % 2000}, {u"D"_s, day}};
                for (qsizetype c = 1; c < columns.size(); ++c) {
                    const QString& name = columns[c];
                    // FirmaID cycles over the 20 firms and Yakin_Derece over 1 to 4; any other
                    // column gets the day after the form's date.
                    p.insert(u"V%1"_s.arg(c), name == u"FirmaID"_s         ? QVariant(1 + i % 20)
                                              : name == u"Yakin_AdSoyad"_s ? QVariant(u"Yakın %1"_s.arg(i))
                                              : name == u"Yakin_Derece"_s  ? QVariant(1 + i % 4)
                                                                           : QVariant(day.addDays(1)));
                }
                db.exec(sql, p);
            }
        }
        tx.commit();
        // The summary lists are registered only after the data is in place; summaryPrintout(code)
        // relies on this registration.
        forms::registerSummaryLists(Registry::instance());
        return o;
    }();
    return *opened.db;
}

void BM_SummaryListToFirstPage(benchmark::State& state)
{
    db::Database& db = summaryDb();
    // code comes from DenseRange, one benchmark for each summary from 1 to forms::kSummaryCount.
    const int code = int(state.range(0));
    // The range covers all of 2025 with an empty third argument, so every inserted form of the
    // chosen kind is in range.
    const db::Params params = forms::summaryParams(QDate(2025, 1, 1), QDate(2025, 12, 31), QString());
    int pages = 0, rows = 0;
    for (auto _ : state) {
        // The query and the layout of every page are timed, but no PDF is written, since the
        // preview only draws page 1 afterwards.
        const Report r = openPrintout(db, forms::summaryPrintout(code), params);
        const Document doc = layout(r);
        rows = int(r.data.rows.size());
        pages = int(doc.pages.size());
    }
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_SummaryListToFirstPage)->DenseRange(1, forms::kSummaryCount)->Unit(benchmark::kMillisecond);

// The query alone, for reading the figure above: how much of it is the database's.
void BM_SummaryQuery(benchmark::State& state)
{
    db::Database& db = summaryDb();
    const int code = int(state.range(0));
    const db::Params params = forms::summaryParams(QDate(2025, 1, 1), QDate(2025, 12, 31), QString());
    // Only the row query is timed; DoNotOptimize keeps its result from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(forms::summaryRows(db, code, params));
}
BENCHMARK(BM_SummaryQuery)->DenseRange(1, forms::kSummaryCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when none is chosen already, and before QGuiApplication
    // is constructed, because the platform is picked at construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text is laid out with real fonts
    // The vehicle printouts must be in the registry before any benchmark runs, since
    // BM_VehicleList1000RowsToPdf opens AracListesi through it.
    vehicles::registerVehiclePrintouts(Registry::instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
