#pragma once

#include "app/AppTestSupport.h"

#include "app/CameraSource.h"

#include "db/Dataset.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tirsa::app::test {

using namespace Qt::StringLiterals;

// A picture with some structure in it, so encoders have work to do and colours can be checked.
inline QImage samplePicture(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(160));
    p.drawEllipse(QRect(size.width() / 4, size.height() / 6, size.width() / 2, size.height() / 2));
    return image;
}

// Every pixel different, so a JPEG of it stays large.
inline QImage noisePicture(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// `jpeg` grown to exactly `size` bytes with comment segments right after the start marker; the
// picture stays the same and every decoder still reads it.
inline QByteArray jpegOfSize(QByteArray jpeg, qint64 size)
{
    qint64 missing = size - jpeg.size();
    Q_ASSERT(missing == 0 || missing >= 4);
    QByteArray segments;
    while (missing > 0) {
        qint64 seg = qMin<qint64>(missing, 65537); // marker (2) + length (2) + at most 65533 bytes
        if (missing - seg > 0 && missing - seg < 4) seg -= 4;
        const int length = int(seg - 2);
        segments.append(char(0xFF)).append(char(0xFE)).append(char(length >> 8)).append(char(length & 0xFF));
        segments.append(QByteArray(length - 2, 'x'));
        missing -= seg;
    }
    jpeg.insert(2, segments);
    return jpeg;
}

// A stand-in for the system's cameras: named devices, a preview that shows a still picture and a
// frame delivered later, as a real device does.
class SyntheticCameraSource : public CameraSource {
public:
    explicit SyntheticCameraSource(QStringList names, QImage frame = samplePicture({320, 240}, QColor(40, 160, 60)))
        : m_names(std::move(names))
        , m_frame(std::move(frame))
    {
    }

    QStringList deviceNames() const override { return m_names; }
    bool select(int index) override
    {
        stopPreview();
        if (index < 0 || index >= m_names.size()) return false;
        m_selected = index;
        selections << index;
        return true;
    }
    void setPreferredSize(const QSize& size) override { preferredSize = size; }
    bool startPreview(QWidget* area) override
    {
        if (m_selected < 0 || !area) return false;
        m_view = new QLabel(area);
        m_view->setScaledContents(true);
        m_view->setPixmap(QPixmap::fromImage(m_frame));
        if (!area->layout()) (new QVBoxLayout(area))->setContentsMargins(0, 0, 0, 0);
        area->layout()->addWidget(m_view);
        m_view->show();
        previewArea = area;
        ++previewStarts;
        return true;
    }
    void stopPreview() override { delete m_view.data(); }
    bool isPreviewing() const override { return !m_view.isNull(); }
    bool grabFrame() override
    {
        ++grabRequests;
        if (!isPreviewing()) return false;
        QTimer::singleShot(0, this, [this] { Q_EMIT frameGrabbed(m_frame); });
        return true;
    }

    const QImage& frame() const { return m_frame; }

    QList<int> selections;
    QSize preferredSize;
    QPointer<QWidget> previewArea;
    int previewStarts = 0;
    int grabRequests = 0;

private:
    QStringList m_names;
    QImage m_frame;
    int m_selected = -1;
    QPointer<QLabel> m_view;
};

// Makes the camera dialog use synthetic sources for as long as it lives; remembers the last one.
class SyntheticCameras {
public:
    explicit SyntheticCameras(QStringList names, QImage frame = samplePicture({320, 240}, QColor(40, 160, 60)))
    {
        m_previous = CameraSource::setFactory([this, names, frame] {
            auto source = std::make_unique<SyntheticCameraSource>(names, frame);
            last = source.get();
            return std::unique_ptr<CameraSource>(std::move(source));
        });
    }
    ~SyntheticCameras() { CameraSource::setFactory(std::move(m_previous)); }
    SyntheticCameras(const SyntheticCameras&) = delete;
    SyntheticCameras& operator=(const SyntheticCameras&) = delete;

    QPointer<SyntheticCameraSource> last;

private:
    CameraSource::Factory m_previous;
};

// One person in a new program database, with the personnel row open for editing the way the
// record window has it.
struct PersonRow {
    app::test::ProgramDatabase store;
    qint64 id = 0;
    std::unique_ptr<db::Dataset> personel;

    explicit PersonRow(const QVariant& photo = {})
    {
        store.db->exec(u"Insert Into Personel (Adi, Soyadi, Resim) Values (:A, :S, :R)"_s,
                       {{u"A"_s, u"Ayşe"_s}, {u"S"_s, u"Yılmaz"_s}, {u"R"_s, photo}});
        id = store.db->lastInsertId();
        personel = std::make_unique<db::Dataset>(*store.db, u"Personel"_s, u"Select * From Personel Where ID=:ID"_s);
        personel->setParam(u"ID"_s, id);
        personel->open();
        personel->edit();
    }

    // What the file holds now, not the row being edited.
    QByteArray storedPhoto() const { return store.db->scalar(u"Select Resim From Personel Where ID=:ID"_s, {{u"ID"_s, id}}).toByteArray(); }
    QByteArray editedPhoto() const { return personel->value(u"Resim"_s).toByteArray(); }
};

} // namespace tirsa::app::test
