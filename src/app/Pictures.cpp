#include "Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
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

// An SVG icon that reads its file when it is first drawn or measured. Qt's SVG icon engine parses
// the file as soon as the icon is made, and the main window makes every menu entry's icon at the
// start, most of them drawn only when their menu opens, if ever.
class DeferredSvgIcon final : public QIconEngine {
public:
    explicit DeferredSvgIcon(const QString& path)
        : m_path(path)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, 1.0, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().actualSize(size, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    QIconEngine* clone() const override { return new DeferredSvgIcon(*this); }
    QString key() const override { return u"DeferredSvgIcon"_s; }
    // A missing picture is a null icon, as it would be when parsed; finding it costs no parsing.
    bool isNull() override { return m_icon.isNull() ? !QFile::exists(m_path) : false; }

private:
    QIcon& icon()
    {
        if (m_icon.isNull()) m_icon = QIcon(m_path);
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
};

} // namespace

QIcon programIcon(IconKind kind) { return resourceIcon(iconName(kind)); }

QIcon resourceIcon(const QString& name) { return QIcon(new DeferredSvgIcon(iconPath(name))); }

QIcon applicationIcon() { return resourceIcon(u"tirsa"_s); }

QPixmap fleetPicture(const QSize& size) { return renderPicture(u"fleet"_s, size); }

QPixmap contactPicture(const QSize& size) { return renderPicture(u"contact"_s, size); }

} // namespace tirsa::app
