/*
 * Tests the development portal end to end. The fixture starts a portal on a free port with small
 * fake media, registers a device, and reads the answer as the app would, through the Xtream
 * client, the M3U parser and the catalog. fetch runs one HTTP request to completion and returns
 * its status, body and Content-Range, so tests can check byte ranges, images and refusals
 * directly. Tests outside the fixture cover the parsing of added-playlist options, the portal
 * program's exit code on bad options, and the live HLS window as time passes.
 */
#include "DemoCatalog.h"
#include "DemoImages.h"
#include "DevPortal.h"
#include "ManualClock.h"
#include "PortalPlaylists.h"
#include "TaskOutcome.h"
#include "TestHttp.h"
#include "model/JsonForms.h"
#include "sources/AppError.h"
#include "sources/Catalog.h"
#include "sources/M3uParser.h"
#include "sources/StreamAddresses.h"
#include "sources/XtreamClient.h"

#include <QCoroNetworkReply>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Small stand-ins for the clips: the routes only hand out bytes.
DemoMedia fakeMedia()
{
    DemoMedia media;
    // The bytes repeat every 251, so a range taken from the wrong offset does not match the
    // expected slice.
    for (int i = 0; i < 4096; ++i)
        media.mp4.append(char(i % 251));
    media.ts = QByteArray(2048, 'T');
    // The HLS routes hand these out by index, wrapping around: segment 4 is seg-b.
    media.segments = { "seg-a", "seg-b", "seg-c" };
    media.segmentSecs = { 2.0, 2.0, 1.5 };
    return media;
}

struct Fetched {
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
    // Defaulted equality lets a test compare status, body and range in one check.
    bool operator==(const Fetched &) const = default;
};

// A GET, or a POST when there is a body; any status is an answer.
QCoro::Task<Fetched> fetchTask(QString address, QByteArray range, std::optional<QByteArray> post)
{
    // The manager lives in the coroutine frame, so it outlasts the await below.
    QNetworkAccessManager network;
    QNetworkRequest request { QUrl(address) };
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> reply(post ? network.post(request, *post) : network.get(request));
    // Waits at most ten seconds; an unfinished reply then has no status attribute and reads as
    // status 0.
    co_await qCoro(reply.get()).waitForFinished(10s);
    co_return Fetched { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
        reply->rawHeader("Content-Range") };
}

Fetched fetch(const QString &address, const QByteArray &range = {}, std::optional<QByteArray> post = {})
{
    // Runs the coroutine to its end before returning, so tests read answers synchronously.
    return runTask(fetchTask(address, range, std::move(post)));
}

// A portal with the default options and its Xtream playlist, read as the app reads them.
class DevPortalTest : public testing::Test {
protected:
    std::unique_ptr<DevPortal> start(DevPortalOptions options = {})
    {
        // Port 0 lets the system choose a free port, so portals started in one test never clash.
        options.port = 0;
        auto started = std::make_unique<DevPortal>(options, fakeMedia());
        EXPECT_TRUE(started->isListening());
        return started;
    }

    DeviceResponse deviceOf(DevPortal &portal)
    {
        // Registers the device the way the app does, with a fixed MAC that the device test expects
        // echoed back.
        const HttpResponse answer = runTask(net.postJSON(portal.baseUrl() + DevPortal::kDevicePath,
            R"({"mac":"02:AB:CD:00:11:22","model":"m","os":"o","app_version":"1.1.6"})"));
        EXPECT_EQ(answer.status, 200);
        const std::optional<DeviceResponse> device = deviceResponseFromPortalJson(answer.body);
        EXPECT_TRUE(device.has_value());
        // An answer that does not parse still gives an empty record after the failed checks, so
        // callers need no guard.
        return device.value_or(DeviceResponse {});
    }

    TestHttp http;
    Http &net = http.http();
    // These members depend on declaration order: net must exist before deviceOf uses it, and base
    // and xtream read the portal made here.
    std::unique_ptr<DevPortal> portal = start();
    const QString base = portal->baseUrl();
    Playlist xtream = deviceOf(*portal).playlists.value(0);
};

