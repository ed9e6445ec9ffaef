#include "FrmNavigator.h"

#include "data/Dm2.h"

namespace tirsa::app {

namespace {

// Caption, field, width; the fields are named as the form names them, matched without regard
// to case.
QList<listview::ListColumn> navigatorColumns()
{
    const int dflt = listview::kDefaultColumnWidth;
    return {
        {QStringLiteral("Personel Kodu"), QStringLiteral("PERSONELKOD"), 100},
        {QStringLiteral("Ad Soyad"), QStringLiteral("ADSOYAD"), 150},
        {QStringLiteral("Firma"), QStringLiteral("FIRMA"), 150},
        {QStringLiteral("Departman"), QStringLiteral("DEPARTMAN"), 150},
        {QStringLiteral("Görev"), QStringLiteral("GOREV"), 150},
        {QStringLiteral("Doğum Tarihi"), QStringLiteral("DOGUMTARIH"), 150},
        {QStringLiteral("Doğum Yeri"), QStringLiteral("DOGUMSEHIR"), 150},
        {QStringLiteral("Medeni Hali"), QStringLiteral("MEDENIHAL"), 150},
        {QStringLiteral("Tahsil Durumu"), QStringLiteral("TAHSILDURUM"), 150},
        {QStringLiteral("Son Mez. Old. Okul"), QStringLiteral("MEZUNOKUL"), 150},
        {QStringLiteral("Mez. Old. Bölüm"), QStringLiteral("MEZUNBOLUM"), 150},
        {QStringLiteral("SSK Sicil No"), QStringLiteral("SSKSICILNO"), 150},
        {QStringLiteral("Kan Grubu"), QStringLiteral("KANGRUBU"), 150},
        {QStringLiteral("Çalışma Durumu"), QStringLiteral("CALISMADURUM"), 150},
        {QStringLiteral("Hizmet Akti"), QStringLiteral("HIZMETAKTI"), 150},
        {QStringLiteral("Cinsiyeti"), QStringLiteral("CINSIYET"), 150},
        {QStringLiteral("Askerlik Durumu"), QStringLiteral("ASKERLIKDURUM"), 150},
        {QStringLiteral("Tecil Tarihi"), QStringLiteral("TecilTarih"), dflt},
        {QStringLiteral("Ehliyet"), QStringLiteral("EHLIYET"), 150},
        {QStringLiteral("Sabıka"), QStringLiteral("SABIKA"), 150},
        {QStringLiteral("Mahkumiyet"), QStringLiteral("MAHKUMIYET"), 150},
        {QStringLiteral("Sigara İçme"), QStringLiteral("SIGARAICME"), 150},
        {QStringLiteral("TC Kimlik No"), QStringLiteral("MERNIS"), 150},
        {QStringLiteral("EMail"), QStringLiteral("EMAIL"), 150},
        {QStringLiteral("İstihdam Durumu"), QStringLiteral("ISTIHDAM_DURUM"), 150},
    };
}

} // namespace

ListWindowSpec navigatorSpec()
{
    ListWindowSpec s;
    s.windowClass = QStringLiteral("FrmNavigator");
    s.caption = QStringLiteral("Navigator");
    s.title = QStringLiteral("           Navigator");
    s.icon = IconKind::Navigator;
    s.toolbar = {{ListCommand::Close, QStringLiteral("    &Kapat    "), QStringLiteral("İptal")}};
    s.wheelToArrows = true;
    s.groupStatistics = true;
    s.doubleClickEdits = false; // a read-only overview
    s.columns = navigatorColumns();
    return s;
}

const listview::ListDefinition& navigatorList()
{
    static const listview::ListDefinition list = [] {
        listview::ListDefinition l;
        l.name = QStringLiteral("navigator");
        l.caption = QStringLiteral("Navigator");
        l.columns = navigatorColumns();
        l.makeDataset = [](db::Database& db) {
            return std::make_unique<db::Dataset>(db, QStringLiteral("Nav"), data::Dm2::navSql());
        };
        return l;
    }();
    return list;
}

FrmNavigator::FrmNavigator(db::Dataset& nav, QWidget* parent)
    : ListWindow(navigatorSpec(), &nav, parent)
{
}

} // namespace tirsa::app
