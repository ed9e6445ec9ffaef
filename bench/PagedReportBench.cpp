// A grouped list printout (the list print dialog's kind: a group caption repeated on each page,
// group sums, page numbers "n-total") at 1,000, 10,000 and 100,000 rows, and a PDF of 10,000 pages:
//
// - the first page as the preview shows it (laid out and drawn), beside the whole layout the
//   preview used to wait for, and the preview window made and drawn with its first page; the goal
//   is 300 ms whatever the length;
// - the PDF written page by page, beside its floor: the same pages laid out and painted into the
//   PDF engine alone (output thrown away, no page count worked out first, nothing kept on disk);
//   the goal is 1.2× the floor (processor time, what a busy machine changes least) and a peak of
//   200 MB. Each is measured in a process of its own, so the peak is the write's own; data_mb is
//   that process with the rows made, before the write.
//
// Run: ./bench/tirsa_paged_report_bench

#include "PeakMemory.h"

#include "report/ListFrame.h"
#include "report/Render.h"
#include "report/plugins/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::report;

namespace {

const LayoutOptions kFixedDate{QDateTime(QDate(2026, 3, 9), QTime(14, 5))};

Report groupedList(int rows)
{
    ListFrameDef def;
    def.name = u"Personel Listesi"_s;
    def.title = u"Personel Listesi"_s;
    def.columns = {{u"Sicil"_s, u"Sicil"_s, 14, {}, Qt::AlignRight},
                   {u"Adı Soyadı"_s, u"Ad"_s, 40},
                   {u"Görevi"_s, u"Gorev"_s, 30},
                   {u"Giriş Tarihi"_s, u"Giris"_s, 18, u"dd.mm.yyyy"_s},
                   {u"Ücret"_s, u"Ucret"_s, 20, u"%2.2n"_s, Qt::AlignRight, false, false, true}};
    def.group = ListGroup{u"Bolum"_s, {{u"Bölüm"_s, u"Bolum"_s, 40}}, u"Bölüm Toplamı"_s};
    def.summaryLabel = u"Genel Toplam"_s;
    def.repeatCaptions = true;
    Report r{makeListFrame(def), {}};
    auto column = [](const char* name, db::FieldKind kind) {
        db::Column c;
        c.name = QString::fromLatin1(name);
        c.kind = kind;
        return c;
    };
    r.data.columns = {column("Bolum", db::FieldKind::Text), column("Sicil", db::FieldKind::Long), column("Ad", db::FieldKind::Text),
                      column("Gorev", db::FieldKind::Text), column("Giris", db::FieldKind::Date), column("Ucret", db::FieldKind::Currency)};
    static const QString names[] = {u"Ayşe Yılmaz"_s, u"Mehmet Öztürk"_s, u"Şükrü Çelik"_s, u"Gülşen Ağaoğlu"_s, u"İsmail Işık"_s};
    static const QString jobs[] = {u"Şoför"_s, u"Muhasebeci"_s, u"Depo Sorumlusu"_s, u"Satış Temsilcisi"_s};
    r.data.rows.reserve(rows);
    for (int i = 0; i < rows; ++i)
        r.data.rows.push_back({u"Bölüm "_s + QString::number(i / 500).rightJustified(3, u'0'), i + 1, u"%1 %2"_s.arg(names[i % 5]).arg(i),
                               jobs[i % 4], QDate(2000, 1, 1).addDays(i % 9000), 17002.5 + i % 1000});
    return r;
}

const Report& cached(int rows)
{
    static std::map<int, Report> reports;
    auto found = reports.find(rows);
    if (found == reports.end()) found = reports.emplace(rows, groupedList(rows)).first;
    return found->second;
}

// A device that takes the PDF and keeps nothing.
class Discard final : public QIODevice {
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override { return len; }
};

// The first page as the preview shows it: laid out, then drawn at the screen's scale.
double firstPageMs(const Report& r)
{
    QElapsedTimer clock;
    clock.start();
    PagedLayout paged(r, kFixedDate);
    while (paged.readyPages() < 1 && paged.advance(16)) {}
    Page first = paged.document().pages.front();
    numberPage(first, 0, -1);
    QImage image(794, 1123, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, first, 96);
    painter.end();
    return double(clock.nsecsElapsed()) / 1e6;
}

std::map<int, double> firstPageFigures, pdfFigures;

void BM_PreviewFirstPage(benchmark::State& state)
{
    const Report& r = cached(int(state.range(0)));
    double ms = 0;
    for (auto _ : state) ms = firstPageMs(r);
    firstPageFigures[int(state.range(0))] = ms;
    QElapsedTimer clock;
    clock.start();
    const Document whole = layout(r, kFixedDate);
    state.counters["first_page_ms"] = ms;
    state.counters["goal_ms"] = 300;
    state.counters["whole_layout_ms"] = double(clock.nsecsElapsed()) / 1e6;
    state.counters["pages"] = double(whole.pages.size());
    if (state.range(0) == 100000 && firstPageFigures.count(10000))
        state.counters["growth_10k_100k"] = ms / std::max(1e-3, firstPageFigures[10000]);
}
BENCHMARK(BM_PreviewFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The preview window itself: made, shown and its first page drawn on the screen; the rest of the
// report is still to be laid out when this returns.
void BM_PreviewWindowFirstPage(benchmark::State& state)
{
    const Report& r = cached(int(state.range(0)));
    double ms = 0;
    int ready = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ReportPreview preview(r, {}, nullptr, kFixedDate);
        preview.resize(980, 820);
        const QPixmap shown = preview.grab(); // lays the window out and draws it, page included
        benchmark::DoNotOptimize(shown.cacheKey());
        ms = double(clock.nsecsElapsed()) / 1e6;
        ready = preview.pageCount();
        state.PauseTiming();
        preview.close();
        state.ResumeTiming();
    }
    state.counters["window_first_page_ms"] = ms;
    state.counters["goal_ms"] = 300;
    state.counters["pages_ready"] = ready;
}
BENCHMARK(BM_PreviewWindowFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double rssMb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The floor: the pages laid out and painted into the PDF engine, its output thrown away.
void paintAlone(const Report& r)
{
    Discard out;
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    Document shape;
    shape.page = r.tpl.page;
    setupPagedDevice(writer, shape);
    QPainter painter(&writer);
    PagedLayout paged(r, kFixedDate);
    int next = 0;
    auto paintReady = [&] {
        for (; next < paged.readyPages(); ++next) {
            const Page page = paged.takePage(next);
            if (next > 0) writer.newPage();
            paintPage(painter, page, 1200);
        }
    };
    while (paged.advance(1)) paintReady();
    paintReady();
    painter.end();
}

// One measurement in a process of its own, so its peak is its own: "pdf", "floor" or "count" over
// `rows`.
// Prints the memory with the rows made, the peak, and the wall and processor time of the work.
int child(const QString& what, int rows, const QString& pdf)
{
    const Report r = groupedList(rows);
    const double data = rssMb();
    QElapsedTimer clock;
    clock.start();
    const double cpu = cpuMs();
    if (what == u"pdf")
        writePdf(r, pdf, kFixedDate);
    else if (what == u"count")
        countPages(r, kFixedDate);
    else
        paintAlone(r);
    printf("%f %f %f %f\n", data, bench::peakRssMb(), double(clock.nsecsElapsed()) / 1e6, cpuMs() - cpu);
    return 0;
}

struct Measured {
    double data = 0, peak = 0, wall = 0, cpu = 0;
};

Measured measure(const QString& what, int rows, const QString& pdf)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {u"--child"_s, what, QString::number(rows), pdf});
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 4) return {};
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()};
}