TEST_F(DevPortalTest, DeviceRecordEchoesTheMacAndListsTheAskedPlaylists)
{
    // Each count starts its own portal; only a portal with demo playlists gives a notice, the
    // first playlist is Xtream on this portal, and the second is an M3U address under it.
    for (int count : { 0, 1, 2 }) {
        SCOPED_TRACE(count);
        const auto asked = start({ .playlists = count });
        const DeviceResponse device = deviceOf(*asked);
        EXPECT_EQ(device.mac, u"02:AB:CD:00:11:22");
        EXPECT_EQ(device.device_key.size(), 8);
        EXPECT_EQ(device.site_url, asked->baseUrl());
        EXPECT_TRUE(device.support.value_or(Support {}).email.has_value());
        EXPECT_EQ(device.notice.has_value(), count > 0);
        ASSERT_EQ(device.playlists.size(), count);
        if (count >= 1) {
            EXPECT_EQ(device.playlists[0].type, u"xtream");
            EXPECT_EQ(XtreamClient::serverBase(device.playlists[0]), asked->baseUrl());
        }
        if (count == 2) {
            EXPECT_EQ(device.playlists[1].type, u"m3u");
            EXPECT_TRUE(device.playlists[1].url.value_or(QString()).startsWith(asked->baseUrl()));
        }
    }
}

TEST_F(DevPortalTest, DeviceKeyDependsOnTheMac)
{
    // Asks the portal for the record directly, without HTTP; the same MAC must give the same key
    // and another MAC another key.
    const auto key = [this](const char *mac) { return portal->deviceRecord(mac).device_key; };
    EXPECT_EQ(key("02:00:00:00:00:01"), key("02:00:00:00:00:01"));
    EXPECT_NE(key("02:00:00:00:00:01"), key("02:00:00:00:00:02"));
}

TEST_F(DevPortalTest, RefusedDeviceGetsAnErrorObjectWithAMessage)
{
    // Each row holds the portal's forced failure status (0 for none), the body sent, and the
    // status expected; a body without a mac, or not JSON at all, gets 400.
    const std::tuple<int, QByteArray, int> rows[] = { { 500, R"({"mac":"02:00:00:00:00:01"})", 500 },
        { 403, R"({"mac":"02:00:00:00:00:01"})", 403 }, { 0, R"({"model":"m"})", 400 }, { 0, "mac=1", 400 } };
    for (const auto &[failStatus, body, status] : rows) {
        const Fetched answer
            = fetch(start({ .failStatus = failStatus })->baseUrl() + DevPortal::kDevicePath, {}, body);
        EXPECT_EQ(answer.status, status) << body.constData();
        const QJsonObject error = QJsonDocument::fromJson(answer.body).object().value("error").toObject();
        EXPECT_FALSE(error.value("message").toString().isEmpty()) << body.constData();
    }
}

TEST_F(DevPortalTest, XtreamAccountListsAndDetailsReadWithTheClient)
{
    const XtreamAccount account = runTask(XtreamClient::login(xtream, &net));
    EXPECT_TRUE(account.auth);
    EXPECT_TRUE(account.allowedFormats.contains(u"m3u8"));
    EXPECT_GT(account.exp.value_or(QDateTime()), QDateTime::currentDateTimeUtc());

    const QList<MediaItem> channels = XtreamClient::mediaItems(
        runTask(XtreamClient::streams(xtream, "get_live_streams", true, &net)), ContentType::live);
    ASSERT_EQ(channels.size(), DemoCatalog::titles(ContentType::live).size());
    ASSERT_TRUE(channels[0].catchup);
    EXPECT_EQ(channels[0].catchup->days, 3);
    // The last channel ends up with the uncategorised id.
    EXPECT_EQ(channels.last().categoryId, u"__uncat__");
    EXPECT_EQ(runTask(XtreamClient::categories(xtream, "get_vod_categories", true, &net)).size(),
        DemoCatalog::categories(ContentType::movie).size());

    const VodInfo film = runTask(XtreamClient::vodInfo(xtream, "1001", &net));
    EXPECT_TRUE(film.plot.has_value());
    EXPECT_EQ(film.backdrop, DemoCatalog::backdropUrl(base, "1001"));
    const SeriesInfo show = runTask(XtreamClient::seriesInfo(xtream, "5001", &net));
    ASSERT_EQ(show.episodesBySeason.size(), 2);
    // episodesBySeason is keyed by season number, so [2] is season two, with three episodes
    // numbered from 1.
    ASSERT_EQ(show.episodesBySeason[2].size(), 3);
    EXPECT_EQ(show.episodesBySeason[2][0].number, 1);
}

