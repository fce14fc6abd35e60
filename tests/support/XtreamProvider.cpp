/*
 * A loopback Xtream-Codes server for tests that serves player_api answers from JSON fixtures and a
 * fixed get.php playlist. A request first meets any answer a test set with answer or
 * answerFixture, keyed by action or by the get.php path. Then comes the credential check, then the
 * fixture table; reset drops the set answers. requestCount and lastQuery read back what the server
 * recorded, so tests can check which actions the client sent.
 */
#include "XtreamProvider.h"
#include "TestPaths.h"

#include <QFile>

namespace {

// Maps each API action to its fixture file; the two guide actions share one listing file.
const QHash<QString, QString> &fixtureOfAction()
{
    static const QHash<QString, QString> table {
        { XtreamProvider::kLogin, QStringLiteral("account.json") },
        { QStringLiteral("get_live_categories"), QStringLiteral("live_categories.json") },
        { QStringLiteral("get_vod_categories"), QStringLiteral("vod_categories.json") },
        { QStringLiteral("get_series_categories"), QStringLiteral("series_categories.json") },
        { QStringLiteral("get_live_streams"), QStringLiteral("live_streams.json") },
        { QStringLiteral("get_vod_streams"), QStringLiteral("vod_streams.json") },
        { QStringLiteral("get_series"), QStringLiteral("series.json") },
        { QStringLiteral("get_short_epg"), QStringLiteral("epg_listings.json") },
        { QStringLiteral("get_simple_data_table"), QStringLiteral("epg_listings.json") },
        { QStringLiteral("get_vod_info"), QStringLiteral("vod_info.json") },
        { QStringLiteral("get_series_info"), QStringLiteral("series_info.json") },
    };
    return table;
}

QString actionOf(const LoopbackRequest &request)
{
    return request.queryValue(QStringLiteral("action"));
}

bool hasCredentials(const LoopbackRequest &request)
{
    return request.queryValue(QStringLiteral("username")) == XtreamProvider::kUser
        && request.queryValue(QStringLiteral("password")) == XtreamProvider::kPassword;
}

// The whole get.php body: one channel, in M3U form.
const QByteArray kGetPhpText = "#EXTM3U\n"
                               "#EXTINF:-1 tvg-id=\"news1.fr\" group-title=\"News\",News One\n"
                               "http://127.0.0.1/live/demo/pass/101.ts\n";

} // namespace

XtreamProvider::XtreamProvider()
{
    m_server.route(kApiPath, [this](const LoopbackRequest &request) { return api(request); });
    m_server.route(kGetPath, [this](const LoopbackRequest &request) { return getPhp(request); });
}

Playlist XtreamProvider::playlist() const
{
    Playlist playlist;
    playlist.id = 21;
    playlist.name = QStringLiteral("Loopback provider");
    playlist.type = QStringLiteral("xtream");
    playlist.host = m_server.baseUrl() + QStringLiteral("/");
    playlist.username = kUser;
    playlist.password = kPassword;
    return playlist;
}

Playlist XtreamProvider::getPhpPlaylist() const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), QString::fromLatin1(QUrl::toPercentEncoding(kUser)));
    query.addQueryItem(QStringLiteral("password"), QString::fromLatin1(QUrl::toPercentEncoding(kPassword)));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("m3u_plus"));
    Playlist playlist;
    playlist.id = 22;
    playlist.name = QStringLiteral("Loopback get.php");
    // The query is appended to the get.php path, so the playlist's url carries the credentials and
    // the m3u_plus type.
    playlist.url = m_server.url(kGetPath + u'?' + query.toString(QUrl::FullyEncoded));
    return playlist;
}

void XtreamProvider::answer(const QString &action, const LoopbackResponse &response)
{
    // A second answer for the same action replaces the first.
    m_answers.insert(action, response);
}

void XtreamProvider::answerFixture(const QString &action, const QString &fixtureName)
{
    answer(action, LoopbackResponse::json(fixture(fixtureName)));
}

void XtreamProvider::reset()
{
    m_answers.clear();
}

int XtreamProvider::requestCount(const QString &action) const
{
    const QList<LoopbackRequest> requests = m_server.requests();
    // Counts only player_api requests; get.php fetches never match.
    return int(std::count_if(requests.begin(), requests.end(), [&](const LoopbackRequest &request) {
        return request.path == kApiPath && actionOf(request) == action;
    }));
}

QUrlQuery XtreamProvider::lastQuery(const QString &action) const
{
    const QList<LoopbackRequest> requests = m_server.requests();
    // Walks from the newest request back, so the latest matching query wins; an empty query comes
    // back when none matched.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->path == kApiPath && actionOf(*it) == action)
            return it->query;
    }
    return {};
}

QByteArray XtreamProvider::fixture(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("xtream/") + name));
    // A missing or unreadable fixture stops the whole test process rather than serving an empty
    // body.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing Xtream-Codes fixture %s", qPrintable(name));
    return file.readAll();
}

LoopbackResponse XtreamProvider::api(const LoopbackRequest &request) const
{
    const QString action = actionOf(request);
    // Set answers come before the credential check, so a test can answer requests that carry any
    // credentials.
    if (const auto it = m_answers.constFind(action); it != m_answers.constEnd())
        return *it;
    // Wrong credentials get the refusal fixture as JSON, before any action is looked up.
    if (!hasCredentials(request))
        return LoopbackResponse::json(fixture(QStringLiteral("refused.json")));
    if (const auto it = fixtureOfAction().constFind(action); it != fixtureOfAction().constEnd())
        return LoopbackResponse::json(fixture(*it));
    // An action with neither a set answer nor a fixture gets 404.
    return LoopbackResponse::withStatus(404, "unknown action");
}

LoopbackResponse XtreamProvider::getPhp(const LoopbackRequest &request) const
{
    if (const auto it = m_answers.constFind(kGetPath); it != m_answers.constEnd())
        return *it;
    // Unlike the API, get.php refuses wrong credentials with a 401 status.
    if (!hasCredentials(request))
        return LoopbackResponse::withStatus(401, "unauthorized");
    return LoopbackResponse::text(kGetPhpText);
}
