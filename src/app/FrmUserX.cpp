/*
 * Builds and runs the login dialog: a banner, a user-name field that turns text to upper case, a
 * password field shown as stars, and Ok and Çıkış buttons. Each show the program asks for centres
 * the dialog on its screen, fills in the first user on a fresh install and focuses the user field.
 * tryLogin() checks the name and password against the database given by setDatabase(), starts the
 * session, names the user and the computer for the history, marks the user as logged in and
 * accepts. A failed check shows the wrong-login message and clears both fields.
 */
#include "FrmUserX.h"

#include "Messages.h"
#include "PasswordBox.h"
#include "Pictures.h"
#include "Session.h"
#include "WindowRights.h"

#include "data/AppSettings.h"
#include "data/Users.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/TurkishText.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace tirsa::app {

namespace {

// Turns every typed letter into upper case by Turkish rules (i -> İ, ı -> I), keeping the cursor
// where the user left it, also for pasted text.
class TurkishUpperValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        // Every keystroke and paste comes through here, so the whole text is upper-cased each
        // time; for example "ali" becomes "ALİ" by Turkish rules.
        const QString upper = db::TurkishText::upper(input);
        if (upper != input) {
            // Upper case can change the length ("ß" -> "SS"): keep the cursor after the same text.
            pos = int(db::TurkishText::upper(input.left(pos)).size());
            input = upper;
        }
        // Nothing is ever rejected: any text is accepted once it has been upper-cased.
        return Acceptable;
    }
};

} // namespace

FrmUserX::FrmUserX(QWidget* parent, const QPixmap& bannerPicture)
    : QDialog(parent)
{
    setObjectName(u"FrmUserX"_s);
    setWindowTitle(u"Kullanıcı giriş"_s);
    // Only a title bar and a close box; the fixed-size hint asks Windows for a frame that cannot
    // be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(applicationIcon());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Banner: name, picture, line.
    auto* banner = new QFrame(this);
    banner->setObjectName(u"banner"_s);
    banner->setAutoFillBackground(true);
    QPalette bp = banner->palette();
    bp.setColor(QPalette::Window, Qt::white);
    bp.setColor(QPalette::WindowText, QColor(0, 98, 150));
    banner->setPalette(bp);
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(12, 10, 12, 10);
    auto* names = new QVBoxLayout;
    auto* title = new QLabel(u"     Tirsa"_s, banner);
    title->setObjectName(u"titleLabel"_s);
    QFont tf = title->font();
    tf.setPointSize(26);
    tf.setBold(true);
    title->setFont(tf);
    // The line keeps the dialog's font: a second size or weight would cost the start another
    // font to load.
    auto* line = new QLabel(u"Ravaveda Devur"_s, banner);
    line->setObjectName(u"subtitleLabel"_s);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette lp = line->palette();
    lp.setColor(QPalette::WindowText, QColor(192, 40, 40));
    line->setPalette(lp);
    names->addStretch(1);
    names->addWidget(title);
    names->addWidget(line);
    names->addStretch(1);
    auto* picture = new QLabel(banner);
    picture->setObjectName(u"bannerPicture"_s);
    // When the constructor gets a null pixmap, the dialog draws the fleet picture at
    // kBannerPictureSize itself.
    picture->setPixmap(bannerPicture.isNull() ? fleetPicture(kBannerPictureSize) : bannerPicture);
    bannerLayout->addLayout(names, 1);
    bannerLayout->addWidget(picture, 0, Qt::AlignVCenter);
    root->addWidget(banner);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    root->addWidget(rule);

    // Fields.
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(24, 14, 24, 14);
    fields->setSpacing(4);
    auto* userLabel = new QLabel(u"Kullanıcı Adı"_s, this);
    m_user = new QLineEdit(this);
    m_user->setObjectName(u"userField"_s);
    m_user->setValidator(new TurkishUpperValidator(m_user));
    userLabel->setBuddy(m_user);
    auto* passLabel = new QLabel(u"Şifre"_s, this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"passwordField"_s);
    hideTypedAsStars(m_password);
    passLabel->setBuddy(m_password);
    fields->addWidget(userLabel);
    fields->addWidget(m_user);
    fields->addSpacing(8);
    fields->addWidget(passLabel);
    fields->addWidget(m_password);
    root->addLayout(fields);

    // Bottom bar.
    auto* bar = new QFrame(this);
    bar->setObjectName(u"buttonBar"_s);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    // The bar's background is the normal window colour made darker by a factor of 1.08.
    barPalette.setColor(QPalette::Window, barPalette.color(QPalette::Window).darker(108));
    bar->setPalette(barPalette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 8, 10, 8);
    m_exit = new QPushButton(u"Çıkış"_s, bar);
    m_exit->setObjectName(u"exitButton"_s);
    // Only Ok is the default button, so Enter in either field tries to log in and never exits.
    m_exit->setAutoDefault(false);
    m_ok = new QPushButton(u"Ok"_s, bar);
    m_ok->setObjectName(u"okButton"_s);
    m_ok->setDefault(true);
    barLayout->addWidget(m_exit);
    barLayout->addStretch(1);
    barLayout->addWidget(m_ok);
    root->addWidget(bar);

    connect(m_ok, &QPushButton::clicked, this, &FrmUserX::tryLogin);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Tab goes from the user name to the password, then to Ok, then to Çıkış.
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_exit);

    // The width is set to 380 and the height to what the layout needs, then both are fixed so the
    // dialog cannot be resized.
    resize(380, sizeHint().height());
    setFixedSize(size());
}

