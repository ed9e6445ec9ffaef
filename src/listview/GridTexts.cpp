#include "GridTexts.h"

#include <QHash>

namespace tirsa::listview {

QString gridText(GridText id)
{
    using T = GridText;
    static const QHash<T, QString> texts = {
        {T::RecursiveLevels, QStringLiteral("Tekrar eden tablolar oluşturamazsınız")},
        {T::ConfirmationTitle, QStringLiteral("Onay")},
        {T::DeleteRowQuestion, QStringLiteral("Kaydı Sil?")},
        {T::DeleteSelectedQuestion, QStringLiteral("Seçili bütün kayıtları sil?")},
        {T::NoData, QStringLiteral("<Gösterecek data yok>")},
        {T::FilterRowPrompt, QStringLiteral("Bir filtre tanımlamak için buraya tıklayın")},
        {T::NewRowPrompt, QStringLiteral("Yeni bir kolon eklemek için buraya tıklayın")},
        {T::EmptyFilter, QStringLiteral("<Filtre boş>")},
        {T::CustomizationTitle, QStringLiteral("Özelleştirme")},
        {T::ColumnsPage, QStringLiteral("Kolonlar")},
        {T::GroupByPrompt, QStringLiteral("Bir kolonu gruplamak için kolon başlığını buraya sürükleyin")},
        {T::ApplyFilter, QStringLiteral("Filtre Uygula")},
        {T::Customize, QStringLiteral("Özelleştir...")},
        {T::ColumnChooserPrompt, QStringLiteral("Kolonları göstermek/gizlemek/taşımak için buraya tıklayın")},
        {T::BandsPage, QStringLiteral("Bantlar")},
        {T::BandChooserPrompt, QStringLiteral("Bantları göstermek/gizlemek/taşımak için buraya tıklayın")},
        {T::RowsPage, QStringLiteral("Satırlar")},
        {T::MissingIntermediary, QStringLiteral("Arabulucu komponent yok!\r\nLütfen bir %s komponent ekleyin forma.")},
        {T::GridMissing, QStringLiteral("cxgrid mevcut değil")},
        {T::ComponentMissing, QStringLiteral("Komponent mevcut değil")},
        {T::ImportError, QStringLiteral("İçeri alma hatası")},
        {T::GridViewMissing, QStringLiteral("Grid view mevcut değil")},
        {T::ActiveLevelMissing, QStringLiteral("Aktif grid seviyesi mevcut değil")},
        {T::ExportFileCannotBeCreated, QStringLiteral("İhraç çıkış dosyası oluşturulamıyor")},
        {T::UnsupportedExportType, QStringLiteral("Desteklenmeyen ihraç tipi : %1")},
        {T::StyleManagerInUse, QStringLiteral("Style manager halihazırda başka bir yerde kullanılıyor ve şu anda kullanılamaz")},
        {T::StyleManagerCannotBeCreated, QStringLiteral("Style manage oluşturulamıyor")},
        {T::ExportToHtml, QStringLiteral("Web sayfası olarak ihraç et (*.html)")},
        {T::ExportToXml, QStringLiteral("XML olarak ihraç et (*.xml)")},
        {T::ExportToText, QStringLiteral("Text olarak ihraç et (*.txt)")},
        {T::ExportCacheEmpty, QStringLiteral("İhraç belleği boş")},
        {T::IncorrectUnion, QStringLiteral("Kuraldışı hücre birleşimi")},
        {T::IllegalColumnWidth, QStringLiteral("Geçersiz kolon boyu")},
        {T::InvalidColumnRowCount, QStringLiteral("Geçersiz kolon veya sıra sayısı")},
        {T::IllegalRowHeight, QStringLiteral("Geçersiz sıra yüksekliği")},
        {T::ColumnIndexOutOfBounds, QStringLiteral("Kolon index i %d sınırlar dışında")},
        {T::RowIndexOutOfBounds, QStringLiteral("Sıra index i %d sınırlar dışında")},
        {T::InvalidStyleIndex, QStringLiteral("Geçersiz stil index i %d")},
        // The spreadsheet export writes today's native format, so the caption names its extension.
        {T::ExportToExcel, QStringLiteral("Excel e ihraç et (*.xlsx)")},
        {T::InvalidCellDimension, QStringLiteral("Geçersiz hücre boyutu")},
    };
    return texts.value(id);
}

} // namespace tirsa::listview