TEST_F(DevPortalTest, GuidesDecodeAndOnlyPastArchiveProgrammesReplay)
{
    const QList<EpgEntry> next = runTask(XtreamClient::shortEpg(xtream, "101", &net));
    ASSERT_EQ(next.size(), 6);
    EXPECT_FALSE(next[0].title.isEmpty());
    // A trailing '=' would be Base64 padding, which shows the title was not decoded.
    EXPECT_FALSE(next[0].title.endsWith(u'=')) << "title left in Base64";
    EXPECT_LE(next[0].start, QDateTime::currentDateTimeUtc());

    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const char *channel : { "101", "102" }) {
        const QList<EpgEntry> table
            = runTask(XtreamClient::epgTable(xtream, channel, now.addYears(-1), now.addYears(1), &net));
        ASSERT_GT(table.size(), 100);
        const bool archive = DemoCatalog::find(ContentType::live, channel)->archive;
        for (const EpgEntry &entry : table)
            EXPECT_EQ(entry.hasArchive.value_or(false), archive && entry.end <= now) << channel;
    }
}

TEST_F(DevPortalTest, WrongCredentialsAreRefusedEverywhere)
{
    xtream.password = u"wrong"_qs;
    EXPECT_FALSE(runTask(XtreamClient::login(xtream, &net)).auth);
    // runOutcome keeps the error rather than throwing, so its kind can be checked; a missing error
    // compares as badData and fails.
    const auto lists = runOutcome(XtreamClient::streams(xtream, "get_live_streams", true, &net));
    EXPECT_EQ(lists.errorAs<AppError>().value_or(AppError::badData()).kind(), AppError::Kind::xtreamAuth);
    // Plain HTTP routes refuse too: get.php with 401 and a live stream with 403.
    EXPECT_EQ(fetch(base + "/get.php?username=demo&password=wrong").status, 401);
    EXPECT_EQ(fetch(XtreamClient::liveUrl(xtream, "101", "ts")).status, 403);
}

TEST_F(DevPortalTest, M3uPlaylistParsesWithChannelsFilmsAndCatchup)
{
    const Fetched playlist = fetch(base + DevPortal::kM3uPath);
    ASSERT_EQ(playlist.status, 200);
    QList<M3uParser::Entry> entries;
    M3uParser::parse(playlist.body, [&](M3uParser::Entry &&entry) { entries.append(std::move(entry)); });
    // The M3U holds live channels and films but no series.
    ASSERT_EQ(entries.size(),
        DemoCatalog::titles(ContentType::live).size() + DemoCatalog::titles(ContentType::movie).size());
    EXPECT_EQ(entries[0].name, u"Zelfor News 24");
    EXPECT_EQ(entries[0].group, u"News");
    EXPECT_EQ(entries[0].catchup.value_or(Catchup {}).mode, u"default");
    EXPECT_FALSE(entries[1].catchup.has_value());
    // get.php with the demo credentials serves the same playlist as the M3U path.
    EXPECT_EQ(fetch(base + "/get.php?username=demo&password=demo").body, playlist.body);
}

TEST_F(DevPortalTest, CatalogLoadsEverySectionOfBothPlaylists)
{
    ManualClock clock;
    Catalog catalog(&net, &clock, [] { return u"Other"_qs; });
    const DeviceResponse device = deviceOf(*portal);
    // Playlist 0 is Xtream with all three sections; playlist 1 is the M3U, which has no series, so
    // only live and movie are loaded there.
    const std::pair<int, ContentType> loads[] = { { 0, ContentType::live }, { 0, ContentType::movie },
        { 0, ContentType::series }, { 1, ContentType::live }, { 1, ContentType::movie } };
    for (const auto &[index, type] : loads) {
        const SectionPtr section = runTask(catalog.load(device.playlists[index], type, false));
        ASSERT_TRUE(section);
        EXPECT_EQ(section->all.size(), DemoCatalog::titles(type).size()) << index << ' ' << int(type);
    }
}

