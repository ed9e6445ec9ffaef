#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace tirsa::app {

// The program's own pictures, kept as SVG files in the resources so they stay sharp at any size.
enum class IconKind {
    Person,
    Navigator,
    Exit,
    Vehicle,
    Settings,
    Contract,
    SskForm,
    SskVisit,
    IskurForm,
    Salary,
    Passport,
    Visa,
    VehicleCheck,
    DueDates,
    Chart,
    About,
};

QIcon programIcon(IconKind kind);

// Any picture of the resources by its file name without ".svg" ("new-record"), as an icon.
QIcon resourceIcon(const QString& name);

// The application's own icon (window and task bar).
QIcon applicationIcon();

// The picture of the login banner and of the about box: a personnel carrier with its staff.
QPixmap fleetPicture(const QSize& size);
// The same as an image at the pixel density `devicePixelRatio`, drawn on any thread: the start
// draws the login's banner while it makes the windows.
QImage fleetImage(const QSize& size, qreal devicePixelRatio);

// The small picture on the about box's contact band.
QPixmap contactPicture(const QSize& size);

} // namespace tirsa::app
