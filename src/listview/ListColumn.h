#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::listview {

// The width a column gets when its window leaves it to the grid.
inline constexpr int kDefaultColumnWidth = 100;

// One column of a list: its caption, the dataset field it shows (matched without regard to case)
// and its width in pixels. A hidden column is not shown, printed or exported, but the filter
// offers it.
struct ListColumn {
    QString caption;
    QString field;
    int width = kDefaultColumnWidth;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
};

enum class SummaryKind { Count, Sum, Min, Max, Average };

// A statistic shown in every group row: `prefix` followed by the value in `numberFormat`.
struct GroupSummary {
    QString field;
    SummaryKind kind = SummaryKind::Count;
    QString prefix;
    QString numberFormat = u"#,###"_s;
    bool date = false; // the value is a day number, shown as a date
};

// The count every grid shows in its group rows, on its first column.
GroupSummary defaultGroupCount(const QString& firstField);

} // namespace tirsa::listview
