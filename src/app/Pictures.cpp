#include "Pictures.h"

#include "DeferredIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

QString iconPath(const QString& name) { return u":/tirsa/icons/%1.svg"_s.arg(name); }

QString iconName(IconKind kind)
{
    switch (kind) {
    case IconKind::Person: return u"person"_s;
    case IconKind::Navigator: return u"navigator"_s;
    case IconKind::Exit: return u"exit"_s;
    case IconKind::Vehicle: return u"vehicle"_s;
    case IconKind::Settings: return u"settings"_s;
    case IconKind::Contract: return u"contract"_s;
    case IconKind::SskForm: return u"ssk-form"_s;
    case IconKind::SskVisit: return u"ssk-visit"_s;
    case IconKind::IskurForm: return u"iskur-form"_s;
    case IconKind::Salary: return u"salary"_s;
    case IconKind::Passport: return u"passport"_s;
    case IconKind::Visa: return u"visa"_s;
    case IconKind::VehicleCheck: return u"vehicle-check"_s;
    case IconKind::DueDates: return u"due-dates"_s;
    case IconKind::Chart: return u"chart"_s;
    case IconKind::About: return u"about"_s;
    }
    return {};
}

// The picture in `name` drawn to fill `size` with its proportions kept, centred, on a transparent
// ground, at the pixel density `dpr`. Images may be drawn on any thread.
QImage renderPicture(const QString& name, const QSize& size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QSvgRenderer svg(iconPath(name));
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter p(&image);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

qreal screenDensity() { return qApp ? qApp->devicePixelRatio() : 1.0; }

} // namespace

QIcon programIcon(IconKind kind) { return resourceIcon(iconName(kind)); }

// Qt's SVG icon engine parses the file as soon as the icon is made, and the main window makes
// every menu entry's icon at the start, most of them drawn only when their menu opens, if ever.
// A missing picture is a null icon, as it would be when parsed; finding it costs no parsing.
QIcon resourceIcon(const QString& name)
{
    const QString path = iconPath(name);
    return deferredIcon([path] { return QIcon(path); }, [path] { return !QFile::exists(path); });
}

QIcon applicationIcon() { return resourceIcon(u"tirsa"_s); }

QPixmap fleetPicture(const QSize& size) { return QPixmap::fromImage(fleetImage(size, screenDensity())); }

QImage fleetImage(const QSize& size, qreal devicePixelRatio) { return renderPicture(u"fleet"_s, size, devicePixelRatio); }

QPixmap contactPicture(const QSize& size) { return QPixmap::fromImage(renderPicture(u"contact"_s, size, screenDensity())); }

} // namespace tirsa::app
