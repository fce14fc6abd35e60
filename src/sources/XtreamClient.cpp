/*
 * Issues the provider's Xtream-Codes API requests through Http and hands each answer body to a
 * pure reader on a worker thread through offThread, so parsing stays off the calling thread. List
 * requests go through fetchList, which reads through the Http disk cache for kListTtl seconds and
 * passes `force` along. Guide and detail requests go through fetch with a timeout, a cancel token
 * and the kAnswerCap size limit. Every request takes its arguments by value, so they live in the
 * coroutine frame across each suspension.
 */
#include "XtreamClient.h"

#include "AppClock.h"
#include "OffThread.h"

namespace {

using std::chrono::seconds;

QString idParameter(const char *name, const QString &id)
{
    // The id is percent-encoded before it joins the query. For example, name "stream_id" and id
    // "42" give "&stream_id=" followed by the encoded "42".
    return QStringLiteral("&%1=").arg(QLatin1StringView(name)) + XtreamClient::percentEncode(id);
}

QCoro::Task<QByteArray> fetch(Http &http, const Playlist &playlist, const QString &action,
    const QString &extra, int timeoutSeconds, CancelToken cancel)
{
    // The answer is refused above kAnswerCap bytes, and the request can be aborted through
    // `cancel`.
    co_return co_await http.get(XtreamClient::apiURL(playlist, action, extra), seconds(timeoutSeconds),
        cancel, XtreamClient::kAnswerCap);
}

// A list through the disk cache, read by `decode` on a worker thread; a body that is no
// list gives an empty one.
template <typename Decode>
QCoro::Task<std::invoke_result_t<Decode, QByteArray>> fetchList(
    Http &http, const Playlist &playlist, const QString &action, bool force, Decode decode)
{
    using List = std::invoke_result_t<Decode, QByteArray>;
    // The `decode` lambda is captured by copy, because the decoding lambda may run only after this
    // frame's arguments have moved on.
    co_return co_await http.cachedGetDecoded(XtreamClient::apiURL(playlist, action, QString()),
        seconds(XtreamClient::kListTtl), force, [decode](QByteArray body) -> QCoro::Task<List> {
            // Even the check may read the whole body: it runs off the main thread too.
            co_return co_await offThread([decode, body = std::move(body)]() mutable {
                // checkListBody may throw AppError::xtreamAuth for a login refusal. Any other body
                // that does not start a JSON array gives an empty List instead of an error.
                return XtreamClient::checkListBody(body) ? decode(std::move(body)) : List();
            });
        });
}

} // namespace

namespace XtreamClient {

QCoro::Task<XtreamAccount> login(Playlist playlist, Http *http)
{
    // No action is given, so the request hits the bare API address. It is passed an empty cancel
    // token, which leaves login with only its kLoginTimeout.
    const QByteArray body = co_await http->get(
        apiURL(playlist, std::nullopt, QString()), seconds(kLoginTimeout), {}, kAnswerCap);
    // The body is captured by copy into the worker lambda, so it outlives this frame while it is
    // parsed.
    co_return co_await offThread([body] { return parseAccount(body); });
}

QCoro::Task<QList<XCategory>> categories(Playlist playlist, QString action, bool force, Http *http)
{
    co_return co_await fetchList(
        *http, playlist, action, force, [](QByteArray body) { return decodeCategories(body); });
}

QCoro::Task<QList<XStream>> streams(Playlist playlist, QString action, bool force, Http *http)
{
    co_return co_await fetchList(
        *http, playlist, action, force, [](QByteArray body) { return decodeStreams(std::move(body)); });
}

QCoro::Task<QList<MediaItem>> streamItems(
    Playlist playlist, QString action, ContentType type, bool force, Http *http)
{
    co_return co_await fetchList(*http, playlist, action, force,
        [type](QByteArray body) { return decodeMediaItems(std::move(body), type); });
}

QCoro::Task<QList<EpgEntry>> shortEpg(Playlist playlist, QString streamId, Http *http, CancelToken cancel)
{
    // The provider is asked for kShortEpgLimit programmes, but shortGuide trims again, since the
    // answer may hold more.
    const QByteArray body = co_await fetch(*http, playlist, QStringLiteral("get_short_epg"),
        idParameter("stream_id", streamId) + QStringLiteral("&limit=%1").arg(kShortEpgLimit),
        kShortEpgTimeout, cancel);
    // The time is read after the answer arrives, so programmes are judged against that moment.
    const QDateTime now = http->clock()->now();
    co_return co_await offThread([body, now] { return shortGuide(body, now); });
}

QCoro::Task<QList<EpgEntry>> epgTable(
    Playlist playlist, QString streamId, QDateTime from, QDateTime to, Http *http, CancelToken cancel)
{
    // The whole table is fetched without time parameters; guideTable applies `from` and `to`
    // afterwards.
    const QByteArray body = co_await fetch(*http, playlist, QStringLiteral("get_simple_data_table"),
        idParameter("stream_id", streamId), kDetailsTimeout, cancel);
    co_return co_await offThread([body, from, to] { return guideTable(body, from, to); });
}

QCoro::Task<VodInfo> vodInfo(Playlist playlist, QString vodId, Http *http, CancelToken cancel)
{
    const QByteArray body = co_await fetch(*http, playlist, QStringLiteral("get_vod_info"),
        idParameter("vod_id", vodId), kDetailsTimeout, cancel);
    co_return co_await offThread([body] { return parseVodInfo(body); });
}

QCoro::Task<SeriesInfo> seriesInfo(Playlist playlist, QString seriesId, Http *http, CancelToken cancel)
{
    const QByteArray body = co_await fetch(*http, playlist, QStringLiteral("get_series_info"),
        idParameter("series_id", seriesId), kDetailsTimeout, cancel);
    co_return co_await offThread([body] { return parseSeriesInfo(body); });
}

} // namespace XtreamClient
