/*
 * Holds the program's list definitions in one process-wide registry, found by name regardless of
 * case. Adding a name that already exists overwrites that entry in place, so its position in
 * names() stays the same.
 */
#include "ListRegistry.h"

using namespace Qt::StringLiterals;

namespace tirsa::listview {

// A record-count summary on the given field, labelled and shown with thousands grouping.
GroupSummary defaultGroupCount(const QString& firstField) { return {firstField, SummaryKind::Count, u"Kayıt Sayısı : "_s, u"#,###"_s}; }

ListRegistry& ListRegistry::instance()
{
    static ListRegistry registry;
    return registry;
}

void ListRegistry::add(const ListDefinition& list)
{
    for (ListDefinition& l : m_lists) {
        if (l.name.compare(list.name, Qt::CaseInsensitive) == 0) {
            l = list;
            return;
        }
    }
    m_lists.append(list);
}

const ListDefinition* ListRegistry::find(const QString& name) const
{
    for (const ListDefinition& l : m_lists)
        if (l.name.compare(name, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

QStringList ListRegistry::names() const
{
    QStringList n;
    for (const ListDefinition& l : m_lists) n << l.name;
    return n;
}

} // namespace tirsa::listview
