// The filter panel's rows as a clerk fills them in, turned into the filter and run over a list.
// Input: one row per line, "column|operator|checked|first value|second value"; column and
// operator are numbers chosen among the list's columns and the row's operators.

#include "FuzzDataset.h"

#include "db/DbError.h"
#include "listview/FilterPanel.h"

using namespace Qt::StringLiterals;
using namespace tirsa;
using Kind = listview::FilterPanel::RowKind;

namespace {

struct ListColumn {
    QString field;
    Kind kind;
};

// The columns of the list, each with the row kind the panel gives its field kind.
const QList<ListColumn> columns{{u"Adi"_s, Kind::Text},   {u"Sicil"_s, Kind::Whole},  {u"Maas"_s, Kind::Whole},  {u"Boy"_s, Kind::Decimal},
                                {u"Giris"_s, Kind::Date}, {u"Notlar"_s, Kind::Other}, {u"Aktif"_s, Kind::Other}, {u"Yok"_s, Kind::Text}};

db::Dataset& dataset()
{
    static db::Dataset* ds = fuzz::openTable(u"Kisi"_s,
                                             u"CREATE TABLE Kisi (ID COUNTER PRIMARY KEY, Adi TEXT(50), Sicil LONG, Maas CURRENCY, "
                                             "Boy DOUBLE, Giris DATETIME, Notlar MEMO, Aktif BIT)"_s,
                                             {u"'Ömer İnce', 1, 12500.5, 1.82, 31000.25, 'not', 1"_s, u"'ılgaz', -7, 0, 0.5, 2, NULL, 0"_s,
                                              u"NULL, NULL, NULL, NULL, NULL, NULL, NULL"_s,
                                              u"'a%_*?[b]', 2147483647, -922337203685477.5808, 1e308, -657434, '', 1"_s});
    return *ds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    db::Dataset& ds = dataset();
    QList<db::FilterExpr::Ptr> conditions;
    for (const QString& line : fuzz::text(data, size).split(u'\n')) {
        const QStringList parts = line.split(u'|');
        if (parts.size() < 3) continue;
        const ListColumn& column = columns[int(parts[0].toUInt() % columns.size())];
        const QStringList& ops =
            column.kind == Kind::Text ? listview::FilterPanel::textOperators() : listview::FilterPanel::valueOperators();
        listview::FilterRowInput row;
        row.kind = column.kind;
        row.field = column.field;
        row.op = ops[int(parts[1].toUInt() % ops.size())];
        row.checked = parts[2] == u"1"_s;
        // A row without value boxes has no text.
        if (column.kind != Kind::Other) {
            row.first = parts.value(3);
            row.second = parts.value(4);
        }
        if (auto c = listview::filterCondition(row)) conditions << c;
    }
    ds.setFilter(conditions.isEmpty() ? nullptr : db::FilterExpr::all(conditions));
    const int shown = ds.recordCount();
    fuzz::require(shown >= 0 && shown <= 4);
    for (int i = 0; i < shown; ++i) (void)ds.displayTextAt(i, u"Adi"_s);
    return 0;
}
