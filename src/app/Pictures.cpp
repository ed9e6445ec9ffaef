#include "Pictures.h"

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
// ground, at the screen's pixel density.
QPixmap renderPicture(const QString& name, const QSize& size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(iconPath(name));
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter p(&pm);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

} // namespace

QIcon programIcon(IconKind kind) { return resourceIcon(iconName(kind)); }

QIcon resourceIcon(const QString& name) { return QIcon(iconPath(name)); }

QIcon applicationIcon() { return resourceIcon(u"tirsa"_s); }

QPixmap fleetPicture(const QSize& size) { return renderPicture(u"fleet"_s, size); }

QPixmap contactPicture(const QSize& size) { return renderPicture(u"contact"_s, size); }

} // namespace tirsa::app
