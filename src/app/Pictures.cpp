#include "Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

const QColor kBlue(0, 98, 150);
const QColor kDark(40, 52, 64);
const QColor kPaper(252, 252, 248);
const QColor kGreen(46, 139, 87);
const QColor kOrange(230, 126, 34);
const QColor kRed(192, 40, 40);
const QColor kGold(218, 165, 32);

// Paints on a 16 x 16 grid scaled to the pixmap, so one drawing serves every size.
QPixmap paintIcon(int px, const std::function<void(QPainter&)>& draw)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(px, px) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(px / 16.0, px / 16.0);
    draw(p);
    return pm;
}

void page(QPainter& p, const QColor& accent)
{
    QPainterPath sheet;
    sheet.moveTo(3, 1);
    sheet.lineTo(10, 1);
    sheet.lineTo(13, 4);
    sheet.lineTo(13, 15);
    sheet.lineTo(3, 15);
    sheet.closeSubpath();
    p.setPen(QPen(kDark, 0.8));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    p.drawLine(QPointF(10, 1), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(13, 4));
    p.setPen(QPen(QColor(120, 120, 120), 0.8));
    for (qreal y : {6.5, 8.5, 10.5}) p.drawLine(QPointF(5, y), QPointF(11, y));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(3.4, 12, 9.2, 2.6));
}

void tick(QPainter& p, const QPointF& at, qreal scale, const QColor& c)
{
    QPainterPath path;
    path.moveTo(at + QPointF(0, 1.5 * scale));
    path.lineTo(at + QPointF(1.5 * scale, 3 * scale));
    path.lineTo(at + QPointF(4.5 * scale, 0));
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void car(QPainter& p, const QColor& body)
{
    QPainterPath shape;
    shape.moveTo(1, 11);
    shape.lineTo(1, 8);
    shape.lineTo(4, 7.5);
    shape.lineTo(6, 4.5);
    shape.lineTo(11, 4.5);
    shape.lineTo(13, 7.5);
    shape.lineTo(15, 8);
    shape.lineTo(15, 11);
    shape.closeSubpath();
    p.setPen(QPen(kDark, 0.8));
    p.setBrush(body);
    p.drawPath(shape);
    p.setBrush(QColor(200, 230, 250));
    p.drawRect(QRectF(6.5, 5.3, 2.2, 2.2));
    p.drawRect(QRectF(9.3, 5.3, 2.2, 2.2));
    p.setBrush(kDark);
    p.drawEllipse(QPointF(4.5, 11.5), 1.8, 1.8);
    p.drawEllipse(QPointF(11.5, 11.5), 1.8, 1.8);
}

void person(QPainter& p, const QPointF& at, qreal s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at + QPointF(0, -3.2 * s), 2.3 * s, 2.3 * s);
    QPainterPath body;
    body.moveTo(at + QPointF(-4.5 * s, 4.5 * s));
    body.cubicTo(at + QPointF(-4.5 * s, -0.5 * s), at + QPointF(4.5 * s, -0.5 * s), at + QPointF(4.5 * s, 4.5 * s));
    body.closeSubpath();
    p.drawPath(body);
}

void drawIcon(QPainter& p, IconKind kind)
{
    switch (kind) {
    case IconKind::Person: person(p, QPointF(8, 9), 1.2, kBlue); break;
    case IconKind::Navigator: {
        p.setPen(QPen(kDark, 0.8));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
        QPolygonF north{QPointF(8, 2.5), QPointF(9.8, 8), QPointF(6.2, 8)};
        QPolygonF south{QPointF(8, 13.5), QPointF(9.8, 8), QPointF(6.2, 8)};
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPolygon(north);
        p.setBrush(kBlue);
        p.drawPolygon(south);
        break;
    }
    case IconKind::Exit: {
        p.setPen(QPen(kDark, 0.8));
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(2, 1.5, 7, 13));
        p.setBrush(kGold);
        p.drawEllipse(QPointF(7.5, 8), 0.7, 0.7);
        p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
        p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
        break;
    }
    case IconKind::Vehicle: car(p, kBlue); break;
    case IconKind::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 118, 128));
        p.translate(8, 8);
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-1.2, -7.2, 2.4, 3.5));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 5.2, 5.2);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(0, 0), 2.1, 2.1);
        p.resetTransform();
        break;
    }
    case IconKind::Contract: page(p, kBlue); break;
    case IconKind::SskForm: page(p, kGreen); break;
    case IconKind::SskVisit:
        page(p, kGreen);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(9.5, 7.5, 5.5, 1.8));
        p.drawRect(QRectF(11.35, 5.65, 1.8, 5.5));
        break;
    case IconKind::IskurForm: page(p, kOrange); break;
    case IconKind::Salary: {
        page(p, kGold);
        p.setPen(QPen(kDark, 0.7));
        p.setBrush(kGold);
        p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
        QFont f;
        f.setPixelSize(5);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(8, 8, 7, 7), Qt::AlignCenter, u"₺"_s);
        break;
    }
    case IconKind::Passport: {
        p.setPen(QPen(kDark, 0.8));
        p.setBrush(QColor(128, 20, 30));
        p.drawRoundedRect(QRectF(3, 1, 10, 14), 1.2, 1.2);
        p.setPen(QPen(kGold, 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 7), 2.6, 2.6);
        p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
        tick(p, QPointF(9, 11), 0.9, kGreen);
        break;
    }
    case IconKind::Visa: {
        page(p, kBlue);
        p.setPen(QPen(kRed, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10.5, 9.5), 3.6, 3.6);
        tick(p, QPointF(8.2, 8.4), 0.9, kGreen);
        break;
    }
    case IconKind::VehicleCheck:
        car(p, QColor(90, 140, 180));
        tick(p, QPointF(9.5, 0.8), 1.1, kGreen);
        break;
    case IconKind::Chart: {
        p.setPen(QPen(kDark, 0.8));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(3.5, 9, 2.5, 5));
        p.setBrush(kGreen);
        p.drawRect(QRectF(7, 5, 2.5, 9));
        p.setBrush(kOrange);
        p.drawRect(QRectF(10.5, 7, 2.5, 7));
        break;
    }
    case IconKind::About: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(8, 8), 7, 7);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 4.5), 1.2, 1.2);
        p.drawRoundedRect(QRectF(6.9, 6.8, 2.2, 6), 0.8, 0.8);
        break;
    }
    }
}

} // namespace

