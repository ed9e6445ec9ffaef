/*
 * Builds the eight date-range summary lists as report printouts, each driven by one row of a fixed
 * table of module, title and query. A code from 1 to 8 picks the row; `summary` rejects any other
 * code, so every exported function except `summaryTitle` throws for it. `summaryRows` binds the
 * day range, drops the company filter when no company is given, and for relatives' kinds appends a
 * degree text column. `columnsOf` gives the matching printed layout. `registerSummaryLists` adds
 * one printout per code plus a headless one that reads the code from its TUR parameter.
 */
#include "SummaryLists.h"

#include "data/VehicleStatistics.h"
#include "report/ListFrame.h"
#include "report/Registry.h"

using namespace Qt::StringLiterals;

namespace tirsa::forms {

using report::ListColumn;
using report::ReportError;

namespace {

// Display format applied to every date column that `columnsOf` builds through its `date` helper.
const QString kDate = u"dd.mm.yyyy"_s;
// Cut out of the query when no company is chosen.
const QString kCompanyFilter = u" and Firma.Firma=:FR"_s;

// One summary kind. `module` names the report module that holds the printout; `sql` selects the
// fields that `columnsOf` prints for the same code.
struct Summary {
    const char* module;
    const char16_t* title;
    const char16_t* sql;
    // The relatives' degree codes that have a text; 0: the kind shows no degree.
    int degrees;
};

// Indexed by code minus one: entry 0 is code 1 and entry 7 is code 8, so the order must follow the
// code list in the header.
const Summary kSummaries[kSummaryCount] = {
    {"Report1", u"Personel İçin Vizite Kağıdı Raporu",
     u"SELECT VizitePer.ViziteCikisTarih, Personel.AdSoyad, Personel.GirisTarih, Firma.Firma, VizitePer.BelgeDuzenTarih FROM Firma RIGHT "
     u"JOIN (Personel INNER JOIN VizitePer ON Personel.ID=VizitePer.PersonelID) ON Firma.ID=Personel.FirmaID Where "
     u"VizitePer.BelgeDuzenTarih Between :T1 and :T2 and Firma.Firma=:FR ORDER BY VizitePer.BelgeDuzenTarih DESC",
     0},
    {"Report2", u"Personel Yakını İçin Vizite Kağıdı Raporu",
     u"SELECT Personel.AdSoyad, ViziteYakin.Yakin_AdSoyad, ViziteYakin.Yakin_Derece, ViziteYakin.BelgeTarih, Firma.Firma FROM Firma "
     u"INNER JOIN (Personel INNER JOIN ViziteYakin ON Personel.ID = ViziteYakin.PersonelID) ON Firma.ID = Personel.FirmaID Where "
     u"ViziteYakin.BelgeTarih Between :T1 and :T2 and Firma.Firma=:FR Order By ViziteYakin.BelgeTarih DESC",
     2},
    {"Report2", u"Personel Yakını İçin Sağlık Belgesi Raporu",
     u"SELECT Personel.AdSoyad, YakinSaglik.BelgeTarih, YakinSaglik.Yakin_Derece, YakinSaglik.Yakin_AdSoyad, Firma.Firma FROM Firma "
     u"RIGHT JOIN (Personel INNER JOIN YakinSaglik ON Personel.ID = YakinSaglik.PersonelID) ON Firma.ID = Personel.FirmaID Where "
     u"YakinSaglik.BelgeTarih Between :T1 and :T2 and Firma.Firma=:FR Order By YakinSaglik.BelgeTarih DESC",
     4},
    {"Report2", u"Personel İşe Giriş Bildirgesi Raporu",
     u"SELECT Personel.AdSoyad, IseGiris.Is_BasTarih, Departman.Departman, Firma.Firma, Gorev.Gorev FROM Firma INNER JOIN (Gorev "
     u"RIGHT JOIN (Departman RIGHT JOIN (Personel INNER JOIN IseGiris ON Personel.ID=IseGiris.PersonelID) ON "
     u"Departman.ID=Personel.DepartmanID) ON Gorev.ID=Personel.GorevID) ON Firma.ID=IseGiris.FirmaID Where IseGiris.Is_BasTarih "
     u"Between :T1 and :T2 and Firma.Firma=:FR Order by IseGiris.Is_BasTarih DESC",
     0},
    {"Report2", u"İŞKUR İşten Ayrılma Bildirgesi Raporu",
     u"SELECT IAB.Is_Cikis, Personel.AdSoyad, Firma.Firma, Departman.Departman, Gorev.Gorev FROM Gorev RIGHT JOIN (Departman RIGHT "
     u"JOIN (Firma RIGHT JOIN (Personel INNER JOIN IAB ON Personel.ID = IAB.PersonelID) ON Firma.ID = IAB.FirmaID) ON Departman.ID = "
     u"Personel.DepartmanID) ON Gorev.ID = Personel.GorevID Where IAB.Is_Cikis Between :T1 and :T2 and Firma.Firma=:FR Order by "
     u"IAB.Is_Cikis DESC",
     0},
    {"Report3", u"İŞKUR İşsizlik Ödeneği Talep Dilekçesi Raporu",
     u"SELECT Personel.AdSoyad, Firma.Firma, IABDil.Hiz_Son_Tarih, IABDil.Belge_Tarih FROM Firma RIGHT JOIN (Personel INNER JOIN "
     u"IABDil ON Personel.ID = IABDil.PersonelID) ON Firma.ID = Personel.FirmaID Where IABDil.Belge_Tarih Between :T1 and :T2 and "
     u"Firma.Firma=:FR Order by IABDil.Belge_Tarih DESC",
     0},
    {"Report3", u"Personel  Hizmet Akdi Raporu",
     u"SELECT IsAkit.Akit_Bas, IsAkit.Akit_Bit, IsAkit.Akit_Tarih, Personel.AdSoyad, Firma.Firma FROM Firma INNER JOIN (Personel "
     u"INNER JOIN IsAkit ON Personel.ID = IsAkit.PersonelID) ON Firma.ID = IsAkit.FirmaID Where IsAkit.Akit_Tarih Between :T1 and :T2 "
     u"and Firma.Firma=:FR Order By IsAkit.Akit_Tarih DESC",
     0},
    {"Report2", u"Sigortalı Bildirim Belgesi Raporu",
     u"SELECT Personel.AdSoyad, SSKEk7.Is_BasTarih, Departman.Departman, Firma.Firma, Gorev.Gorev FROM Firma INNER JOIN (Gorev RIGHT "
     u"JOIN (Departman RIGHT JOIN (Personel INNER JOIN SSKEk7 ON Personel.ID=SSKEk7.PersonelID) ON Departman.ID=Personel.DepartmanID) "
     u"ON Gorev.ID=Personel.GorevID) ON Firma.ID=SSKEk7.FirmaID Where SSKEk7.Is_BasTarih Between :T1 and :T2 and Firma.Firma=:FR "
     u"Order by SSKEk7.Is_BasTarih DESC",
     0},
};

// The single range check behind most lookups. For example, code 3 returns kSummaries[2], while 0
// or 9 throws.
const Summary& summary(int code)
{
    if (code < 1 || code > kSummaryCount) throw ReportError(u"TUR 1 ile %1 arasında bir sayı olmalı: %2"_s.arg(kSummaryCount).arg(code));
    return kSummaries[code - 1];
}

// Looked up with degree code minus one. A kind's `degrees` caps how many of these it uses: kind 2
// (degrees 2) reaches only "Eş" and "Çocuk", and kind 3 (degrees 4) reaches all four.
const char16_t* const kDegrees[] = {u"Eş", u"Çocuk", u"Anne", u"Baba"};

QVariant param(const db::Params& params, const QString& name) { return report::paramValue(params, name); }

// A day the range needs: given, and a date.
QDate dayParam(const db::Params& params, const QString& name)
{
    // Unlike a bad code, a missing or unreadable date is turned into a report error here and not
    // passed on as an empty value.
    const std::optional<QDate> d = report::dateParam(params, name);
    if (!d) throw ReportError(u"%1 bir tarih olmalı (gg.aa.yyyy): boş"_s.arg(name));
    return *d;
}

int codeParam(const db::Params& params)
{
    const QVariant v = param(params, u"TUR"_s);
    bool ok = false;
    // Text before number, so " 5 " gives 5 and "abc" fails the conversion.
    const int code = v.toString().trimmed().toInt(&ok);
    if (!ok) throw ReportError(u"TUR 1 ile %1 arasında bir sayı olmalı: %2"_s.arg(kSummaryCount).arg(v.toString()));
    summary(code); // throws outside 1 to 8
    return code;
}

// Widths in mm of the printable 190: each heading fits on its one line.
std::vector<ListColumn> columnsOf(int code)
{
    // The `text` and `date` helpers differ only in format and alignment: dates are centred and
    // formatted with kDate.
    auto text = [](const char16_t* caption, const char* field, double width) {
        return ListColumn{QString::fromUtf16(caption), QString::fromLatin1(field), width};
    };
    auto date = [](const char16_t* caption, const char* field, double width) {
        return ListColumn{QString::fromUtf16(caption), QString::fromLatin1(field), width, kDate, Qt::AlignHCenter};
    };
    // The widths of each layout add up to 190. Code 1 gives 48+36+31+29+46, and code 7 gives
    // 37+34+35+41+43.
    switch (code) {
    case 1:
        return {text(u"Personel", "AdSoyad", 48), date(u"Viziteye Çıkış Tarihi", "ViziteCikisTarih", 36),
                date(u"Belge Düz. Tarihi", "BelgeDuzenTarih", 31), date(u"İşe Giriş Tarihi", "GirisTarih", 29),
                text(u"Firma Adı", "Firma", 46)};
    // Codes 2 and 3 read YAKINDERECE, the column `summaryRows` appends, not the raw Yakin_Derece
    // code.
    case 2:
    case 3:
        return {text(u"Personel", "AdSoyad", 42), text(u"Pers. Yakınının İsmi", "Yakin_AdSoyad", 42),
                text(u"Yakınlık Derecesi", "YAKINDERECE", 32), date(u"Belge Düz. Tarihi", "BelgeTarih", 31),
                text(u"Firma Adı", "Firma", 43)};
    case 4:
    case 5:
    case 8:
        return {text(u"Personel", "AdSoyad", 44), text(u"Firma", "Firma", 42), text(u"Departman", "Departman", 35),
                text(u"Görev", "Gorev", 35),
                date(code == 5 ? u"İşten Ayrılma Tarihi" : u"İşe Giriş Tarihi", code == 5 ? "Is_Cikis" : "Is_BasTarih", 34)};
    case 6:
        return {text(u"Personel", "AdSoyad", 48), text(u"Firma", "Firma", 46), date(u"Belge Düz. Tarihi", "Belge_Tarih", 38),
                date(u"Hizmet Akdinin Sona Erdiği Tarih", "Hiz_Son_Tarih", 58)};
    case 7:
        return {text(u"Personel", "AdSoyad", 37), text(u"Firma", "Firma", 34), date(u"Hizmet Akdi Tarihi", "Akit_Tarih", 35),
                date(u"Hizmet Akdinin Baş. Tarihi", "Akit_Bas", 41), date(u"Hizmet Akdinin Bit.. Tarihi", "Akit_Bit", 43)};
    default: throw ReportError(u"Böyle bir genel rapor yok: %1"_s.arg(code));
    }
}

// The per-code printout. Its lambdas capture `code`, so the registry can build the template and
// run the query later without any parameter naming the kind.
report::PrintoutDef definition(int code)
{
    report::PrintoutDef d;
    d.kind = summaryPrintout(code);
    d.title = summaryTitle(code);
    d.module = summaryModule(code);
    // Keeps the company filter in the stored query; `summaryRows` removes it at run time when FR
    // is blank.
    d.sql = summarySql(code, true);
    d.params = QStringList{u"T1"_s, u"T2"_s};
    d.makeTemplate = [code] { return summaryTemplate(code); };
    d.query = [code](db::Database& db, const db::Params& p) { return summaryRows(db, code, p); };
    return d;
}

} // namespace

// For example, code 3 gives "genel-rapor-3".
QString summaryPrintout(int code) { return u"%1-%2"_s.arg(QString::fromLatin1(kSummaryKind)).arg(code); }

// Checks the range itself instead of calling `summary`, so an unknown code yields an empty title
// and does not throw.
QString summaryTitle(int code) { return code >= 1 && code <= kSummaryCount ? QString::fromUtf16(kSummaries[code - 1].title) : QString(); }

QString summaryModule(int code) { return QString::fromLatin1(summary(code).module); }

QString summarySql(int code, bool byCompany)
{
    QString sql = QString::fromUtf16(summary(code).sql);
    // QString::remove drops every occurrence of the filter text, leaving only the date range in
    // the Where clause.
    if (!byCompany) sql.remove(kCompanyFilter);
    return sql;
}

db::Params summaryParams(const QDate& start, const QDate& end, const QString& company)
{
    db::Params p{{u"T1"_s, start}, {u"T2"_s, end}};
    // A blank or all-space company leaves FR out, and `summaryRows` then lists all companies. Any
    // other company text is stored exactly as given.
    if (!company.trimmed().isEmpty()) p.insert(u"FR"_s, company);
    return p;
}

db::ResultSet summaryRows(db::Database& db, int code, const db::Params& params)
{
    // Validated first, so a bad code throws before any parameter is read or the query runs.
    const Summary& s = summary(code);
    const QString company = param(params, u"FR"_s).toString();
    const bool byCompany = !company.trimmed().isEmpty();
    // The dates compare as days, both ends included: up to the last moment of the end day.
    db::Params bound{{u"T1"_s, data::periodStart(dayParam(params, u"T1"_s))}, {u"T2"_s, data::periodEnd(dayParam(params, u"T2"_s))}};
    if (byCompany) bound.insert(u"FR"_s, company); // untrimmed: a name with blanks around it is matched with them
    // The byCompany flag passed here must match whether FR was bound, so the query names no
    // parameter it lacks.
    db::ResultSet rs = db.queryReadOnly(summarySql(code, byCompany), bound);
    // Kinds with no degree text get the rows exactly as the query returned them.
    if (s.degrees == 0) return rs;

    // Resolved once by name, because each of the two relatives' queries puts Yakin_Derece at a
    // different position.
    const int source = rs.columnIndex(u"Yakin_Derece"_s);
    db::Column degree;
    degree.name = u"YAKINDERECE"_s;
    degree.kind = db::FieldKind::Text;
    degree.width = 25;
    rs.columns << degree;
    for (QVariantList& row : rs.rows) {
        bool ok = false;
        const int n = row.value(source).toInt(&ok);
        // A code outside 1 to `degrees`, or one that is not a number, gives an empty text, so
        // every row gains exactly one cell. For example, degree 3 on kind 2 prints blank, while on
        // kind 3 it prints "Anne".
        row << (ok && n >= 1 && n <= s.degrees ? QString::fromUtf16(kDegrees[n - 1]) : QString());
    }
    return rs;
}

report::Template summaryTemplate(int code) { return report::makeSummaryList(summaryPrintout(code), summaryTitle(code), columnsOf(code)); }

void registerSummaryLists(report::Registry& registry)
{
    // Registers codes 1 to 8 in order, under the names "genel-rapor-1" to "genel-rapor-8".
    for (int code = 1; code <= kSummaryCount; ++code) registry.add(definition(code));

    // The headless form: the code (TUR) picks the query and the layout; the command lets the module
    // go after its one print, so which module holds it matters to no one.
    report::PrintoutDef any;
    any.kind = QString::fromLatin1(kSummaryKind);
    any.title = u"Genel Rapor"_s;
    // The defaults of code 1 stand in wherever the registry needs a module, query or template
    // without a TUR value.
    any.module = summaryModule(1);
    any.sql = summarySql(1, true);
    any.params = QStringList{u"TUR"_s, u"T1"_s, u"T2"_s};
    // The layout is chosen per call from TUR through `codeParam`, which also rejects a code
    // outside 1 to 8 before `summaryTemplate` runs.
    any.layoutOf = codeParam;
    any.makeLayout = summaryTemplate;
    any.makeTemplate = [] { return summaryTemplate(1); };
    // The code is read again from the same parameters, so a TUR that fails here throws before any
    // query runs.
    any.query = [](db::Database& db, const db::Params& p) { return summaryRows(db, codeParam(p), p); };
    registry.add(std::move(any));
}

} // namespace tirsa::forms
