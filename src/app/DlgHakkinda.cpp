/*
 * Builds the frameless about box: a title row with a picture, a coloured contact band with
 * clickable mail and web lines, and a build line with a close button. The dialog filters the
 * events of the two contact labels, and a left click on either opens its address through
 * openExternalAddress. mailUrl builds the mailto address from the class's constant address and
 * percent-encoded subject. showEvent centres the box over its parent window or the screen, and
 * paintEvent draws the border the frameless window lacks.
 */
#include "DlgHakkinda.h"

#include "BuildVersion.h"
#include "Pictures.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

bool openExternalAddress(const QUrl& url)
{
    // The scheme is compared in lower case, so "HTTPS" passes. Any other scheme, such as file,
    // returns false without reaching the system.
    const QString scheme = url.scheme().toLower();
    if (scheme != "http"_L1 && scheme != "https"_L1 && scheme != "mailto"_L1) return false;
    return QDesktopServices::openUrl(url);
}

QUrl DlgHakkinda::mailUrl()
{
    // Only the subject is percent-encoded, e.g. a space becomes %20 and "&" becomes %26.
    // StrictMode makes a malformed result an invalid QUrl instead of one repaired silently.
    const QByteArray encoded = "mailto:" + mailAddress.toUtf8() + "?subject=" + QUrl::toPercentEncoding(mailSubject);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

namespace {

// Bold, underlined, white 10-point text with a pointing-hand cursor, to read as a link on the dark
// band; the click itself is handled in eventFilter.
QLabel* contactLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    QFont f = label->font();
    f.setPointSize(10);
    f.setBold(true);
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

} // namespace

DlgHakkinda::DlgHakkinda(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"DlgHakkinda"_s);
    setWindowTitle(u"Solvatrik Tirsa"_s);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Name, picture, line.
    auto* head = new QHBoxLayout;
    head->setContentsMargins(24, 18, 24, 10);
    head->setSpacing(24); // the red line keeps clear of the picture
    auto* names = new QVBoxLayout;
    auto* title = new QLabel(u"Tirsa"_s, this);
    title->setObjectName(u"titleLabel"_s);
    QFont tf = title->font();
    tf.setPointSize(32);
    tf.setBold(true);
    title->setFont(tf);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, QColor(0, 98, 150));
    title->setPalette(tp);
    auto* line = new QLabel(u"Ravaveda Devur"_s, this);
    line->setObjectName(u"subtitleLabel"_s);
    QFont lf = line->font();
    lf.setPointSize(20);
    lf.setBold(true);
    line->setFont(lf);
    QPalette lp = line->palette();
    lp.setColor(QPalette::WindowText, QColor(200, 0, 0));
    line->setPalette(lp);
    names->addWidget(title);
    names->addWidget(line);
    auto* picture = new QLabel(this);
    picture->setPixmap(fleetPicture(QSize(180, 90)));
    head->addLayout(names, 1);
    head->addWidget(picture, 0, Qt::AlignVCenter);
    root->addLayout(head);

    // Contact band.
    auto* band = new QFrame(this);
    band->setObjectName(u"contactBand"_s);
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, QColor(0, 98, 150));
    band->setPalette(bp);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(24, 10, 24, 10);
    bandLayout->setSpacing(14);
    auto* bandPicture = new QLabel(band);
    bandPicture->setPixmap(contactPicture(QSize(40, 40)));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    m_mail = contactLine(mailAddress, band);
    m_mail->setObjectName(u"mailLine"_s);
    m_web = contactLine(u"www.solvatrik.com.tr"_s, band);
    m_web->setObjectName(u"webLine"_s);
    // Routes both labels' events through this dialog's eventFilter.
    m_mail->installEventFilter(this);
    m_web->installEventFilter(this);
    lines->addWidget(m_mail);
    lines->addWidget(m_web);
    bandLayout->addWidget(bandPicture);
    bandLayout->addLayout(lines, 1);
    root->addSpacing(6);
    root->addWidget(band);

    // Build line and close button.
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 10, 12, 10);
    m_version = new QLabel(u"Build"_s, this);
    m_version->setObjectName(u"versionLine"_s);
    // The build string replaces the placeholder text.
    m_version->setText(BuildVersionString());
    QPalette vp = m_version->palette();
    vp.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_version->setPalette(vp);
    m_close = new QPushButton(u"Kapat"_s, this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(m_version, 1, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addWidget(m_close, 0, Qt::AlignRight | Qt::AlignBottom);
    root->addLayout(bottom);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // From the layout, so a larger desktop font still fits.
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()).expandedTo(QSize(460, 0)));
}

void DlgHakkinda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from the window system, keeps the current place; only
    // shows the program triggers recentre.
    if (event->spontaneous()) return;
    QRect area;
    // A visible parent gives its whole top-level window frame, otherwise the screen's free area is
    // used. When neither exists the rectangle stays invalid and the box is not moved.
    if (parentWidget() && parentWidget()->isVisible())
        area = parentWidget()->window()->frameGeometry();
    else if (QScreen* screen = this->screen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect r = geometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
}

void DlgHakkinda::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A thin line round the edge, since the box has no border of its own.
    QPainter p(this);
    p.setPen(QColor(0, 98, 150));
    // Shrunk by one pixel so the right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool DlgHakkinda::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases are acted on; other events and buttons go to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_mail) {
            openExternalAddress(mailUrl());
            // Returning true consumes the release, so the label sees no further handling.
            return true;
        }
        if (watched == m_web) {
            openExternalAddress(QUrl(webAddress));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tirsa::app
