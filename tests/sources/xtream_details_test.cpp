/*
 * Tests the Xtream client's parsing functions on fixture files and inline JSON, with no network.
 * The functions cover accounts, guide listings, short guides, guide tables, movie and series
 * details, firstText and text bounds. Helpers turn epoch seconds into UTC times, name the kind of
 * exception a reader throws, and build listing bodies. The expectations fix how loose JSON maps to
 * absent fields, empty results or a specific error. Loose JSON here means numbers sent as strings,
 * base64 texts, missing keys and wrong types.
 */
#include "LongText.h"
#include "XtreamProvider.h"
#include "model/ContentKeys.h"
#include "model/TextBounds.h"
#include "sources/AppError.h"
#include "sources/XtreamClient.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <string>

namespace {

QDateTime at(double seconds)
{
    // Seconds are turned into milliseconds and truncated by the qint64 cast; for example,
    // 1700000000.5 becomes 1700000000500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), QTimeZone::utc());
}

// The kind of error a reader throws; "other" for any other exception, "none" without one.
template <typename Reader> std::string failureOf(Reader read)
{
    try {
        // AppError is caught first; any kind other than badData or xtreamAuth maps to "appError".
        read();
    } catch (const AppError &error) {
        return error.kind() == AppError::Kind::badData   ? "badData"
            : error.kind() == AppError::Kind::xtreamAuth ? "xtreamAuth"
                                                         : "appError";
    } catch (const DecodingError &) {
        return "decoding";
    } catch (...) {
        return "other";
    }
    // Reached only when read returns without throwing.
    return "none";
}

QStringList titles(const QList<EpgEntry> &entries)
{
    QStringList result;
    // Keeps the entries' order, so comparisons also check the ordering.
    for (const EpgEntry &entry : entries)
        result << entry.title;
    return result;
}

TEST(XtreamAccountReader, ReadsTheAccountAndLeavesLooseFieldsAbsent)
{
    EXPECT_EQ(XtreamClient::parseAccount(XtreamProvider::fixture("account.json")),
        (XtreamAccount { true, "Active", at(4102444800), { "m3u8", "ts", "rtmp" }, "Europe/Paris" }));
    // The quirks fixture yields auth alone, with every other field left at its default.
    EXPECT_EQ(XtreamClient::parseAccount(XtreamProvider::fixture("account_quirks.json")),
        XtreamAccount { .auth = true });
}

TEST(XtreamAccountReader, JudgesAuthExpiryAndShape)
{
    const struct {
        const char *body, *failure;
        bool auth;
        std::optional<double> exp;
    } cases[] = {
        { R"({"user_info":{"auth":1,"status":"Active","exp_date":"0"}})", "none", true, std::nullopt },
        { R"({"user_info":{}})", "none", false, std::nullopt },
        { R"({"user_info":{"auth":true,"exp_date":1700000000.5}})", "none", true, 1700000000.5 },
        { R"({"user_info":{"auth":"true","exp_date":"-5"}})", "none", true, std::nullopt },
        { R"({"user_info":{"auth":"TRUE","exp_date":"soon"}})", "none", false, std::nullopt },
        { R"({"user_info":{"auth":"1","exp_date":"1e300"}})", "none", true, std::nullopt },
        { R"({"user_info":{"auth":"1","exp_date":"inf"}})", "none", true, std::nullopt },
        { R"({"user_info":{"auth":"1","exp_date":" 1700000000"}})", "none", true, std::nullopt },
        { R"({})", "xtreamAuth", false, std::nullopt },
        { R"({"user_info":[]})", "xtreamAuth", false, std::nullopt },
        { R"([])", "badData", false, std::nullopt },
        { R"(<html>blocked</html>)", "decoding", false, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        // ASSERT, so a wrong failure kind stops the check before the body is parsed a second time.
        ASSERT_EQ(failureOf([&] { XtreamClient::parseAccount(c.body); }), c.failure);
        // Expiry rules: "0", a negative value, text, "1e300", "inf" and a leading space all leave
        // exp absent. Auth accepts 1, true, "true" and "1" but not "TRUE". A missing or non-object
        // user_info is xtreamAuth, a top-level array is badData, and HTML is a decoding failure.
        if (std::string(c.failure) != "none")
            continue;
        const XtreamAccount account = XtreamClient::parseAccount(c.body);
        EXPECT_EQ(account.auth, c.auth);
        EXPECT_EQ(account.exp, c.exp ? std::optional(at(*c.exp)) : std::nullopt);
    }
}

TEST(XtreamGuide, ListingsReadBase64AndLooseTimes)
{
    const QList<EpgEntry> entries
        = XtreamClient::parseEpgListings(XtreamProvider::fixture("epg_listings.json"));
    EXPECT_EQ(titles(entries),
        QStringList({ "Journal de 20h", "Old Show", "Plain Title!", "Zero length", "Same start as the news",
            "Titre en liste", QString::fromUtf8("Ünïcode ☺") }));
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0],
        (EpgEntry { "Journal de 20h", "Les infos du soir", at(4102444800), at(4102448400), false }));
    EXPECT_EQ(entries[1].hasArchive, true);
    EXPECT_EQ(entries[2].end, at(4102444800)); // from "end_timestamp"
    EXPECT_EQ(entries[2].description, OptText("not base64 at all"));
    EXPECT_EQ(entries[2].hasArchive, std::nullopt);
    EXPECT_EQ(entries[5].end, entries[5].start); // an infinite stop time counts as missing
    // The half second survives as 500 ms.
    EXPECT_EQ(entries[6].start, at(1000003600.5));
    // Empty text, a non-object, a wrong type for epg_listings, or items that are not objects all
    // give an empty list rather than an exception.
    for (const char *body :
        { "", "[]", "{}", "{\"epg_listings\":{}}", "not json", "{\"epg_listings\":[1,\"x\"]}" })
        EXPECT_TRUE(XtreamClient::parseEpgListings(body).isEmpty()) << body;
}

