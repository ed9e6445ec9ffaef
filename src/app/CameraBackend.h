#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

#include <cstdlib>
#include <functional>

class QWidget;

// What the camera library (tirsa_camera, over Qt Multimedia) offers the program: a plain
// interface, so that neither side needs the other's symbols. See CameraSource for the meaning of
// each call.
namespace tirsa::app {

class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual QStringList deviceNames() const = 0;
    virtual bool select(int index) = 0;
    virtual void setPreferredSize(const QSize& size) = 0;
    virtual bool startPreview(QWidget* area) = 0;
    virtual void stopPreview() = 0;
    virtual bool isPreviewing() const = 0;
    virtual bool grabFrame() = 0;
    // Called with each grabbed frame, on the event loop.
    virtual void setFrameHandler(std::function<void(const QImage&)> handler) = 0;
};

// The library's one exported function: extern "C" CameraBackend* tirsaCreateCameraBackend().
using CreateCameraBackend = CameraBackend* (*)();
inline constexpr const char* kCameraLibrary = "tirsa_camera";
inline constexpr const char* kCreateCameraBackend = "tirsaCreateCameraBackend";

// Where a camera's frame sizes are chosen: the position in `sizes` of the size nearest to `wanted`
// (smallest difference of width plus height; the first of equals), or -1 for an empty list.
inline int nearestSizeIndex(const QList<QSize>& sizes, const QSize& wanted)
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

} // namespace tirsa::app
