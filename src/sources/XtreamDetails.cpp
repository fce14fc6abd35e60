/*
 * Reads the login, VOD and series answers into XtreamAccount, VodInfo and SeriesInfo, each with
 * its own simdjson parser whose object views are used only while it lives. parseAccount is strict:
 * a body that is not JSON, not an object, or lacks "user_info" throws a distinct error.
 * parseVodInfo never throws, and any other shape just leaves its fields empty. parseSeriesInfo
 * accepts an array as "no details", groups the episodes by season with each season stable-sorted
 * by episode number, and takes the show's texts from "info".
 */
#include "XtreamClient.h"

#include "AppError.h"
#include "model/Lenient.h"

#include <algorithm>

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// The "info" member when the top level and it are both objects.
std::optional<object> infoObject(const std::optional<element> &root)
{
    // The returned object is a view into the parser's document, so the caller's parser must
    // outlive it.
    object info;
    if (!root || (*root)["info"].get_object().get(info) != simdjson::SUCCESS)
        return std::nullopt;
    return info;
}

const object *pointer(const std::optional<object> &value)
{
    // A missing "info" becomes a null pointer, which firstText reads as having no values, so every
    // detail field comes out empty.
    return value ? &*value : nullptr;
}

// A rating of "0" means none; the next candidate key is tried.
OptText ratingText(const object *from, std::initializer_list<std::string_view> keys)
{
    // Keys are tried in order. For example, "rating" of "0" and "rating_5based" of "3.5" give
    // "3.5". If every key is absent or "0", the result is nothing.
    for (const std::string_view key : keys) {
        OptText text = XtreamClient::firstText(from, { key }, TextBounds::kValue);
        if (text && *text != QLatin1StringView("0"))
            return text;
    }
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const OptText &text)
{
    return text ? parseDecimalInteger(*text) : std::nullopt;
}

std::optional<QDateTime> expiryOf(object userInfo)
{
    element value;
    // An absent "exp_date" means no expiry.
    if (userInfo.at_key("exp_date").get(value) != simdjson::SUCCESS)
        return std::nullopt;
    const OptText text = lenientValue(value);
    const auto seconds = text ? parseDecimalDouble(*text) : std::nullopt;
    // The negated comparison rejects NaN as well as zero and negative seconds, so none of these
    // makes a date.
    if (!seconds || !(*seconds > 0))
        return std::nullopt;
    return XtreamClient::dateFromSeconds(*seconds);
}

QStringList allowedFormatsOf(object userInfo)
{
    simdjson::dom::array formats;
    if (userInfo.at_key("allowed_output_formats").get_array().get(formats) != simdjson::SUCCESS)
        return {};
    QStringList result;
    for (const element value : formats) {
        // A JSON null format is kept as the text "<null>" rather than dropped. Other formats are
        // lower-cased, so "M3U8" becomes "m3u8", and values lenientValue cannot read are skipped.
        if (value.is_null())
            result.append(QStringLiteral("<null>"));
        else if (const OptText text = lenientValue(value))
            result.append(text->toLower());
    }
    return result;
}