TEST(XtreamGuide, ShortGuideKeepsWhatHasNotEndedSortedByStartAndTableDropsRepeats)
{
    const QByteArray listings = XtreamProvider::fixture("epg_listings.json");
    // Entries come out sorted by start, not in file order; the ones that ended before the given
    // time are left out.
    EXPECT_EQ(titles(XtreamClient::shortGuide(listings, at(1710000000))),
        QStringList(
            { "Plain Title!", "Journal de 20h", "Same start as the news", "Zero length", "Titre en liste" }));
    // At a time after every programme has ended, nothing is kept.
    EXPECT_TRUE(XtreamClient::shortGuide(listings, at(4102455600)).isEmpty());
    // the table drops empty and repeated starts
    EXPECT_EQ(titles(XtreamClient::guideTable(listings, at(0), at(5000000000))),
        QStringList({ "Old Show", QString::fromUtf8("Ünïcode ☺"), "Plain Title!", "Journal de 20h" }));
}

QByteArray listing(qint64 start, qint64 end, const QByteArray &title = "P")
{
    // Builds one listing with start and stop written as quoted decimal strings.
    return R"({"title":")" + title + R"(","start_timestamp":")" + QByteArray::number(start)
        + R"(","stop_timestamp":")" + QByteArray::number(end) + R"("})";
}

QByteArray listings(const QByteArrayList &items)
{
    // Wraps the listings in the epg_listings array that the readers expect.
    return R"({"epg_listings":[)" + items.join(',') + "]}";
}

// Of a guide past the bound, in any order and with repeats, the table keeps the programmes of
// the window nearest its end; the short guide keeps as many as it asked for.
TEST(XtreamGuide, TableKeepsTheLatestProgrammesOfTheWindowAndShortGuideItsLimit)
{
    constexpr qint64 from = 1'000'000;
    // There are 10 more one-minute programmes than kGuideEntriesKept, so the table must drop the
    // 10 earliest.
    const qint64 count = XtreamClient::kGuideEntriesKept + 10;
    const qint64 to = from + count * 60;
    // The first programme ends exactly at from and the second starts exactly at to; neither
    // appears in the table.
    QByteArrayList items { listing(from - 60, from, "ended before"),
        listing(to, to + 60, "starts at the end") };
    // Programmes are added latest first, each followed by a 30-second "repeat" with the same
    // start, so ordering and duplicate starts are both exercised.
    for (qint64 i = count - 1; i >= 0; --i)
        items << listing(from + i * 60, from + i * 60 + 60)
              << listing(from + i * 60, from + i * 60 + 30, "repeat");
    const QList<EpgEntry> table = XtreamClient::guideTable(listings(items), at(from), at(to));
    ASSERT_EQ(table.size(), XtreamClient::kGuideEntriesKept);
    // With kGuideEntriesKept kept out of kGuideEntriesKept + 10 slots, the first one kept starts
    // at from + 10 * 60.
    EXPECT_EQ(table.first().start, at(from + 10 * 60));
    EXPECT_EQ(table.last().start, at(to - 60));
    EXPECT_TRUE(std::is_sorted(table.cbegin(), table.cend(),
        [](const EpgEntry &a, const EpgEntry &b) { return a.start < b.start; }));
    EXPECT_FALSE(titles(table).contains("repeat")) << "the first of a start is kept";

    const QList<EpgEntry> next = XtreamClient::shortGuide(listings(items), at(from));
    ASSERT_EQ(next.size(), XtreamClient::kShortEpgLimit);
    // The first entry starts at from, so the programme that ends exactly at from counts as ended.
    EXPECT_EQ(next.first().start, at(from));
    EXPECT_EQ(next.last().start, at(from + 2 * 60));
}

