/*
 * Keeps the program's printout definitions and opens them. Registry maps each kind to its
 * PrintoutDef. ReportModule builds each printout's template once, keeps it, and runs the query on
 * every open(). ReportModules owns the modules by name. openPrintout() is the one-shot path: it
 * finds the definition, acquires its module, opens it, and releases the module on every exit,
 * which drops the templates it kept. The parameter helpers match names without regard to case.
 */
#include "Registry.h"

#include "db/AccessGuard.h"
#include "db/TurkishText.h"

using namespace Qt::StringLiterals;

namespace tirsa::report {

Registry& Registry::instance()
{
    // A function-local static, built on first use and shared by every caller.
    static Registry r;
    return r;
}

void Registry::add(PrintoutDef def)
{
    // The key is lower-cased, so adding "AracListesi" after "araclistesi" replaces the earlier
    // entry.
    const QString key = def.kind.toLower();
    m_defs[key] = std::move(def);
}

namespace {

// "Araç Listesi", "AracListesi" and "arac-listesi" name the same printout.
QString looseName(const QString& s)
{
    QString out;
    // The name is lower-cased and only letters and digits are kept. For example, "Arac-Listesi"
    // and "Arac Listesi" both become "araclistesi".
    for (QChar c : db::TurkishText::toAscii(s).toLower())
        if (c.isLetterOrNumber()) out += c;
    return out;
}

} // namespace

const PrintoutDef* Registry::find(const QString& kindOrTitle) const
{
    // An exact lower-case key is looked up first. Only when that misses does the linear loose scan
    // run, and the first match in kind order wins if two names loosen alike.
    const auto it = m_defs.find(kindOrTitle.toLower());
    if (it != m_defs.end()) return &it->second;
    const QString wanted = looseName(kindOrTitle);
    for (const auto& [key, def] : m_defs)
        if (looseName(def.kind) == wanted || looseName(def.title) == wanted) return &def;
    return nullptr;
}

QList<const PrintoutDef*> Registry::all() const
{
    QList<const PrintoutDef*> out;
    for (const auto& [key, def] : m_defs) out << &def;
    return out;
}

QVariant paramValue(const db::Params& params, const QString& name)
{
    // A linear scan: when keys differ only in case, the first in the parameters' iteration order
    // wins.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

std::optional<QDate> dateParam(const db::Params& params, const QString& name)
{
    const QVariant v = paramValue(params, name);
    // A null value counts as not given, the same as an absent one.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    // Typed dates are returned directly. An invalid typed date falls through to the text formats
    // and ends in the throw.
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    // "d.M.yyyy" also accepts two-digit days and months, so it catches single-digit forms that
    // "dd.MM.yyyy" rejects.
    for (const QString& format : {u"dd.MM.yyyy"_s, u"d.M.yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid()) return d;
    }
    // An empty or blank text also reaches this throw.
    throw ReportError(u"%1 bir tarih olmalı (gg.aa.yyyy): %2"_s.arg(name, v.toString()));
}

Report ReportModule::open(db::Database& db, const PrintoutDef& def, const db::Params& given)
{
    // A copy, so `defaults` can fill gaps without touching the caller's parameters.
    db::Params params = given;
    // Defaults run before the check, so a parameter they fill counts as given.
    if (def.defaults) def.defaults(params);
    for (const QString& p : def.params) {
        bool given = false;
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(p, Qt::CaseInsensitive) == 0) given = true;
        if (!given) throw ReportError(u"\"%1\" raporu için \"%2\" değeri verilmedi."_s.arg(def.title, p));
    }
    // A layout is chosen only when both layoutOf and makeLayout are set; -1 means the single
    // makeTemplate template. For example, kind "X" with layout 2 is kept under the key "X/2".
    const int layout = def.layoutOf && def.makeLayout ? def.layoutOf(params) : -1;
    const QString key = layout < 0 ? def.kind : u"%1/%2"_s.arg(def.kind).arg(layout);
    auto t = m_templates.find(key);
    // The builder runs before emplace, so a builder that throws leaves no entry and is tried again
    // on the next open.
    if (t == m_templates.end()) t = m_templates.emplace(key, layout < 0 ? def.makeTemplate() : def.makeLayout(layout)).first;
    Report r;
    r.tpl = t->second;
    r.title = def.title;
    // A custom query wins; otherwise the fixed statement runs read-only with the filled
    // parameters.
    r.data = def.query ? def.query(db, params) : db.queryReadOnly(def.sql, params);
    // Printing needs the print right of what the printout reads: its statement, or the tables
    // the columns of a query put together elsewhere come from.
    if (const db::AccessGuard* guard = db.accessGuard()) {
        // The statement, the key table and every result column's table are joined into one text
        // for the guard; a non-empty refusal stops the printout.
        QStringList read{def.sql, def.keyTable};
        for (const db::Column& c : std::as_const(r.data.columns)) read << c.table;
        if (const QString refusal = guard->printRefusal(read.join(u' ')); !refusal.isEmpty()) throw ReportError(refusal);
    }
    // Validation runs only after the rows are bound and access has been granted.
    validate(r);
    return r;
}

ReportModules& ReportModules::instance()
{
    static ReportModules m;
    return m;
}

ReportModule& ReportModules::acquire(const QString& name)
{
    // operator[] inserts an empty slot for an unknown name, which is filled right away, so acquire
    // never returns a null module.
    auto& slot = m_modules[name];
    if (!slot) slot = std::make_unique<ReportModule>(name);
    return *slot;
}

bool ReportModules::exists(const QString& name) const { return m_modules.count(name) > 0; }

void ReportModules::release(const QString& name) { m_modules.erase(name); }

Report openPrintout(db::Database& db, const QString& kind, const db::Params& params)
{
    const PrintoutDef* def = Registry::instance().find(kind);
    if (!def) throw ReportError(u"Böyle bir rapor yok: %1"_s.arg(kind));
    // The destructor runs whether open() returns or throws, so the module is released on every
    // path out.
    struct Release {
        QString name;
        ~Release() { ReportModules::instance().release(name); }
    } release{def->module};
    return ReportModules::instance().acquire(def->module).open(db, *def, params);
}

} // namespace tirsa::report
