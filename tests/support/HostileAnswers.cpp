/*
 * Builds LoopbackResponse answers whose bodies come from a `stream` callback instead of a fixed
 * body. Each call gives the next bytes, and an empty result marks the end, which the endless
 * answers never reach. Counters held by shared_ptr keep a callback's position across the copies
 * made of it. Gzip answers run one zlib deflate stream from startGzip through deflated to
 * deflateEnd, and chunked wraps any other answer's body and stream in chunk framing.
 */
#include "HostileAnswers.h"

#include <zlib.h>

#include <memory>

namespace {

// Deflates `size` bytes at `input` into the gzip stream with the given flush. After a full
// flush the deflated bytes of one call depend on nothing before them, so those of a later call
// can be sent again and again.
QByteArray deflated(z_stream &stream, const char *input, qint64 size, int flush)
{
    QByteArray out;
    // Output is drained in 64 KiB rounds. A round that fills the whole buffer may have left output
    // inside zlib, so the loop runs again until a round leaves room.
    QByteArray buffer(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
    stream.avail_in = uInt(size);
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        deflate(&stream, flush);
        out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
}

QByteArray deflated(z_stream &stream, const QByteArray &input, int flush)
{
    return deflated(stream, input.constData(), input.size(), flush);
}

// zlib keeps the stream's address: it is started where it stays.
void startGzip(z_stream &stream)
{
    // A window of 15 plus 16 asks zlib for a gzip header and trailer instead of a zlib one.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
}

// The gzip form of `size` zero bytes, deflated in pieces so the zeros never sit in memory.
QByteArray gzippedZeros(qint64 size)
{
    z_stream stream {};
    startGzip(stream);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    // For 2.5 MiB the loop deflates 1 MiB, 1 MiB, then 0.5 MiB with Z_FINISH. For zero it makes
    // one Z_FINISH call on no input, which gives an empty gzip stream.
    qint64 left = size;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const qint64 take = std::min<qint64>(left, zeros.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        out += deflated(stream, zeros.constData(), take, flush);
    }
    deflateEnd(&stream);
    return out;
}

QByteArray chunk(const QByteArray &bytes)
{
    // A 26-byte piece is framed as 1a, CRLF, the bytes, CRLF.
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// Gives `body` in pieces of `size` bytes, then nothing.
std::function<QByteArray()> piecesOf(const QByteArray &body, qsizetype size)
{
    // For a 20-byte body in pieces of 8 it gives 8, 8 and 4 bytes. After that, mid past the end
    // gives empty pieces from then on.
    auto at = std::make_shared<qsizetype>(0);
    return [body, size, at] {
        const QByteArray piece = body.mid(*at, size);
        *at += piece.size();
        return piece;
    };
}

} // namespace

namespace HostileAnswer {

LoopbackResponse endless(const QByteArray &piece)
{
    LoopbackResponse response = LoopbackResponse::text({});
    // The piece is never shortened, so the stream never ends on its own.
    response.stream = [piece] { return piece; };
    return response;
}

LoopbackResponse slow(const QByteArray &body, std::chrono::milliseconds pause, qsizetype bytesPerPiece)
{
    LoopbackResponse response = LoopbackResponse::text({});
    response.declaredLength = body.size();
    response.stream = piecesOf(body, bytesPerPiece);
    response.streamPause = pause;
    return response;
}

LoopbackResponse huge(qint64 size, const QByteArray &piece)
{
    LoopbackResponse response = LoopbackResponse::text({});
    response.declaredLength = size;
    // With size 100 and a 64-byte piece it gives 64 bytes, then the first 36, then empty pieces.
    auto left = std::make_shared<qint64>(size);
    response.stream = [piece, left] {
        const QByteArray next = piece.left(qsizetype(std::min<qint64>(*left, piece.size())));
        *left -= next.size();
        return next;
    };
    return response;
}

LoopbackResponse gzipBomb(qint64 inflatedSize)
{
    // The whole compressed body is built up front, so it takes the memory of the deflated bytes,
    // not of inflatedSize.
    LoopbackResponse response = LoopbackResponse::json(gzippedZeros(inflatedSize));
    response.headers.append({ QByteArray("Content-Encoding"), QByteArray("gzip") });
    return response;
}

LoopbackResponse gzipEndless(const QByteArray &head, const QByteArray &piece)
{
    z_stream stream {};
    startGzip(stream);
    LoopbackResponse response = LoopbackResponse::text(deflated(stream, head, Z_FULL_FLUSH));
    // The piece is repeated past 1 MiB before deflating, e.g. 104,858 copies of a 10-byte piece,
    // so `piece` must not be empty. Both full flushes make this block stand alone, so sending it
    // after itself inflates to the piece again. The stream ends without Z_FINISH, so no gzip
    // trailer is ever sent.
    const QByteArray repeated
        = deflated(stream, piece.repeated(1024 * 1024 / piece.size() + 1), Z_FULL_FLUSH);
    deflateEnd(&stream);
    response.headers.append({ QByteArray("Content-Encoding"), QByteArray("gzip") });
    response.stream = [repeated] { return repeated; };
    return response;
}

LoopbackResponse chunked(LoopbackResponse response)
{
    response.headers.append({ QByteArray("Transfer-Encoding"), QByteArray("chunked") });
    // The fixed body leaves `body` and becomes the first chunk. Later chunks come from the wrapped
    // stream, if there is one.
    auto lead = std::make_shared<QByteArray>(std::exchange(response.body, {}));
    auto ended = std::make_shared<bool>(false);
    response.stream = [next = std::move(response.stream), lead, ended]() -> QByteArray {
        if (*ended)
            return {};
        QByteArray piece = lead->isEmpty() ? (next ? next() : QByteArray()) : std::exchange(*lead, {});
        *ended = piece.isEmpty();
        return *ended ? QByteArray("0\r\n\r\n") : chunk(piece);
    };
    return response;
}

LoopbackResponse truncated(const QByteArray &body, qint64 declaredSize)
{
    LoopbackResponse response = LoopbackResponse::text({});
    response.declaredLength = declaredSize;
    // The whole body is one piece and the next call is empty, so fewer bytes arrive than
    // declaredSize announces when it is larger.
    response.stream = piecesOf(body, body.size());
    return response;
}

LoopbackResponse crafted(const QByteArray &body, const QByteArray &contentType, int status)
{
    LoopbackResponse response = LoopbackResponse::text(body, status);
    // text() sets the body and status; only the content type is replaced.
    response.contentType = contentType;
    return response;
}

} // namespace HostileAnswer
