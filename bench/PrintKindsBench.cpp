// Every printout kind of `tirsa print --list`, the whole process writing its PDF, on demo files of
// 1,000 and 10,000 persons (made once, with `tirsa demo`), so that a kind whose time grows faster
// than its data shows up. Goals where there is one (goal_s, at 10,000 persons): the visit forms
// ek4/ek5/ek6 0.3 s, the payroll report maas-donem 2 s, the photo list 3 s. The visit form's floor
// (floor_ms) is its query, joins written by hand as one chain, over the same file with the sqlite3
// library alone. The photo list once more with every person photographed by a camera (1200 x 1600
// JPEGs of about 70 KB, 20 different ones): each picture is printed at the size of its box and held
// once per distinct picture, not once per row.
// Run: ./bench/tirsa_print_kinds_bench

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString binary() { return QString::fromUtf8(TIRSA_BINARY); }

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

// The demo file of `persons` persons, made by the program once per size.
QString demoFile(int persons)
{
    static QMap<int, QString> made;
    if (made.contains(persons)) return made[persons];
    const QString path = workDir().filePath(u"demo%1.db"_s.arg(persons));
    QProcess p;
    p.setProcessEnvironment(offscreen());
    p.start(binary(), {u"demo"_s, u"--persons"_s, QString::number(persons), u"--database"_s, path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
    made[persons] = path;
    return path;
}

// A camera's portrait: a gradient ground with a darker figure, as JPEG.
QByteArray cameraPicture(int seed)
{
    QImage img(1200, 1600, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int dx = x - 600, dy = y - 650;
            const bool figure = dx * dx + dy * dy < 260 * 260 || (y > 1000 && std::abs(dx) < 420 + (y - 1000) / 3);
            const int shade = (x / 5 + y / 7 + seed * 37) % 255;
            line[x] = figure ? qRgb(40 + seed, 40, 45) : qRgb(shade, (shade + seed * 11) % 255, 160);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 85);
    return bytes;
}

// The demo file of `persons` persons with every person photographed, one of 20 pictures each.
QString photographedFile(int persons)
{
    static QMap<int, QString> made;
    if (made.contains(persons)) return made[persons];
    const QString demo = demoFile(persons);
    const QString path = workDir().filePath(u"photographed%1.db"_s.arg(persons));
    if (demo.isEmpty() || !QFile::copy(demo, path)) return {};
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return {};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Personel SET Resim = ?1 WHERE ID % 20 = ?2", -1, &st, nullptr);
    bool ok = true;
    for (int i = 0; i < 20; ++i) {
        const QByteArray picture = cameraPicture(i);
        sqlite3_bind_blob(st, 1, picture.constData(), int(picture.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, i);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) return {};
    made[persons] = path;
    return path;
}

struct Kind {
    QString name;
    QStringList args; // --id 1 and the values the kind cannot do without
};

// The kinds as `tirsa print --list` gives them: name, title, module, then the options it takes.
QList<Kind> listedKinds()
{
    QProcess p;
    p.setProcessEnvironment(offscreen());
    p.start(binary(), {u"print"_s, u"--list"_s});
    p.waitForFinished(60000);
    QList<Kind> kinds;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(u'\t');
        Kind k{cells.value(0), {}};
        if (cells.contains(u"--id"_s)) k.args << u"--id"_s << u"1"_s;
        if (cells.contains(u"--param RAPOR="_s)) k.args << u"--param"_s << u"RAPOR=1"_s; // the first statistics report
        // The general report and its lists: the first list, over every date the demo data has.
        if (cells.contains(u"--param TUR="_s)) k.args << u"--param"_s << u"TUR=1"_s;
        if (cells.contains(u"--param T1="_s)) k.args << u"--param"_s << u"T1=01.01.2000"_s;
        if (cells.contains(u"--param T2="_s)) k.args << u"--param"_s << u"T2=31.12.2030"_s;
        kinds << k;
    }
    return kinds;
}

double goalSeconds(const QString& kind)
{
    if (kind == u"ek4" || kind == u"ek5" || kind == u"ek6") return 0.3;
    if (kind == u"maas-donem") return 2;
    if (kind == u"personel-foto-liste") return 3;
    return 0;
}

// The visit form's query with its joins as one chain, as a person would write it for SQLite.
constexpr const char* kEk4Flat =
    "SELECT VizitePer.*, Personel.*, Firma.Firma, Firma.SicilNO, Firma.Adres, Firma.Unvan, Firma.Ilce, Firma.Semt, "
    "Firma.PostaKod, Sehir.Sehir, Sehir_Firma.Sehir, Ulke.Ulke, VizitePuantaj.Yil, VizitePuantaj.Ay, VizitePuantaj.PrimGunSayi, "
    "VizitePuantaj.UcretRakam, VizitePuantaj.UcretYazi, VizitePuantaj.EkOdeme, VizitePuantaj.MahkemeEkOdeme FROM Personel "
    "INNER JOIN VizitePer ON Personel.ID = VizitePer.PersonelID LEFT JOIN Firma ON Firma.ID = Personel.FirmaID LEFT JOIN Sehir "
    "ON Sehir.ID = Personel.DogumYeri LEFT JOIN Sehir AS Sehir_Firma ON Sehir_Firma.ID = Firma.SehirID LEFT JOIN Ulke ON "
    "Ulke.ID = Personel.UlkeID LEFT JOIN VizitePuantaj ON VizitePuantaj.PersonelID = Personel.ID WHERE VizitePer.ID = 1";

// Median of 20 runs of the hand-written query, every row and column read, in milliseconds.
double ek4FloorMs(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kEk4Flat, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(db);
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void BM_Print(benchmark::State& state, const Kind& kind, int persons, bool photographed)
{
    const QString file = photographed ? photographedFile(persons) : demoFile(persons);
    if (file.isEmpty()) {
        state.SkipWithError("tirsa demo failed");
        return;
    }
    const QString pdf = workDir().filePath(kind.name + u".pdf"_s);
    QStringList args{u"print"_s, kind.name};
    args << kind.args << u"--pdf"_s << pdf << u"--database"_s << file;
    QByteArray said;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(offscreen());
        QElapsedTimer t;
        t.start();
        p.start(binary(), args);
        p.waitForFinished(600000);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        said = p.readAllStandardOutput();
        if (p.exitCode() != 0) {
            state.SkipWithError(("tirsa print failed: " + p.readAllStandardError().toStdString()).c_str());
            return;
        }
    }
    // "PDF yazıldı: FILE (N sayfa)"
    const int open = said.lastIndexOf('(');
    state.counters["pages"] = said.mid(open + 1).split(' ').value(0).toDouble();
    if (persons == 10000 && !photographed && goalSeconds(kind.name) > 0) state.counters["goal_s"] = goalSeconds(kind.name);
    if (kind.name == u"ek4") state.counters["floor_ms"] = ek4FloorMs(file);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static QList<Kind> kinds = listedKinds();
    for (const int persons : {1000, 10000})
        for (const Kind& kind : kinds) {
            const std::string name = "BM_Print/" + kind.name.toStdString() + "/" + std::to_string(persons);
            benchmark::RegisterBenchmark(name.c_str(), BM_Print, kind, persons, false)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    static const Kind photoList{u"personel-foto-liste"_s, {}};
    for (const int persons : {1000, 10000})
        benchmark::RegisterBenchmark(("BM_Print/personel-foto-liste/photographed/" + std::to_string(persons)).c_str(), BM_Print, photoList,
                                     persons, true)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
