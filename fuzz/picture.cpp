// A picture file picked in the photo editor (first byte: taken as a JPEG or a bitmap), and the
// stored bytes of a row's picture shown in the photo box.

#include "FuzzSupport.h"

#include "app/PhotoBox.h"
#include "app/PhotoEditor.h"

#include <QBuffer>

using namespace tirsa::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tirsa::fuzz::ensureApplication(true);
    if (size < 1) return 0;
    const PictureKind kind = (data[0] & 1) ? PictureKind::Bitmap : PictureKind::Jpeg;
    QByteArray file = tirsa::fuzz::bytes(data + 1, size - 1);
    // The editor refuses larger JPEG files before reading them.
    if (kind == PictureKind::Jpeg && file.size() > PhotoEditor::maxJpegBytes) return 0;

    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const LoadedPicture loaded = loadPicture(buffer, kind);
    // What is shown is what is stored: a picture always comes with JPEG bytes that decode.
    tirsa::fuzz::require(loaded.image.isNull() == loaded.jpeg.isEmpty());
    if (!loaded.image.isNull()) tirsa::fuzz::require(decodeJpeg(loaded.jpeg).has_value());

    (void)decodeJpeg(file);
    return 0;
}
