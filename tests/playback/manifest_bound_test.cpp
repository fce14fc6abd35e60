/*
 * Plays live items with real GStreamer against hostile manifests served on a loopback server.
 * These are playlists and DASH or Smooth manifests that never end, arrive chunked, slowly or
 * gzipped, or declare a huge length. The test checks that each item ends with its expected message
 * within the time and memory bounds, while documents under the bound still play. Each Hostile row
 * names the path played, a function that serves its documents through Served, the path whose
 * document must be cut, the message expected and how often that document must be read. document()
 * builds every hostile answer from a head and a repeated unit. LiveFailures moves the virtual
 * clock past each retry wait.
 */
#include "GeneratedMedia.h"
#include "HostileAnswers.h"
#include "HostileCost.h"
#include "PeakMemory.h"
#include "HostileMedia.h"
#include "LiveFailures.h"
#include "LoopbackServer.h"
#include "playback/engines/GstOwnFetches.h"
#include "playback/engines/GstPlatformPlayer.h"

namespace {

using namespace HostileMedia;

// Length declared by the huge answers on top of the head: 100 MiB.
constexpr qint64 kHuge = 100LL * 1024 * 1024;
constexpr qint64 kPieceBytes = 64 * 1024;
constexpr const char *kHls = "application/vnd.apple.mpegurl";
constexpr const char *kDash = "application/dash+xml";
constexpr const char *kSmooth = "application/vnd.ms-sstr+xml";

enum class Delivery { endless, chunked, slow, huge, gzip };

// `head`, then `unit` again and again, delivered as the row says.
LoopbackResponse document(const char *type, const QByteArray &head, const QByteArray &unit, Delivery delivery)
{
    // Repeats `unit` until the piece reaches at least 64 KiB; a 100-byte unit gives 65536/100 + 1
    // = 656 copies, 65,600 bytes. `unit` must be non-empty, since its size divides.
    const QByteArray piece = unit.repeated(int(kPieceBytes / unit.size()) + 1);
    LoopbackResponse answer = delivery == Delivery::gzip ? HostileAnswer::gzipEndless(head, piece)
        : delivery == Delivery::huge                     ? HostileAnswer::huge(kHuge, piece)
                                                         : HostileAnswer::endless(piece);
    // Non-gzip answers get the head as their body here; the gzip answer was given the head
    // already.
    if (delivery != Delivery::gzip)
        answer.body = head;
    // The declared length covers the head as well as the 100 MiB of pieces.
    if (delivery == Delivery::huge)
        answer.declaredLength = head.size() + kHuge;
    // The stream is replaced with 16 KiB slices paced by a 5 ms pause.
    if (delivery == Delivery::slow) {
        // About 3 MB a second: the playlist reaches its bound in pieces, not at once.
        answer.stream = [slice = piece.left(16 * 1024)] { return slice; };
        answer.streamPause = std::chrono::milliseconds(5);
    }
    answer.contentType = type;
    // Chunked wraps the finished answer, so it keeps the type and body set above.
    return delivery == Delivery::chunked ? HostileAnswer::chunked(answer) : answer;
}

// Where the documents send the player: a clip and a playlist of it that play.
struct Served {
    LoopbackServer &server;
    QString clip;

