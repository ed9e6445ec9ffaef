#pragma once

#include "Layout.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tirsa::report {

// One printout the program knows: the module that holds it, its template, its query and the
// query's parameters.
struct PrintoutDef {
    QString kind;   // name used on the command line ("AracListesi")
    QString title;  // the report's own name ("Araç Listesi")
    QString module; // "Report1" ... "Report6"
    QString sql;
    QString idParam; // the parameter `--id` binds; empty when the printout takes no key
    // The table whose ID the key names, for printouts of a record's lines: the record exists
    // without lines (an empty report), or not at all (a mistake). Empty: no rows means no record.
    QString keyTable;
    QStringList params; // every parameter the query needs
    std::function<Template()> makeTemplate;
    // Fills the parameters the caller left out (a period defaults to the current month); may be empty.
    std::function<void(db::Params&)> defaults;
    // A printout whose query and layout follow the caller's choices (a report dialog's filters):
    // `query` puts the query together for the parameters and returns its rows, derived columns
    // included (empty: `sql` runs as it stands); `layoutOf` picks one of several layouts, built by
    // `makeLayout` and kept per layout (empty: `makeTemplate`). Both may throw ReportError.
    std::function<db::ResultSet(db::Database&, const db::Params&)> query;
    std::function<int(const db::Params&)> layoutOf;
    std::function<Template(int)> makeLayout;
};

// A parameter of a printout by name, without regard to case; invalid when not given.
QVariant paramValue(const db::Params& params, const QString& name);
// A parameter that names a day: a date, or a text "gg.aa.yyyy", "g.a.yyyy" or "yyyy-aa-gg"; none
// when not given or null. Throws ReportError for anything else.
std::optional<QDate> dateParam(const db::Params& params, const QString& name);

// Every printout registered so far, by kind. The engine has none of its own; each subsystem
// registers its printouts through add() at start-up.
class Registry {
public:
    static Registry& instance();
    void add(PrintoutDef def); // replaces a kind registered before
    // By kind or by title, without regard to case, blanks, dashes or Turkish letters; nullptr when unknown.
    const PrintoutDef* find(const QString& kindOrTitle) const;
    QList<const PrintoutDef*> all() const; // in kind order

private:
    Registry() = default;
    std::map<QString, PrintoutDef> m_defs; // key: kind in lower case
};

// A report module: a container of templates and their queries, made when one of its printouts is
// first needed and freed when its user lets it go. Templates are built on first use and kept
// while the module lives; each open() runs the query afresh.
class ReportModule {
public:
    explicit ReportModule(QString name)
        : m_name(std::move(name))
    {
    }
    const QString& name() const { return m_name; }

    // Builds the printout's template (once), runs its query with `params` read-only, binds the
    // rows and validates the fields. Throws db::DbError (query) or ReportError (template,
    // missing parameter).
    Report open(db::Database& db, const PrintoutDef& def, const db::Params& params);

private:
    QString m_name;
    std::map<QString, Template> m_templates; // key: kind, or kind/layout
};

// The program-wide references of the report modules.
class ReportModules {
public:
    static ReportModules& instance();
    ReportModule& acquire(const QString& name); // creates the module if absent
    bool exists(const QString& name) const;
    void release(const QString& name); // frees the module and clears its reference

private:
    std::map<QString, std::unique_ptr<ReportModule>> m_modules;
};

// Opens a printout in its module and frees the module afterwards (the print-once path).
Report openPrintout(db::Database& db, const QString& kind, const db::Params& params);

} // namespace tirsa::report