OptText stringMember(object parent, std::string_view key)
{
    std::string_view text;
    // Only a real JSON string is read; a number or object under the key gives nothing.
    if (parent.at_key(key).get_string().get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<Episode> readEpisode(const object &source, std::optional<qint64> defaultSeason)
{
    const OptText id = XtreamClient::firstText(&source, { "id" }, TextBounds::kAddress);
    // An episode without an id cannot be played, so it is dropped.
    if (!id)
        return std::nullopt;
    Episode episode;
    episode.id = *id;
    // The season is the episode's own if present, else the season from its key, else 1. The number
    // defaults to 0, and a missing title becomes "E" plus the number, so number 3 gives "E3".
    episode.season = wholeNumber(XtreamClient::firstText(&source, { "season" }, TextBounds::kValue))
                         .value_or(defaultSeason.value_or(1));
    episode.number
        = wholeNumber(XtreamClient::firstText(&source, { "episode_num" }, TextBounds::kValue)).value_or(0);
    episode.title = XtreamClient::firstText(&source, { "title" }, TextBounds::kName)
                        .value_or(QStringLiteral("E%1").arg(episode.number));
    episode.ext = XtreamClient::firstText(&source, { "container_extension" }, TextBounds::kValue);
    object info;
    // Plot, image and duration live in the episode's nested "info" object; without it they stay
    // empty.
    if (source["info"].get_object().get(info) == simdjson::SUCCESS) {
        episode.plot = XtreamClient::firstText(&info, { "plot" });
        episode.image = XtreamClient::firstText(&info, { "movie_image", "cover_big" }, TextBounds::kAddress);
        episode.durationSecs
            = wholeNumber(XtreamClient::firstText(&info, { "duration_secs" }, TextBounds::kValue));
    }
    return episode;
}

void collectFrom(element list, std::optional<qint64> defaultSeason, QList<Episode> &episodes)
{
    simdjson::dom::array array;
    // A season whose value is not an array adds nothing, and entries that are not objects are
    // skipped.
    if (list.get_array().get(array) != simdjson::SUCCESS)
        return;
    for (const element value : array) {
        object source;
        if (value.get_object().get(source) != simdjson::SUCCESS)
            continue;
        if (auto episode = readEpisode(source, defaultSeason))
            episodes.append(std::move(*episode));
    }
}

// Episodes come as {"<season>": [...]} or as a list of lists and objects.
QList<Episode> collectEpisodes(element root)
{
    QList<Episode> episodes;
    element listing;
    if (root["episodes"].get(listing) != simdjson::SUCCESS)
        return episodes;
    object seasons;
    simdjson::dom::array entries;
    // In the object form, key "2" makes 2 the default season for its episodes, and a key that is
    // not a number leaves the default at 1. In the array form, nested arrays and objects both get
    // no default season.
    if (listing.get_object().get(seasons) == simdjson::SUCCESS) {
        for (const auto member : seasons)
            collectFrom(member.value,
                parseDecimalInteger(QString::fromUtf8(member.key.data(), qsizetype(member.key.size()))),
                episodes);
    } else if (listing.get_array().get(entries) == simdjson::SUCCESS) {
        for (const element value : entries) {
            object source;
            if (value.is_array())
                collectFrom(value, std::nullopt, episodes);
            else if (value.get_object().get(source) == simdjson::SUCCESS)
                if (auto episode = readEpisode(source, std::nullopt))
                    episodes.append(std::move(*episode));
        }
    }
    return episodes;
}

} // namespace

namespace XtreamClient {

XtreamAccount parseAccount(const QByteArray &body)
{
    simdjson::dom::parser parser;
    const auto root = parseJson(parser, body);
    if (!root)
        throw DecodingError("login answer is not JSON");
    if (!root->is_object())
        throw AppError::badData();
    object userInfo;
    if ((*root)["user_info"].get_object().get(userInfo) != simdjson::SUCCESS)
        throw AppError::xtreamAuth();
    XtreamAccount account;
    element auth;
    // A missing "auth" reads as "0", so the account is not authorised.
    const OptText authText = userInfo.at_key("auth").get(auth) == simdjson::SUCCESS ? lenientValue(auth)
                                                                                    : OptText("0");
    // Only the texts "1" and "true" authorise; "0", "false" or "2" do not.
    account.auth = authText == QLatin1StringView("1") || authText == QLatin1StringView("true");
    account.exp = expiryOf(userInfo);
    account.allowedFormats = allowedFormatsOf(userInfo);
    account.status = stringMember(userInfo, "status");
    object serverInfo;
    // "server_info" is optional; without it the timezone stays empty.
    if ((*root)["server_info"].get_object().get(serverInfo) == simdjson::SUCCESS)
        account.timezone = stringMember(serverInfo, "timezone");
    return account;
}

VodInfo parseVodInfo(const QByteArray &body)
{
    simdjson::dom::parser parser;
    // A body that is not JSON, or has no "info" object, gives a VodInfo with every field empty
    // instead of an error.
    const auto info = infoObject(parseJson(parser, body));
    const object *from = pointer(info);
    VodInfo vod;
    vod.plot = firstText(from, { "plot", "description" });
    vod.rating = ratingText(from, { "rating", "rating_5based" });
    vod.genre = firstText(from, { "genre" });
    vod.director = firstText(from, { "director" });
    vod.cast = firstText(from, { "cast", "actors" });
    vod.releaseDate = firstText(from, { "releasedate", "release_date", "year" });
    vod.duration = firstText(from, { "duration" });
    vod.poster = firstText(from, { "movie_image", "cover_big" }, TextBounds::kAddress);
    vod.backdrop = firstText(from, { "backdrop_path" }, TextBounds::kAddress);
    return vod;
}

SeriesInfo parseSeriesInfo(const QByteArray &body)
{
    simdjson::dom::parser parser;
    const auto root = parseJson(parser, body);
    SeriesInfo series;
    // some panels answer [] for a series they have no details of: the list item stands
    if (root && root->is_array())
        return series;
    if (!root || !root->is_object())
        throw AppError::badData();
    // Episodes are grouped under the season each one resolved to in readEpisode.
    for (Episode &episode : collectEpisodes(*root))
        series.episodesBySeason[episode.season].append(std::move(episode));
    // The stable sort keeps body order among equal numbers, for example several episodes that
    // defaulted to 0.
    for (QList<Episode> &season : series.episodesBySeason)
        std::stable_sort(season.begin(), season.end(),
            [](const Episode &a, const Episode &b) { return a.number < b.number; });
    const auto info = infoObject(root);
    const object *from = pointer(info);
    series.plot = firstText(from, { "plot", "description" });
    series.cover = firstText(from, { "cover", "cover_big" }, TextBounds::kAddress);
    series.backdrop = firstText(from, { "backdrop_path" }, TextBounds::kAddress);
    series.rating = ratingText(from, { "rating" });
    series.genre = firstText(from, { "genre" });
    series.releaseDate = firstText(from, { "releaseDate", "release_date" });
    series.cast = firstText(from, { "cast" });
    return series;
}

} // namespace XtreamClient
