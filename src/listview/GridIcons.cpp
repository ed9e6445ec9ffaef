/*
 * Maps each grid button kind to the name of its SVG picture in the program's resources.
 */
#include "GridIcons.h"

using namespace Qt::StringLiterals;

namespace tirsa::listview {

QIcon gridIcon(GridIcon kind)
{
    QString name;
    switch (kind) {
    case GridIcon::Export: name = u"export"_s; break;
    case GridIcon::CrossTable: name = u"cross-table"_s; break;
    case GridIcon::SearchFilter: name = u"search-filter"_s; break;
    case GridIcon::Print: name = u"print"_s; break;
    }
    // Print, for example, gives the path :/tirsa/listview/print.svg.
    return QIcon(u":/tirsa/listview/%1.svg"_s.arg(name));
}

} // namespace tirsa::listview
