/*
 * Checks Http::cachedGet against files placed directly in its cache folder. A file's modification
 * time, compared with a ManualClock, decides freshness. A failing fetch falls back to a stale
 * non-empty copy, and a byte budget evicts the least recently used bodies. HttpCache(dir).filePath
 * maps an address to the same file the cache uses, so helpers can seed and inspect bodies without
 * the network. Later tests cover clearing, permissions, an unusable folder and the default
 * location.
 */
#include "FileTimes.h"
#include "LoopbackServer.h"
#include "ManualClock.h"
#include "TaskOutcome.h"
#include "TestHttp.h"
#include "sources/HttpCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
// Seconds in a week, 604800; a copy this old is stale for every ttl used here.
constexpr qint64 kWeek = 7 * 24 * 3600;

QString cacheFile(const QString &dir, const QString &address)
{
    // A throwaway HttpCache on the same folder yields the file name that the cache under test uses
    // for the address.
    return HttpCache(dir).filePath(address);
}

void storeCached(const QString &dir, const QString &address, const QByteArray &body, qint64 ageSeconds)
{
    QFile file(cacheFile(dir, address));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    // Flushed before the time is set, so that no buffered write on close moves the modification
    // time again.
    ASSERT_TRUE(file.flush());
    // The age is counted back from kNow, the ManualClock's time, not from the real clock.
    ASSERT_TRUE(file.setFileTime(kNow.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

std::optional<QByteArray> readCached(const QString &dir, const QString &address)
{
    QFile file(cacheFile(dir, address));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Returns nullopt when no file exists and an empty array for an empty file; the table tells
    // the two apart.
    return file.readAll();
}

TEST(HttpCache, ServesStoresAndFallsBackAsRequired)
{
    // The rows show these rules. A copy is fresh while its age is below the ttl: 99 < 100 serves
    // it, 100 refetches. force always fetches, and an empty file counts as no copy. A failed fetch
    // falls back to a stale non-empty copy, after three requests for 503 and one for 404. With
    // force or without a usable copy the error is thrown, and a failure never replaces or adds a
    // file.
    const struct {
        const char *name;
        std::optional<QByteArray> cached; // stored before the call, with the age below
        qint64 ageSeconds, ttlSeconds;
        bool force;
        int serverStatus; // the server answers "network" with this status
        std::optional<QByteArray> result; // nothing: the call throws AppError::http(serverStatus)
        int requests;
        std::optional<QByteArray> cachedAfter;
    } cases[] = {
        { "fresh file served", "cached", 100, 21600, false, 200, "cached", 0, "cached" },
        { "just younger than ttl", "cached", 99, 100, false, 200, "cached", 0, "cached" },
        { "as old as ttl", "cached", 100, 100, false, 200, "network", 1, "network" },
        { "forced", "cached", 10, 21600, true, 200, "network", 1, "network" },
        { "empty fresh file", "", 10, 21600, false, 200, "network", 1, "network" },
        { "no file", std::nullopt, 0, 21600, false, 200, "network", 1, "network" },
        { "stale file for an error", "cached", kWeek, 100, false, 404, "cached", 1, "cached" },
        { "stale file after retries", "cached", kWeek, 100, false, 503, "cached", 3, "cached" },
        { "forced failure", "cached", kWeek, 100, true, 404, std::nullopt, 1, "cached" },
        { "empty stale file", "", kWeek, 100, false, 404, std::nullopt, 1, "" },
        { "no file failure", std::nullopt, 0, 100, false, 403, std::nullopt, 1, std::nullopt },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A new server, clock and TestHttp per row, so request counts do not carry over.
        LoopbackServer server;
        server.serve(QStringLiteral("/list"), LoopbackResponse::withStatus(row.serverStatus, "network"));
        ManualClock clock { kNow };
        TestHttp http(HttpOptions { .clock = &clock });
        const QString address = server.url(QStringLiteral("/list?action=get_live_streams"));
        if (row.cached)
            storeCached(http.cacheDir(), address, *row.cached, row.ageSeconds);

        const auto outcome
            = runOutcome(http->cachedGet(address, std::chrono::seconds(row.ttlSeconds), row.force));

        if (row.result)
            EXPECT_EQ(outcome.value, row.result);
        else
            EXPECT_EQ(outcome.errorAs<AppError>(), AppError::http(row.serverStatus));
        EXPECT_EQ(server.requestCount(), row.requests);
        EXPECT_EQ(readCached(http.cacheDir(), address), row.cachedAfter);
    }
}

TEST(HttpCache, WithoutNetworkAWeekOldCopyIsServedUnlessForced)
{
    // Listening on port 0 picks a free port; closing it again leaves an address where connections
    // are refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("http://127.0.0.1:%1/get.php").arg(closed.serverPort());
    closed.close();
    ManualClock clock { kNow };
    TestHttp http(HttpOptions { .clock = &clock });
    storeCached(http.cacheDir(), address, "#EXTM3U\n", kWeek);

    // The week-old copy is far past the 6-hour ttl, yet it is served because the fetch cannot
    // connect.
    EXPECT_EQ(runOutcome(http->cachedGet(address, 21600s, false)).value, QByteArray("#EXTM3U\n"));
    const auto forced = runOutcome(http->cachedGet(address, 21600s, true));
    ASSERT_TRUE(forced.errorAs<NetError>().has_value());
    EXPECT_EQ(forced.errorAs<NetError>()->code(), QNetworkReply::ConnectionRefusedError);
}

qint64 folderBytes(const QString &dir)
{
    qint64 total = 0;
    // Hidden files are summed too, so nothing in the folder escapes the budget check.
    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        total += file.size();
    return total;
}

// A new body past the budget pushes out the least recently used ones (a read is a use); a
// body larger than the whole budget is served but not kept, nor is its older copy.
TEST(HttpCache, KeepsTheFolderWithinItsBudgetDroppingTheLeastRecentlyUsed)
{
    LoopbackServer server;
    for (const char *path : { "/a", "/b", "/c", "/d" })
        server.serve(QLatin1String(path), LoopbackResponse::text(QByteArray(400, path[1])));
    QByteArray big(1001, 'x');
    server.serve(QStringLiteral("/big"), LoopbackResponse::text(big));
    // Budget of 1000 bytes: two 400-byte bodies fit, a third does not, and the 1001-byte body
    // alone exceeds it.
    TestHttp http(HttpOptions { .cacheBudget = 1000 });
    const auto address = [&](const char *path) { return server.url(QLatin1String(path)); };
    const auto get
        = [&](const char *path) { return runOutcome(http->cachedGet(address(path), 6h, false)).value; };
    const auto kept
        = [&](const char *path) { return QFile::exists(cacheFile(http.cacheDir(), address(path))); };
    // Real time, because this TestHttp has no ManualClock; the 6-hour ttl keeps the back-dated
    // files fresh.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(get("/a") && get("/b"));
    // /a is made older than /b, so before the next read /a is the least recently used.
    setFileTimes(cacheFile(http.cacheDir(), address("/a")), now.addSecs(-3 * 3600), now.addSecs(-3 * 3600));
    setFileTimes(cacheFile(http.cacheDir(), address("/b")), now.addSecs(-2 * 3600), now.addSecs(-2 * 3600));

    // Served from the cache and counted as a use. That leaves /b the oldest, and it is dropped
    // when /c would bring the folder to 1200 bytes.
    EXPECT_EQ(get("/a"), QByteArray(400, 'a'));
    EXPECT_EQ(get("/c"), QByteArray(400, 'c'));
    EXPECT_EQ(server.requestCount(), 3) << "the second /a came from the cache";
    EXPECT_LE(folderBytes(http.cacheDir()), 1000);
    EXPECT_TRUE(kept("/a") && kept("/c"));
    EXPECT_FALSE(kept("/b"));

    // An older copy of /big is planted to show that the oversize body removes it too, instead of
    // leaving it to be served.
    storeCached(http.cacheDir(), address("/big"), "older", 0);
    EXPECT_EQ(get("/big"), big);
    EXPECT_FALSE(kept("/big"));
    EXPECT_TRUE(kept("/a") && kept("/c"));
    // /a is now older than /c, so storing /d evicts /a.
    setFileTimes(cacheFile(http.cacheDir(), address("/a")), now.addSecs(-3600), now.addSecs(-3600));
    setFileTimes(cacheFile(http.cacheDir(), address("/c")), now.addSecs(-1800), now.addSecs(-1800));
    EXPECT_EQ(get("/d"), QByteArray(400, 'd'));
    EXPECT_LE(folderBytes(http.cacheDir()), 1000);
    EXPECT_TRUE(kept("/c") && kept("/d"));
}

TEST(HttpCache, ClearCacheEmptiesTheFolderAndKeepsItUsable)
{
    LoopbackServer server;
    server.serve(QStringLiteral("/a"), LoopbackResponse::text("fresh"));
    TestHttp http;
    const QString address = server.url(QStringLiteral("/a"));
    ASSERT_EQ(runOutcome(http->cachedGet(address, 3600s, false)).value, QByteArray("fresh"));
    ASSERT_TRUE(QFile::exists(cacheFile(http.cacheDir(), address)));

    http->clearCache();

    // The folder stays but is emptied. The next call refetches, which is the second request, and
    // stores the body again.
    EXPECT_TRUE(QDir(http.cacheDir()).exists());
    EXPECT_TRUE(QDir(http.cacheDir()).isEmpty());
    EXPECT_EQ(runOutcome(http->cachedGet(address, 3600s, false)).value, QByteArray("fresh"));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(readCached(http.cacheDir(), address), QByteArray("fresh"));
}

TEST(HttpCache, CachedBodiesAndTheirFoldersArePrivate)
{
    LoopbackServer server;
    server.serve(QStringLiteral("/a"), LoopbackResponse::text("fresh"));
    TestHttp http;
    const QString address = server.url(QStringLiteral("/a"));
    // 0x0077 masks the group and other read, write and execute bits of QFile::Permissions, so 0
    // means only the owner has access.
    const auto othersMay = [](const QString &path) { return QFile::permissions(path) & 0x0077; };
    ASSERT_EQ(runOutcome(http->cachedGet(address, 3600s, false)).value, QByteArray("fresh"));
    EXPECT_EQ(othersMay(cacheFile(http.cacheDir(), address)), 0);
    EXPECT_EQ(othersMay(http.cacheDir()), 0);
    // The parent of the default cache folder is checked as well as the folder itself.
    const QString cachesRoot = QFileInfo(Http::defaultCacheDir()).absolutePath();
    EXPECT_EQ(othersMay(cachesRoot), 0);
    EXPECT_EQ(othersMay(Http::defaultCacheDir()), 0);
}

TEST(HttpCache, UnusableFolderOnlyDisablesCaching)
{
    QTemporaryDir dir;
    // A plain file sits where the cache folder should be. Fetching still works, and every round
    // goes to the server.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoopbackServer server;
    server.serve(QStringLiteral("/a"), LoopbackResponse::text("body"));
    TestHttp http(HttpOptions { .cacheDir = blocker.fileName() });

    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(runOutcome(http->cachedGet(server.url(QStringLiteral("/a")), 3600s, false)).value, "body");
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(HttpCache, ProgramCacheIsInTheCachesFolder)
{
    EXPECT_TRUE(Http::defaultCacheDir().endsWith(QLatin1String("/Zelfor/http")));
}

} // namespace
