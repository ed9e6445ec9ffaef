#pragma once

#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include "app/FrmMain.h"
#include "app/Session.h"
#include "app/WindowRegistry.h"
#include "data/Demo.h"
#include "data/Dm1.h"
#include "data/Dm2.h"
#include "db/Database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStringList>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

namespace tirsa::app::test {

using namespace Qt::StringLiterals;

// A new program database in its own folder, for windows: closing the last one does not end the
// tests.
struct ProgramDatabase : tirsa::support::TestDatabase {
    explicit ProgramDatabase(const std::optional<data::DemoOptions>& demo = std::nullopt)
        : TestDatabase(demo)
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }
};

using tirsa::support::typeText;

// Runs `inside` with the modal window of `windowClass` once it is up (the call that opens it
// returns only when it closes); rejects it afterwards if `inside` left it open. The flag tells
// whether the window came up.
template <typename Window = QDialog>
std::shared_ptr<bool> whenOpen(const QString& windowClass, std::type_identity_t<std::function<void(Window*)>> inside)
{
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [windowClass, inside, seen] {
        auto* w = WindowRegistry::instance().window<Window>(windowClass);
        if (!w) return;
        *seen = true;
        QPointer<Window> guard(w);
        inside(w);
        if (guard && guard->isVisible()) guard->reject();
    });
    return seen;
}

// Where the screenshot tests write their pictures: TIRSA_SHOTS_DIR, else the temporary folder.
inline QString shotsDir()
{
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    return dir;
}

// Runs the deletions that closed windows asked for.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program over a real database file (with demo data when asked), its data modules and its
// main window, as the running program has them; `registerWindows` registers the windows under test.
struct ProgramFixture {
    ProgramDatabase store;
    std::unique_ptr<data::Dm1> dm1;
    std::unique_ptr<data::Dm2> dm2;
    std::unique_ptr<FrmMain> main;

    ProgramFixture(const data::DemoOptions& demo, const std::function<void()>& registerWindows, QSize size)
        : store(demo.persons > 0 ? std::optional(demo) : std::nullopt)
    {
        dm1 = std::make_unique<data::Dm1>(*store.db);
        dm2 = std::make_unique<data::Dm2>(*store.db, *dm1);
        context() = {store.db.get(), dm1.get(), dm2.get()};
        if (registerWindows) registerWindows();
        main = std::make_unique<FrmMain>();
        main->resize(size);
        main->show();
    }

    ~ProgramFixture()
    {
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
        flushDeletes();
        main.reset();
        context() = {};
    }

    db::Database& db() const { return *store.db; }
    QVariant scalar(const QString& sql, const db::Params& p = {}) const { return store.db->scalar(sql, p); }
};

// The least a widget's layout lets it have: what its parent's layout gives it at the least.
inline QSize leastSize(const QWidget* w)
{
    const QSize set = w->minimumSize(), hint = w->minimumSizeHint(), preferred = w->sizeHint();
    const QSizePolicy p = w->sizePolicy();
    auto least = [](int set, int hint, int preferred, QSizePolicy::Policy policy) {
        if (set > 0) return set;
        if (policy == QSizePolicy::Ignored) return 0;
        return (policy & QSizePolicy::ShrinkFlag) ? qMax(0, hint) : qMax(0, preferred);
    };
    // A text that wraps needs the height of its lines at the width it was given.
    const int height = w->hasHeightForWidth() ? qMax(set.height(), w->heightForWidth(w->width()))
                                              : least(set.height(), hint.height(), preferred.height(), p.verticalPolicy());
    return {least(set.width(), hint.width(), preferred.width(), p.horizontalPolicy()), height};
}

// The visible widgets under `top` that were given less room than their contents need (a text cut,
// a row squeezed), each as "class name WxH < WxH"; empty when the window lays out from its contents.
inline QStringList squeezedWidgets(QWidget* top)
{
    QStringList out;
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : std::as_const(all)) {
        // Scroll bars shorten by design.
        if (!w->isVisible() || w->isWindow() != (w == top) || w->inherits("QScrollBar")) continue;
        // Only what a layout places: scroll contents and item views' own parts size themselves.
        if (w != top && (!w->parentWidget() || !w->parentWidget()->layout() || w->parentWidget()->layout()->indexOf(w) < 0)) continue;
        // A label's first line keeps the marks over capitals (Ü, Ö, İ, Ğ) inside the label.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && label->textFormat() != Qt::RichText) {
            const QFontMetrics fm = label->fontMetrics();
            const QString firstLine = label->text().section(u'\n', 0, 0);
            const int above = -fm.tightBoundingRect(firstLine).top();
            const QRect box = label->contentsRect();
            int lines = int(label->text().count(u'\n')) + 1;
            if (label->wordWrap()) lines = qMax(1, label->heightForWidth(label->width()) / qMax(1, fm.height()));
            int baseline = box.top() + fm.ascent();
            if (label->alignment() & Qt::AlignVCenter) baseline += qMax(0, (box.height() - lines * fm.height()) / 2);
            if (label->alignment() & Qt::AlignBottom) baseline += qMax(0, box.height() - lines * fm.height());
            if (above > baseline)
                out << u"QLabel \"%1\": marks over capitals cut (%2 px above the baseline, %3 px of room)"_s.arg(firstLine).arg(above).arg(
                    baseline);
        }
        const QSize least = leastSize(w);
        if (w->width() + 1 < least.width() || w->height() + 1 < least.height())
            out << u"%1 %2 %3x%4 < %5x%6"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(least.width())
                       .arg(least.height());
    }
    return out;
}

// Whether a window fits the smallest screen the program is used on.
inline bool fitsSmallScreen(const QWidget* w) { return w->frameGeometry().width() <= 1366 && w->frameGeometry().height() <= 768; }

} // namespace tirsa::app::test
