#include "PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The formats providers use for logos and posters.
bool isAllowedFormat(const QByteArray &format)
{
    static const QByteArrayList kRaster { "png", "jpeg", "jpg", "webp", "gif", "bmp" };
    return kRaster.contains(format.toLower());
}

// The size is known and its pixels are within the bound.
bool isWithinBound(const QSize &declared)
{
    return !declared.isEmpty() && qint64(declared.width()) * declared.height() <= PictureDecoder::kMaxPixels;
}

// Pixel formats whose decoding at a smaller size matches the whole picture scaled down.
// Qt scales one-bit and palette pictures into noise, and blends transparent pixels' colours
// into their neighbours.
bool scalesSoundly(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
        return true;
    default:
        return false;
    }
}

// Scaled from 32-bit pixels with alpha applied, which Qt scales right.
QImage scaledDown(const QImage &picture, const QSize &target)
{
    if (picture.isNull())
        return picture;
    const QImage::Format exact = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32;
    return picture.convertToFormat(exact).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace PictureDecoder {

QSize decodedSize(const QSize &original, const ShownSize &shown)
{
    if (shown.frame.isEmpty() || original.isEmpty())
        return original;
    const QSize scaled
        = original.scaled(shown.frame, shown.cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    if (scaled.width() >= original.width() || scaled.height() >= original.height())
        return original;
    return scaled.expandedTo(QSize(1, 1));
}

DecodedPicture decode(const QByteArray &bytes, const ShownSize &shown)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!isAllowedFormat(format))
        return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kDecodeLimitMiB);
    const QSize original = reader.size();
    if (!isWithinBound(original))
        return {};
    const QSize target = decodedSize(original, shown);
    if (target == original)
        return { reader.read(), original };
    // Decoding small saves memory where the decoder does it right; the rest decode whole.
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && scalesSoundly(reader.imageFormat())) {
        reader.setScaledSize(target);
        return { reader.read(), original };
    }
    return { scaledDown(reader.read(), target), original };
}

} // namespace PictureDecoder
