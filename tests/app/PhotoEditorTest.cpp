/*
 * Tests PhotoEditor, which shows a person row's stored photo and replaces or removes it in the
 * edited row. PersonRow fixtures compare the row's edited value with the value stored in the
 * table. A parameterized suite sends each kind of file through the pick button and checks what is
 * stored and which box appears. Other tests cover cancelled choices, removal being kept only by
 * post, how stored bytes are shown, the camera button option, and the padded-JPEG helper the
 * size-limit cases rest on. DialogScript and MessageScript answer every dialog and box.
 */
#include "PhotoTestSupport.h"

#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"

#include "app/Messages.h"

#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::app;
using namespace tirsa::app::test;

namespace {

// ASSERT in a void helper returns from the helper only, so the calling test goes on after a failed
// write.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Its 120x160 size is what the padded-JPEG test expects after decoding.
QByteArray smallJpeg(const QColor& colour = QColor(200, 60, 40)) { return encoded(samplePicture({120, 160}, colour), "JPEG", 90); }

// The colour in the middle of a stored JPEG's top-left corner, to tell pictures apart.
QColor cornerColour(const QByteArray& jpeg)
{
    // An unreadable JPEG gives an invalid QColor.
    const auto image = decodeJpeg(jpeg);
    return image ? image->pixelColor(3, 3) : QColor();
}

// A per-channel tolerance under 12, because JPEG compression shifts colours slightly.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

struct PickCase {
    const char* label;
    const char* fileName;
    std::function<QByteArray()> content; // empty: no such file
    // Stored means byte for byte, StoredAsJpeg means converted, Refused means one error box, and
    // Unchanged means silently ignored.
    enum Outcome { Stored, StoredAsJpeg, Refused, Unchanged } outcome;
    QString message; // the exact box text; "*" for any error box
};

class PickFile : public ::testing::TestWithParam<PickCase> {};

} // namespace

// Each kind of file through "Resim Dosyası Seç", over a row that already holds a photo.
TEST_P(PickFile, StoresOrRefusesWithTheRightMessage)
{
    const PickCase& c = GetParam();
    // The row starts with a blue photo, so Refused and Unchanged can be told apart from an empty
    // photo.
    const QByteArray earlier = smallJpeg(QColor(20, 40, 200));
    PersonRow row(earlier);
    PhotoEditor editor(*row.personel);
    editor.showStored();
    ASSERT_TRUE(editor.box()->hasPicture());
    const QImage shownBefore = editor.box()->image();

    TempDir files;
    const QString path = files.file(QString::fromUtf8(c.fileName));
    QByteArray content;
    // A null content function writes no file, which gives the missing-file cases.
    if (c.content) {
        content = c.content();
        writeFile(path, content);
    }

    app::MessageScript boxes;
    app::DialogScript dialogs;
    dialogs.answerFile(path);
    editor.pickButton()->click();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, app::DialogKind::OpenFile);
    const QByteArray edited = row.editedPhoto();
    switch (c.outcome) {
    case PickCase::Stored:
        EXPECT_EQ(edited, content) << "a JPEG file is stored byte for byte";
        EXPECT_TRUE(boxes.shown().isEmpty());
        break;
    case PickCase::StoredAsJpeg: {
        // A JPEG stream starts with the FF D8 marker.
        ASSERT_TRUE(edited.startsWith("\xFF\xD8")) << "stored as JPEG";
        const auto picture = decodeJpeg(edited);
        ASSERT_TRUE(picture.has_value());
        const QImage original = QImage::fromData(content, "BMP");
        EXPECT_EQ(picture->size(), original.size());
        // The stored bytes must equal this test's own encoding of the bitmap at quality 85.
        EXPECT_EQ(edited, encoded(original, "JPEG", 85)) << "converted with quality 85";
        EXPECT_TRUE(boxes.shown().isEmpty());
        break;
    }
    case PickCase::Refused:
    case PickCase::Unchanged:
        EXPECT_EQ(edited, earlier) << "the earlier photo stays";
        EXPECT_EQ(editor.box()->image(), shownBefore) << "the box still shows the earlier photo";
        break;
    }
    if (c.outcome == PickCase::Stored || c.outcome == PickCase::StoredAsJpeg) {
        ASSERT_TRUE(editor.box()->hasPicture());
        EXPECT_EQ(editor.box()->image().size(), decodeJpeg(edited)->size());
    }
    if (c.outcome == PickCase::Refused) {
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].kind, app::BoxKind::Error);
        // "*" accepts any text, but the text must still not be empty.
        if (c.message != "*"_L1) EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
    }
    if (c.outcome == PickCase::Unchanged) EXPECT_TRUE(boxes.shown().isEmpty()) << "passes without a word";
}