// Guide texts are cut to what a row can show, between characters, after decoding.
TEST(XtreamGuide, TextsKeepTheirStartAfterDecoding)
{
    const auto read = [](const QByteArray &title, const QByteArray &description) {
        const QList<EpgEntry> entries
            = XtreamClient::parseEpgListings(R"({"epg_listings":[{"start_timestamp":"1","title":")" + title
                + R"(","description":")" + description + R"("}]})");
        EXPECT_EQ(entries.size(), 1);
        // value(0) returns a default entry when nothing was parsed, after the size check has
        // already reported the failure.
        return entries.value(0);
    };
    const LongText title = longText(XtreamClient::kGuideTitleLength, "abc", u"😀"_qs, true);
    const LongText description = longText(XtreamClient::kGuideDescriptionLength, "abc", u"😀"_qs, true);
    const EpgEntry plain = read(title.utf8, description.utf8);
    EXPECT_EQ(plain.title, title.kept);
    EXPECT_EQ(plain.description, OptText(description.kept));

    // é is a single UTF-16 unit, so left() counts characters. Base64-encoding the text shows that
    // the limits apply to the decoded text, not to the encoded bytes.
    const QString letters = u"é"_qs.repeated(XtreamClient::kGuideDescriptionLength + 8);
    const EpgEntry encoded = read(letters.toUtf8().toBase64(), letters.toUtf8().toBase64());
    EXPECT_EQ(encoded.title, letters.left(XtreamClient::kGuideTitleLength));
    EXPECT_EQ(encoded.description, OptText(letters.left(XtreamClient::kGuideDescriptionLength)));
}

TEST(XtreamDetails, MovieDetailsFallBackAcrossKeys)
{
    EXPECT_EQ(XtreamClient::parseVodInfo(XtreamProvider::fixture("vod_info.json")),
        (VodInfo { "A group of professional bank robbers.", "4.1", "Crime, Drama", "Michael Mann",
            "Al Pacino, Robert De Niro", "1995", "02:50:00", "http://127.0.0.1/posters/heat_big.jpg",
            "http://127.0.0.1/backdrops/heat.jpg" }));
    // Empty, non-object, garbage, or an info field that is an empty array or null all give a
    // default VodInfo, never an exception.
    for (const char *body : { "", "[]", "{\"info\":[]}", "{\"info\":null}", "garbage" })
        EXPECT_EQ(XtreamClient::parseVodInfo(body), VodInfo()) << body;
}

// One line per episode, checking that each sits under its own season.
QStringList episodeLines(SeriesInfo &info)
{
    QStringList lines;
    // QMap iteration goes through seasons in ascending key order, and each season's episodes in
    // their stored order.
    for (auto it = info.episodesBySeason.begin(); it != info.episodesBySeason.end(); ++it) {
        for (const Episode &e : *it) {
            EXPECT_EQ(e.season, it.key());
            lines << QStringLiteral("%1 s%2 e%3 %4 %5 %6 %7 %8")
                         .arg(e.id)
                         .arg(e.season)
                         .arg(e.number)
                         .arg(e.title, e.ext.value_or("-"), e.image.value_or("-"), e.plot.value_or("-"))
                         .arg(e.durationSecs ? QString::number(*e.durationSecs) : QStringLiteral("-"));
        }
    }
    // Emptying the episodes lets the caller compare the remaining fields with a SeriesInfo whose
    // episode map is empty.
    info.episodesBySeason.clear();
    return lines;
}

