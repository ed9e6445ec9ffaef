/*
 * Chooses and drives the camera dialog's video source. create() returns the installed factory's
 * source when there is one, and otherwise a MultimediaCameraSource. That source looks up the
 * camera library's creating function once per process. Each of its calls forwards to the backend,
 * or gives an empty list or false when the library could not be loaded.
 */
#include "CameraSource.h"

#include "modules/Modules.h"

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
    // An empty std::function tests false, so the default source is used.
    if (const Factory& f = installedFactory()) return f();
    return std::make_unique<MultimediaCameraSource>();
}

CameraSource::Factory CameraSource::setFactory(Factory factory)
{
    // The moved-from factory is overwritten on the next line.
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

struct MultimediaCameraSource::Impl {
    std::unique_ptr<CameraBackend> backend;
};

MultimediaCameraSource::MultimediaCameraSource(QObject* parent)
    : CameraSource(parent)
    , d(std::make_unique<Impl>())
{
    // Being static, the lookup happens only for the first source; every later source reuses the
    // same function pointer, which may be null.
    static const auto create = reinterpret_cast<CreateCameraBackend>(modules::moduleFunction(kCameraLibrary, kCreateCameraBackend));
    if (!create) return;
    d->backend.reset(create());
    // Frames from the backend are re-emitted as this source's frameGrabbed signal.
    d->backend->setFrameHandler([this](const QImage& frame) { Q_EMIT frameGrabbed(frame); });
}

MultimediaCameraSource::~MultimediaCameraSource() = default;

QStringList MultimediaCameraSource::deviceNames() const { return d->backend ? d->backend->deviceNames() : QStringList(); }

bool MultimediaCameraSource::select(int index) { return d->backend && d->backend->select(index); }

void MultimediaCameraSource::setPreferredSize(const QSize& size)
{
    if (d->backend) d->backend->setPreferredSize(size);
}

bool MultimediaCameraSource::startPreview(QWidget* area) { return d->backend && d->backend->startPreview(area); }

void MultimediaCameraSource::stopPreview()
{
    if (d->backend) d->backend->stopPreview();
}

bool MultimediaCameraSource::isPreviewing() const { return d->backend && d->backend->isPreviewing(); }

bool MultimediaCameraSource::grabFrame() { return d->backend && d->backend->grabFrame(); }

} // namespace tirsa::app