    QString url(const char *path) const { return server.url(QString::fromLatin1(path)); }
    // Serves a live HLS head followed by endless entries of the clip, delivered as `delivery`
    // says.
    void playlist(const char *path, Delivery delivery) const
    {
        server.serve(QString::fromLatin1(path), document(kHls, hlsLiveHead(), hlsEntry(clip), delivery));
    }
    // Serves a complete, finite document, as an HLS playlist unless another type is given.
    void fixed(const char *path, const QByteArray &body, const char *type = kHls) const
    {
        LoopbackResponse answer = LoopbackResponse::text(body);
        answer.contentType = type;
        server.serve(QString::fromLatin1(path), answer);
    }
};

struct Hostile {
    const char *name;
    const char *played;
    void (*serve)(const Served &);
    // Requests to this path are counted to tell when the bound was met.
    const char *bounded; // the document that must be cut
    // The message the item ends with; none when it plays.
    const char *key = "perr_format";
    int reads = 1; // of the bounded document, by the end
};

void PrintTo(const Hostile &row, std::ostream *out)
{
    *out << row.name;
}

// A playlist a little under the bound, of entries that all play; a live one is read again each
// second. Few entries parse quickly: each address is long.
QByteArray longPlaylist(const QString &clip, bool live = false)
{
    // Each entry carries 1000 bytes of query padding, so a few entries fill the playlist to 7/8 of
    // kManifestCap. Leaving out ENDLIST makes the player read it again as live.
    const QByteArray entry = "#EXTINF:1.0,\n" + clip.toUtf8() + '?' + QByteArray(1000, 'x') + '\n';
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n"
        + entry.repeated(int(kManifestCap * 7 / 8 / entry.size())) + (live ? "" : "#EXT-X-ENDLIST\n");
}

class ManifestBounds : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(media.ok) << media.problem.toStdString();
        // The program starts GStreamer on a worker thread at its own start, before any item.
        GstPlatformPlayer::startGStreamer();
    }

    GeneratedMedia &media = GeneratedMedia::instance();
    LoopbackServer server;
};

// A live item fails each reload the same way before its message, each time within the bounds.
TEST_P(ManifestBounds, EndWithinTheBounds)
{
    if (!PeakMemory::measurable())
        GTEST_SKIP() << "the sanitizers' allocators keep freed memory and slow the bounded work many times";
    const Hostile &row = GetParam();
    // Entries point at the clip on GeneratedMedia's server, so only the hostile documents come
    // from this loopback server.
    row.serve(Served { server, media.server.url(QStringLiteral("/clip.ts")) });
    auto gst = std::make_unique<GstPlatformPlayer>(GstPlatformPlayer::Audio::silent);
    // LiveFailures is connected through the raw pointer before the player moves into the rig.
    LiveFailures failures(gst.get());
    EngineRig rig(std::move(gst));
    const HostileCost cost;
    PlayerEngine &engine = *rig.engine;
    PlayItem item = playItem(QString::fromLatin1(row.name), true);
    item.url = server.url(QString::fromLatin1(row.played));
    engine.play(item);
    // The wait ends on an error, or on a row without a message playing past its start after enough
    // reads, or once memory passes its bound.
    EXPECT_TRUE(pumpUntil(rig.clock, [&] {
        failures.skipWaits(rig.clock);
        const bool read = server.requestCount(QString::fromLatin1(row.bounded)) >= row.reads;
        return engine.hasError() || (!row.key && read && engine.isPlaying() && engine.position() > 0)
            || cost.overMemory();
    }));
    cost.expectWithinBounds();
    // Under-bound rows must see no failure at all, not even a recovered reload.
    if (!row.key)
        EXPECT_EQ(failures.count(), 0) << "a document under the bound was cut";
    EXPECT_EQ(engine.error(), row.key ? std::optional(QStringLiteral("text of ") + row.key) : std::nullopt);
    EXPECT_GE(server.requestCount(QString::fromLatin1(row.bounded)), row.reads);
    engine.stop();
}

const auto endlessPlaylist = +[](const Served &s) { s.playlist("/live.m3u8", Delivery::endless); };
const auto chunkedPlaylist = +[](const Served &s) { s.playlist("/live.m3u8", Delivery::chunked); };
const auto slowPlaylist = +[](const Served &s) { s.playlist("/live.m3u8", Delivery::slow); };
const auto hugePlaylist = +[](const Served &s) { s.playlist("/live.m3u8", Delivery::huge); };
const auto gzipPlaylist = +[](const Served &s) { s.playlist("/live.m3u8", Delivery::gzip); };
const auto longOne = +[](const Served &s) { s.fixed("/long.m3u8", longPlaylist(s.clip)); };
const auto longLive = +[](const Served &s) { s.fixed("/long.m3u8", longPlaylist(s.clip, true)); };

