// The camera library: the system's video devices through Qt Multimedia.

#include "app/CameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <memory>

namespace tirsa::app {

namespace {

// Camera backend over Qt Multimedia. select picks a device by index, startPreview builds a QCamera
// and a QVideoWidget inside the given area, and grabFrame only sets a flag, so the next valid
// frame the view's sink receives is converted and passed to the frame handler.
class MultimediaCamera final : public CameraBackend {
public:
    // The device list is read only here, so devices plugged in after construction are not offered.
    MultimediaCamera() { m_devices = QMediaDevices::videoInputs(); }
    ~MultimediaCamera() override { stopPreview(); }

    QStringList deviceNames() const override
    {
        QStringList names;
        for (const QCameraDevice& device : m_devices) names << device.description();
        return names;
    }

    bool select(int index) override
    {
        stopPreview();
        // Selecting stops any running preview first, even when the index is refused and the old
        // choice stays.
        if (index < 0 || index >= m_devices.size()) return false;
        m_selected = index;
        return true;
    }

    void setPreferredSize(const QSize& size) override { m_preferred = size; }

    bool startPreview(QWidget* area) override
    {
        stopPreview();
        if (!area || m_selected < 0) return false;
        const QCameraDevice& device = m_devices[m_selected];
        m_camera = std::make_unique<QCamera>(device);

        const QList<QCameraFormat> formats = device.videoFormats();
        QList<QSize> sizes;
        for (const QCameraFormat& format : formats) sizes << format.resolution();
        // Picks the device format whose resolution is nearest the preferred size (160 by 120
        // unless set). When nearestSizeIndex gives a negative index, the camera keeps its own
        // format.
        if (const int i = nearestSizeIndex(sizes, m_preferred); i >= 0) m_camera->setCameraFormat(formats[i]);

        auto* view = new QVideoWidget(area);
        view->setAspectRatioMode(Qt::IgnoreAspectRatio); // the frame is stretched to the preview
        // A layout with no margins is only added when the area has none, so the view fills an
        // empty area edge to edge.
        if (!area->layout()) {
            auto* layout = new QVBoxLayout(area);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        area->layout()->addWidget(view);
        view->show();
        m_view = view;

        m_session.setCamera(m_camera.get());
        m_session.setVideoOutput(view);
        // The view is the connection's context, so deleting the view in stopPreview also ends this
        // connection.
        QObject::connect(view->videoSink(), &QVideoSink::videoFrameChanged, view, [this](const QVideoFrame& frame) {
            if (!m_grabPending || !frame.isValid()) return;
            const QImage image = frame.toImage();
            if (image.isNull()) return;
            // The flag is cleared before the handler runs, so one grabFrame delivers at most one
            // image; a frame that is invalid or converts to a null image leaves the flag set for
            // the next frame.
            m_grabPending = false;
            if (m_onFrame) m_onFrame(image);
        });
        m_camera->start();
        return true;
    }

    void stopPreview() override
    {
        // The session drops its output and camera before the view is deleted and the camera freed,
        // so it holds neither while they go away.
        m_grabPending = false;
        if (m_camera) m_camera->stop();
        m_session.setVideoOutput(nullptr);
        m_session.setCamera(nullptr);
        // Deleting through a null QPointer does nothing, so stopPreview also works when no preview
        // was started or the view is already gone.
        delete m_view.data();
        m_camera.reset();
    }

    bool isPreviewing() const override { return m_camera != nullptr; }

    bool grabFrame() override
    {
        if (!m_camera) return false;
        m_grabPending = true;
        return true;
    }

    void setFrameHandler(std::function<void(const QImage&)> handler) override { m_onFrame = std::move(handler); }

private:
    QList<QCameraDevice> m_devices;
    int m_selected = -1;
    QSize m_preferred{160, 120};
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QPointer<QVideoWidget> m_view;
    bool m_grabPending = false;
    std::function<void(const QImage&)> m_onFrame;
};

} // namespace

} // namespace tirsa::app

// Exported with C linkage so a loader can find it by name; each call returns a newly made backend.
extern "C" Q_DECL_EXPORT tirsa::app::CameraBackend* tirsaCreateCameraBackend() { return new tirsa::app::MultimediaCamera; }
