/*
 * Checks judgeStream and startsAsText against tables of byte strings, each row naming the expected
 * StreamKind or text verdict. judged hands the judge a callback that records every size it asks
 * for and serves at most the bytes on hand, so a short input reads as a stream that has ended.
 * transportPackets, id3 and the constants build the inputs, and the second test uses the recorded
 * sizes to bound how far the judge peeks.
 */
#include "HostileMedia.h"
#include "playback/engines/StreamSignature.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The kind of a stream of these bytes, and the sizes the judge peeked at.
std::pair<StreamKind, QList<qsizetype>> judged(const QByteArray &bytes)
{
    // Every size the judge requests, in order; the peek test bounds their count and the last one.
    QList<qsizetype> asked;
    const StreamKind kind = judgeStream([&](qsizetype size) {
        asked.append(size);
        // Clamped to the buffer: a request past the end gets what there is, and an empty buffer
        // answers every request with nothing.
        return QByteArrayView(bytes).first(std::min(size, bytes.size()));
    });
    return { kind, asked };
}

// Each packet is exactly size bytes, with the sync byte right after prefix: for size 192 and a
// 4-byte prefix, 4 + 1 + 187 = 192, so the sync byte sits at offsets 4, 196, 388 and so on.
QByteArray transportPackets(int count, qsizetype size = 188, const QByteArray &prefix = {})
{
    QByteArray packet = prefix + "\x47" + QByteArray(size - 1 - prefix.size(), '\x11');
    return packet.repeated(count);
}

QByteArray id3(const QByteArray &then, int tagSize = 20)
{
    QByteArray size;
    // The tag size in four groups of seven bits, high group first: 20 gives 0, 0, 0, 20; 200 gives
    // 0, 0, 1, 72.
    for (const int shift : { 21, 14, 7, 0 })
        size.append(char(tagSize >> shift & 0x7F));
    // The header is 10 bytes and the body tagSize zero bytes, so then starts 10 + tagSize bytes
    // in; with kMaxJudgedBytes it starts beyond that many bytes.
    return "ID3\x04\x00\x00"_ba + size + QByteArray(tagSize, '\0') + then;
}

const QByteArray kHlsMedia = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nseg.ts\n"_ba;
const QByteArray kMpd = "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"_ba;
// Three frames of 417 bytes (MPEG-1 layer III, 128 kb/s, 44.1 kHz).
const QByteArray kMp3 = ("\xFF\xFB\x90\x64"_ba + QByteArray(413, '\x55')).repeated(3);