// Cases: exactly 100000 bytes is stored and 100001 is refused. jpg, jpeg and bmp are accepted in
// any letter case, and a png or a name without an extension is refused. An unreadable or missing
// jpg gives an error box, while an unreadable or missing bmp passes silently. Labels become test
// names, so they must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Photo, PickFile,
    ::testing::Values(
        PickCase{"JpegOfExactlyTheLimit", "foto.jpg", [] { return jpegOfSize(smallJpeg(), 100000); }, PickCase::Stored, {}},
        PickCase{"JpegOneByteOver", "foto.jpg", [] { return jpegOfSize(smallJpeg(), 100001); }, PickCase::Refused,
                 PhotoEditor::tooLargeText},
        PickCase{"LowerCaseJpeg", "vesikalık.jpeg", [] { return smallJpeg(); }, PickCase::Stored, {}},
        PickCase{"UpperCaseJpg", "FOTO.JPG", [] { return smallJpeg(); }, PickCase::Stored, {}},
        PickCase{"SeveralMegabyteBitmap",
                 "büyük.bmp",
                 [] {
                     // A noisy bitmap far larger than the JPEG limit is still converted, not
                     // refused.
                     return encoded(noisePicture({1400, 1000}), "BMP");
                 },
                 PickCase::StoredAsJpeg,
                 {}},
        PickCase{"UpperCaseBitmap",
                 "KÜÇÜK.BMP",
                 [] {
                     return encoded(samplePicture({64, 48}, Qt::yellow), "BMP");
                 },
                 PickCase::StoredAsJpeg,
                 {}},
        PickCase{"Png", "foto.png",
                 [] {
                     return encoded(samplePicture({64, 48}, Qt::red), "PNG");
                 },
                 PickCase::Refused, PhotoEditor::wrongKindText},
        PickCase{"NoExtension", "foto", [] { return smallJpeg(); }, PickCase::Refused, PhotoEditor::wrongKindText},
        PickCase{"JpegThatIsNoPicture", "bozuk.jpg", [] { return QByteArray("not a picture at all"); }, PickCase::Refused, u"*"_s},
        PickCase{"MissingJpeg", "yok.jpg", nullptr, PickCase::Refused, u"*"_s},
        PickCase{"BitmapThatIsNoPicture", "bozuk.bmp", [] { return QByteArray("BM but nothing else"); }, PickCase::Unchanged, {}},
        PickCase{"MissingBitmap", "yok.bmp", nullptr, PickCase::Unchanged, {}}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.label); });

TEST(Photo, CancelledOrBlankFileChoiceChangesNothing)
{
    PersonRow row;
    PhotoEditor editor(*row.personel);
    TempDir files;
    const QByteArray first = smallJpeg();
    writeFile(files.file(u"ilk.jpg"_s), first);

    app::MessageScript boxes;
    app::DialogScript dialogs;
    // Queue: a real file, a cancel, then a name made only of blanks.
    dialogs.answerFile(files.file(u"ilk.jpg"_s)).cancel().answerFile(u"   "_s);
    editor.pickFile();
    ASSERT_EQ(row.editedPhoto(), first);
    const QImage shown = editor.box()->image();

    editor.pickFile(); // cancelled
    editor.pickFile(); // only blanks
    // All three dialogs appeared, but only the first choice changed the row.
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(row.editedPhoto(), first);
    EXPECT_EQ(editor.box()->image(), shown);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The photo belongs to the edited row: the record window's cancel drops a removal, its save keeps it.
TEST(Photo, RemovalIsStoredOnlyByPost)
{
    const QByteArray stored = smallJpeg();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "post" : "cancel");
        PersonRow row(stored);
        PhotoEditor editor(*row.personel);
        editor.showStored();
        ASSERT_TRUE(editor.box()->hasPicture());

        // Removal empties the edited value and the box, while the table keeps the photo until
        // post.
        editor.removeButton()->click();
        EXPECT_FALSE(editor.box()->hasPicture());
        EXPECT_TRUE(row.editedPhoto().isEmpty());
        EXPECT_EQ(row.storedPhoto(), stored) << "nothing written before the row is posted";

        if (save) {
            row.personel->post();
            EXPECT_TRUE(row.storedPhoto().isEmpty());
        } else {
            // cancel brings the stored photo back into the edited value as well.
            row.personel->cancel();
            EXPECT_EQ(row.storedPhoto(), stored);
            EXPECT_EQ(row.editedPhoto(), stored);
        }
    }
}