TEST_F(DevPortalTest, PlayAddressesAreServedWithByteRanges)
{
    const QByteArray mp4 = fakeMedia().mp4;
    const QString film = XtreamClient::movieUrl(xtream, "1001", u"mp4"_qs);
    // A 100-byte range from offset 100 of the 4096-byte file gives 206, that slice, and a
    // Content-Range naming the total.
    EXPECT_EQ(fetch(film, "bytes=100-199"), (Fetched { 206, mp4.mid(100, 100), "bytes 100-199/4096" }));
    // A suffix range asks for the last 10 bytes.
    EXPECT_EQ(fetch(XtreamClient::seriesUrl(xtream, "500111", u"mp4"_qs), "bytes=-10").body, mp4.right(10));
    // A start past the 4096-byte end cannot be served: 416.
    EXPECT_EQ(fetch(film, "bytes=5000-").status, 416);
    EXPECT_EQ(fetch(XtreamClient::liveUrl(xtream, "101", "ts")), (Fetched { 200, fakeMedia().ts, {} }));
    EXPECT_EQ(fetch(XtreamClient::liveUrl(xtream, "999", "ts")).status, 404);

    const Fetched hls = fetch(XtreamClient::liveUrl(xtream, "101", "m3u8"));
    ASSERT_EQ(hls.status, 200);
    // section with 6, 6 takes the seventh line, which is the first segment address in this
    // playlist.
    const QString firstSegment = QString::fromUtf8(hls.body).section(u'\n', 6, 6);
    EXPECT_TRUE(firstSegment.startsWith(base + "/hls/")) << qPrintable(firstSegment);
    EXPECT_EQ(fetch(firstSegment).body.left(4), "seg-");
    // Segment indexes wrap over the three segments: 4 mod 3 is 1, the second one, seg-b.
    EXPECT_EQ(fetch(base + "/hls/4.ts").body, "seg-b");
}

TEST_F(DevPortalTest, PicturesArePngsOfTheirKind)
{
    const std::pair<QString, DemoImages::Kind> pictures[]
        = { { DemoCatalog::logoUrl(base, "101"), DemoImages::Kind::logo },
              { DemoCatalog::posterUrl(base, "5001"), DemoImages::Kind::poster },
              { DemoCatalog::backdropUrl(base, "1001"), DemoImages::Kind::backdrop } };
    for (const auto &[address, kind] : pictures) {
        const Fetched picture = fetch(address);
        EXPECT_EQ(picture.status, 200) << qPrintable(address);
        EXPECT_EQ(QImage::fromData(picture.body, "PNG").size(), DemoImages::sizeOf(kind))
            << qPrintable(address);
    }
    // Only the .png form of a picture address is served; another extension gets 404.
    EXPECT_EQ(fetch(base + "/img/logo/101.jpg").status, 404);

    // Below the initials a picture is its gradient alone: no title is written over it, as
    // the poster card and the details header write it beside.
    for (const DemoImages::Kind kind : { DemoImages::Kind::poster, DemoImages::Kind::backdrop }) {
        const QImage image = QImage::fromData(DemoImages::png(kind, "Quiet Rooms Forever"), "PNG");
        // For a poster every row is one colour, so each pixel is compared with column 0 of its
        // row. For a backdrop every column is one colour, so each pixel is compared with the
        // bottom row of its column.
        const bool alongRows = kind == DemoImages::Kind::poster; // the gradient runs down, else across
        int marked = 0;
        // Only the lower quarter is scanned; any pixel there unlike its reference counts as
        // writing.
        for (int y = image.height() * 3 / 4; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != image.pixel(alongRows ? 0 : x, alongRows ? y : image.height() - 1))
                    ++marked;
            }
        }
        EXPECT_EQ(marked, 0) << int(kind);
    }
    // Initials take the first letters of up to two words, upper-cased, and ignore extra spaces.
    EXPECT_EQ(DemoImages::initials("star lab tonight"), u"SL");
    EXPECT_EQ(DemoImages::initials(" Pop  "), u"P");
}