// The master playlist is finite; only the variant it names is hostile.
template <Delivery delivery> void variant(const Served &s)
{
    s.fixed("/master.m3u8", hlsMaster(s.url("/variant.m3u8")));
    s.playlist("/variant.m3u8", delivery);
}

// The video variant is a finite list of segments, while the audio rendition never ends.
const auto rendition = +[](const Served &s) {
    s.fixed("/master.m3u8", hlsMasterWithRendition(s.url("/audio.m3u8"), s.url("/variant.m3u8")));
    s.fixed("/variant.m3u8", hlsSegments(s.clip));
    s.playlist("/audio.m3u8", Delivery::endless);
};
// The playlist is finite; the key it names answers without end.
const auto key = +[](const Served &s) {
    s.fixed("/keyed.m3u8", hlsKeyed(s.url("/key"), s.clip));
    s.server.serve(QStringLiteral("/key"), HostileAnswer::endless());
};
const auto longVariant = +[](const Served &s) {
    s.fixed("/master.m3u8", hlsMaster(s.url("/long.m3u8")));
    s.fixed("/long.m3u8", longPlaylist(s.clip));
};

// Sends a DASH or Smooth head followed by XML padding, with the given delivery.
template <bool dash, Delivery delivery> void manifest(const Served &s)
{
    s.server.serve(QStringLiteral("/manifest"),
        document(dash ? kDash : kSmooth, dash ? dashHead() : smoothHead(), xmlPadding(), delivery));
}

// Rows without an explicit message expect perr_format; nullptr rows must play.
// HlsReloadedUnderTheBound needs six reads of its live playlist.
INSTANTIATE_TEST_SUITE_P(Vectors, ManifestBounds,
    ::testing::Values(Hostile { "HlsEndless", "/live.m3u8", endlessPlaylist, "/live.m3u8" },
        Hostile { "HlsChunked", "/live.m3u8", chunkedPlaylist, "/live.m3u8" },
        Hostile { "HlsSlow", "/live.m3u8", slowPlaylist, "/live.m3u8" },
        Hostile { "HlsHuge", "/live.m3u8", hugePlaylist, "/live.m3u8" },
        Hostile { "HlsGzip", "/live.m3u8", gzipPlaylist, "/live.m3u8" },
        Hostile { "HlsUnderTheBound", "/long.m3u8", longOne, "/long.m3u8", nullptr },
        // Together its reloads pass the bound: each is a document of its own.
        Hostile { "HlsReloadedUnderTheBound", "/long.m3u8", longLive, "/long.m3u8", nullptr, 6 },
        Hostile { "VariantEndless", "/master.m3u8", variant<Delivery::endless>, "/variant.m3u8" },
        Hostile { "VariantChunked", "/master.m3u8", variant<Delivery::chunked>, "/variant.m3u8" },
        Hostile { "VariantSlow", "/master.m3u8", variant<Delivery::slow>, "/variant.m3u8" },
        Hostile { "VariantHuge", "/master.m3u8", variant<Delivery::huge>, "/variant.m3u8" },
        Hostile { "VariantGzip", "/master.m3u8", variant<Delivery::gzip>, "/variant.m3u8" },
        Hostile { "VariantUnderTheBound", "/master.m3u8", longVariant, "/long.m3u8", nullptr },
        Hostile { "RenditionEndless", "/master.m3u8", rendition, "/audio.m3u8" },
        Hostile { "KeyEndless", "/keyed.m3u8", key, "/key" },
        Hostile { "DashEndless", "/manifest", manifest<true, Delivery::endless>, "/manifest" },
        Hostile { "DashHuge", "/manifest", manifest<true, Delivery::huge>, "/manifest" },
        Hostile { "SmoothEndless", "/manifest", manifest<false, Delivery::endless>, "/manifest" },
        Hostile { "SmoothHuge", "/manifest", manifest<false, Delivery::huge>, "/manifest" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
