/*
 * Registers the six fleet statistics reports as a single printout whose parameter RAPOR picks both
 * the layout and the title. The dialog's choices are converted to printout parameters and back
 * again, and that conversion checks the range and the date pair. Three of the layouts are the
 * vehicle printouts' frames, one of them widened with a goods column. While a StatisticsWait is
 * alive, the printout's query passes it a progress callback; otherwise it reads the rows in one
 * go.
 */
#include "VehicleStatisticsPrintouts.h"

#include "VehiclePrintouts.h"

#include "app/PrintReport.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace tirsa::vehicles {

using report::ListColumn;
using report::ListFrameDef;
using report::ReportError;

namespace {

// These formats are the same as the ones in the vehicle printouts.
const QString kDate = u"dd.mm.yyyy"_s;
const QString kWhole = u"%2.n"_s;
const QString kDecimal = u"%2.2n"_s;
constexpr Qt::Alignment kRight = Qt::AlignRight;

// Indexed by RAPOR. The last three titles match the ones the vehicle printouts use for the same
// frames.
const char16_t* const kTitles[data::kVehicleReportCount] = {
    u"Araç KM ve Yakıt İstatistik Raporu",
    u"Araç Muayene, Sigorta, Çevre Pulu ve Bakım Tarihleri Raporu.",
    u"Araç Masraf Raporu",
    u"Araç Hareket Raporu",
    u"Araç Yakıt Hareket Raporu",
    u"Araç Bakım Raporu",
};

// Make and model in one cell, a blank between them.
ListColumn makeAndModel(double width)
{
    // The cell is filled from the text pattern, so both Marka and Model show even though the
    // column's field is Marka alone.
    ListColumn c{u"Araç Marka/Model"_s, u"Marka"_s, width};
    c.text = u"[Marka] [Model]"_s;
    return c;
}

// None of these builders sets a title; statisticsTemplate sets it from kTitles.
ListFrameDef kmAndFuel()
{
    ListFrameDef s;
    s.columns = {
        makeAndModel(40),
        {u"Plaka"_s, u"PlakaNo"_s, 22},
        {u"Toplam\nYapılan KM"_s, u"TopKM"_s, 20, kWhole, kRight},
        {u"Toplam Harcanan\nYakıt (LT)"_s, u"YakMiktar"_s, 22, kDecimal, kRight},
        {u"KM Başına Ortalama Tüketim"_s, u"OrtTuketim"_s, 22, kDecimal, kRight},
    };
    return s;
}

ListFrameDef dueDates()
{
    ListFrameDef s;
    s.columns = {
        makeAndModel(36),
        {u"Plaka"_s, u"PlakaNo"_s, 20},
        {u"Muayane Bitiş\nTarihi"_s, u"Muayene"_s, 17, kDate, Qt::AlignHCenter},
        {u"Trf. Sigortası\nBitiş Trh."_s, u"TrafikSig"_s, 17, kDate, Qt::AlignHCenter},
        {u"Kasko\nBitiş Trh."_s, u"KaskoSig"_s, 17, kDate, Qt::AlignHCenter},
        {u"Çevre Pulu\nBitiş Trh."_s, u"CevrePulu"_s, 17, kDate, Qt::AlignHCenter},
        {u"Gelecek Per.\nBakım Tarihi"_s, u"SONRAKIBAKIMTARIH"_s, 17, kDate, Qt::AlignHCenter},
    };
    return s;
}

ListFrameDef costs()
{
    ListFrameDef s;
    ListColumn amount{u"Tutar"_s, u"Tutar"_s, 25, kDecimal, kRight};
    amount.sum = true;
    s.columns = {{u"Masraf Türü"_s, u"TUR"_s, 25}, {u"Açıklama"_s, u"ACIKLAMA"_s, 50}, amount};
    // Lines are grouped by plate. Each group opens with make/model and plate and closes with its
    // own Tutar total, and summaryLabel marks the grand total over all groups.
    s.group = report::ListGroup{u"PlakaNo"_s, {makeAndModel(60), {u"Plaka"_s, u"PlakaNo"_s, 40}}, u"Toplam Tutar : "_s};
    s.summaryLabel = u"Genel Toplam : "_s;
    return s;
}

ListFrameDef movements()
{
    // AdSoyad goes from 38 to 28, and GIDISYER and GIDISNEDEN each go from 36 to 28, which frees
    // 26. The 26-wide goods column takes that room, so the frame still adds up to 219.
    ListFrameDef s = movementReportFrame();
    // The texts give up room to the goods, so every caption still fits on the landscape page.
    for (ListColumn& c : s.columns)
        if (c.field == u"AdSoyad" || c.field == u"GIDISYER" || c.field == u"GIDISNEDEN") c.width = 28;
    ListColumn goods{u"Taşınan Mal Miktarı"_s, u"MALMIKTAR"_s, 26, kWhole, kRight};
    goods.sum = true;
    s.columns.push_back(goods);
    return s;
}

using report::dateParam;

// The function-local static points at the innermost live StatisticsWait, or is null. Constructors
// push onto it and destructors pop from it, like a stack.
const StatisticsWait*& currentWait()
{
    static const StatisticsWait* wait = nullptr;
    return wait;
}

QVariant param(const db::Params& params, const QString& name) { return report::paramValue(params, name); }

// This is also the printout's layoutOf, so a bad RAPOR is rejected before any layout is made. For
// example, " 3 " gives 3, while "6" or "x" throws.
int reportParam(const db::Params& params)
{
    bool ok = false;
    const QVariant v = param(params, u"RAPOR"_s);
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= data::kVehicleReportCount)
        throw ReportError(u"RAPOR 0 ile %1 arasında bir sayı olmalı: %2"_s.arg(data::kVehicleReportCount - 1).arg(v.toString()));
    return n;
}

} // namespace

