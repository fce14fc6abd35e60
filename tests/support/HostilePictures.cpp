#include "HostilePictures.h"

#include "HostileAnswers.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray &name, const QByteArray &data)
{
    const QByteArray named = name + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(named.constData()), uInt(named.size()));
    return bigEndian(quint32(data.size())) + named + bigEndian(quint32(crc));
}

} // namespace

namespace HostilePicture {

QByteArray jpeg(const QSize &declared, bool progressive)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    // The frame header holds the height and then the width, behind its marker and length.
    const qsizetype frame = bytes.indexOf(progressive ? "\xff\xc2" : "\xff\xc0");
    qToBigEndian(quint16(declared.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(declared.width()), bytes.data() + frame + 7);
    return bytes;
}

QByteArray flatPng(const QSize &size)
{
    // One bit deep, palette, default compression and filter, not interlaced; every row is
    // its filter byte and pixels, all zero.
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
        + QByteArray("\x01\x03\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("PLTE", QByteArray("\xc8\x28\x5a", 3))
        + pngChunk(
            "IDAT", HostileAnswer::deflatedZeros(qint64((size.width() + 7) / 8 + 1) * size.height(), false))
        + pngChunk("IEND", {});
}

} // namespace HostilePicture
