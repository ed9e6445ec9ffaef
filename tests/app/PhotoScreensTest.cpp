/*
 * Writes three PNG pictures to a folder for a person to look at: a photo box holding a stored
 * portrait, the camera dialog with two synthetic devices, and the same dialog with none. Each
 * window is shown, given a short wait to paint, then grabbed and saved. The test fails only when a
 * save fails.
 */
#include "PhotoTestSupport.h"

#include "app/DlgKamera.h"
#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"

#include "app/Messages.h"

#include <QDir>
#include <QGroupBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using namespace tirsa::app::test;

// Pictures of what a person sees, for looking at, not for comparing. Run on request:
//   TIRSA_SHOTS_DIR=/some/folder tirsa_app_tests --gtest_also_run_disabled_tests --gtest_filter='*Screens*'
TEST(PhotoScreens, DISABLED_WritePhotoWindows)
{
    // Falls back to the system's temporary folder when TIRSA_SHOTS_DIR is not set.
    const QString dir = qEnvironmentVariable("TIRSA_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    app::installTurkishTranslations(*qApp);
    app::MessageScript boxes;

    // A portrait in a wide box: black bands left and right.
    PersonRow row(encoded(samplePicture({240, 320}, QColor(90, 140, 200)), "JPEG", 90));
    QGroupBox group(u"Fotoğraf"_s);
    auto* editor = new PhotoEditor(*row.personel, u"Resim"_s, true, &group);
    (new QVBoxLayout(&group))->addWidget(editor);
    editor->showStored();
    group.resize(220, 230);
    group.show();
    // The short wait lets pending show and layout events run before the window is grabbed.
    QTest::qWait(20);
    ASSERT_TRUE(group.grab().save(dir + "/photo_box.png"));

    auto source = std::make_unique<SyntheticCameraSource>(QStringList{u"USB2.0 HD UVC WebCam"_s, u"Dahili Kamera"_s});
    auto* dialog = new DlgKamera(nullptr, std::move(source));
    dialog->show();
    QTest::qWait(20);
    ASSERT_TRUE(dialog->grab().save(dir + "/photo_camera.png"));
    dialog->close();

    // With an empty device list, the picture shows how the dialog looks when no camera exists.
    auto* empty = new DlgKamera(nullptr, std::make_unique<SyntheticCameraSource>(QStringList{}));
    empty->show();
    QTest::qWait(20);
    ASSERT_TRUE(empty->grab().save(dir + "/photo_camera_none.png"));
    empty->close();
    app::test::flushDeletes();
}
