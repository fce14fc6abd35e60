#include "StreamSignature.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <variant>

namespace {

// Enough for every signature at the start of a stream.
constexpr qsizetype kSignatureBytes = 16;
// Where libVLC's adaptive module looks for the tags of an HLS playlist.
constexpr qsizetype kHlsTagWindow = 8192;

// A kind, or the number of bytes needed to tell it.
using Verdict = std::variant<StreamKind, qsizetype>;

// The length of the MPEG audio or ADTS frame whose header starts `head`, 0 for no valid header.
qsizetype audioFrameLength(QByteArrayView head)
{
    const auto byte = [head](qsizetype at) { return quint8(head[at]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return 0;
    const int version = byte(1) >> 3 & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = byte(1) >> 1 & 3; // 0: ADTS, 1: III, 2: II, 3: I
    if (layer == 0)
        return (byte(1) & 0xF6) == 0xF0 && (byte(2) >> 2 & 15) < 13
            ? qsizetype(byte(3) & 3) << 11 | qsizetype(byte(4)) << 3 | byte(5) >> 5
            : 0;
    const int bitrateIndex = byte(2) >> 4;
    const int rateIndex = byte(2) >> 2 & 3;
    if (version == 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static constexpr int kKbps[5][15] = {
        { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 },
        { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
    };
    static constexpr int kRates[3] = { 44100, 48000, 32000 };
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const qsizetype bitrate = kKbps[table][bitrateIndex] * 1000;
    const qsizetype rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const qsizetype padding = byte(2) >> 1 & 1;
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    return (layer == 1 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

// MPEG audio or ADTS: a valid frame header, and another where that frame ends.
Verdict audioFrames(QByteArrayView head)
{
    const qsizetype length = audioFrameLength(head);
    if (length < 7)
        return StreamKind::other;
    if (head.size() < length + kSignatureBytes)
        return length + kSignatureBytes;
    return audioFrameLength(head.sliced(length)) > 0 ? StreamKind::media : StreamKind::other;
}

// An ISO media file (MP4, QuickTime) opens with a box: its size, then a known type. A size
// below 512 MiB, or 1 for a 64-bit size, keeps text out: its first byte is a control byte.
bool isMediaBox(QByteArrayView head)
{
    static constexpr std::array<QByteArrayView, 11> kTypes { "ftyp", "styp", "moov", "mdat", "free", "skip",
        "wide", "pnot", "sidx", "moof", "uuid" };
    const quint32 size = qFromBigEndian<quint32>(head.data());
    return (size == 1 || (size >= 8 && size < 0x20000000))
        && std::find(kTypes.begin(), kTypes.end(), head.sliced(4, 4)) != kTypes.end();
}

bool isSignedMedia(QByteArrayView head)
{
    static constexpr std::array<QByteArrayView, 9> kMagic { "\x1A\x45\xDF\xA3", "RIFF", "FLV\x01", "OggS",
        "fLaC", QByteArrayView("\0\0\x01\xBA", 4), QByteArrayView("\0\0\x01\xB3", 4), "\x0B\x77",
        "\x30\x26\xB2\x75\x8E\x66\xCF\x11" };
    return isMediaBox(head) || std::any_of(kMagic.begin(), kMagic.end(), [head](QByteArrayView magic) {
        return head.startsWith(magic);
    });
}

// MPEG-TS: the sync byte at the start of three packets in a row, for each packet size read.
Verdict transportStream(QByteArrayView head)
{
    struct Framing {
        qsizetype offset;
        qsizetype packet;
    };
    static constexpr std::array<Framing, 3> kFramings { Framing { 0, 188 }, Framing { 4, 192 },
        Framing { 0, 204 } };
    constexpr qsizetype kNeeded = 4 + 2 * 204 + 1;
    if (head.size() < kNeeded)
        return kNeeded;
    const bool synced = std::any_of(kFramings.begin(), kFramings.end(), [head](Framing framing) {
        for (qsizetype at = framing.offset; at < framing.offset + 3 * framing.packet; at += framing.packet)
            if (head[at] != 0x47)
                return false;
        return true;
    });
    return synced ? StreamKind::media : StreamKind::other;
}

// "#EXTM3U" alone on the first line and, where the adaptive module looks, the tag every media
// playlist or every master playlist has.
Verdict hlsPlaylist(QByteArrayView head)
{
    if (!head.startsWith("#EXTM3U\n") && !head.startsWith("#EXTM3U\r\n"))
        return StreamKind::other;
    const QByteArrayView window = head.first(std::min(head.size(), kHlsTagWindow));
    if (window.contains("\n#EXT-X-TARGETDURATION:") || window.contains("\n#EXT-X-STREAM-INF:"))
        return StreamKind::hls;
    return head.size() < kHlsTagWindow ? Verdict(kHlsTagWindow) : Verdict(StreamKind::other);
}

Verdict judgeHead(QByteArrayView head);

// An ID3v2 tag ahead of audio: what follows it must be media too.
Verdict afterId3(QByteArrayView head)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(head.data());
    if (bytes[3] == 0xFF || bytes[4] == 0xFF || (bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80)
        return StreamKind::other;
    const qsizetype size = qsizetype(bytes[6]) << 21 | qsizetype(bytes[7]) << 14 | qsizetype(bytes[8]) << 7
        | bytes[9];
    const qsizetype tag = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
    if (head.size() < tag + kSignatureBytes)
        return tag + kSignatureBytes;
    const Verdict rest = judgeHead(head.sliced(tag));
    if (const auto *needed = std::get_if<qsizetype>(&rest))
        return tag + *needed;
    return std::get<StreamKind>(rest) == StreamKind::media ? StreamKind::media : StreamKind::other;
}

Verdict judgeHead(QByteArrayView head)
{
    if (head.size() < kSignatureBytes)
        return kSignatureBytes;
    if (head.startsWith("ID3"))
        return afterId3(head);
    if (head.startsWith("#EXTM3U"))
        return hlsPlaylist(head);
    if (isSignedMedia(head))
        return StreamKind::media;
    if (quint8(head[0]) == 0xFF)
        return audioFrames(head);
    if (head[0] == 0x47 || head[4] == 0x47)
        return transportStream(head);
    return StreamKind::other;
}

}

StreamKind judgeStream(const std::function<QByteArrayView(qsizetype)> &peek)
{
    qsizetype asked = kSignatureBytes;
    for (;;) {
        const QByteArrayView head = peek(asked);
        const Verdict verdict = judgeHead(head);
        if (const auto *kind = std::get_if<StreamKind>(&verdict))
            return *kind;
        const qsizetype needed = std::get<qsizetype>(verdict);
        // The stream ended first, or the kind stays open too long.
        if (head.size() < asked || needed <= asked || needed > kMaxJudgedBytes)
            return StreamKind::other;
        asked = needed;
    }
}

bool startsAsText(QByteArrayView head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    const QByteArrayView first = head.first(std::min<qsizetype>(head.size(), kSignatureBytes));
    const auto isText = [](char byte) {
        return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\r' || byte == '\n';
    };
    // UTF-16 without a byte-order mark: every other byte zero.
    const auto alternate = [&](qsizetype zeroAt) {
        for (qsizetype at = 0; at < first.size(); ++at)
            if (at % 2 == zeroAt ? first[at] != 0 : !isText(first[at]))
                return false;
        return true;
    };
    return std::all_of(first.begin(), first.end(), isText) || alternate(0) || alternate(1);
}