// A playlist file and a folder of captured answers (auth.json, get_live_streams.json).
struct CapturedFiles {
    CapturedFiles()
    {
        QDir(folder.path()).mkdir("answers");
        write("answers/auth.json", R"({"user_info" : {"auth":1, "status":"Active"}})");
        write("answers/get_live_streams.json", "[{\"stream_id\":7, \"name\":\"Caf\xc3\xa9\"}]\n");
        // The M3U uses CRLF line endings, which the portal must pass on unchanged.
        write("list.m3u", "#EXTM3U\r\n#EXTINF:-1,One\r\nhttp://127.0.0.1/1.ts\r\n");
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(folder.filePath(name));
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString m3u() const { return folder.filePath("list.m3u"); }
    QString answers() const { return folder.filePath("answers"); }

    // The folder and all written files are removed when the object is destroyed.
    QTemporaryDir folder;
};

ExtraPlaylist extra(ExtraPlaylist::Kind kind, const QString &name, const QString &source,
    const QString &user = {}, const QString &password = {})
{
    return { .kind = kind, .name = name, .source = source, .username = user, .password = password };
}

Playlist listed(qint64 id, const QString &name, const QString &type, OptText url, OptText host = {},
    OptText user = {}, OptText password = {})
{
    return { .id = id,
        .name = name,
        .type = type,
        .url = url,
        .host = host,
        .username = user,
        .password = password,
        .epg_url = {} };
}

TEST(PortalPlaylistOption, ReadsEachKindAndRefusesBadValues)
{
    const CapturedFiles files;
    using Kind = ExtraPlaylist::Kind;
    struct Row {
        Kind kind;
        QString text;
        std::optional<ExtraPlaylist> parsed;
        const char *problem; // a piece of the message when refused
    };
    // Accepted rows expect an empty problem; refused rows expect no result and a message holding
    // the given piece. An Xtream source splits at the first two commas only, so the password keeps
    // its own comma. A name is trimmed of the spaces around it.
    const Row rows[] = {
        { Kind::m3uFile, "Mine=" + files.m3u(), extra(Kind::m3uFile, "Mine", files.m3u()), "" },
        { Kind::xtreamDir, " Cap = " + files.answers(), extra(Kind::xtreamDir, "Cap", files.answers()), "" },
        { Kind::m3uUrl, "Remote=https://example.org/get.php?a=1",
            extra(Kind::m3uUrl, "Remote", "https://example.org/get.php?a=1"), "" },
        { Kind::xtreamAccount, "Acc=http://host:8080,me,pa,ss",
            extra(Kind::xtreamAccount, "Acc", "http://host:8080", "me", "pa,ss"), "" },
        { Kind::m3uFile, "Mine=/no/such/file.m3u", std::nullopt, "no readable file" },
        { Kind::m3uFile, "Mine=" + files.answers(), std::nullopt, "no readable file" },
        { Kind::xtreamDir, "Cap=" + files.m3u(), std::nullopt, "no readable folder" },
        { Kind::m3uUrl, "Remote=file:///etc/passwd", std::nullopt, "not an http or https address" },
        { Kind::m3uUrl, "no-equals-sign", std::nullopt, "--playlist needs NAME=URL" },
        { Kind::m3uUrl, "=http://host/", std::nullopt, "--playlist needs NAME=URL" },
        { Kind::xtreamAccount, "Acc=http://host,me", std::nullopt, "--xtream needs NAME=SERVER,USER,PASS" },
        { Kind::xtreamAccount, "Acc=host,me,pass", std::nullopt, "--xtream needs NAME=SERVER,USER,PASS" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(qPrintable(row.text));
        QString problem;
        EXPECT_EQ(parseExtraPlaylist(row.kind, row.text, &problem), row.parsed);
        // An empty piece is contained in any message, so for accepted rows only the next check
        // bites.
        EXPECT_TRUE(problem.contains(QString::fromUtf8(row.problem))) << qPrintable(problem);
        EXPECT_EQ(problem.isEmpty(), row.parsed.has_value());
    }
}

TEST_F(DevPortalTest, AddedPlaylistsFollowTheDemoOnesAndServeTheirFilesAsTheyAre)
{
    const CapturedFiles files;
    using Kind = ExtraPlaylist::Kind;
    // One demo playlist plus four extras, one of each kind.
    const auto added = start({ .playlists = 1,
        .extras = { extra(Kind::xtreamAccount, "Acc", "http://host:8080", "me", "pw"),
            extra(Kind::m3uFile, "Mine", files.m3u()), extra(Kind::xtreamDir, "Cap", files.answers()),
            extra(Kind::m3uUrl, "Remote", "https://example.org/list.m3u") } });
    const QList<Playlist> playlists = deviceOf(*added).playlists;
    ASSERT_EQ(playlists.size(), 5);
    EXPECT_TRUE(deviceOf(*added).notice.has_value());
    // The user's own playlists alone are no demo: no demo notice.
    const auto own = start({ .playlists = 0, .extras = { extra(Kind::m3uFile, "Mine", files.m3u()) } });
    EXPECT_FALSE(deviceOf(*own).notice.has_value());
    const QString at = added->baseUrl();
    // The extras follow the demo playlist with ids from 3 in the order given. An Xtream account
    // and an M3U address are passed on as they are. An M3U file is served at /extra/1.m3u, and a
    // folder of answers becomes an Xtream server at /x/2 with user and password "captured".
    EXPECT_EQ(playlists[1], listed(3, "Acc", "xtream", {}, "http://host:8080", "me", "pw"));
    EXPECT_EQ(playlists[2], listed(4, "Mine", "m3u", at + "/extra/1.m3u"));
    EXPECT_EQ(playlists[3], listed(5, "Cap", "xtream", {}, at + "/x/2", "captured", "captured"));
    EXPECT_EQ(playlists[4], listed(6, "Remote", "m3u", "https://example.org/list.m3u"));

    EXPECT_EQ(fetch(*playlists[2].url).body, files.read("list.m3u"));
    // The captured server takes any credentials; without an action it answers with auth.json.
    const QString api = at + "/x/2/player_api.php?username=any&password=thing";
    EXPECT_EQ(fetch(api).body, files.read("answers/auth.json"));
    EXPECT_EQ(fetch(api + "&action=get_live_streams").body, files.read("answers/get_live_streams.json"));
    // An action with no captured file, or one that tries to leave the folder, gets an empty JSON
    // list.
    EXPECT_EQ(fetch(api + "&action=get_vod_streams").body, "[]");
    EXPECT_EQ(fetch(api + "&action=../answers/auth").body, "[]");
    const XtreamAccount account = runTask(XtreamClient::login(playlists[3], &net));
    EXPECT_TRUE(account.auth);
}

TEST(DevPortalProgram, BadOptionValuesExitWithTwoAndAMessage)
{
    const QStringList rows[] = { { "--m3u", "Mine=/no/such/file.m3u" },
        { "--xtream", "Acc=ftp://host,me,pw" }, { "--playlists", "3" }, { "--xtream-dir", "Cap" } };
    for (const QStringList &arguments : rows) {
        QProcess portal;
        // Runs the built portal program; each run must exit within ten seconds with code 2 and a
        // message prefixed by the program name.
        portal.start(ZELFOR_DEVPORTAL_PROGRAM, arguments);
        ASSERT_TRUE(portal.waitForFinished(10000)) << qPrintable(arguments.join(' '));
        EXPECT_EQ(portal.exitCode(), 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(portal.readAllStandardError().contains("zelfor-devportal: --"))
            << qPrintable(arguments.join(' '));
    }
}

TEST(LiveHls, WindowSlidesOverTheLoopingSegments)
{
    struct Row {
        qint64 elapsedMs;
        qint64 sequence;
        qint64 discontinuities;
        QList<qint64> segments;
        int discontinuityBefore; // index in the window, -1: none
    };
    // With segments of 2, 2 and 1.5 seconds, one loop lasts 5.5 s. At 2000 ms segment 0 has ended,
    // so the window starts at 1, and segment 3, the first of the second loop, is marked at index
    // 2. At 5500 ms one loop is over: sequence 3, one discontinuity counted, and no mark, since
    // the loop start is first in the window. At 59000 ms ten loops plus 4000 ms have passed, so
    // the window starts at 32 and 33 opens the next loop. A negative time counts as 0.
    const Row rows[] = { { 0, 0, 0, { 0, 1, 2 }, -1 }, { 1999, 0, 0, { 0, 1, 2 }, -1 },
        { 2000, 1, 0, { 1, 2, 3 }, 2 }, { 4100, 2, 0, { 2, 3, 4 }, 1 }, { 5500, 3, 1, { 3, 4, 5 }, -1 },
        { 55000 + 4000, 32, 10, { 32, 33, 34 }, 1 }, { -50, 0, 0, { 0, 1, 2 }, -1 } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.elapsedMs);
        const QString text = QString::fromUtf8(liveHlsPlaylist({ 2.0, 2.0, 1.5 }, row.elapsedMs, "/s/"));
        EXPECT_TRUE(text.contains(u"#EXT-X-MEDIA-SEQUENCE:%1\n"_qs.arg(row.sequence)));
        EXPECT_TRUE(text.contains(u"#EXT-X-DISCONTINUITY-SEQUENCE:%1\n"_qs.arg(row.discontinuities)));
        EXPECT_TRUE(text.contains(u"#EXT-X-TARGETDURATION:2\n"_qs));
        QList<qint64> segments;
        int discontinuityBefore = -1;
        for (const QString &line : text.split(u'\n')) {
            if (line == u"#EXT-X-DISCONTINUITY")
                discontinuityBefore = int(segments.size());
            else if (line.startsWith(u"/s/"))
                segments.append(line.mid(3).chopped(3).toLongLong());
        }
        EXPECT_EQ(segments, row.segments);
        EXPECT_EQ(discontinuityBefore, row.discontinuityBefore);
    }
    EXPECT_TRUE(liveHlsPlaylist({}, 1000, "/s/").isEmpty()) << "no segments, no playlist";
}

} // namespace
