/*
 * Declares the ids of the grid's built-in texts and the function that gives each id's Turkish
 * wording. The ids serve only as hash keys there, so their order does not affect the lookup.
 */
#pragma once

#include <QString>

// The Turkish texts of the grid's built-in captions, messages and prompts.
namespace tirsa::listview {

// A new id needs a matching entry in gridText's table, or its text comes back empty.
enum class GridText {
    RecursiveLevels,
    ConfirmationTitle,
    DeleteRowQuestion,
    DeleteSelectedQuestion,
    NoData,
    FilterRowPrompt,
    NewRowPrompt,
    EmptyFilter,
    CustomizationTitle,
    ColumnsPage,
    GroupByPrompt,
    ApplyFilter,
    Customize,
    ColumnChooserPrompt,
    BandsPage,
    BandChooserPrompt,
    RowsPage,
    MissingIntermediary,
    GridMissing,
    ComponentMissing,
    ImportError,
    GridViewMissing,
    ActiveLevelMissing,
    ExportFileCannotBeCreated,
    UnsupportedExportType,
    StyleManagerInUse,
    StyleManagerCannotBeCreated,
    ExportToHtml,
    ExportToXml,
    ExportToText,
    ExportCacheEmpty,
    IncorrectUnion,
    IllegalColumnWidth,
    InvalidColumnRowCount,
    IllegalRowHeight,
    ColumnIndexOutOfBounds,
    RowIndexOutOfBounds,
    InvalidStyleIndex,
    ExportToExcel,
    InvalidCellDimension,
};

QString gridText(GridText id);

} // namespace tirsa::listview
