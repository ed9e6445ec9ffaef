#pragma once

#include "CameraBackend.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace tirsa::app {

// What the camera dialog needs of a video source: the devices by name, choosing one by its
// position, a live preview inside a given widget (started on request only), and one frame grabbed
// asynchronously. Sound is never captured.
class CameraSource : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CameraSource>()>;

    explicit CameraSource(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~CameraSource() override = default;

    // The names of the video capture devices, in the order the system lists them.
    virtual QStringList deviceNames() const = 0;
    // Chooses the device at `index` of deviceNames(); stops a running preview. False when there is
    // no such device.
    virtual bool select(int index) = 0;
    // The frame size to ask the device for; the nearest size it offers is taken.
    virtual void setPreferredSize(const QSize& size) = 0;
    // Shows the chosen device's picture filling `area`, stretched to it.
    virtual bool startPreview(QWidget* area) = 0;
    virtual void stopPreview() = 0;
    virtual bool isPreviewing() const = 0;
    // Asks for one frame; it arrives later through frameGrabbed. False when nothing can be grabbed
    // (no device chosen, preview not running).
    virtual bool grabFrame() = 0;

    // The source the camera dialog uses: the system's cameras unless a test installed another.
    static std::unique_ptr<CameraSource> create();
    // Replaces the factory behind create(); an empty factory restores the system's cameras.
    // Returns the previous one.
    static Factory setFactory(Factory factory);

Q_SIGNALS:
    void frameGrabbed(const QImage& frame);
};

// The system's video devices through Qt Multimedia, which the camera library brings in when the
// first source is made; without that library there are no devices.
class MultimediaCameraSource : public CameraSource {
    Q_OBJECT
public:
    explicit MultimediaCameraSource(QObject* parent = nullptr);
    ~MultimediaCameraSource() override;

    QStringList deviceNames() const override;
    bool select(int index) override;
    void setPreferredSize(const QSize& size) override;
    bool startPreview(QWidget* area) override;
    void stopPreview() override;
    bool isPreviewing() const override;
    bool grabFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tirsa::app