// Only known media and HLS pass; markup after any padding, other playlists and unknown bytes
// do not, nor a stream that ends or stays open before its kind is told.
TEST(StreamSignature, TellsMediaAndHlsFromEverythingElse)
{
    // A byte-order mark, then kMpd as UTF-16 code units in native byte order; each Latin-1
    // character is one unit, hence kMpd.size() * 2 bytes.
    const QByteArray utf16Mpd = QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(kMpd).utf16()), kMpd.size() * 2);
    const struct {
        const char *name;
        QByteArray bytes;
        StreamKind kind;
    } rows[] = {
        { "mp4", QByteArray("\0\0\0\x20", 4) + "ftypisom" + QByteArray(40, '\0'), StreamKind::media },
        { "box size holding '<'", QByteArray("\0\0<\x10moov", 8) + QByteArray(40, '\0'), StreamKind::media },
        { "markup holding a box type", "<MPDftyp xmlns=\"urn:mpeg:dash\">"_ba, StreamKind::other },
        { "matroska", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\xF7\x81\x01\x42\xF2\x81"_ba,
            StreamKind::media },
        { "avi", "RIFF\x10\0\0\0AVI LIST\0\0\0\0"_ba, StreamKind::media },
        { "ogg", "OggS\0\x02\0\0\0\0\0\0\0\0\0\0"_ba, StreamKind::media },
        { "flv", "FLV\x01\x05\0\0\0\x09\0\0\0\0\x12\0\0"_ba, StreamKind::media },
        { "mp3", kMp3, StreamKind::media },
        { "adts", ("\xFF\xF1\x50\x80\x02\x1F\xFC"_ba + QByteArray(9, '\0')).repeated(3), StreamKind::media },
        { "one mp3 frame header, then text", kMp3.first(417) + QByteArray(100, 'x'), StreamKind::other },
        { "mpeg-ps", QByteArray("\0\0\x01\xBA\x44\0\x04\0\x04\x01\x01\x89\xC3\xF8\0\0", 16),
            StreamKind::media },
        { "mpeg-ts", transportPackets(4), StreamKind::media },
        { "m2ts", transportPackets(4, 192, QByteArray(4, '\0')), StreamKind::media },
        { "two ts packets, then the end", transportPackets(2), StreamKind::other },
        { "a sync byte, then text", "G" + QByteArray(600, ' '), StreamKind::other },
        { "hls media playlist", kHlsMedia, StreamKind::hls },
        { "hls master playlist", "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\nv.m3u8\r\n"_ba,
            StreamKind::hls },
        { "plain m3u", "#EXTM3U\n#EXTINF:-1,A\nhttp://h/a.ts\n"_ba + QByteArray(9000, '\n'),
            StreamKind::other },
        { "hls tags beyond the adaptive module's look",
            "#EXTM3U\n"_ba + QByteArray(9000, '#') + '\n' + kHlsMedia.mid(8), StreamKind::other },
        { "hls after a byte-order mark", "\xEF\xBB\xBF"_ba + kHlsMedia, StreamKind::other },
        { "dash manifest", HostileMedia::dashManifest(u"http://h/"_s, u"s.mp4"_s), StreamKind::other },
        { "smooth streaming manifest", HostileMedia::smoothManifest(u"http://h/"_s), StreamKind::other },
        { "200 spaces, then markup", QByteArray(200, ' ') + kMpd, StreamKind::other },
        { "100 new lines, then markup", QByteArray(100, '\n') + kMpd, StreamKind::other },
        { "byte-order mark, then markup", "\xEF\xBB\xBF"_ba + kMpd, StreamKind::other },
        { "comment, then markup", "<!-- made by hand -->"_ba + kMpd, StreamKind::other },
        { "utf-16 markup", utf16Mpd, StreamKind::other },
        { "utf-16 spaces, then markup", QByteArray("\xFF\xFE \0 \0 \0", 8).repeated(20) + utf16Mpd.mid(2),
            StreamKind::other },
        { "pls", "[playlist]\nNumberOfEntries=1\nFile1=file:///etc/passwd\n"_ba, StreamKind::other },
        { "gzip", "\x1F\x8B\x08\0\0\0\0\0\0\x03\x01\x02\x03\x04\x05\x06"_ba, StreamKind::other },
        { "empty", {}, StreamKind::other },
        { "id3, then mp3", id3(kMp3), StreamKind::media },
        { "id3, then hls", id3(kHlsMedia), StreamKind::other },
        { "id3, then markup", id3(QByteArray(100, ' ') + kMpd), StreamKind::other },
        { "id3 longer than the look", id3(kMp3, kMaxJudgedBytes), StreamKind::other },
    };
    // Each row is judged on its own; the streamed name tells which row failed.
    for (const auto &row : rows)
        EXPECT_EQ(judged(row.bytes).first, row.kind) << row.name;
}

// A live stream gives its bytes slowly: the judge asks for no more than its kind needs.
TEST(StreamSignature, PeeksOnlyAsFarAsTheKindNeeds)
{
    // 100000 bytes follow the Matroska magic, yet only one peek of at most 64 bytes is allowed.
    const QList<qsizetype> matroska = judged("\x1A\x45\xDF\xA3"_ba + QByteArray(100000, '\0')).second;
    EXPECT_EQ(matroska.size(), 1);
    EXPECT_LE(matroska.value(0), 64);
    // Of 600 packets, the last request may not exceed 3 * 204 + 4 = 616 bytes.
    EXPECT_LE(judged(transportPackets(600)).second.last(), 3 * 204 + 4);
    // Trailing new lines must not push the last request beyond 8192 bytes.
    EXPECT_LE(judged(kHlsMedia + QByteArray(100000, '\n')).second.last(), 8192);
}

// Encrypted bytes are not taken for text, which any playlist is, in any encoding.
TEST(StreamSignature, TellsTextFromOpaqueBytes)
{
    // Sixteen UTF-16 units in native byte order, terminator included: 15 characters plus one,
    // times two bytes.
    const QByteArray utf16 = QByteArray(reinterpret_cast<const char *>(u"#EXTM3U\n#EXTINF"), 32);
    const struct {
        const char *name;
        QByteArray bytes;
        bool text;
    } rows[] = {
        { "playlist", kHlsMedia, true },
        { "after a byte-order mark", "\xEF\xBB\xBF"_ba + kHlsMedia, true },
        { "utf-16", utf16, true },
        { "utf-16 big-endian, marked", "\xFE\xFF"_ba + QByteArray(utf16).remove(0, 1), true },
        { "ciphertext", QByteArray::fromHex("8f3a1c77e04b92d15a6e0c33b9f7214d"), false },
        { "binary after a printable start", "#EXTM3U\x01\x02\x03\x04\x05\x06\x07\x08\x09"_ba, false },
    };
    for (const auto &row : rows)
        EXPECT_EQ(startsAsText(row.bytes), row.text) << row.name;
}

} // namespace
