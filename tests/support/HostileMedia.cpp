/*
 * Builds media documents as byte strings by pasting the given addresses into fixed text templates
 * for HLS, DASH, Smooth Streaming, and M3U, PLS, XSPF and ASX playlists. For the reference movie
 * it pastes the address into nested QuickTime atoms instead. Addresses go in as UTF-8 just as
 * given, except in xspfList. The head, entry and padding pieces are for a caller to join into
 * live, long or endless documents, while every other function gives a whole document.
 */
#include "HostileMedia.h"

#include <QtEndian>

namespace {

QByteArray atom(const char *type, const QByteArray &payload)
{
    // An atom is a 4-byte big-endian size that counts its own 8-byte header, then a 4-character
    // type, then the payload. A 12-byte payload gives size 20.
    QByteArray box(4, '\0');
    qToBigEndian<quint32>(quint32(8 + payload.size()), box.data());
    return box + QByteArray(type, 4) + payload;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

namespace HostileMedia {

QByteArray hlsSegments(const QString &segment)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\n"
        + segment.toUtf8() + "\n#EXT-X-ENDLIST\n";
}

QByteArray hlsKeyed(const QString &key, const QString &segment)
{
    // The key tag comes before the segment, so the key applies to it.
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n"
           "#EXT-X-KEY:METHOD=AES-128,URI=\""
        + key.toUtf8() + "\",IV=0x00000000000000000000000000000001\n#EXTINF:10.0,\n" + segment.toUtf8()
        + "\n#EXT-X-ENDLIST\n";
}

QByteArray hlsMapped(const QString &init, const QString &segment)
{
    // EXT-X-MAP sits before the only segment, so `init` is named as that segment's initialisation.
    return "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:10\n#EXT-X-MAP:URI=\"" + init.toUtf8()
        + "\"\n#EXTINF:10.0,\n" + segment.toUtf8() + "\n#EXT-X-ENDLIST\n";
}

QByteArray hlsMaster(const QString &variant)
{
    return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=160x120\n" + variant.toUtf8() + '\n';
}

QByteArray hlsMasterWithRendition(const QString &rendition, const QString &variant)
{
    // The rendition joins the variant through the shared GROUP-ID, which the variant names in its
    // AUDIO attribute.
    return "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"sound\",NAME=\"Sound\",DEFAULT=YES,AUTOSELECT=YES,"
           "URI=\""
        + rendition.toUtf8() + "\"\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=160x120,AUDIO=\"sound\"\n"
        + variant.toUtf8() + '\n';
}

QByteArray hlsLiveHead()
{
    // There is no EXT-X-ENDLIST, so the playlist reads as live. Each hlsEntry adds a 2-second
    // segment within the target duration.
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n";
}

QByteArray hlsEntry(const QString &segment)
{
    return "#EXTINF:2.0,\n" + segment.toUtf8() + '\n';
}

QByteArray dashHead()
{
    return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "mediaPresentationDuration=\"PT10S\" minBufferTime=\"PT2S\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">\n";
}

QByteArray smoothHead()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SmoothStreamingMedia MajorVersion=\"2\" "
           "MinorVersion=\"0\" Duration=\"100000000\" TimeScale=\"10000000\">\n";
}

QByteArray xmlPadding()
{
    // Each call adds about 1 KB inside an XML comment, so repeating it lengthens a document
    // without adding elements.
    return "<!-- " + QByteArray(1000, 'x') + " -->\n";
}

QByteArray dashManifest(const QString &base, const QString &segment)
{
    // The same address is both the initialisation segment and the one media segment.
    return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "mediaPresentationDuration=\"PT10S\" minBufferTime=\"PT2S\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">\n<BaseURL>"
        + base.toUtf8()
        + "</BaseURL>\n<Period>\n<AdaptationSet mimeType=\"video/mp4\">\n"
          "<Representation id=\"v\" bandwidth=\"800000\" codecs=\"avc1.42c00d\" width=\"160\" "
          "height=\"120\">\n"
          "<SegmentList duration=\"10\" timescale=\"1\"><Initialization sourceURL=\""
        + segment.toUtf8() + "\"/><SegmentURL media=\"" + segment.toUtf8()
        + "\"/></SegmentList>\n</Representation>\n</AdaptationSet>\n</Period>\n</MPD>\n";
}

QByteArray smoothManifest(const QString &base)
{
    // `base` is joined to the fragment template with no separator. The placeholders in braces are
    // left as written.
    return "<?xml version=\"1.0\"?>\n<SmoothStreamingMedia MajorVersion=\"2\" MinorVersion=\"0\" "
           "Duration=\"100000000\"><StreamIndex Type=\"video\" Chunks=\"1\" QualityLevels=\"1\" Url=\""
        + base.toUtf8()
        + "QualityLevels({bitrate})/Fragments(video={start time})\"><QualityLevel Index=\"0\" "
          "Bitrate=\"800000\" FourCC=\"H264\" MaxWidth=\"160\" MaxHeight=\"120\" "
          "CodecPrivateData=\"000000016742C00D0000000168CE3C80\"/><c d=\"100000000\"/></StreamIndex>"
          "</SmoothStreamingMedia>\n";
}

QByteArray referenceMovie(const QString &target)
{
    // The address keeps a terminating zero byte, and its stored length counts that byte.
    const QByteArray address = target.toUtf8() + '\0';
    const QByteArray reference
        = QByteArray(4, '\0') + QByteArray("url ") + bigEndian32(quint32(address.size())) + address;
    const QByteArray type = atom("ftyp", QByteArray("qt  ") + bigEndian32(0x200) + QByteArray("qt  "));
    // The atoms nest from the inside out, so each size covers every atom within it.
    return type + atom("moov", atom("rmra", atom("rmda", atom("rdrf", reference))));
}

QByteArray m3uList(const QString &entry)
{
    return "#EXTM3U\n#EXTINF:-1,Entry\n" + entry.toUtf8() + '\n';
}

QByteArray plsList(const QString &entry)
{
    return "[playlist]\nNumberOfEntries=1\nFile1=" + entry.toUtf8() + "\nTitle1=Entry\nVersion=2\n";
}

QByteArray xspfList(const QString &entry)
{
    // Only here is the entry percent-encoded, keeping colons and slashes, since location holds a
    // URI.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
           "xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>"
        + entry.toUtf8().toPercentEncoding(":/") + "</location></track></trackList></playlist>\n";
}

QByteArray asxList(const QString &entry)
{
    return "<asx version=\"3.0\"><entry><title>Entry</title><ref href=\"" + entry.toUtf8()
        + "\"/></entry></asx>\n";
}

} // namespace HostileMedia
