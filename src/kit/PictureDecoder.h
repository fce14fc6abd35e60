#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The size, in device pixels, a picture is shown at: fitted inside `frame`, or covering
// it. An empty frame asks for the picture as it is.
struct ShownSize {
    QSize frame;
    bool cover = false;
};

struct DecodedPicture {
    QImage picture;
    QSize original; // the size the picture declares
};

// Decoding of pictures from a provider, which are hostile: only raster formats are decoded
// (never SVG, whose pictures may read local files), and a picture whose declared size is
// unknown or larger than kMaxPixels is refused before anything is decoded, since some
// decoders size their own buffers by it. A picture is decoded into at most kDecodeLimitMiB.
namespace PictureDecoder {

constexpr int kDecodeLimitMiB = 128;
// As many pixels as fit within the decode limit at four bytes each.
constexpr qint64 kMaxPixels = qint64(kDecodeLimitMiB) * 1024 * 1024 / 4;

// The picture in `bytes`, no larger than it is `shown` at, or a null picture. Safe from
// any thread.
DecodedPicture decode(const QByteArray &bytes, const ShownSize &shown);
// The size to decode a picture of `original` at: the size it is shown at, never larger.
QSize decodedSize(const QSize &original, const ShownSize &shown);

} // namespace PictureDecoder
