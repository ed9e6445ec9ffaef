/*
 * Tests for the camera dialog, fed by a synthetic camera source that records the devices selected,
 * the size asked for, the preview starts and the grab requests. The dialog frees itself on close,
 * so each test holds it through a QPointer and calls flushDeletes before checking that the pointer
 * became null. MessageScript catches message boxes, so the no-device error can be checked without
 * a modal box blocking. Further tests cover the choice of the nearest frame size, a photo reaching
 * a person row through PhotoEditor, the real system devices and the loadable camera library.
 */
#include "PhotoTestSupport.h"

#include "app/DlgKamera.h"
#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"
#include "modules/Modules.h"

#include "app/Messages.h"

#include <QApplication>
#include <QCameraDevice>
#include <QComboBox>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using namespace tirsa::app::test;

namespace {

// The dialog frees itself when closed; a guarded pointer tells whether it did.
QPointer<DlgKamera> openDialog(SyntheticCameraSource*& source, QStringList devices)
{
    // The dialog takes ownership of the source, so the raw pointer handed back is valid only while
    // the dialog lives.
    auto owned = std::make_unique<SyntheticCameraSource>(std::move(devices));
    source = owned.get();
    auto* dialog = new DlgKamera(nullptr, std::move(owned));
    dialog->show();
    // Devices are listed and the preview started only after show, so events are processed before
    // the caller inspects anything.
    QCoreApplication::processEvents(); // the sources are looked at once the dialog is up
    return dialog;
}

} // namespace

TEST(DlgKamera, ListsSourcesAndPreviewsTheFirst)
{
    app::MessageScript boxes;
    SyntheticCameraSource* source = nullptr;
    QPointer<DlgKamera> dialog = openDialog(source, {u"USB Kamera"_s, u"Dahili Kamera"_s});

    EXPECT_EQ(dialog->windowTitle(), u"Fotoğraf Çekimi"_s);
    EXPECT_EQ(dialog->captureButton()->toolTip(), u"Fotoğraf çek"_s);
    EXPECT_EQ(dialog->closeButton()->toolTip(), u"Kapat"_s);
    QStringList listed;
    for (int i = 0; i < dialog->sourceList()->count(); ++i) listed << dialog->sourceList()->itemText(i);
    EXPECT_EQ(listed, QStringList({u"USB Kamera"_s, u"Dahili Kamera"_s}));
    EXPECT_EQ(dialog->sourceList()->currentIndex(), 0);
    // Opening selects device 0 exactly once and asks for 160x120 frames.
    EXPECT_EQ(source->selections, QList<int>({0}));
    EXPECT_EQ(source->preferredSize, QSize(160, 120));
    EXPECT_TRUE(source->isPreviewing());
    EXPECT_EQ(source->previewArea.data(), dialog->previewArea());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Another source: the preview starts again on that device.
    dialog->sourceList()->setCurrentIndex(1);
    // Changing the combo index selects the device again and restarts the preview, giving two
    // starts in total.
    EXPECT_EQ(source->selections, QList<int>({0, 1}));
    EXPECT_EQ(source->previewStarts, 2);
    EXPECT_TRUE(source->isPreviewing());

    dialog->closeButton()->click();
    // The dialog's deferred deletion happens only when pending deletes are processed.
    app::test::flushDeletes();
    EXPECT_TRUE(dialog.isNull()) << "closing frees the dialog";
}