TEST(XtreamDetails, SeriesEpisodesBySeasonKeyOrAsAList)
{
    SeriesInfo info = XtreamClient::parseSeriesInfo(XtreamProvider::fixture("series_info.json"));
    // Within season 1 the episodes are ordered by number, 0 first, with both number-1 episodes
    // kept.
    EXPECT_EQ(episodeLines(info),
        QStringList({ "1003 s1 e0 E0 - - - -",
            "1001 s1 e1 The Wire S01E01 mkv http://127.0.0.1/stills/e1.jpg - 3540", "9001 s1 e1 E1 - - - -",
            "1002 s1 e2 The Wire S01E02 mkv http://127.0.0.1/stills/e2.jpg Second. 3600",
            "2001 s2 e1 E1 - - - -", "4001 s4 e2 Moved - - - -" }));
    EXPECT_EQ(info,
        (SeriesInfo { "Baltimore drug scene.", "http://127.0.0.1/covers/wire_big.jpg",
            "http://127.0.0.1/backdrops/wire.jpg", "8.6", "Crime", "2002-06-02", "Dominic West", {} }));

    SeriesInfo listed = XtreamClient::parseSeriesInfo(XtreamProvider::fixture("series_info_list.json"));
    // When episodes come as a list, each is grouped by its own season, and within a season by
    // number: id 12 (e1) comes before id 11 (e2).
    EXPECT_EQ(episodeLines(listed),
        QStringList({ "12 s1 e1 E1 - - - -", "11 s1 e2 E2 - - - -", "13 s3 e5 E5 - - - -" }));
    EXPECT_EQ(listed, SeriesInfo());
    // Episodes given as a string, an empty object or an empty array produce no seasons.
    for (const char *body : { R"({"episodes":"none"})", R"({"episodes":{}})", R"({"episodes":[]})" })
        EXPECT_TRUE(XtreamClient::parseSeriesInfo(body).episodesBySeason.isEmpty()) << body;
    // A top-level empty array is an empty SeriesInfo, not an error.
    EXPECT_EQ(XtreamClient::parseSeriesInfo("[]"), SeriesInfo());
    // Empty text, a bare JSON string and broken JSON all throw badData.
    for (const char *body : { "", "\"text\"", "{broken" })
        EXPECT_EQ(failureOf([&] { XtreamClient::parseSeriesInfo(body); }), "badData") << body;
}

TEST(XtreamDetails, FirstTextTakesTheFirstUsableKey)
{
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    ASSERT_EQ(parser
                  .parse(std::string(
                      R"({"a":null,"b":[],"c":"  <null> ","d":[" ","x"],"e":[" 7 "],"f":2.50,"g":{"k":1}})"))
                  .get_object()
                  .get(object),
        simdjson::SUCCESS);
    // Keys are tried in order. The missing key, null, the empty array and the padded "<null>" text
    // are all skipped, and the first element of ["7"] is trimmed to "7".
    EXPECT_EQ(XtreamClient::firstText(&object, { "missing", "a", "b", "c", "e" }), OptText("7"));
    // An array whose first element is blank is skipped without looking at "x"; the number 2.50 is
    // written as "2.5".
    EXPECT_EQ(XtreamClient::firstText(&object, { "d", "f" }), OptText("2.5"));
    // An object value and a null are both unusable, so nothing is found.
    EXPECT_EQ(XtreamClient::firstText(&object, { "g", "a" }), std::nullopt);
    // A null object pointer yields an absent value.
    EXPECT_EQ(XtreamClient::firstText(nullptr, { "f" }), std::nullopt);
}

// Each text the client reads keeps its first KB, cut between characters: names and titles
// a few, descriptions tens.
TEST(XtreamReaders, LongTextsAreCutAtACharacter)
{
    using namespace XtreamClient;
    const struct {
        const char *label;
        qsizetype limit;
        const char *before;
        const char *after;
        std::function<OptText(const QByteArray &)> read;
    } rows[] = {
        { "stream name", TextBounds::kName, R"([{"stream_id":1,"name":")", R"("}])",
            [](const QByteArray &body) { return decodeMediaItems(body, ContentType::live).value(0).name; } },
        { "decoded stream name", TextBounds::kName, R"([{"stream_id":1,"name":")", R"("}])",
            [](const QByteArray &body) { return decodeStreams(body).value(0).name; } },
        { "category name", TextBounds::kName, R"([{"category_id":"1","category_name":")", R"("}])",
            [](const QByteArray &body) { return decodeCategories(body).value(0).name; } },
        { "episode title", TextBounds::kName, R"({"episodes":{"1":[{"id":"7","title":")", R"("}]}})",
            [](const QByteArray
                    &body) { return parseSeriesInfo(body).episodesBySeason.value(1).value(0).title; } },
        { "movie plot", TextBounds::kLongText, R"({"info":{"plot":")", R"("}})",
            [](const QByteArray &body) { return parseVodInfo(body).plot; } },
    };
    for (const auto &row : rows) {
        // é is 2 bytes and the emoji 4 bytes in UTF-8, so the bound falls inside characters of
        // different widths.
        for (const QString &character : { u"é"_qs, u"😀"_qs }) {
            const LongText text = longText(row.limit, "abc", character);
            EXPECT_EQ(row.read(row.before + text.utf8 + row.after), OptText(text.kept)) << row.label;
        }
    }
}

