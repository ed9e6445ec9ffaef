#pragma once

#include <QIcon>
#include <QPixmap>

namespace tirsa::app {

// The program's own pictures, drawn in code so they stay sharp at any size.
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
    Chart,
    About,
};

QIcon programIcon(IconKind kind);

// The application's own icon (window and task bar), kept as a picture in the resources.
QIcon applicationIcon();
// Draws that picture; used to make the resource file.
QPixmap renderApplicationIcon(int px);

// The picture of the login banner and of the about box: a personnel carrier with its staff.
QPixmap fleetPicture(const QSize& size);

// The small picture on the about box's contact band.
QPixmap contactPicture(const QSize& size);

} // namespace tirsa::app
