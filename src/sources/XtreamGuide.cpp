/*
 * Turns the provider's "epg_listings" into EpgEntry programmes and holds the date and text helpers
 * the other readers share. forEachListing parses the body once and passes each listing that
 * epgEntry accepts to a callback. This lets shortGuide and guideTable filter while reading instead
 * of building the whole list first. Dates are seconds since 1970 read as UTC, limited to the year
 * 9999. Texts are trimmed, placeholder texts are dropped, and guide titles and descriptions are
 * cut to their lengths after decoding.
 */
#include "XtreamClient.h"

#include "model/Lenient.h"
#include "model/TextBounds.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// 9999-12-31T23:59:59Z; providers' absurd times beyond it are treated as absent.
constexpr double kLatestSeconds = 253402300799.0;

std::optional<QDateTime> dateOfText(const OptText &text)
{
    const auto seconds = text ? parseDecimalDouble(*text) : std::nullopt;
    return seconds ? XtreamClient::dateFromSeconds(*seconds) : std::nullopt;
}

OptText guideText(const OptText &text, qsizetype length)
{
    // The text is cut after decoding, so the length counts decoded UTF-16 units.
    return text ? std::optional(TextBounds::cut(*text, length)) : std::nullopt;
}

// Calls each(entry) for every listing that makes a programme, in body order.
template <typename Each> void forEachListing(const QByteArray &body, Each each)
{
    simdjson::dom::parser parser;
    const auto root = parseJson(parser, body);
    simdjson::dom::array listings;
    // When the root is not JSON or has no "epg_listings" array, the callback is never called and
    // the result is empty.
    if (!root || (*root)["epg_listings"].get_array().get(listings) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::element value : listings) {
        simdjson::dom::object listing;
        if (value.get_object().get(listing) != simdjson::SUCCESS)
            continue;
        if (auto entry = XtreamClient::epgEntry(listing))
            each(std::move(*entry));
    }
}

void sortByStart(QList<EpgEntry> &entries)
{
    // Equal starts keep their body order.
    std::stable_sort(entries.begin(), entries.end(),
        [](const EpgEntry &a, const EpgEntry &b) { return a.start < b.start; });
}

} // namespace

namespace XtreamClient {

std::optional<QDateTime> dateFromSeconds(double seconds)
{
    // fabs also rejects times as far before 1970 as the limit is after it.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLatestSeconds)
        return std::nullopt;
    // Milliseconds are rounded to the nearest one, so 1.5 seconds becomes 1500 ms.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

OptText firstText(const simdjson::dom::object *object, std::initializer_list<std::string_view> keys,
    TextBounds::Bound bound)
{
    if (!object)
        return std::nullopt;
    for (const std::string_view key : keys) {
        simdjson::dom::element value;
        if (object->at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
            continue;
        // An array value stands for its first element, so ["Drama","Action"] gives "Drama". An
        // empty array moves on to the next key.
        if (value.is_array()) {
            const simdjson::dom::array array = value.get_array().value_unsafe();
            if (array.begin() == array.end())
                continue;
            value = *array.begin();
        }
        // A value lenientValue cannot read, or drops for its bound, moves on to the next key.
        const OptText text = lenientValue(value, bound);
        if (!text)
            continue;
        QString trimmed = text->trimmed();
        // Blank, "null" and "<null>" texts count as absent, so the next key is tried.
        if (trimmed.isEmpty() || trimmed == QLatin1StringView("null")
            || trimmed == QLatin1StringView("<null>"))
            continue;
        return trimmed;
    }
    return std::nullopt;
}

std::optional<EpgEntry> epgEntry(const simdjson::dom::object &listing)
{
    const auto start = dateOfText(firstText(&listing, { "start_timestamp" }));
    const OptText title = decodeText(firstText(&listing, { "title" }, TextBounds::kName));
    // A listing without a readable start or title makes no programme.
    if (!start || !title)
        return std::nullopt;
    EpgEntry entry;
    entry.title = *guideText(title, kGuideTitleLength);
    entry.start = *start;
    // Without a stop time the programme has zero length, and guideTable then drops it.
    entry.end = dateOfText(firstText(&listing, { "stop_timestamp", "end_timestamp" })).value_or(*start);
    // Only "1" marks an archive; without the key, hasArchive keeps its default.
    if (const OptText archive = firstText(&listing, { "has_archive" }))
        entry.hasArchive = *archive == QLatin1StringView("1");
    entry.description
        = guideText(decodeText(firstText(&listing, { "description" })), kGuideDescriptionLength);
    return entry;
}

QList<EpgEntry> parseEpgListings(const QByteArray &body)
{
    QList<EpgEntry> entries;
    forEachListing(body, [&](EpgEntry &&entry) { entries.append(std::move(entry)); });
    return entries;
}

QList<EpgEntry> shortGuide(const QByteArray &body, const QDateTime &now)
{
    QList<EpgEntry> entries;
    forEachListing(body, [&](EpgEntry &&entry) {
        // Programmes already over at `now` are dropped before sorting.
        if (entry.end > now)
            entries.append(std::move(entry));
    });
    sortByStart(entries);
    // The min keeps a list shorter than kShortEpgLimit whole instead of padding it.
    entries.resize(std::min<qsizetype>(entries.size(), kShortEpgLimit));
    return entries;
}

QList<EpgEntry> guideTable(const QByteArray &body, const QDateTime &from, const QDateTime &to)
{
    QSet<qint64> starts;
    QList<EpgEntry> entries;
    forEachListing(body, [&](EpgEntry &&entry) {
        // Three kinds of programme are dropped: those of zero or negative length, those outside
        // the window, and a later one with an already seen start, where the first in body order
        // wins. With from 10:00 and to 12:00, a 09:30–10:00 programme is dropped, while
        // 11:59–13:00 is kept.
        if (entry.end <= entry.start || !(entry.end > from && entry.start < to)
            || starts.contains(entry.start.toMSecsSinceEpoch()))
            return;
        starts.insert(entry.start.toMSecsSinceEpoch());
        entries.append(std::move(entry));
    });
    sortByStart(entries);
    // After sorting, the earliest programmes are removed, so the latest kGuideEntriesKept remain.
    if (entries.size() > kGuideEntriesKept)
        entries.remove(0, entries.size() - kGuideEntriesKept);
    // The list's spare capacity is released, since the table may be kept for a long time.
    entries.squeeze();
    return entries;
}

} // namespace XtreamClient
