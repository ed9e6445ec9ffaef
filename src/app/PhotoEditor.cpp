/*
 * Edits one photo field of a dataset row through a PhotoBox and icon buttons for a file, for
 * removal and, optionally, for a camera. A picked file goes through pictureKind and loadPicture
 * and lands in both the box and the field; the camera dialog sends its JPEG to storeCameraPhoto.
 * Database errors are caught at each write, so the box and the field can differ after a failed
 * write. photoGroup wraps an editor in a group box.
 */
#include "PhotoEditor.h"

#include "DlgKamera.h"
#include "Messages.h"
#include "PhotoBox.h"
#include "PhotoIcons.h"
#include "WindowRegistry.h"

#include "db/Dataset.h"
#include "db/DbError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMdiArea> // WindowRegistry.h keeps a QPointer<QMdiArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// The filter lists both letter cases; whatever is picked, even under the last filter, is still
// judged by pictureKind.
const QString fileFilter = u"JPEG ve BMP resimleri (*.jpg *.jpeg *.bmp *.JPG *.JPEG *.BMP);;JPEG resimleri (*.jpg *.jpeg *.JPG *.JPEG);;"
                           "BMP resimleri (*.bmp *.BMP);;Tüm dosyalar (*)"_s;

} // namespace

PhotoEditor::PhotoEditor(db::Dataset& dataset, const QString& field, bool withCamera, QWidget* parent)
    : QWidget(parent)
    , m_dataset(dataset)
    , m_field(field)
{
    setObjectName(u"PhotoEditor"_s);
    m_box = new PhotoBox(this);
    m_pick = photoButton(PhotoIcon::OpenFile, pickHint, 24, this);
    m_remove = photoButton(PhotoIcon::Remove, removeHint, 24, this);
    if (withCamera) m_camera = photoButton(PhotoIcon::Camera, cameraHint, 24, this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(m_pick);
    buttons->addWidget(m_remove);
    if (m_camera) buttons->addWidget(m_camera);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box, 1);
    layout->addLayout(buttons);

    connect(m_pick, &QToolButton::clicked, this, &PhotoEditor::pickFile);
    connect(m_remove, &QToolButton::clicked, this, &PhotoEditor::removePhoto);
    if (m_camera) connect(m_camera, &QToolButton::clicked, this, &PhotoEditor::takePhoto);
}

void PhotoEditor::showStored()
{
    QByteArray bytes;
    try {
        // The field is read only when the dataset is open and has it; otherwise the empty bytes
        // clear the box.
        if (m_dataset.isOpen() && m_dataset.hasField(m_field)) bytes = m_dataset.value(m_field).toByteArray();
    } catch (const db::DbError&) {
        // The box simply stays empty.
    }
    m_box->showJpeg(bytes);
}

PictureKind pictureKind(const QString& fileName)
{
    // The text after the last dot, upper-cased: "a.b.jpeg" gives ".JPEG" and Jpeg, while a name
    // without a dot gives "." and Other.
    const QString extension = u'.' + QFileInfo(fileName).suffix().toUpper();
    if (extension == ".BMP"_L1) return PictureKind::Bitmap;
    if (extension == ".JPG"_L1 || extension == ".JPEG"_L1) return PictureKind::Jpeg;
    return PictureKind::Other;
}

LoadedPicture loadPicture(QIODevice& file, PictureKind kind)
{
    LoadedPicture loaded;
    if (kind == PictureKind::Bitmap) {
        QImageReader reader(&file, "BMP");
        // The reader neither sniffs the content nor guesses the format, so only BMP data is read.
        reader.setDecideFormatFromContent(false);
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return loaded;
        QByteArray jpeg = encodeJpeg(image, PhotoEditor::bitmapJpegQuality);
        // The converted bytes are decoded again, so the image shown is exactly the one stored.
        auto decoded = decodeJpeg(jpeg);
        if (!decoded) return loaded;
        loaded.jpeg = std::move(jpeg);
        loaded.image = *decoded;
        return loaded;
    }
    if (kind != PictureKind::Jpeg) return loaded;
    // A JPEG is read whole and decoded only to check it; its bytes are stored unchanged, and
    // `error` is set only here.
    QByteArray jpeg = file.readAll();
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    loaded.image = reader.read();
    if (loaded.image.isNull())
        loaded.error = reader.errorString();
    else
        loaded.jpeg = std::move(jpeg);
    return loaded;
}

void PhotoEditor::pickFile()
{
    const QString name = Dialogs::openFileName(this, pickHint, {}, fileFilter);
    if (name.trimmed().isEmpty()) return;

    const PictureKind kind = pictureKind(name);
    if (kind == PictureKind::Other) {
        Messages::error(this, wrongKindText);
        return;
    }
    // 0 for a file that cannot be reached; reading it fails below.
    if (kind == PictureKind::Jpeg && QFileInfo(name).size() > maxJpegBytes) {
        Messages::error(this, tooLargeText);
        return;
    }
    // A bitmap that cannot be read or converted leaves the picture as it was, without a word; a
    // JPEG that cannot be read keeps it too and shows the reader's own message.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        if (kind == PictureKind::Jpeg) Messages::engineError(this, file.errorString());
        return;
    }
    const LoadedPicture loaded = loadPicture(file, kind);
    if (loaded.image.isNull()) {
        if (kind == PictureKind::Jpeg) Messages::engineError(this, loaded.error);
        return;
    }
    const QImage& picture = loaded.image;
    const QByteArray& jpeg = loaded.jpeg;

    // The box shows the picture even when the field write below fails.
    m_box->showImage(picture);
    try {
        m_dataset.setValue(m_field, jpeg);
    } catch (const db::DbError&) {
        // A row that cannot take the picture just keeps its old one.
    }
}

void PhotoEditor::removePhoto()
{
    // When the stored bytes could not be decoded the box is empty, so this returns and the field
    // keeps those bytes.
    if (!m_box->hasPicture()) return;
    m_box->clear();
    try {
        m_dataset.setValue(m_field, QVariant());
    } catch (const db::DbError&) {
        // A row that cannot take the change keeps its picture; the user sees the box emptied
        // only, as when the picture cannot be stored.
    }
}

void PhotoEditor::takePhoto()
{
    WindowRegistry::instance().showModal(u"DlgKamera"_s, [this]() -> QDialog* {
        // Each dialog the factory makes is parented to the top-level window, and its photoTaken
        // signal is connected to storeCameraPhoto.
        auto* dialog = new DlgKamera(window());
        connect(dialog, &DlgKamera::photoTaken, this, &PhotoEditor::storeCameraPhoto);
        return dialog;
    });
}

void PhotoEditor::storeCameraPhoto(const QByteArray& jpeg)
{
    try {
        // The field is emptied and then set; if either write throws, the engine's message is shown
        // and the box keeps its old picture.
        m_dataset.setValue(m_field, QVariant());
        m_dataset.setValue(m_field, jpeg);
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
        return;
    }
    m_box->showJpeg(jpeg);
}

QGroupBox* photoGroup(const QString& title, db::Dataset& dataset, bool withCamera, const QSize& minimum, QWidget* parent,
                      PhotoEditor** editor)
{
    auto* group = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(group);
    auto* e = new PhotoEditor(dataset, u"Resim"_s, withCamera, group);
    e->box()->setMinimumSize(minimum);
    l->addWidget(e);
    // The stretch keeps the editor at the top when the group is taller than the editor needs.
    l->addStretch(1);
    // `editor` may be null when the caller does not need the editor.
    if (editor) *editor = e;
    return group;
}

} // namespace tirsa::app