// An id of an element that was dropped reads as empty.
OptText presentIfNotEmpty(const QString &text)
{
    // Turns a plain QString id into an OptText, so id rows share the reader type of the other
    // rows.
    return text.isEmpty() ? OptText() : OptText(text);
}

// Addresses, ids and short values longer than any real one are dropped whole, never cut;
// one that just fits is kept.
TEST(XtreamReaders, AddressesIdsAndValuesTooLongToBeRealAreDropped)
{
    using namespace XtreamClient;
    const auto live
        = [](const QByteArray &body) { return decodeMediaItems(body, ContentType::live).value(0); };
    const auto episode
        = [](const QByteArray &body) { return parseSeriesInfo(body).episodesBySeason.value(1).value(0); };
    const struct {
        const char *label;
        TextBounds::Bound bound;
        const char *before;
        const char *after;
        std::function<OptText(const QByteArray &)> read;
    } rows[] = {
        { "stream icon", TextBounds::kAddress, R"([{"stream_id":1,"stream_icon":")", R"("}])",
            [&](const QByteArray &body) { return live(body).logo; } },
        { "guide id", TextBounds::kAddress, R"([{"stream_id":1,"epg_channel_id":")", R"("}])",
            [&](const QByteArray &body) { return live(body).epgId; } },
        { "stream id", TextBounds::kAddress, R"([{"stream_id":")", R"("}])",
            [&](const QByteArray &body) { return presentIfNotEmpty(live(body).id); } },
        { "category id", TextBounds::kAddress, R"([{"stream_id":1,"category_id":")", R"("}])",
            [&](const QByteArray &body) {
            const QString id = live(body).categoryId;
            // A category id that was dropped makes the item carry PseudoCategory::uncategorized,
            // which is mapped to empty here so that it reads as absent.
            return presentIfNotEmpty(id == PseudoCategory::uncategorized ? QString() : id);
        } },
        { "series cover", TextBounds::kAddress, R"([{"series_id":1,"cover":")", R"("}])",
            [](const QByteArray &body) { return decodeMediaItems(body, ContentType::series).value(0).logo; } },
        { "container extension", TextBounds::kValue, R"([{"stream_id":1,"container_extension":")", R"("}])",
            [&](const QByteArray &body) { return live(body).ext; } },
        { "episode id", TextBounds::kAddress, R"({"episodes":{"1":[{"id":")", R"("}]}})",
            [&](const QByteArray &body) { return presentIfNotEmpty(episode(body).id); } },
        { "episode image", TextBounds::kAddress, R"({"episodes":{"1":[{"id":"7","info":{"movie_image":")",
            R"("}}]}})", [&](const QByteArray &body) { return episode(body).image; } },
        { "movie poster", TextBounds::kAddress, R"({"info":{"movie_image":")", R"("}})",
            [](const QByteArray &body) { return parseVodInfo(body).poster; } },
        { "series backdrop", TextBounds::kAddress, R"({"info":{"backdrop_path":")", R"("}})",
            [](const QByteArray &body) { return parseSeriesInfo(body).backdrop; } },
    };
    for (const auto &row : rows) {
        // longest is exactly bound.bytes digits long and must be kept whole.
        const QByteArray longest(row.bound.bytes, '1');
        EXPECT_EQ(row.read(row.before + longest + row.after), OptText(QString::fromLatin1(longest)))
            << row.label;
        // One byte more and the value is dropped entirely rather than cut back to the bound.
        EXPECT_EQ(row.read(row.before + longest + '1' + row.after), std::nullopt) << row.label;
    }
}

} // namespace
