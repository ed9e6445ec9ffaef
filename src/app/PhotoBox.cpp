/*
 * Converts between stored JPEG bytes and images, and draws one image in a framed widget. showJpeg
 * decodes the bytes through decodeJpeg and hands the result to showImage, or clears the box; each
 * change calls update, and paintEvent places the image with pictureRect.
 */
#include "PhotoBox.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace tirsa::app {

std::optional<QImage> decodeJpeg(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return std::nullopt;
    QImage image;
    // The format is forced to JPEG, so bytes of another format fail rather than load.
    if (!image.loadFromData(bytes, "JPEG") || image.isNull()) return std::nullopt;
    return image;
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(quality);
    // JPEG has no alpha channel: flatten transparent pictures onto white rather than black.
    QImage flat = image;
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    // The bytes reach `bytes` through the buffer; a failed write returns an empty array, as a null
    // image does.
    if (!writer.write(flat)) return {};
    return bytes;
}

PhotoBox::PhotoBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setMinimumSize(60, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool PhotoBox::showJpeg(const QByteArray& bytes)
{
    if (const auto image = decodeJpeg(bytes)) {
        showImage(*image);
        return true;
    }
    clear();
    return false;
}

void PhotoBox::showImage(const QImage& image)
{
    m_image = image;
    update();
}

void PhotoBox::clear()
{
    m_image = QImage();
    update();
}

QRect PhotoBox::pictureRect() const
{
    if (m_image.isNull()) return {};
    const QRect area = contentsRect();
    // A 300x200 picture in a 150x180 area becomes 150x100, and centring puts it 40 pixels below
    // the area's top.
    const QSize scaled = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), scaled);
    r.moveCenter(area.center());
    return r;
}

QSize PhotoBox::sizeHint() const { return {150, 180}; }

void PhotoBox::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in this block, so it has ended before QFrame draws the frame on top.
        QPainter p(this);
        // A picture sits on black; a person without one shows an empty box, not a black one.
        p.fillRect(contentsRect(), m_image.isNull() ? palette().color(QPalette::Window) : QColor(Qt::black));
        if (!m_image.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(pictureRect(), m_image);
        }
    }
    QFrame::paintEvent(event);
}

} // namespace tirsa::app
