#include "GeneratedMedia.h"
#include "HostileAnswers.h"
#include "LoopbackServer.h"
#include "PeakMemory.h"
#include "playback/engines/LibVlcPlayer.h"

namespace {

using namespace Qt::StringLiterals;

// Far below what an unbounded reader takes of these answers within seconds (gigabytes).
constexpr qint64 kMemoryBound = 512LL * 1024 * 1024;

const QByteArray kHlsHead = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"_ba;

// Entries of a playlist, repeated to 64 KiB, none of which can play.
QByteArray entries(const QByteArray &entry)
{
    return entry.repeated(64 * 1024 / entry.size());
}

LoopbackResponse endlessAfter(const QByteArray &head, const QByteArray &entry)
{
    LoopbackResponse answer = HostileAnswer::endless(entries(entry));
    answer.body = head;
    return answer;
}

const QByteArray kUnplayable = "#EXTINF:1.0,\nhttp://127.0.0.1:9/s.ts\n"_ba;

struct BoundCase {
    const char *name;
    bool live;
    QList<LoopbackResponse> (*answers)(); // to the requests in turn, the last one repeated
    int cutOff; // streamed answers the player closes before the check
};

void PrintTo(const BoundCase &row, std::ostream *out)
{
    *out << row.name;
}

class VlcPlaylistBound : public ::testing::TestWithParam<BoundCase> { };

// A playlist libVLC reads itself, at a film's address, costs a bounded amount of memory however
// long the answer runs, at the first read as at the adaptive module's reloads: the player stops
// reading and closes the answer.
TEST_P(VlcPlaylistBound, CostsBoundedMemory)
{
    if (!PeakMemory::measurable())
        GTEST_SKIP() << "the sanitizers' allocators keep freed memory";
    const BoundCase &row = GetParam();
    ASSERT_TRUE(GeneratedMedia::instance().ok);
    LoopbackServer server;
    ASSERT_TRUE(server.isListening());
    server.serveSequence(QStringLiteral("/film.mkv"), row.answers());
    EngineRig rig(nullptr, [] { return std::make_unique<LibVlcPlayer>(QStringList { "--aout=adummy" }); });
    PeakMemory::reset();
    const qint64 before = PeakMemory::bytes();
    PlayItem item = playItem(QString::fromLatin1(row.name), row.live);
    item.url = server.url(QStringLiteral("/film.mkv"));
    item.ext = QStringLiteral("mkv");
    rig.engine->play(item);
    const auto spent = [&] { return PeakMemory::bytes() - before; };
    EXPECT_TRUE(pumpUntil(
        rig.clock, [&] { return spent() > kMemoryBound || server.streamsClosedByClient() >= row.cutOff; },
        60000));
    EXPECT_LT(spent(), kMemoryBound);
    rig.engine->stop();
}

QList<LoopbackResponse> endlessM3u()
{
    return { endlessAfter("#EXTM3U\n", "#EXTINF:-1,Entry\nhttp://127.0.0.1:9/a.ts\n") };
}

QList<LoopbackResponse> endlessHls()
{
    return { endlessAfter(kHlsHead, kUnplayable) };
}

QList<LoopbackResponse> hugeLiveHls()
{
    constexpr qint64 kSize = 100LL * 1024 * 1024;
    LoopbackResponse answer = HostileAnswer::huge(kSize - kHlsHead.size(), entries(kUnplayable));
    answer.body = kHlsHead;
    answer.declaredLength = kSize;
    return { answer };
}

// A live playlist of a clip that plays, endless once reloaded, and then without the tags that
// tell a playlist from its first bytes.
QList<LoopbackResponse> endlessReload()
{
    const QByteArray entry
        = "#EXTINF:1.0,\n" + GeneratedMedia::instance().server.url("/clip.ts").toUtf8() + '\n';
    return { LoopbackResponse::file(kHlsHead + entry, "application/vnd.apple.mpegurl"),
        endlessAfter("#EXTM3U\n", entry) };
}

// The same playlist, then bytes that are neither media nor text without end.
QList<LoopbackResponse> endlessOpaqueReload()
{
    QByteArray opaque(64 * 1024, '\0');
    for (qsizetype at = 0; at < opaque.size(); ++at)
        opaque[at] = char(at * 151 + 7);
    return { endlessReload().constFirst(), HostileAnswer::endless(opaque) };
}

INSTANTIATE_TEST_SUITE_P(Answers, VlcPlaylistBound,
    ::testing::Values(BoundCase { "EndlessM3u", false, endlessM3u, 1 },
        BoundCase { "EndlessHls", false, endlessHls, 1 }, BoundCase { "HugeLiveHls", true, hugeLiveHls, 2 },
        BoundCase { "EndlessHlsReload", false, endlessReload, 1 },
        BoundCase { "EndlessOpaqueReload", false, endlessOpaqueReload, 1 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
