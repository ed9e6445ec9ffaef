/*
 * Shows the database open now and lets the clerk type the file path or PostgreSQL address the next
 * start opens, then try it or store it. Trying and saving both ask data::databaseProblem under a
 * wait cursor, where an empty answer means the database is reachable. Saving stores only an
 * address that passed that test, or an empty one, which stands for the default file. An event
 * filter on the address box turns Enter into a save.
 */
#include "DatabaseChoice.h"

#include "app/Messages.h"
#include "data/AppSettings.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tirsa::settings {

namespace {

// Connecting to a server may take a moment; the clerk sees the program waiting, not frozen.
QString problemOf(const QString& address)
{
    // setOverrideCursor and restoreOverrideCursor work as a stack in Qt, so each push here is
    // paired with exactly one pop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString problem = data::databaseProblem(address);
    QApplication::restoreOverrideCursor();
    return problem;
}

} // namespace

DatabaseChoice::DatabaseChoice(const QString& openNow, QWidget* parent)
    : QGroupBox(u"Veritabanı"_s, parent)
{
    setObjectName(u"grpVeritabani"_s);
    // Plain text keeps an address with markup characters from being rendered as markup. Making it
    // selectable lets the clerk copy it.
    m_openNow = new QLabel(u"Açık veritabanı: %1"_s.arg(openNow), this);
    m_openNow->setObjectName(u"lblAcikVeritabani"_s);
    m_openNow->setTextFormat(Qt::PlainText);
    m_openNow->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* caption = new QLabel(u"Sonraki açılışta:"_s, this);
    // The box starts with the stored setting, which may be empty; the placeholder then names the
    // default file.
    m_address = new QLineEdit(data::configuredDatabasePath(), this);
    m_address->setObjectName(u"edVeritabani"_s);
    m_address->setPlaceholderText(u"Varsayılan dosya (%1) ya da postgresql://sunucu/veritabanı"_s.arg(data::defaultDatabasePath()));
    m_address->setClearButtonEnabled(true);
    caption->setBuddy(m_address);
    m_try = new QPushButton(u"Dene"_s, this);
    m_try->setObjectName(u"btnVeritabaniDene"_s);
    m_save = new QPushButton(u"Kaydet"_s, this);
    m_save->setObjectName(u"btnVeritabaniKaydet"_s);
    auto* note = new QLabel(u"* Parola adrese yazılmaz; PostgreSQL parola dosyasında (~/.pgpass) durur."_s, this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_openNow, 0, 0, 1, 4);
    grid->addWidget(caption, 1, 0);
    grid->addWidget(m_address, 1, 1);
    grid->addWidget(m_try, 1, 2);
    grid->addWidget(m_save, 1, 3);
    grid->addWidget(note, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    connect(m_try, &QPushButton::clicked, this, &DatabaseChoice::tryAddress);
    connect(m_save, &QPushButton::clicked, this, &DatabaseChoice::save);
    // Enter in the box saves, and only that: the window's own default button stays out of it.
    m_address->installEventFilter(this);
}

bool DatabaseChoice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_address && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            save();
            // Returning true consumes the key, so neither the line edit nor the window's default
            // button also reacts to it.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void DatabaseChoice::tryAddress()
{
    // A blank box is tried as the default file path, which is what an empty setting opens. Spaces
    // around the text are dropped, so "  x.db " is tried as "x.db".
    const QString address = m_address->text().trimmed().isEmpty() ? data::defaultDatabasePath() : m_address->text().trimmed();
    const QString problem = problemOf(address);
    if (problem.isEmpty())
        app::Messages::information(this, u"Veritabanına ulaşıldı: %1"_s.arg(address));
    else
        app::Messages::error(this, problem);
}

void DatabaseChoice::save()
{
    const QString address = m_address->text().trimmed();
    // An empty address skips the test and stores the empty setting. The message below reports that
    // as the default file.
    if (!address.isEmpty()) {
        const QString problem = problemOf(address);
        if (!problem.isEmpty()) {
            app::Messages::error(this, problem + u"\nAyar değiştirilmedi."_s);
            return;
        }
    }
    // Storing can fail too, reported as a non-empty string, and then no success message follows.
    if (const QString failure = data::setConfiguredDatabasePath(address); !failure.isEmpty()) {
        app::Messages::error(this, failure);
        return;
    }
    app::Messages::information(this, u"Program bir sonraki açılışta bu veritabanıyla çalışacak: %1"_s
                                         .arg(address.isEmpty() ? data::defaultDatabasePath() : address));
}

} // namespace tirsa::settings
