#include "PhotoIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tirsa::app {

namespace {

void drawCamera(QPainter& p, const QColor& body)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 10, 26, 17), 3, 3);
    p.drawRect(QRectF(11, 6, 10, 5));
    p.setBrush(QColor(30, 60, 110));
    p.drawEllipse(QPointF(16, 18.5), 6, 6);
    p.setBrush(QColor(150, 190, 240));
    p.drawEllipse(QPointF(16, 18.5), 2.5, 2.5);
    p.setBrush(QColor(250, 220, 80));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(24, 12, 3, 2));
}

QPixmap draw(PhotoIcon kind, int px)
{
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(px / 32.0, px / 32.0);
    switch (kind) {
    case PhotoIcon::OpenFile: {
        // A folder with a small picture in it.
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(14, 11);
        folder.lineTo(29, 11);
        folder.lineTo(29, 27);
        folder.lineTo(3, 27);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 14, 13, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        p.drawPolygon(QPolygonF({QPointF(11, 23), QPointF(15, 17), QPointF(19, 23)}));
        p.setBrush(QColor(230, 150, 40));
        p.drawEllipse(QPointF(20, 17), 1.8, 1.8);
        break;
    }
    case PhotoIcon::Remove: {
        // A picture crossed out in red.
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 6, 22, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        p.drawPolygon(QPolygonF({QPointF(7, 24), QPointF(14, 13), QPointF(21, 24)}));
        p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(26, 26));
        p.drawLine(QPointF(26, 6), QPointF(6, 26));
        break;
    }
    case PhotoIcon::Camera: drawCamera(p, QColor(170, 170, 180)); break;
    case PhotoIcon::Shoot: {
        drawCamera(p, QColor(170, 170, 180));
        // A flash spark at the top left.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 0));
        p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(9, 4), QPointF(6, 5), QPointF(10, 9), QPointF(3, 6), QPointF(5, 5)}));
        break;
    }
    case PhotoIcon::Close: {
        // A door with an arrow leaving it.
        p.setPen(QPen(QColor(90, 60, 30), 1.5));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(5, 4, 14, 24));
        p.setBrush(QColor(250, 220, 80));
        p.drawEllipse(QPointF(16, 16), 1.3, 1.3);
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(17, 16), QPointF(29, 16));
        p.drawLine(QPointF(25, 12), QPointF(29, 16));
        p.drawLine(QPointF(25, 20), QPointF(29, 16));
        break;
    }
    }
    return pm;
}

} // namespace

QIcon photoIcon(PhotoIcon kind)
{
    QIcon icon;
    for (int px : {16, 24, 32, 48}) icon.addPixmap(draw(kind, px));
    return icon;
}

} // namespace tirsa::app
