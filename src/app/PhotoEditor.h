#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

namespace tirsa {
using namespace Qt::StringLiterals;
}

class QGroupBox;
class QIODevice;
class QToolButton;

namespace tirsa::db {
class Dataset;
}

namespace tirsa::app {

class PhotoBox;

// The photo box of a record window with its buttons under it: take the picture from a JPEG or
// BMP file, remove it, and (for persons) take it with a camera. The picture is written into a
// field of the row being edited (the dataset is in Edit or Insert while the window is open), so
// it is stored by the window's save and dropped by its cancel like every other field.
class PhotoEditor : public QWidget {
    Q_OBJECT
public:
    static inline const QString pickHint = u"Resim Dosyası Seç"_s;
    static inline const QString removeHint = u"Resmi Sil"_s;
    static inline const QString cameraHint = u"Fotoğraf Çek"_s;
    static inline const QString wrongKindText = u"Seçtiğiniz resim, JPG veya BMP dosyası olmalıdır !!!"_s;
    static inline const QString tooLargeText = u"Seçtiğiniz JPG resim dosyasının boyutu 100 KB yi geçmemelidir !!!"_s;
    // JPEG files are stored as they are, so their size is capped; converted pictures are not.
    static constexpr qint64 maxJpegBytes = 100000;
    static constexpr int bitmapJpegQuality = 85;

    PhotoEditor(db::Dataset& dataset, const QString& field = u"Resim"_s, bool withCamera = true, QWidget* parent = nullptr);

    PhotoBox* box() const { return m_box; }
    QToolButton* pickButton() const { return m_pick; }
    QToolButton* removeButton() const { return m_remove; }
    QToolButton* cameraButton() const { return m_camera; } // null without a camera

    // Shows the picture stored in the row; empty or unreadable bytes leave the box empty.
    void showStored();
    // "Resim Dosyası Seç": asks for a JPEG or BMP file and puts it into the box and the row.
    void pickFile();
    // "Resmi Sil": empties the box and the field, when the box shows a picture.
    void removePhoto();
    // "Fotoğraf Çek": the camera dialog, modal; a photo taken there lands here.
    void takePhoto();
    // A JPEG made from a camera frame: replaces the field's picture and shows it.
    void storeCameraPhoto(const QByteArray& jpeg);

private:
    void write(const QVariant& value);

    db::Dataset& m_dataset;
    QString m_field;
    PhotoBox* m_box = nullptr;
    QToolButton* m_pick = nullptr;
    QToolButton* m_remove = nullptr;
    QToolButton* m_camera = nullptr;
};

// What a picked file is taken for, by its name's extension: a JPEG is stored as it is, a bitmap is
// converted to JPEG, anything else is refused.
enum class PictureKind { Jpeg, Bitmap, Other };
PictureKind pictureKind(const QString& fileName);

// A picked file read as the editor takes it: the bytes to store and the picture to show; a null
// image when it cannot be read (with the reader's message for a JPEG).
struct LoadedPicture {
    QByteArray jpeg;
    QImage image;
    QString error;
};
LoadedPicture loadPicture(QIODevice& file, PictureKind kind);

// A photo editor over `field` of `dataset` in a group box headed `title`, as the record windows put
// it beside their fields: the picture at least `minimum` large. `editor` receives the editor.
QGroupBox* photoGroup(const QString& title, db::Dataset& dataset, bool withCamera, const QSize& minimum, QWidget* parent,
                      PhotoEditor** editor);

} // namespace tirsa::app
