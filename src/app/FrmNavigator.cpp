/*
 * Describes the navigator list twice, from one column table. navigatorDef() is the window
 * definition that FrmNavigator passes to ListWindow. navigatorList() is a list definition whose
 * makeDataset runs Dm2's navigator query on a database it is given. Both call navigatorColumns(),
 * so the window and the exported list show the same columns in the same order.
 */
#include "FrmNavigator.h"

#include "data/Dm2.h"

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// Caption, field, width; the fields are named as the form names them, matched without regard
// to case.
QList<listview::ListColumn> navigatorColumns()
{
    // Only the "Tecil Tarihi" column uses the list view's default width; every other column has
    // its width set here.
    const int dflt = listview::kDefaultColumnWidth;
    return {
        {u"Personel Kodu"_s, u"PERSONELKOD"_s, 100},
        {u"Ad Soyad"_s, u"ADSOYAD"_s, 150},
        {u"Firma"_s, u"FIRMA"_s, 150},
        {u"Departman"_s, u"DEPARTMAN"_s, 150},
        {u"Görev"_s, u"GOREV"_s, 150},
        {u"Doğum Tarihi"_s, u"DOGUMTARIH"_s, 150},
        {u"Doğum Yeri"_s, u"DOGUMSEHIR"_s, 150},
        {u"Medeni Hali"_s, u"MEDENIHAL"_s, 150},
        {u"Tahsil Durumu"_s, u"TAHSILDURUM"_s, 150},
        {u"Son Mez. Old. Okul"_s, u"MEZUNOKUL"_s, 150},
        {u"Mez. Old. Bölüm"_s, u"MEZUNBOLUM"_s, 150},
        {u"SSK Sicil No"_s, u"SSKSICILNO"_s, 150},
        {u"Kan Grubu"_s, u"KANGRUBU"_s, 150},
        {u"Çalışma Durumu"_s, u"CALISMADURUM"_s, 150},
        {u"Hizmet Akti"_s, u"HIZMETAKTI"_s, 150},
        {u"Cinsiyeti"_s, u"CINSIYET"_s, 150},
        {u"Askerlik Durumu"_s, u"ASKERLIKDURUM"_s, 150},
        {u"Tecil Tarihi"_s, u"TecilTarih"_s, dflt},
        {u"Ehliyet"_s, u"EHLIYET"_s, 150},
        {u"Sabıka"_s, u"SABIKA"_s, 150},
        {u"Mahkumiyet"_s, u"MAHKUMIYET"_s, 150},
        {u"Sigara İçme"_s, u"SIGARAICME"_s, 150},
        {u"TC Kimlik No"_s, u"MERNIS"_s, 150},
        {u"EMail"_s, u"EMAIL"_s, 150},
        {u"İstihdam Durumu"_s, u"ISTIHDAM_DURUM"_s, 150},
    };
}

} // namespace

ListWindowDef navigatorDef()
{
    ListWindowDef s;
    s.windowClass = u"FrmNavigator"_s;
    s.caption = u"Navigator"_s;
    s.title = u"           Navigator"_s;
    s.icon = IconKind::Navigator;
    s.toolbar = {{ListCommand::Close, u"    &Kapat    "_s, u"İptal"_s}};
    s.wheelToArrows = true;
    s.groupStatistics = true;
    s.doubleClickEdits = false; // a read-only overview
    s.columns = navigatorColumns();
    return s;
}

const listview::ListDefinition& navigatorList()
{
    // Built once, on the first call, by a function-local static; every call returns the same
    // object.
    static const listview::ListDefinition list = [] {
        listview::ListDefinition l;
        l.name = u"navigator"_s;
        l.caption = u"Navigator"_s;
        l.columns = navigatorColumns();
        // Each call makes a new dataset named "Nav" on the given database, and the caller owns it
        // through the unique_ptr.
        l.makeDataset = [](db::Database& db) { return std::make_unique<db::Dataset>(db, u"Nav"_s, data::Dm2::navSql()); };
        return l;
    }();
    return list;
}

// ListWindow receives the address of the caller's `nav` and does not get a dataset of its own,
// unlike the change-log list, which hands one over in a unique_ptr.
FrmNavigator::FrmNavigator(db::Dataset& nav, QWidget* parent)
    : ListWindow(navigatorDef(), &nav, parent)
{
}

} // namespace tirsa::app