void pdfCase(benchmark::State& state, int rows)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"liste.pdf"_s);
    Measured written, alone;
    for (auto _ : state) {
        written = measure(u"pdf"_s, rows, pdf);
        state.PauseTiming();
        alone = measure(u"floor"_s, rows, pdf);
        state.ResumeTiming();
    }
    pdfFigures[rows] = written.cpu;
    state.counters["pdf_ms"] = written.wall;
    state.counters["floor_ms"] = alone.wall;
    state.counters["pdf_cpu_ms"] = written.cpu;
    state.counters["floor_cpu_ms"] = alone.cpu;
    state.counters["cpu_ratio"] = written.cpu / std::max(1e-3, alone.cpu);
    state.counters["goal_ratio"] = 1.2;
    state.counters["data_mb"] = written.data;
    state.counters["peak_mb"] = written.peak;
    state.counters["peak_over_data_mb"] = written.peak - written.data;
    state.counters["goal_peak_mb"] = 200;
    state.counters["pdf_file_mb"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    // The pass that counts the pages before the first is written (the footers print "n-total").
    const double before = cpuMs();
    state.counters["pages"] = countPages(cached(rows), kFixedDate);
    state.counters["count_cpu_ms"] = cpuMs() - before;
    if (rows == 100000 && pdfFigures.count(10000)) state.counters["cpu_growth_10k_100k"] = written.cpu / std::max(1e-3, pdfFigures[10000]);
}

void BM_PdfPageByPage(benchmark::State& state) { pdfCase(state, int(state.range(0))); }
BENCHMARK(BM_PdfPageByPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// About 10,000 pages: 40 rows a page.
void BM_Pdf10000Pages(benchmark::State& state) { pdfCase(state, 397000); }
BENCHMARK(BM_Pdf10000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
