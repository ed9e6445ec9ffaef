#pragma once

#include "ListColumn.h"

#include "db/Dataset.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tirsa::listview {

// A list the program shows in a grid, described as data, so that the command line can export
// it without a window.
struct ListDefinition {
    QString name;    // the command line's name ("navigator")
    QString caption; // the window's caption, also the proposed export file name
    std::function<std::unique_ptr<db::Dataset>(db::Database&)> makeDataset;
    QList<ListColumn> columns;
    QList<GroupSummary> summaries; // the window's own group statistics
    // Completes the parameters given on the command line (defaults, values derived from them)
    // before they are set on the dataset; throws db::DbError when one cannot be used. May be empty.
    std::function<void(db::Params&)> prepareParams;
    QStringList params; // the names `--param` may give (a control list's choices); none when empty
};

class ListRegistry {
public:
    static ListRegistry& instance();
    void add(const ListDefinition& list);                  // replaces a list of the same name
    const ListDefinition* find(const QString& name) const; // without regard to case
    QStringList names() const;

private:
    QList<ListDefinition> m_lists;
};

} // namespace tirsa::listview
