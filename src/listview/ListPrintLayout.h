#pragma once

#include "db/Database.h"
#include "db/FieldKind.h"
#include "db/FilterExpr.h"
#include "report/Layout.h"

#include <QColor>
#include <QStringList>

#include <vector>

namespace tirsa {
using namespace Qt::StringLiterals;
}

namespace tirsa::listview {

// What the title box holds until the user types a title; printed as it stands when left.
inline const QString kListPrintTitlePlaceholder = u"< Rapor için buraya bir başlık yazın >"_s;

// How one column of a list prints. Measures are pixels at 96 dots per inch.
struct ColumnSetting {
    QString vFieldName;
    QString vDisplaydName;
    int vSize = 100;
    QString vFieldType; // "Integer", "Float", "DateTime", "String" or empty
    QString vDisplayFormat;
    int vAlignment = 0; // 0 left, 1 right, 2 centre
    QString vFontName;  // empty: the printout's own face
    int vFontSize = 8;
    int vFontStyle = 0; // bold 1, italic 2, underline 4
    QColor vFontColor = Qt::black;
    db::FilterExpr::Ptr vCondition; // null: nothing highlighted
    int vConFontStyle = 0;
    QColor vConFontColor = Qt::black;
    QString vConEdit1, vConEdit2;
    int vConSelect = -1; // index into conditionOperators(vFieldType); -1 none
    bool vConState = false;
    bool ticked = false;
    bool total = false; // summed at the end; only numeric kinds offer it

    bool offersTotal() const { return vFieldType == u"Integer" || vFieldType == u"Float"; }
};

// The setting a column starts with, by the kind of its field.
ColumnSetting initialColumnSetting(const QString& field, const QString& caption, int width, db::FieldKind kind);

struct ListPrintOptions {
    QString title = kListPrintTitlePlaceholder;
    bool landscape = true;
    bool selectedOnly = false;
    bool rowNumbers = false;
    bool fitToPage = true;
    bool repeatHeaders = false;
    bool groupTotals = false;
    bool groupCount = false;
    bool groupNewPage = false;
    bool indentDetail = false;
};

// The rows to print as the list shows them, its grouping fields (outermost first) with their
// captions, and the 1-based positions of the selected rows.
struct ListPrintSource {
    db::ResultSet data;
    QStringList groupFields;
    QStringList groupCaptions;
    QList<int> selectedRows;
};

// The scale that makes the ticked columns fill the page: (page width − 75.6) ÷ their total width
// with the gaps, the row-number column and the group indent.
double fitFactor(double pageWidth, const std::vector<ColumnSetting>& columns, const ListPrintOptions& options, int groupLevels);

// The tabular printout of the list. `logoPath`: a picture printed at the top left when the file exists.
report::Report buildListReport(const ListPrintSource& source, const std::vector<ColumnSetting>& columns, const ListPrintOptions& options,
                               const QString& logoPath = {});

// The "Şart" operators offered for a kind: texts have "Başlayan" and "İçinde" first.
QStringList conditionOperators(const QString& fieldType);

// The highlight condition for the operator and the two values as typed. Numbers are read the
// Turkish way, dates as dd.mm.yyyy (compared as day numbers). A value that is neither leaves
// `error` set and returns null.
db::FilterExpr::Ptr makeCondition(const QString& fieldType, const QString& field, int op, const QString& text1, const QString& text2,
                                  QString* error);

// Whether the setting's condition holds for one value of its column.
bool conditionHolds(const ColumnSetting& column, const QVariant& value);

} // namespace tirsa::listview
