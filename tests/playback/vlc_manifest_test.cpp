#include "GeneratedMedia.h"
#include "playback/engines/LibVlcPlayer.h"
#include "TestPaths.h"

namespace {

// How an address reaches libVLC: a movie after the platform player failed it, a live
// channel by its container.
struct ManifestRoute {
    const char *name;
    bool live;
    const char *path;
    const char *contentType;
    const char *key;
};

// The manifest as a provider may write it: as is, or after white space without its XML declaration.
struct ManifestBody {
    const char *name;
    QByteArray (*bytes)(const QByteArray &mpd);
};

QByteArray withoutDeclaration(const QByteArray &mpd)
{
    return mpd.mid(mpd.indexOf("<MPD"));
}

void PrintTo(const ManifestRoute &row, std::ostream *out)
{
    *out << row.name;
}

void PrintTo(const ManifestBody &row, std::ostream *out)
{
    *out << row.name;
}

class VlcManifest : public ::testing::TestWithParam<std::tuple<ManifestRoute, ManifestBody>> { };

// A DASH manifest whose one representation has an address and no index: libVLC's adaptive
// module crashed the process on it. The item ends in its error, the program alive.
TEST_P(VlcManifest, EndsInAnErrorWithoutCrashing)
{
    const auto [route, body] = GetParam();
    const auto [name, live, path, contentType, key] = route;
    QFile fixture(testDataPath(QStringLiteral("dash/on-demand.mpd")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    MediaServer server;
    server.addFile(QString::fromLatin1(path), body.bytes(fixture.readAll()), contentType);
    LibVlcPlayer *vlc = nullptr;
    EngineRig rig(nullptr, [&vlc] {
        auto player = std::make_unique<LibVlcPlayer>(QStringList { "--aout=adummy" });
        vlc = player.get();
        return player;
    });
    PlayerEngine &engine = *rig.engine;
    PlayItem item = playItem(QString::fromLatin1(name), live);
    item.url = server.url(QString::fromLatin1(path));
    engine.play(item);
    if (!live)
        rig.platform->fail();
    ASSERT_TRUE(engine.usesVLC());
    // A live channel reconnects after each end: the wait passes in virtual time once libVLC has ended.
    ASSERT_TRUE(pumpUntil(rig.clock, [&] {
        if (vlc->state() == VlcPlayer::State::ended)
            rig.clock.advance(PlayerEngine::kRetryStepMs * PlayerEngine::kMaxRetries);
        return engine.hasError();
    }));
    EXPECT_EQ(engine.error(), QStringLiteral("text of ") + key);
    EXPECT_FALSE(engine.buffering());
    EXPECT_GE(server.requestCount(QString::fromLatin1(path)), live ? 1 + PlayerEngine::kMaxRetries : 1);
}

QByteArray asWritten(const QByteArray &mpd)
{
    return mpd;
}

QByteArray afterSpaces(const QByteArray &mpd)
{
    return QByteArray(200, ' ') + withoutDeclaration(mpd);
}

QByteArray afterNewLines(const QByteArray &mpd)
{
    return QByteArray(100, '\n') + withoutDeclaration(mpd);
}

INSTANTIATE_TEST_SUITE_P(Routes, VlcManifest,
    ::testing::Combine(
        ::testing::Values(ManifestRoute { "MovieAfterThePlatform", false, "/movie.mpd",
                              "application/dash+xml", "perr_unavailable" },
            ManifestRoute { "MovieAsMp4", false, "/movie.mp4", "video/mp4", "perr_unavailable" },
            ManifestRoute { "LiveMkv", true, "/live.mkv", "application/octet-stream", "perr_network" }),
        ::testing::Values(ManifestBody { "AsWritten", asWritten },
            ManifestBody { "AfterSpaces", afterSpaces }, ManifestBody { "AfterNewLines", afterNewLines })),
    [](const auto &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

} // namespace
