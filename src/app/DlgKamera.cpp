/*
 * Connects a CameraSource to a device list, a fixed 320x240 preview frame, and capture and close
 * buttons. The first show made by the program centres the dialog and queues start, which fills the
 * list and selects device 0. sourceChosen selects a device and starts its preview into the frame.
 * capture asks for a frame, and the frameGrabbed signal leads to frameArrived, which encodes JPEG,
 * emits photoTaken and accepts. Both done and the destructor stop the preview.
 */
#include "DlgKamera.h"

#include "input/ComboBox.h"

#include "CameraSource.h"
#include "Messages.h"
#include "PhotoBox.h"
#include "PhotoIcons.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tirsa::app {

DlgKamera::DlgKamera(QWidget* parent, std::unique_ptr<CameraSource> source)
    : QDialog(parent)
    , m_source(source ? std::move(source) : CameraSource::create())
{
    setObjectName(u"DlgKamera"_s);
    setWindowTitle(caption);
    // The dialog deletes itself once closed, so callers must not keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto* strip = new QLabel(header, this);
    strip->setObjectName(u"header"_s);
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, QColor(0, 51, 102));
    stripPalette.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(stripPalette);
    QFont stripFont = strip->font();
    stripFont.setBold(true);
    stripFont.setPointSize(stripFont.pointSize() + 3);
    strip->setFont(stripFont);
    strip->setMinimumHeight(34);

    auto* promptLabel = new QLabel(prompt, this);
    m_sources = new input::ComboBox(this);
    m_sources->setObjectName(u"sources"_s);

    auto* preview = new QFrame(this);
    preview->setObjectName(u"preview"_s);
    preview->setFrameShape(QFrame::Box);
    preview->setAutoFillBackground(true);
    QPalette previewPalette = preview->palette();
    previewPalette.setColor(QPalette::Window, Qt::black);
    preview->setPalette(previewPalette);
    preview->setFixedSize(320, 240);
    m_preview = preview;

    m_capture = photoButton(PhotoIcon::Shoot, captureHint, 32, this);
    m_close = photoButton(PhotoIcon::Close, closeHint, 32, this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_capture);
    buttons->addWidget(m_close);
    buttons->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->addWidget(promptLabel);
    body->addWidget(m_sources);
    body->addWidget(m_preview, 0, Qt::AlignHCenter);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The size is known before the first show, with or without a source.
    layout->activate();
    // SetFixedSize plus activate makes totalSizeHint valid before the first show.
    setFixedSize(layout->totalSizeHint());

    connect(m_sources, &QComboBox::currentIndexChanged, this, &DlgKamera::sourceChosen);
    connect(m_capture, &QToolButton::clicked, this, &DlgKamera::capture);
    connect(m_close, &QToolButton::clicked, this, &DlgKamera::close);
    connect(m_source.get(), &CameraSource::frameGrabbed, this, &DlgKamera::frameArrived);
}

DlgKamera::~DlgKamera()
{
    // Also covers destruction that never passed through done.
    if (m_source) m_source->stopPreview();
}

void DlgKamera::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started makes the centring and start happen once per dialog, even if it is shown again.
    if (event->spontaneous() || m_started) return;
    m_started = true;
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // Once the dialog is on the screen at its full size: a message about a missing camera must
    // not come up over a window the system has not placed yet.
    QMetaObject::invokeMethod(this, &DlgKamera::start, Qt::QueuedConnection);
}

void DlgKamera::start()
{
    // m_filling stops currentIndexChanged from selecting devices while the list is cleared and
    // refilled.
    m_filling = true;
    m_sources->clear();
    m_sources->addItems(m_source->deviceNames());
    m_filling = false;
    // The preferred size is set before any device is selected.
    m_source->setPreferredSize(preferredFrameSize);
    // With no devices the dialog stays open with an empty list, and capture does nothing since no
    // preview runs.
    if (m_sources->count() == 0) {
        Messages::error(this, noDeviceText);
        return;
    }
    m_sources->setCurrentIndex(0);
    // Called directly because the combo box already sits at index 0 after filling, so
    // setCurrentIndex(0) emits no change.
    sourceChosen(0);
}

void DlgKamera::sourceChosen(int index)
{
    // A negative index comes from an emptied list.
    if (m_filling || index < 0) return;
    // The preview starts only when selecting the device succeeds.
    if (m_source->select(index)) m_source->startPreview(m_preview);
}

void DlgKamera::capture()
{
    if (!m_source->isPreviewing()) return;
    m_source->grabFrame();
}

void DlgKamera::frameArrived(const QImage& frame)
{
    const QByteArray jpeg = encodeJpeg(frame, photoJpegQuality);
    // A frame that encodes to nothing is dropped and the dialog stays open.
    if (jpeg.isEmpty()) return;
    Q_EMIT photoTaken(jpeg);
    // The photo is emitted before accept, so receivers get it while the dialog still exists.
    accept();
}

void DlgKamera::done(int result)
{
    // Every way out that passes through done stops the preview first.
    m_source->stopPreview();
    QDialog::done(result);
}

} // namespace tirsa::app
