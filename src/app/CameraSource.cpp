#include "CameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <cstdlib>

namespace tirsa::app {

namespace {

CameraSource::Factory& installedFactory()
{
    static CameraSource::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<CameraSource> CameraSource::create()
{
    if (const Factory& f = installedFactory()) return f();
    return std::make_unique<MultimediaCameraSource>();
}

CameraSource::Factory CameraSource::setFactory(Factory factory)
{
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

int nearestSizeIndex(const QList<QSize>& sizes, const QSize& wanted)
{
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const int distance = std::abs(sizes[i].width() - wanted.width()) + std::abs(sizes[i].height() - wanted.height());
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

struct MultimediaCameraSource::Impl {
    QList<QCameraDevice> devices;
    int selected = -1;
    QSize preferred{160, 120};
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    QPointer<QVideoWidget> view;
    bool grabPending = false;
};

MultimediaCameraSource::MultimediaCameraSource(QObject* parent)
    : CameraSource(parent)
    , d(std::make_unique<Impl>())
{
    d->devices = QMediaDevices::videoInputs();
}

MultimediaCameraSource::~MultimediaCameraSource() { stopPreview(); }

QStringList MultimediaCameraSource::deviceNames() const
{
    QStringList names;
    for (const QCameraDevice& device : d->devices) names << device.description();
    return names;
}

bool MultimediaCameraSource::select(int index)
{
    stopPreview();
    if (index < 0 || index >= d->devices.size()) return false;
    d->selected = index;
    return true;
}

void MultimediaCameraSource::setPreferredSize(const QSize& size) { d->preferred = size; }

bool MultimediaCameraSource::startPreview(QWidget* area)
{
    stopPreview();
    if (!area || d->selected < 0) return false;
    const QCameraDevice& device = d->devices[d->selected];
    d->camera = std::make_unique<QCamera>(device);

    const QList<QCameraFormat> formats = device.videoFormats();
    QList<QSize> sizes;
    for (const QCameraFormat& format : formats) sizes << format.resolution();
    if (const int i = nearestSizeIndex(sizes, d->preferred); i >= 0) d->camera->setCameraFormat(formats[i]);

    auto* view = new QVideoWidget(area);
    view->setAspectRatioMode(Qt::IgnoreAspectRatio); // the frame is stretched to the preview
    if (!area->layout()) {
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    area->layout()->addWidget(view);
    view->show();
    d->view = view;

    d->session.setCamera(d->camera.get());
    d->session.setVideoOutput(view);
    connect(view->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!d->grabPending || !frame.isValid()) return;
        const QImage image = frame.toImage();
        if (image.isNull()) return;
        d->grabPending = false;
        Q_EMIT frameGrabbed(image);
    });
    d->camera->start();
    return true;
}

void MultimediaCameraSource::stopPreview()
{
    d->grabPending = false;
    if (d->camera) d->camera->stop();
    d->session.setVideoOutput(nullptr);
    d->session.setCamera(nullptr);
    delete d->view.data();
    d->camera.reset();
}

bool MultimediaCameraSource::isPreviewing() const { return d->camera != nullptr; }

bool MultimediaCameraSource::grabFrame()
{
    if (!d->camera) return false;
    d->grabPending = true;
    return true;
}

} // namespace tirsa::app
