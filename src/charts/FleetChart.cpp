/*
 * Holds the table of the fleet charts, each with its tree entry, shape, legend title and value
 * kind. Around it are the helpers: lookup by number, the list of entries, value text in money or
 * litres, and the file kind that a path's extension asks for.
 */
#include "FleetChart.h"

#include "db/DisplayFormat.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tirsa::charts {

namespace {

const FleetChartDef kCharts[data::kFleetChartCount] = {
    {u"Yakıt Tüketim Tutarı [Tarih Bazlı]"_s, ChartShape::DateLine, u"Ödenen Yakıt Bedeli"_s, ChartValues::Money},
    {u"Yakıt Tüketim Tutarı [Yakıt Türüne Göre]"_s, ChartShape::Pie, {}, ChartValues::Money},
    {u"Yakıt Tüketim Tutarı [Araç Bazlı]"_s, ChartShape::Pie, {}, ChartValues::Money},
    {u"Araç Bakım Giderleri"_s, ChartShape::Pie, {}, ChartValues::Money},
    {u"Yakıt Tüketim Miktarı [Araç Bazlı]"_s, ChartShape::Pie, {}, ChartValues::Litres},
    {u"Yakıt Tüketim Miktarı [Yakıt Türüne Göre]"_s, ChartShape::Pie, {}, ChartValues::Litres},
    {u"Yakıt Tüketim Miktarı [Tarih Bazlı]"_s, ChartShape::DateLine, u"Alınan Yakıt Miktarı (Litre) "_s, ChartValues::Litres},
    {u"Yakıt Tüketim Miktarı [Tarih, Plaka ve Miktar Bazlı]"_s, ChartShape::LabelledLine, u"Alınan Yakıt Miktarı"_s, ChartValues::Litres},
};

} // namespace

// Out-of-range numbers are clamped, so -1 gives the first chart and any number past the end gives
// the last one, never reading outside the table.
const FleetChartDef& fleetChartDef(int number) { return kCharts[std::clamp(number, 0, data::kFleetChartCount - 1)]; }

QStringList fleetChartEntries()
{
    QStringList out;
    for (const FleetChartDef& d : kCharts) out << d.entry;
    return out;
}

QString chartValueText(ChartValues values, double value)
{
    // With litres, 1234.5 reads as "1,234.5 Litre" under the #,##0.### pattern; money always has
    // two decimals.
    if (values == ChartValues::Litres) return db::DisplayFormat::number(value, u"#,##0.###"_s) + u" Litre"_s;
    return db::DisplayFormat::number(value, u"#,##0.00"_s);
}

std::optional<ChartFile> chartFileOf(const QString& path)
{
    // The extension is compared lower-cased, so "Grafik.PNG" is a PNG; a path without an extension
    // gives nothing.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"png") return ChartFile::Png;
    if (ext == u"svg") return ChartFile::Svg;
    if (ext == u"pdf") return ChartFile::Pdf;
    return std::nullopt;
}

} // namespace tirsa::charts
