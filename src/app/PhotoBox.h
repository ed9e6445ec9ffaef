#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

#include <optional>

namespace tirsa::app {

// Stored photographs are always JPEG bytes.
// The picture in `bytes`, or nothing when they are empty or no readable JPEG.
std::optional<QImage> decodeJpeg(const QByteArray& bytes);
// `image` as a JPEG file image with the given quality (0..100); empty when it cannot be written.
QByteArray encodeJpeg(const QImage& image, int quality);

// The photo box: the picture scaled to fit the box with its proportions kept, centred, on black.
class PhotoBox : public QFrame {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget* parent = nullptr);

    // Shows the JPEG in `bytes`; empty or unreadable bytes leave the box empty, without a message.
    // Returns whether a picture is shown.
    bool showJpeg(const QByteArray& bytes);
    void showImage(const QImage& image);
    void clear();

    bool hasPicture() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    // Where the picture is drawn inside the box (empty without a picture).
    QRect pictureRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace tirsa::app