TEST(DlgKamera, CapturedFrameLeavesAsJpegAndClosesAtOnce)
{
    app::MessageScript boxes;
    SyntheticCameraSource* source = nullptr;
    QPointer<DlgKamera> dialog = openDialog(source, {u"USB Kamera"_s});
    const QImage frame = source->frame();
    QSignalSpy taken(dialog.data(), &DlgKamera::photoTaken);

    dialog->captureButton()->click();
    // Grabbing is asynchronous and the signal comes later from the event loop, so the spy waits
    // for it with a two-second limit.
    EXPECT_EQ(taken.count(), 0) << "the frame arrives later";
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(taken.wait(2000));
    ASSERT_EQ(taken.count(), 1);
    const QByteArray jpeg = taken.at(0).at(0).toByteArray();
    // The payload must equal, byte for byte, the source frame encoded as JPEG at quality 90; the
    // dialog then deletes itself without any further action.
    EXPECT_EQ(jpeg, encoded(frame, "JPEG", 90)) << "JPEG with quality 90";
    app::test::flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

TEST(DlgKamera, WithoutDevicesWarnsAndStaysOpenWithoutPreview)
{
    app::MessageScript boxes;
    SyntheticCameraSource* source = nullptr;
    QPointer<DlgKamera> dialog = openDialog(source, {});

    // With an empty device list, exactly one error box appears on opening.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
    EXPECT_EQ(boxes.shown()[0].text, u"Makinenizde bir WEBCam veya geçerli video kaynağı yok, fotoğraf çekimi yapamazsınız !!!"_s);
    EXPECT_TRUE(dialog->isVisible());
    // Laid out in full all the same: header, text, list, preview, buttons.
    EXPECT_EQ(app::test::squeezedWidgets(dialog).join(u"; "_s).toStdString(), "");
    EXPECT_GE(dialog->width(), dialog->previewArea()->width());
    // The dialog must be taller than preview and list together, which shows that the header, text
    // and buttons also got room.
    EXPECT_GT(dialog->height(), dialog->previewArea()->height() + dialog->sourceList()->height());
    for (QWidget* part :
         {static_cast<QWidget*>(dialog->sourceList()), dialog->previewArea(), static_cast<QWidget*>(dialog->captureButton())})
        EXPECT_TRUE(part->isVisible());
    EXPECT_EQ(dialog->sourceList()->count(), 0);
    EXPECT_FALSE(source->isPreviewing());

    QSignalSpy taken(dialog.data(), &DlgKamera::photoTaken);
    dialog->captureButton()->click();
    QTest::qWait(20);
    // Capturing with no device never asks the source for a frame and emits nothing; the dialog was
    // never closed, so it is freed by hand.
    EXPECT_EQ(source->grabRequests, 0) << "nothing to grab from";
    EXPECT_EQ(taken.count(), 0);
    EXPECT_TRUE(dialog->isVisible());
    delete dialog.data();
}

TEST(DlgKamera, EscapeClosesAndFrees)
{
    app::MessageScript boxes;
    SyntheticCameraSource* source = nullptr;
    QPointer<DlgKamera> dialog = openDialog(source, {u"USB Kamera"_s});
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    app::test::flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

// "Fotoğraf Çek" of the record window: the modal dialog, a frame, and the row holds the new photo.
TEST(DlgKamera, PhotoTakenReplacesTheRowsPicture)
{
    const QImage frame = samplePicture({320, 240}, QColor(250, 130, 20));
    PersonRow row(encoded(samplePicture({120, 160}, QColor(20, 40, 200)), "JPEG", 90));
    SyntheticCameras cameras({u"USB Kamera"_s}, frame);
    app::MessageScript boxes;
    PhotoEditor editor(*row.personel);
    editor.showStored();

    // While the dialog runs modally: press "Fotoğraf çek"; should anything go wrong, close it.
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<DlgKamera*>(QApplication::activeModalWidget())) dialog->captureButton()->click();
    });
    QTimer::singleShot(5000, [] {
        if (auto* dialog = qobject_cast<DlgKamera*>(QApplication::activeModalWidget())) dialog->reject();
    });
    editor.cameraButton()->click();
    app::test::flushDeletes();

    // cameras.last guards the last source made; null means it was freed together with the dialog.
    ASSERT_TRUE(cameras.last.isNull()) << "the dialog and its source are gone";
    EXPECT_EQ(row.editedPhoto(), encoded(frame, "JPEG", 90));
    ASSERT_TRUE(editor.box()->hasPicture());
    EXPECT_EQ(editor.box()->image().size(), frame.size());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Until the row is posted the photo exists only in the edited row; posting stores the same
    // JPEG bytes.
    row.personel->post();
    EXPECT_EQ(row.storedPhoto(), encoded(frame, "JPEG", 90));
}

TEST(DlgKamera, NearestFrameSize)
{
    const QSize wanted(160, 120);
    struct Case {
        QList<QSize> sizes;
        int expected;
    };
    // With 160x120 wanted: an empty list gives -1; {640x480, 160x120, 320x240} gives 1, the exact
    // match; {1280x720, 176x144, 320x240} gives 1, since 176x144 is nearest; in the tie, the
    // earlier index wins.
    const Case cases[] = {
        {{}, -1},
        {{{640, 480}}, 0},
        {{{640, 480}, {160, 120}, {320, 240}}, 1},
        {{{1280, 720}, {176, 144}, {320, 240}}, 1},
        {{{320, 240}, {120, 90}}, 1},
        {{{176, 144}, {144, 96}}, 0}, // equally near: the first
    };
    for (const Case& c : cases) EXPECT_EQ(nearestSizeIndex(c.sizes, wanted), c.expected);
}

// On a machine without a camera the dialog on the real devices tells so.
TEST(DlgKamera, SystemDevicesWithoutCamera)
{
    // The test needs the no-device path on the real hardware, so it is skipped wherever a camera
    // exists.
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    app::MessageScript boxes;
    QPointer<DlgKamera> dialog = new DlgKamera;
    dialog->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, DlgKamera::noDeviceText);
    dialog->captureButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    app::test::flushDeletes();
    EXPECT_TRUE(dialog.isNull());
}

// The camera library is found from the program's folder and lists the system's devices; without a
// chosen device and a running preview nothing is grabbed.
TEST(DlgKamera, CameraLibraryLoadsWhenFirstUsed)
{
    // Looks up the factory function by name in the camera library; a null result means the
    // function was not found.
    const auto create = reinterpret_cast<app::CreateCameraBackend>(modules::moduleFunction(app::kCameraLibrary, app::kCreateCameraBackend));
    ASSERT_NE(create, nullptr);
    const std::unique_ptr<app::CameraBackend> camera(create());
    QStringList system;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) system << d.description();
    EXPECT_EQ(camera->deviceNames(), system);
    // An index equal to the device count is one past the end, so select fails; with nothing
    // selected, grabbing and starting a preview fail too.
    EXPECT_FALSE(camera->select(int(system.size())));
    EXPECT_FALSE(camera->grabFrame());
    EXPECT_FALSE(camera->startPreview(nullptr));
    EXPECT_FALSE(camera->isPreviewing());
    // An unknown module name yields null rather than an error.
    EXPECT_EQ(modules::moduleFunction("tirsa_none", app::kCreateCameraBackend), nullptr);
}