QString statisticsTitle(int report)
{
    // Gives an empty title for any number outside 0 to kVehicleReportCount - 1.
    return report >= 0 && report < data::kVehicleReportCount ? QString::fromUtf16(kTitles[report]) : QString();
}

report::Template statisticsTemplate(int report)
{
    ListFrameDef s;
    switch (report) {
    case 0: s = kmAndFuel(); break;
    case 1: s = dueDates(); break;
    case 2: s = costs(); break;
    case 3: s = movements(); break;
    case 4: s = fuelReportFrame(); break;
    case 5: s = maintenanceReportFrame(); break;
    default: throw ReportError(u"Böyle bir araç istatistik raporu yok: %1"_s.arg(report));
    }
    // The title is always replaced here, so the shared fuel and maintenance frames carry this
    // table's title.
    s.title = statisticsTitle(report);
    return report::makeListFrame(s);
}

db::Params statisticsParams(const data::VehicleReportChoice& choice)
{
    db::Params p{{u"RAPOR"_s, choice.report}, {u"FIRMA"_s, choice.company}, {u"PLAKA"_s, choice.plate}};
    // T1 and T2 are left out together when the dates do not apply, which statisticsChoice reads
    // back as "every date".
    if (choice.datesApply()) {
        p.insert(u"T1"_s, *choice.start);
        p.insert(u"T2"_s, *choice.end);
    }
    return p;
}

data::VehicleReportChoice statisticsChoice(const db::Params& params)
{
    data::VehicleReportChoice c;
    c.report = reportParam(params);
    c.company = param(params, u"FIRMA"_s).toString();
    c.plate = param(params, u"PLAKA"_s).toString();
    c.start = dateParam(params, u"T1"_s);
    c.end = dateParam(params, u"T2"_s);
    // Exactly one of the two dates given is an error; both or neither are accepted.
    if (c.start.has_value() != c.end.has_value()) throw ReportError(u"T1 ve T2 birlikte verilmeli (ikisi de yoksa: Tarih bağımsız)."_s);
    return c;
}

void registerVehicleStatistics(report::Registry& registry)
{
    report::PrintoutDef d;
    d.kind = QString::fromLatin1(kStatisticsKind);
    d.title = u"Araç İstatistik Raporları"_s;
    d.module = u"Report4"_s;
    d.params = {u"RAPOR"_s};
    d.layoutOf = reportParam;
    d.makeLayout = statisticsTemplate;
    // read is called once the rows are in, even when the wait gave up. After that, a missing
    // result becomes PrintCancelled.
    d.query = [](db::Database& db, const db::Params& params) {
        if (!currentWait()) return data::vehicleReportRows(db, statisticsChoice(params));
        const StatisticsWait& w = *currentWait();
        std::optional<db::ResultSet> rows = data::vehicleReportRows(db, statisticsChoice(params), w.wait());
        if (w.read()) w.read()();
        if (!rows) throw app::PrintCancelled{};
        return std::move(*rows);
    };
    registry.add(std::move(d));
}

// Remembers the wait that was current before and makes this one current.
StatisticsWait::StatisticsWait(std::function<bool()> wait, std::function<void()> read)
    : m_wait(std::move(wait))
    , m_read(std::move(read))
    , m_before(currentWait())
{
    currentWait() = this;
}

// Restores the previous wait, so waits that are nested have to end in the reverse order of their
// creation.
StatisticsWait::~StatisticsWait() { currentWait() = m_before; }

} // namespace tirsa::vehicles