void FrmUserX::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when the window is restored; only
    // shows the program asks for centre the dialog and fill in the fields again.
    if (!event->spontaneous()) {
        if (QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            // Centred on the screen's available area, which leaves out taskbars; using the frame
            // rectangle counts the title bar as well.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        fillFirstUserOnFreshInstall();
        m_user->setFocus(Qt::OtherFocusReason);
    }
}

void FrmUserX::fillFirstUserOnFreshInstall()
{
    // Without a database nothing is filled in. A database error during the check is reported, and
    // the fields keep whatever they held.
    if (!m_db) return;
    try {
        if (data::isFreshInstall(*m_db)) {
            m_user->setText(data::firstUserName());
            m_password->setText(data::firstUserPassword());
        }
    } catch (const db::DbError& e) {
        Messages::engineError(this, e);
    }
}

void FrmUserX::keyPressEvent(QKeyEvent* event)
{
    // Escape must not close the login: only "Çıkış" or the close box do.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmUserX::tryLogin()
{
    qint64 userId = 0;
    // With no database, userId stays 0, so every attempt ends in the wrong-login message.
    if (m_db) {
        try {
            userId = data::loginUserId(*m_db, m_user->text(), m_password->text());
        } catch (const db::DbError& e) {
            Messages::engineError(this, e);
            return;
        }
    }
    // Only a positive id counts as a login; zero or a negative id is treated as a wrong name or
    // password.
    if (userId > 0) {
        if (m_db) {
            try {
                // If the session cannot start, the error is shown and the dialog stays open
                // without logging in.
                startSession(*m_db, userId);
            } catch (const db::DbError& e) {
                Messages::engineError(this, e);
                return;
            }
        }
        // The dialog is hidden before the history user is set and before accept(), so it leaves
        // the screen while the query below runs.
        hide();
        if (m_db) {
            // From here on the history names this user, as stored, and this computer.
            try {
                // The history gets the user name stored in the database, not the text that was
                // typed.
                m_db->setHistoryUser(m_db->scalar(u"SELECT UserName FROM Users WHERE ID = :ID"_s, {{u"ID"_s, userId}}).toString(),
                                     QSysInfo::machineHostName());
            } catch (const db::DbError&) {
                // The history then names the account the program runs under.
            }
        }
        // The user is marked as logged in only after the session has started; accept() then makes
        // exec() return Accepted.
        setLoggedInUserId(userId);
        setLoggedIn(true);
        accept();
        return;
    }
    Messages::error(this, wrongLoginText);
    // Both fields are cleared after a failure, so the next attempt starts empty with the cursor in
    // the user field.
    m_user->clear();
    m_password->clear();
    m_user->setFocus(Qt::OtherFocusReason);
}

} // namespace tirsa::app
