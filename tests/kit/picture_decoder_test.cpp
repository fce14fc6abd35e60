/*
 * Checks that PictureDecoder, asked for a small picture, gives the same result as decoding the
 * whole picture and scaling it down, across twenty encodings. A 140×84 logo is drawn with QPainter
 * and saved as PNG, then piped through ImageMagick's convert with each row's arguments. For PNG
 * outputs, the header is checked so the row really tests the kind it names. The decoded picture is
 * then compared, pixel by pixel, with a full-size decode scaled smoothly to the same size.
 */
#include "kit/PictureDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A logo with what each encoding may get wrong: a gradient fading out, a flat shape and
// one-pixel stripes.
QByteArray sourcePicture()
{
    // Starts fully transparent, so only what is painted shows: the left 70 columns get the fading
    // gradient and circle, the right 70 the stripes.
    QImage image(140, 84, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 70, 0);
    fade.setColorAt(0, QColor(200, 40, 90));
    fade.setColorAt(1, QColor(30, 90, 200, 120));
    painter.fillRect(QRect(0, 0, 70, 84), fade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(QPointF(35, 42), 24, 24);
    // Stripes sit at every even x from 70 to 138, making 35 one-pixel dark columns with a
    // transparent pixel between each. A faithful scaled-down copy blends them rather than keeping
    // or dropping whole stripes.
    for (int x = 70; x < 140; x += 2)
        painter.fillRect(QRect(x, 0, 1, 84), QColor(20, 20, 20));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The source converted by ImageMagick with `arguments` into `format`.
QByteArray converted(const QStringList &arguments, const QString &format)
{
    QProcess convert;
    // convert reads PNG from its standard input (png:-) and writes the chosen format to its
    // standard output (format:-). The arguments sit between the two, so they apply to the read
    // picture.
    convert.start("convert", QStringList { "png:-" } + arguments + QStringList { format + ":-" });
    convert.write(sourcePicture());
    convert.closeWriteChannel();
    // A failed start, a run over 30 seconds or a non-zero exit all give an empty array, which the
    // test reports as a convert failure.
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return {};
    return convert.readAllStandardOutput();
}

// The reference picture: the bytes decoded at full size, premultiplied, then scaled smoothly to
// exactly `size`. The aspect ratio is ignored because the caller passes the size the decoder
// produced.
QImage wholeScaledDown(const QByteArray &bytes, const QSize &size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer)
        .read()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean over the pixels of their largest difference in a channel, alpha applied.
double meanDifference(const QImage &a, const QImage &b)
{
    // Premultiplied values make a fully transparent pixel compare as zero whatever colour it
    // stores, so encodings that keep different colours under alpha 0 are not counted as different.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    // Walks the left image's size only, so both images must have the same size.
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    // Divides by the pixel count taken in 64 bits. For example, 60×36 gives 2160 pixels, so the
    // test's limit of 2.0 allows a total of 4320 over the picture.
    return sum / (qint64(left.width()) * left.height());
}

struct EncodingRow {
    const char *name;
    QStringList arguments; // ImageMagick's, between the source and the output
    const char *format; // the output's, as ImageMagick names it
    QByteArray pngHeader; // a PNG's bit depth, colour type and interlacing
};

// Lets gtest print a row by its name in failure messages instead of its raw bytes.
void PrintTo(const EncodingRow &row, std::ostream *out)
{
    *out << row.name;
}

// ImageMagick defines that ask for a PNG bit depth and colour type; if convert writes another kind
// anyway, the header check catches it.
QStringList png(int depth, int colourType)
{
    return { "-define", QStringLiteral("png:bit-depth=%1").arg(depth), "-define",
        QStringLiteral("png:color-type=%1").arg(colourType),
        // A background colour would take a palette entry of its own.
        "-define", "png:exclude-chunks=bKGD" };
}

const QStringList kOpaque { "-alpha", "off" };
const QStringList kGrey { "-colorspace", "gray" };
const QStringList kDeep { "-depth", "16" };
const QStringList kInterlaced { "-interlace", "PNG" };
QStringList colours(int count)
{
    // +dither turns dithering off, so quantising to `count` colours keeps flat areas flat.
    return { "+dither", "-colors", QString::number(count) };
}

class PictureDecoderEncodings : public ::testing::TestWithParam<EncodingRow> { };

// Whatever its encoding, a picture decoded small is the whole picture scaled down (Qt's
// own scaled decoding turns one-bit and palette logos into noise).
TEST_P(PictureDecoderEncodings, DecodedSmallIsTheWholePictureScaledDown)
{
    const EncodingRow &row = GetParam();
    const QByteArray bytes = converted(row.arguments, QLatin1String(row.format));
    ASSERT_FALSE(bytes.isEmpty()) << "convert failed";
    if (!row.pngHeader.isEmpty())
        ASSERT_EQ(bytes.mid(24, 2) + bytes.mid(28, 1), row.pngHeader) << "convert wrote another kind";
    // Asks for at most 60×60. The 140×84 picture keeps its 5:3 ratio, so width 60 gives height 36.
    const DecodedPicture small = PictureDecoder::decode(bytes, { QSize(60, 60), false });
    ASSERT_EQ(small.picture.size(), QSize(60, 36));
    EXPECT_EQ(small.original, QSize(140, 84));
    // The limit is below 2 out of 255 on average per pixel, taking each pixel's worst channel.
    EXPECT_LT(meanDifference(small.picture, wholeScaledDown(bytes, QSize(60, 36))), 2.0);
}

// Rows with an empty header skip the header check, since their output is not PNG.
const EncodingRow kEncodings[] = {
    { "Palette1Bit", kOpaque + colours(2) + png(1, 3), "png", QByteArray("\x01\x03\x00", 3) },
    { "Palette2Bit", kOpaque + colours(4) + png(2, 3), "png", QByteArray("\x02\x03\x00", 3) },
    { "Palette4Bit", colours(16) + png(4, 3), "png", QByteArray("\x04\x03\x00", 3) },
    { "Palette8Bit", colours(200) + png(8, 3), "png", QByteArray("\x08\x03\x00", 3) },
    { "Palette1BitInterlaced", kOpaque + colours(2) + png(1, 3) + kInterlaced, "png",
        QByteArray("\x01\x03\x01", 3) },
    { "Grey1Bit", kOpaque + kGrey + QStringList { "-threshold", "50%" } + png(1, 0), "png",
        QByteArray("\x01\x00\x00", 3) },
    { "Grey8Bit", kOpaque + kGrey + png(8, 0), "png", QByteArray("\x08\x00\x00", 3) },
    { "Grey16Bit", kOpaque + kGrey + kDeep + png(16, 0), "png", QByteArray("\x10\x00\x00", 3) },
    { "GreyAlpha8Bit", kGrey + png(8, 4), "png", QByteArray("\x08\x04\x00", 3) },
    { "GreyAlpha16Bit", kGrey + kDeep + png(16, 4), "png", QByteArray("\x10\x04\x00", 3) },
    { "Rgb8Bit", kOpaque + png(8, 2), "png", QByteArray("\x08\x02\x00", 3) },
    { "Rgb16Bit", kOpaque + kDeep + png(16, 2), "png", QByteArray("\x10\x02\x00", 3) },
    { "Rgba8Bit", png(8, 6), "png", QByteArray("\x08\x06\x00", 3) },
    { "Rgba16Bit", kDeep + png(16, 6), "png", QByteArray("\x10\x06\x00", 3) },
    { "Rgba8BitInterlaced", png(8, 6) + kInterlaced, "png", QByteArray("\x08\x06\x01", 3) },
    { "Jpeg", kOpaque, "jpeg", {} },
    { "ProgressiveJpeg", kOpaque + QStringList { "-interlace", "JPEG" }, "jpeg", {} },
    { "Gif", {}, "gif", {} },
    { "Webp", {}, "webp", {} },
    { "Bmp1Bit", kOpaque + colours(2) + QStringList { "-type", "palette" }, "bmp3", {} },
};

// Each row's name becomes the test's suffix, e.g.
// Table/PictureDecoderEncodings.DecodedSmallIsTheWholePictureScaledDown/Palette1Bit.
INSTANTIATE_TEST_SUITE_P(Table, PictureDecoderEncodings, ::testing::ValuesIn(kEncodings),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
