#include "SeveralClerks.h"

#include "FieldForm.h"
#include "Messages.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DisplayFormat.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// A value as the window showing the field shows it.
QString shown(const FieldForm* form, const QString& column, const QVariant& v)
{
    const QString text = form ? form->textOf(column, v) : (v.isNull() ? QString() : v.toString());
    return text.isEmpty() ? u"(boş)"_s : text;
}

// Changes from several saves in a row come as one refresh.
constexpr int kSettleMs = 150;
// How often a connection made again is looked for.
constexpr int kRecheckMs = 3000;
// How often a file is asked whether another program wrote to it.
constexpr int kFilePollMs = 400;

} // namespace

void askOnRowConflicts(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    db::Dataset::setConflictResolver([owner](const db::Dataset::RowConflict& c) {
        QString text = u"Bu kaydı siz düzenlerken başka bir kullanıcı da değiştirip kaydetti."_s;
        for (int i = 0; i < c.fields.size(); ++i) {
            // Named as the window the clerk is in names the field.
            const QString column = c.columns.value(i, c.fields[i]);
            const FieldForm* form = c.source ? FieldForm::showing(*c.source, column) : nullptr;
            text += u"\n\n%1\n  Sizin yazdığınız: %2\n  Onun kaydettiği: %3"_s.arg(
                form ? form->caption(column) : c.fields[i], shown(form, column, c.mine[i]), shown(form, column, c.theirs[i]));
        }
        text += u"\n\nNe yapılsın?"_s;
        const QMessageBox::StandardButton b = Messages::show(BoxKind::Warning, owner.data(), u"Kayıt Değişti"_s, text,
                                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
                                                             {{QMessageBox::Yes, u"Benimkini Kaydet"_s},
                                                              {QMessageBox::No, u"Onunkini Yükle"_s},
                                                              {QMessageBox::Cancel, u"Düzenlemeye Devam Et"_s}});
        switch (b) {
        case QMessageBox::Yes: return db::Dataset::ConflictChoice::Overwrite;
        case QMessageBox::No: return db::Dataset::ConflictChoice::Reload;
        default: return db::Dataset::ConflictChoice::KeepEditing;
        }
    });
}

ChangeWatcher::ChangeWatcher(db::Database& db, QObject* parent)
    : QObject(parent)
    , m_db(db)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSettleMs);
    connect(m_timer, &QTimer::timeout, this, &ChangeWatcher::refreshStale);
    if (!db.isServer()) {
        try {
            m_fileCounter = m_db.outsideChangeCounter();
        } catch (const db::DbError&) {
            return; // nothing to compare with: the lists show what they read
        }
        auto* poll = new QTimer(this);
        poll->setInterval(kFilePollMs);
        connect(poll, &QTimer::timeout, this, &ChangeWatcher::pollFile);
        poll->start();
        return;
    }
    watchSocket();
    // A connection made again after the server dropped it has a socket of its own.
    auto* recheck = new QTimer(this);
    recheck->setInterval(kRecheckMs);
    connect(recheck, &QTimer::timeout, this, &ChangeWatcher::watchSocket);
    recheck->start();
}

void ChangeWatcher::watchSocket()
{
    int socket = -1;
    try {
        socket = m_db.changeSocket();
    } catch (const db::DbError&) {
        // Without notices the lists show what they read, as on a file; tried again later.
    }
    if (socket == m_socket) return;
    delete m_notifier;
    m_notifier = nullptr;
    m_socket = socket;
    if (socket < 0) return;
    m_notifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ChangeWatcher::takeChanges);
}

void ChangeWatcher::refreshNow()
{
    if (m_db.isServer())
        takeChanges();
    else
        pollFile();
    refreshStale();
}

void ChangeWatcher::pollFile()
{
    qint64 counter = -1;
    try {
        counter = m_db.outsideChangeCounter();
    } catch (const db::DbError&) {
        return; // a busy or vanished file is asked again at the next tick
    }
    if (counter == m_fileCounter) return;
    m_fileCounter = counter;
    for (db::Dataset* d : db::Dataset::openOn(m_db)) m_stale.insert(d);
    if (!m_stale.isEmpty()) m_timer->start();
}

void ChangeWatcher::takeChanges()
{
    QStringList tables;
    try {
        tables = m_db.takeChangedTables();
    } catch (const db::DbError&) {
        // A lost connection is reported by the next action that needs it.
    }
    // A socket the server closed stays readable: it is not watched again until it is made anew.
    watchSocket();
    if (tables.isEmpty()) return;
    for (db::Dataset* d : db::Dataset::openOn(m_db))
        for (const QString& t : std::as_const(tables))
            if (d->readsTable(t)) m_stale.insert(d);
    if (!m_stale.isEmpty()) m_timer->start();
}

void ChangeWatcher::refreshStale()
{
    int done = 0;
    QSet<db::Dataset*> waiting;
    const QList<db::Dataset*> open = db::Dataset::openOn(m_db);
    for (db::Dataset* d : std::as_const(m_stale)) {
        if (!open.contains(d)) continue; // closed or gone meanwhile
        // A row being edited is not pulled from under the clerk; it is read again afterwards.
        if (d->state() != db::Dataset::State::Browse) {
            waiting.insert(d);
            continue;
        }
        try {
            d->requery();
            ++done;
        } catch (const db::DbError&) {
            // The list keeps what it showed; the next change or action tries again.
        }
    }
    m_stale = waiting;
    if (!m_stale.isEmpty()) m_timer->start(1000);
    if (done > 0) emit refreshed(done);
}

} // namespace tirsa::app
