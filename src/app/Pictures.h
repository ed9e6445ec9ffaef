#pragma once

#include <QIcon>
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

// The small picture on the about box's contact band.
QPixmap contactPicture(const QSize& size);

} // namespace tirsa::app
