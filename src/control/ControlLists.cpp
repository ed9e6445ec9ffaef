/*
 * Builds the control lists once as data: a window description, radio criteria, SQL, display
 * formats, printout template and a `prepare` function that turns user or command-line choices into
 * statement parameters. Choices are looked up case-insensitively and range-checked, and bad values
 * throw db::DbError with a user message. The statement's own parameters are laid over the choices.
 * The same static list feeds the report registry, the export registry and, elsewhere, the window
 * factories, so all of them query alike. Lambdas keep pointers into that list, which stays valid
 * because it is built once and never changed.
 */
#include "ControlLists.h"

#include "app/FieldDefs.h"
#include "data/ControlQueries.h"
#include "data/DueQueries.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/JetDate.h"
#include "listview/ListRegistry.h"
#include "report/ListFrame.h"
#include "report/Registry.h"

using namespace Qt::StringLiterals;

namespace tirsa::control {

using app::ListCommand;
using app::defs::col;

namespace {

// Display formats used by the printout columns and by the salary list's grid.
const QString kMoney = u"#,###0.00"_s;
const QString kDate = u"dd.mm.yyyy"_s;

// --- the choices

const QVariant* findChoice(const db::Params& p, const QString& name)
{
    // Name matching ignores case, and a present but invalid or null value counts as left out, so
    // callers fall back to their default. The returned pointer points into `p` and lives only as
    // long as `p` does.
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0 && it.value().isValid() && !it.value().isNull()) return &it.value();
    return nullptr;
}

// A whole-number choice in [min, max], `fallback` when left out.
int intChoice(const db::Params& p, const QString& name, int fallback, int min, int max)
{
    const QVariant* v = findChoice(p, name);
    if (!v) return fallback;
    bool ok = false;
    const qlonglong n = v->toLongLong(&ok);
    // Rejects non-numbers, values outside [min, max] and doubles with a fraction: 2.5 converts to
    // some whole number that differs from 2.5, so it throws, while 3.0 passes as 3.
    if (!ok || n < min || n > max || (v->typeId() == QMetaType::Double && double(n) != v->toDouble()))
        throw db::DbError(u"%1 %2 ile %3 arasında bir tam sayı olmalı: %4"_s.arg(name).arg(min).arg(max).arg(v->toString()));
    return int(n);
}

// "Bugun": a date, a day number or dd.MM.yyyy; `today` when left out.
QDate dateChoice(const db::Params& p, const QString& name, const QDate& today)
{
    const QVariant* v = findChoice(p, name);
    if (!v) return today;
    QDate d;
    // Date values are taken as they are, and strings must match dd.MM.yyyy exactly. Any other type
    // is read as a day number and converted by JetDate; zero and negative numbers are rejected.
    if (v->typeId() == QMetaType::QDate)
        d = v->toDate();
    else if (v->typeId() == QMetaType::QDateTime)
        d = v->toDateTime().date();
    else if (v->typeId() == QMetaType::QString)
        d = QDate::fromString(v->toString(), u"dd.MM.yyyy"_s);
    else {
        bool ok = false;
        const double n = v->toDouble(&ok);
        if (ok && n > 0 && n < 2958466) d = db::JetDate::toDate(n); // up to 31.12.9999
    }
    // Unparsable strings and out-of-range numbers end up here as an invalid date.
    if (!d.isValid()) throw db::DbError(u"%1 bir tarih olmalı (gg.aa.yyyy): %2"_s.arg(name, v->toString()));
    return d;
}

// Unlike findChoice, a name counts here even when its value is null, so a null statement parameter
// still overrides a choice of the same name.
bool hasName(const db::Params& p, const QString& name)
{
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The choices with the statement's parameters laid over them.
db::Params merged(const db::Params& choices, const db::Params& statement)
{
    // Statement keys win, matched without regard to case: "gun" among the choices and "Gun" in the
    // statement yield one entry, the statement's "Gun".
    db::Params out;
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        if (!hasName(statement, it.key())) out.insert(it.key(), it.value());
    for (auto it = statement.cbegin(); it != statement.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}

// Captures the number of criteria: with four criteria "Kriter" must be 0 to 3, so 4 throws. The
// default 0 matches the first radio, which the window checks on opening.
PrepareParams criterionChoice(int count)
{
    return [count](const db::Params& choices, const QDate& today) {
        const int criterion = intChoice(choices, u"Kriter"_s, 0, 0, count - 1);
        return merged(choices, data::criterionParams(criterion, dateChoice(choices, u"Bugun"_s, today)));
    };
}

// "Gun" defaults to 1, while "Ay" and "Yil" default to the month and year of "Bugun", which may
// itself be given. "Secim" is limited to 0 to 2, the three salary criteria.
db::Params preparePay(const db::Params& choices, const QDate& today)
{
    data::PayCriteria c;
    c.today = dateChoice(choices, u"Bugun"_s, today);
    c.selection = data::PaySelection(intChoice(choices, u"Secim"_s, 0, 0, 2));
    c.day = intChoice(choices, u"Gun"_s, 1, 1, 31);
    c.month = intChoice(choices, u"Ay"_s, c.today.month(), 1, 12);
    c.year = intChoice(choices, u"Yil"_s, c.today.year(), 1990, 2500);
    // "Secim", "Gun" and "Bugun" are written back normalised. "Bugun" becomes a whole day number,
    // which dateChoice's number branch reads again, so `prepare` can be run a second time on its
    // own result.
    const db::Params chosen{{u"Secim"_s, int(c.selection)}, {u"Gun"_s, c.day}, {u"Bugun"_s, qint64(db::JetDate::fromDate(c.today))}};
    return merged(merged(choices, chosen), data::payCheckParams(c));
}

// Looks ahead 10 days by default, at most 3650. The day count is written back so that the result
// shows it even when it was left out.
db::Params prepareDue(const db::Params& choices, const QDate& today)
{
    const QDate day = dateChoice(choices, u"Bugun"_s, today);
    const int days = intChoice(choices, u"Gun"_s, 10, 0, 3650);
    return merged(merged(choices, {{u"Gun"_s, days}}), data::dueListParams(day, days));
}

// --- the printouts

report::ListColumn lineNumber() { return {u"Sıra No"_s, u"LINE#"_s, 12, {}, Qt::AlignRight}; }

// A framed list with its running line number first; the spreadsheet export leaves the number out.
report::Template framedWithLineNumbers(const QString& title, std::vector<report::ListColumn> columns)
{
    // The line-number column is inserted before the frame is built, so the printed layout includes
    // it. Only the table columns lose it afterwards.
    report::ListFrameDef d;
    d.title = title;
    d.style = report::FrameStyle::Framed;
    d.fontSize = 7.5;
    d.columns = std::move(columns);
    d.columns.insert(d.columns.begin(), lineNumber());
    report::Template t = report::makeListFrame(d);
    std::erase_if(t.table, [](const report::TableColumn& c) { return c.field == u"LINE#"; });
    return t;
}

// Salary printout: captions repeat and a summary line is labelled "Toplam : ". The four money
// columns set the last flag, which the other columns leave off.
report::Template payTemplate()
{
    report::ListFrameDef d;
    d.title = u"Maaş/Tahakkuk Kontrol Formu Raporu"_s;
    d.repeatCaptions = true;
    d.summaryLabel = u"Toplam : "_s;
    const Qt::Alignment right = Qt::AlignRight;
    d.columns = {
        {u"Personel"_s, u"AdSoyad"_s, 38},
        {u"Firma"_s, u"Firma"_s, 32},
        {u"Maaş Günü"_s, u"MaasGun"_s, 20, {}, Qt::AlignHCenter},
        {u"Aylık Maaş"_s, u"Maas"_s, 25, kMoney, right, false, false, true},
        {u"Maaş/Hak. Tut."_s, u"MaasToplam"_s, 25, kMoney, right, false, false, true},
        {u"Kesinti Tut."_s, u"KesToplam"_s, 25, kMoney, right, false, false, true},
        {u"Tahakkuk"_s, u"Tahakkuk"_s, 25, kMoney, right, false, false, true},
    };
    return report::makeListFrame(d);
}

report::Template passportTemplate()
{
    return framedWithLineNumbers(u"Pasaport Kontrol Formu Raporu"_s, {
                                                                         {u"Personel"_s, u"AdSoyad"_s, 36},
                                                                         {u"Firma"_s, u"Firma"_s, 30},
                                                                         {u"Pasaport Seri No"_s, u"PasaportSeriNo"_s, 24},
                                                                         {u"Pasaportun Alındığı Yer"_s, u"PasaportAlinanYer"_s, 46},
                                                                         {u"Pasaport Temdit Tarihi"_s, u"PasaportTemditTarih"_s, 36, kDate},
                                                                     });
}

report::Template visaTemplate()
{
    return framedWithLineNumbers(u"Vize Kontrol Formu Raporu"_s, {
                                                                     {u"Personel"_s, u"AdSoyad"_s, 40},
                                                                     {u"Firma"_s, u"Firma"_s, 34},
                                                                     {u"Vize Başl. Tarihi"_s, u"VizeBasTarih"_s, 22, kDate},
                                                                     {u"Vize Bitiş Tarihi"_s, u"VizeBitTarih"_s, 22, kDate},
                                                                     {u"Ülke / Bölge Adı"_s, u"Ulke"_s, 30},
                                                                 });
}

// The frame of every vehicle printout.
report::Template vehicleTemplate()
{
    report::ListFrameDef d;
    d.title = u"Araç Kontrol Formu Raporu"_s;
    d.repeatCaptions = true;
    d.fontSize = 7.5;
    d.columns = {
        {u"Firma"_s, u"Firma"_s, 30},
        {u"Plaka No"_s, u"PlakaNo"_s, 19},
        {u"Marka"_s, u"Marka"_s, 17},
        {u"Model"_s, u"Model"_s, 19},
        {u"Model Yılı"_s, u"ModelYili"_s, 15, {}, Qt::AlignHCenter},
        {u"Trafik Sig. Tar."_s, u"TrafikSig"_s, 21, kDate},
        {u"Kasko Tar."_s, u"KaskoSig"_s, 16, kDate},
        {u"Muayene"_s, u"Muayene"_s, 16, kDate},
        {u"Çevre Pulu"_s, u"CevrePulu"_s, 17, kDate},
    };
    return report::makeListFrame(d);
}

// --- the windows

app::ListWindowDef window(const char* cls, const QString& caption, app::IconKind icon, QList<listview::ListColumn> columns)
{
    app::ListWindowDef w;
    w.windowClass = QString::fromLatin1(cls);
    w.caption = caption;
    w.title = u"             "_s + caption;
    w.icon = icon;
    w.toolbar = {{ListCommand::Report, u"       &Rapor       "_s, QString()}, {ListCommand::Close, u"&Kapat"_s, u"İptal"_s}};
    w.reportPrintsAtOnce = true;
    w.doubleClickEdits = false;
    w.groupStatistics = false;
    w.columns = std::move(columns);
    return w;
}

// A list chosen by one criterion of its radio group ("Kriter"); a list of persons opens the
// person's record from a row.
ControlListDef criterionList(const char* key, const app::ListWindowDef& window, const QStringList& criteria, const QString& sql,
                             const QString& reportTitle, report::Template (*makeTemplate)(), bool opensPerson)
{
    ControlListDef d;
    d.key = QString::fromLatin1(key);
    d.window = window;
    // Turns double-click editing back on only for lists of persons.
    d.window.doubleClickEdits = opensPerson;
    d.criteria = criteria;
    d.sql = sql;
    d.choices = {u"Kriter"_s, u"Bugun"_s};
    // Defaults come from the criterion count, so the allowed "Kriter" range always equals the
    // number of radios.
    d.prepare = criterionChoice(int(criteria.size()));
    d.reportTitle = reportTitle;
    d.makeTemplate = makeTemplate;
    d.opensPerson = opensPerson;
    return d;
}

// Order is salary, passport, visa, vehicle, then the due list. The salary and due lists are built
// by hand because their choices differ from a single radio group.
QList<ControlListDef> makeLists()
{
    QList<ControlListDef> lists;
    {
        ControlListDef d;
        d.key = QString::fromLatin1(kMaasKontrol);
        d.window = window("FrmMaasKontrol", u"Personel Maaş/Tahakkuk kontrol formu"_s, app::IconKind::Salary,
                          {col(u"Personel"_s, u"AdSoyad"_s, 180), col(u"Firma"_s, u"Firma"_s, 160), col(u"Maaş Günü"_s, u"MaasGun"_s, 75),
                           col(u"Maaş"_s, u"Maas"_s).right(), col(u"Maaş Toplamı"_s, u"MaasToplam"_s).right(),
                           col(u"Kesinti Toplamı"_s, u"KesToplam"_s).right(), col(u"Tahakkuk"_s, u"Tahakkuk"_s).right()});
        // Replaces the indented caption that window() made with a differently worded title.
        d.window.title = u"             Personel Maaş/Tahakkuk Kontrol Formu"_s;
        d.criteria = {u"Bugün ödenmesi gereken maaşlar."_s, u"Elle gün seçimi."_s, u"Tüm personeller."_s};
        d.sql = data::payCheckSql();
        // Only the window's grid gets these money formats; the printout sets its own formats in
        // payTemplate.
        for (const char* f : {"Maas", "MaasToplam", "KesToplam", "Tahakkuk"}) d.formats.append({QString::fromLatin1(f), kMoney});
        d.choices = {u"Secim"_s, u"Gun"_s, u"Ay"_s, u"Yil"_s, u"Bugun"_s};
        d.prepare = preparePay;
        d.reportTitle = u"Maaş/Tahakkuk Kontrol Formu Raporu"_s;
        d.makeTemplate = payTemplate;
        lists << d;
    }
    lists << criterionList(
        kPasaportKontrol,
        window("FrmPasKontrol", u"Pasaport Kontrol Formu"_s, app::IconKind::Passport,
               {col(u"Personel"_s, u"AdSoyad"_s, 180), col(u"Firma"_s, u"Firma"_s, 160),
                col(u"Pasaport Seri No"_s, u"PasaportSeriNo"_s, 120), col(u"Pasaportun Alındığı Yer"_s, u"PasaportAlinanYer"_s, 230),
                col(u"Pasaport Temdit Tarihi"_s, u"PasaportTemditTarih"_s, 140)}),
        {u"Süresi dolan pasaportlar"_s, u"30 gün içinde süresi dolacak pasaportlar"_s,
         u"Süresinin dolmasına 30 günden fazla olan pasaportlar"_s, u"Tüm pasaportlar"_s},
        data::passportCheckSql(), u"Pasaport Kontrol Formu Raporu"_s, passportTemplate, true);
    lists << criterionList(kVizeKontrol,
                           window("FrmVizeKontrol", u"Vize Kontrol Formu"_s, app::IconKind::Visa,
                                  {col(u"Personel"_s, u"AdSoyad"_s, 180), col(u"Firma"_s, u"Firma"_s, 160),
                                   col(u"Vize Başlangıç Tarihi"_s, u"VizeBasTarih"_s, 130),
                                   col(u"Vize Bitiş Tarihi"_s, u"VizeBitTarih"_s, 120), col(u"Ülke"_s, u"Ulke"_s, 150)}),
                           {u"Süresi dolan vizeler"_s, u"30 gün içinde süresi dolacak vizeler"_s,
                            u"Süresinin dolmasına 30 günden fazla olan vizeler"_s, u"Tüm vizeler"_s},
                           data::visaCheckSql(), u"Vize Kontrol Formu Raporu"_s, visaTemplate, true);
    lists << criterionList(
        kAracKontrol,
        window("FrmAracKontrol", u"Araç Kontrol Formu"_s, app::IconKind::VehicleCheck,
               {col(u"Firma"_s, u"Firma"_s, 160), col(u"Plaka No"_s, u"PlakaNo"_s, 90), col(u"Araç No"_s, u"AracNo"_s, 60),
                col(u"Marka"_s, u"Marka"_s, 100), col(u"Model"_s, u"Model"_s, 100), col(u"Model Yılı"_s, u"ModelYili"_s, 70),
                col(u"Trafik Sig."_s, u"TrafikSig"_s, 85), col(u"Kasko Sig."_s, u"KaskoSig"_s, 85), col(u"Muayene"_s, u"Muayene"_s, 85),
                col(u"Çevre Pulu"_s, u"CevrePulu"_s, 85)}),
        {u"Süresi Dolan Trafik Sigortaları"_s, u"Süresi 30 Gün İçinde Dolacak Trafik Sigortaları"_s, u"Süresi Dolan Kasko Sigortaları"_s,
         u"Süresi 30 Gün İçinde Dolacak Kasko Sigortaları"_s, u"Süresi Dolan Araç Muayeneleri"_s,
         u"Süresi 30 Gün İçinde Dolacak Araç Muayeneleri"_s, u"Süresi Dolan Çevre Pulları"_s,
         u"Süresi 30 Gün İçinde Dolacak Çevre Pulları"_s, u"Tüm Araçlar"_s},
        data::vehicleCheckSql(), u"Araç Kontrol Formu Raporu"_s, vehicleTemplate, false);
    {
        ControlListDef d;
        d.key = QString::fromLatin1(kYaklasanlar);
        d.window = window("FrmYaklasanlar", u"Yaklaşan Tarihler"_s, app::IconKind::DueDates,
                          {col(u"Tür"_s, u"Tur"_s, 260), col(u"Tarih"_s, u"Tarih"_s, 90),
                           app::defs::col(u"Kalan Gün"_s, u"KalanGun"_s, 75).right(), col(u"Personel / Plaka"_s, u"Ad"_s, 190),
                           col(u"Firma"_s, u"Firma"_s, 190)});
        // The due list has only Close and no report title, so registerControlPrintouts skips it;
        // it is still exported.
        d.window.toolbar = {{ListCommand::Close, u"&Kapat"_s, u"İptal"_s}};
        d.sql = data::dueListSql();
        d.formats = {{u"Tarih"_s, u"dd.mm.yyyy"_s}};
        d.choices = {u"Gun"_s, u"Bugun"_s};
        d.prepare = prepareDue;
        lists << d;
    }
    return lists;
}

} // namespace

const QList<ControlListDef>& controlLists()
{
    // Built on the first call; since it is never modified, pointers to its elements stay valid for
    // the whole program.
    static const QList<ControlListDef> lists = makeLists();
    return lists;
}

const ControlListDef* controlList(const QString& key)
{
    // The key is matched without regard to case, the window class exactly; the first match is
    // returned.
    for (const ControlListDef& d : controlLists())
        if (d.key.compare(key, Qt::CaseInsensitive) == 0 || d.window.windowClass == key) return &d;
    return nullptr;
}

void registerControlPrintouts(report::Registry& registry)
{
    for (const ControlListDef& d : controlLists()) {
        // Lists without a report title, such as the due list, get no printout.
        if (d.reportTitle.isEmpty()) continue;
        report::PrintoutDef p;
        p.kind = d.key;
        p.title = d.reportTitle;
        p.module = d.window.windowClass; // the window holds its printout
        p.sql = d.sql;
        p.params = d.choices;
        p.makeTemplate = d.makeTemplate;
        // `prepare` is copied into the lambda, so the printout does not depend on the list entry.
        const PrepareParams prepare = d.prepare;
        // The given parameters are replaced wholesale; nothing is lost, because the prepared
        // result also holds the choices.
        p.defaults = [prepare](db::Params& params) { params = prepare(params, QDate::currentDate()); };
        registry.add(std::move(p));
    }
}

void registerControlExports()
{
    for (const ControlListDef& d : controlLists()) {
        listview::ListDefinition l;
        l.name = d.key;
        l.caption = d.window.caption;
        l.columns = d.window.columns;
        const ControlListDef* def = &d;
        // Each call makes a fresh dataset named as the window's own query, with default choices
        // for the current date.
        l.makeDataset = [def](db::Database& db) {
            auto ds = std::make_unique<db::Dataset>(db, def->window.windowClass + u"Q"_s, def->sql);
            for (const auto& [field, format] : def->formats) ds->setDisplayFormat(field, format);
            const db::Params params = def->prepare({}, QDate::currentDate());
            for (auto it = params.cbegin(); it != params.cend(); ++it) ds->setParam(it.key(), it.value());
            return ds;
        };
        l.prepareParams = [def](db::Params& params) { params = def->prepare(params, QDate::currentDate()); };
        l.params = d.choices;
        listview::ListRegistry::instance().add(l);
    }
}

} // namespace tirsa::control