TEST(Photo, PickedPictureIsSavedWithTheRow)
{
    PersonRow row;
    PhotoEditor editor(*row.personel);
    TempDir files;
    const QImage bitmap = samplePicture({200, 150}, QColor(240, 200, 30));
    writeFile(files.file(u"foto.bmp"_s), encoded(bitmap, "BMP"));

    app::MessageScript boxes;
    app::DialogScript dialogs;
    dialogs.answerFile(files.file(u"foto.bmp"_s));
    editor.pickFile();
    row.personel->post();

    const QByteArray saved = row.storedPhoto();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(decodeJpeg(saved)->size(), bitmap.size());
    // The corner colour shows it is the yellow bitmap that was saved, within JPEG tolerance.
    EXPECT_TRUE(near(cornerColour(saved), QColor(240, 200, 30)));
}

// What the record window shows when it opens, and what "Resmi Sil" does over it.
TEST(Photo, StoredBytesShowOrLeaveTheBoxEmpty)
{
    struct Case {
        const char* label;
        QVariant stored;
        bool shows;
    };
    const Case cases[] = {
        {"jpeg", smallJpeg(), true},
        {"nothing", QVariant(), false},
        {"empty", QByteArray(), false},
        {"one byte", QByteArray(1, '\xFF'), false},
        {"png", encoded(samplePicture({40, 30}, Qt::red), "PNG"), false},
        {"truncated jpeg", smallJpeg().left(20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PersonRow row(c.stored);
        PhotoEditor editor(*row.personel);
        app::MessageScript boxes;
        editor.showStored();
        EXPECT_EQ(editor.box()->hasPicture(), c.shows);
        EXPECT_TRUE(boxes.shown().isEmpty());

        // Removing acts only on a shown picture; an unreadable one stays in the row.
        const QByteArray before = row.editedPhoto();
        editor.removePhoto();
        EXPECT_FALSE(editor.box()->hasPicture());
        // Worked example: the jpeg shows, so removal empties it. A null value was already empty.
        // One byte is not shown and not empty, so it stays.
        EXPECT_EQ(row.editedPhoto().isEmpty(), c.shows || before.isEmpty());
        if (!c.shows) EXPECT_EQ(row.editedPhoto(), before);
    }
}

TEST(Photo, VehicleEditorHasNoCameraButton)
{
    PersonRow row;
    PhotoEditor withCamera(*row.personel);
    // Passing false as the third argument leaves out the camera button, which is then null.
    PhotoEditor withoutCamera(*row.personel, u"Resim"_s, false);
    ASSERT_NE(withCamera.cameraButton(), nullptr);
    EXPECT_EQ(withCamera.cameraButton()->toolTip(), u"Fotoğraf Çek"_s);
    EXPECT_EQ(withCamera.pickButton()->toolTip(), u"Resim Dosyası Seç"_s);
    EXPECT_EQ(withCamera.removeButton()->toolTip(), u"Resmi Sil"_s);
    EXPECT_EQ(withoutCamera.cameraButton(), nullptr);
}

// The size limit cases above rest on files of exactly these sizes that still decode.
TEST(Photo, PaddedJpegsHaveExactSizesAndStayReadable)
{
    const QByteArray base = smallJpeg();
    // Four sizes are tried, among them the 100000 and 100001 bytes the limit cases use. Each must
    // come out exact and still decode to 120x160.
    for (const qint64 size : {base.size() + 4LL, 100000LL, 100001LL, 65537LL * 2 + base.size() + 1}) {
        const QByteArray padded = jpegOfSize(base, size);
        EXPECT_EQ(padded.size(), size);
        const auto image = decodeJpeg(padded);
        ASSERT_TRUE(image.has_value()) << size;
        EXPECT_EQ(image->size(), QSize(120, 160));
    }
}
