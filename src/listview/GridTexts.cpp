/*
 * Looks up the Turkish wording of a grid caption, message or prompt by its id, from one table
 * built on first use. Some texts hold placeholders the caller fills: UnsupportedExportType has a
 * %1 suited to QString::arg, as the list export uses it, while others carry printf-style %s or %d.
 * MissingIntermediary also holds a carriage return and line feed between its two sentences.
 */
#include "GridTexts.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tirsa::listview {

// Returns the stored text as it is, so any placeholder in it is still unfilled.
QString gridText(GridText id)
{
    using T = GridText;
    // A function-local static, so the table is built once on the first call and then shared by
    // every later call.
    static const QHash<T, QString> texts = {
        {T::RecursiveLevels, u"Tekrar eden tablolar oluşturamazsınız"_s},
        {T::ConfirmationTitle, u"Onay"_s},
        {T::DeleteRowQuestion, u"Kaydı Sil?"_s},
        {T::DeleteSelectedQuestion, u"Seçili bütün kayıtları sil?"_s},
        {T::NoData, u"<Gösterecek data yok>"_s},
        {T::FilterRowPrompt, u"Bir filtre tanımlamak için buraya tıklayın"_s},
        {T::NewRowPrompt, u"Yeni bir kolon eklemek için buraya tıklayın"_s},
        {T::EmptyFilter, u"<Filtre boş>"_s},
        {T::CustomizationTitle, u"Özelleştirme"_s},
        {T::ColumnsPage, u"Kolonlar"_s},
        {T::GroupByPrompt, u"Bir kolonu gruplamak için kolon başlığını buraya sürükleyin"_s},
        {T::ApplyFilter, u"Filtre Uygula"_s},
        {T::Customize, u"Özelleştir..."_s},
        {T::ColumnChooserPrompt, u"Kolonları göstermek/gizlemek/taşımak için buraya tıklayın"_s},
        {T::BandsPage, u"Bantlar"_s},
        {T::BandChooserPrompt, u"Bantları göstermek/gizlemek/taşımak için buraya tıklayın"_s},
        {T::RowsPage, u"Satırlar"_s},
        {T::MissingIntermediary, u"Arabulucu komponent yok!\r\nLütfen bir %s komponent ekleyin forma."_s},
        {T::GridMissing, u"cxgrid mevcut değil"_s},
        {T::ComponentMissing, u"Komponent mevcut değil"_s},
        {T::ImportError, u"İçeri alma hatası"_s},
        {T::GridViewMissing, u"Grid view mevcut değil"_s},
        {T::ActiveLevelMissing, u"Aktif grid seviyesi mevcut değil"_s},
        {T::ExportFileCannotBeCreated, u"İhraç çıkış dosyası oluşturulamıyor"_s},
        {T::UnsupportedExportType, u"Desteklenmeyen ihraç tipi : %1"_s},
        {T::StyleManagerInUse, u"Style manager halihazırda başka bir yerde kullanılıyor ve şu anda kullanılamaz"_s},
        {T::StyleManagerCannotBeCreated, u"Style manage oluşturulamıyor"_s},
        {T::ExportToHtml, u"Web sayfası olarak ihraç et (*.html)"_s},
        {T::ExportToXml, u"XML olarak ihraç et (*.xml)"_s},
        {T::ExportToText, u"Text olarak ihraç et (*.txt)"_s},
        {T::ExportCacheEmpty, u"İhraç belleği boş"_s},
        {T::IncorrectUnion, u"Kuraldışı hücre birleşimi"_s},
        {T::IllegalColumnWidth, u"Geçersiz kolon boyu"_s},
        {T::InvalidColumnRowCount, u"Geçersiz kolon veya sıra sayısı"_s},
        {T::IllegalRowHeight, u"Geçersiz sıra yüksekliği"_s},
        {T::ColumnIndexOutOfBounds, u"Kolon index i %d sınırlar dışında"_s},
        {T::RowIndexOutOfBounds, u"Sıra index i %d sınırlar dışında"_s},
        {T::InvalidStyleIndex, u"Geçersiz stil index i %d"_s},
        // The spreadsheet export writes today's native format, so the caption names its extension.
        {T::ExportToExcel, u"Excel e ihraç et (*.xlsx)"_s},
        {T::InvalidCellDimension, u"Geçersiz hücre boyutu"_s},
    };
    // An id without an entry would give an empty string, since QHash::value returns a
    // default-constructed value. Each GridText id has an entry here, so the enum's own values
    // never reach that case.
    return texts.value(id);
}

} // namespace tirsa::listview