QIcon programIcon(IconKind kind)
{
    QIcon icon;
    for (int px : {16, 24, 32}) icon.addPixmap(paintIcon(px, [kind](QPainter& p) { drawIcon(p, kind); }));
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon(u":/tirsa/icons/tirsa.png"_s);
    if (!icon.isNull()) return icon;
    return programIcon(IconKind::Person);
}

QPixmap renderApplicationIcon(int px)
{
    return paintIcon(px, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3, 9, 2.4));
        p.drawRect(QRectF(6.8, 3, 2.4, 10));
        p.setBrush(kGold);
        p.drawRect(QRectF(3, 13.2, 10, 1.2));
    });
}

QPixmap fleetPicture(const QSize& size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 120 x 60 grid.
    const qreal sx = size.width() / 120.0, sy = size.height() / 60.0;
    const qreal s = std::min(sx, sy);
    p.translate((size.width() - 120 * s) / 2, (size.height() - 60 * s) / 2);
    p.scale(s, s);

    // Road.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 104));
    p.drawRect(QRectF(0, 50, 120, 6));
    p.setBrush(Qt::white);
    for (int x = 4; x < 120; x += 18) p.drawRect(QRectF(x, 52.5, 9, 1));

    // Minibus.
    QPainterPath bus;
    bus.moveTo(6, 48);
    bus.lineTo(6, 22);
    bus.quadTo(6, 14, 14, 14);
    bus.lineTo(78, 14);
    bus.quadTo(86, 14, 90, 24);
    bus.lineTo(94, 34);
    bus.lineTo(94, 48);
    bus.closeSubpath();
    p.setPen(QPen(kDark, 1.2));
    p.setBrush(kBlue);
    p.drawPath(bus);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(QRectF(6.6, 36, 87, 3));
    p.setBrush(QColor(200, 230, 250));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(12 + i * 16, 19, 13, 11), 1.5, 1.5);
    QPainterPath windscreen;
    windscreen.moveTo(78, 19);
    windscreen.lineTo(84, 19);
    windscreen.lineTo(89, 30);
    windscreen.lineTo(78, 30);
    windscreen.closeSubpath();
    p.drawPath(windscreen);
    // Passengers in the windows.
    for (int i = 0; i < 4; ++i) person(p, QPointF(18.5 + i * 16, 27), 0.9, QColor(60, 70, 80));
    p.setBrush(kGold);
    p.drawRect(QRectF(90, 40, 4, 3));
    p.setPen(QPen(kDark, 1.2));
    p.setBrush(kDark);
    p.drawEllipse(QPointF(22, 48), 6, 6);
    p.drawEllipse(QPointF(76, 48), 6, 6);
    p.setBrush(QColor(190, 190, 190));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(22, 48), 2.5, 2.5);
    p.drawEllipse(QPointF(76, 48), 2.5, 2.5);

    // A member of staff beside the bus, with a file.
    person(p, QPointF(108, 40), 1.6, kOrange);
    p.setBrush(kPaper);
    p.setPen(QPen(kDark, 0.8));
    p.drawRect(QRectF(111, 38, 6, 8));
    return pm;
}

QPixmap contactPicture(const QSize& size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(size.width(), size.height()) / 32.0;
    p.scale(s, s);
    // Globe behind an envelope.
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.drawEllipse(QRectF(7, 2, 10, 20));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.setPen(QPen(kDark, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 16, 18, 13));
    p.drawLine(QPointF(12, 16), QPointF(21, 23));
    p.drawLine(QPointF(30, 16), QPointF(21, 23));
    return pm;
}

} // namespace tirsa::app
