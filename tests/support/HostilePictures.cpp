#include "HostilePictures.h"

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

// `rows` rows of zero bytes, each behind its filter byte, deflated one row at a time.
QByteArray deflatedRows(qsizetype rowBytes, int rows)
{
    z_stream stream {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray row(rowBytes + 1, '\0');
    QByteArray out;
    QByteArray buffer(64 * 1024, '\0');
    for (int i = 0; i < rows; ++i) {
        const int flush = i + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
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
    // One bit deep, palette, default compression and filter, not interlaced.
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
        + QByteArray("\x01\x03\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("PLTE", QByteArray("\xc8\x28\x5a", 3))
        + pngChunk("IDAT", deflatedRows((size.width() + 7) / 8, size.height())) + pngChunk("IEND", {});
}

} // namespace HostilePicture
