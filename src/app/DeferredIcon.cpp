/*
 * Wraps a factory in a QIcon whose engine builds the real icon only on the first paint, pixmap or
 * size request, then passes every such request to it. The built icon sits in an optional behind a
 * shared pointer, so the clones QIcon makes when copied share a single build. isNull answers from
 * the built icon once it exists, otherwise from the given predicate, and with no predicate it
 * reports a present icon.
 */
#include "DeferredIcon.h"

#include <QIconEngine>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> make, std::function<bool()> isNull)
        : m_make(std::move(make))
        , m_isNull(std::move(isNull))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The made icon is painted centred in rect and picks its own best size for it.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, 1.0, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Divides size by scale to get a logical size; e.g. 64x64 at scale 2 asks the made icon
        // for 32x32 at ratio 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().actualSize(size, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    // Copies share what is made, so an icon copied before it is drawn is still read once.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return u"DeferredIcon"_s; }
    bool isNull() override
    {
        // Before the icon is made, the predicate answers so that asking does not force a build.
        if (m_made->has_value()) return (*m_made)->isNull();
        return m_isNull ? m_isNull() : false;
    }

private:
    // Calls m_make on the first use only and keeps the result, so later calls and clones return
    // the same icon.
    QIcon& icon()
    {
        if (!m_made->has_value()) *m_made = m_make();
        return **m_made;
    }

    std::function<QIcon()> m_make;
    std::function<bool()> m_isNull;
    // Shared by every clone; an empty optional means not made yet.
    std::shared_ptr<std::optional<QIcon>> m_made = std::make_shared<std::optional<QIcon>>();
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make, std::function<bool()> isNull)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(make), std::move(isNull)));
}

} // namespace tirsa::app
