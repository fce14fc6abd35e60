/*
 * Tests how portal JSON becomes Playlist and DeviceResponse records. It covers lenient id reading,
 * trimmed or defaulted texts, rejection of anything but an object, and dropping a broken device
 * part while keeping the rest. It also covers a round trip through toJson and the length bounds on
 * texts. Each test feeds raw bytes to playlistFromPortalJson or deviceResponseFromPortalJson and
 * compares the result with records built from default-constructed values.
 */
#include "LongText.h"
#include "model/JsonForms.h"
#include "model/TextBounds.h"

#include <QJsonDocument>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(PortalForms, playlistIdReadsLenientDecimalOrZero)
{
    // Each pair holds a raw JSON value for "id" and the id expected. Quoted, padded or signed
    // integers and whole numbers such as 12.0 or true are read. Fractions, objects, arrays, null,
    // "null", 1e20 and a 20-digit string past qint64's range all give 0.
    const std::pair<const char *, qint64> cases[] = { { "12", 12 }, { "\" 12 \"", 12 }, { "\"+12\"", 12 },
        { "12.0", 12 }, { "true", 1 }, { "\"-4\"", -4 }, { "\"12a\"", 0 }, { "\"\"", 0 }, { "\"null\"", 0 },
        { "12.5", 0 }, { "{}", 0 }, { "null", 0 }, { "1e20", 0 }, { "\"99999999999999999999\"", 0 },
        { "[12]", 0 } };
    for (const auto &[json, expected] : cases) {
        // The case's text is spliced in unparsed after "id":, so it reaches the parser exactly as
        // written.
        const auto playlist = playlistFromPortalJson(QByteArray("{\"id\": ") + json + "}");
        // A bad id never loses the record: only the id falls back to 0.
        ASSERT_TRUE(playlist.has_value()) << json;
        EXPECT_EQ(playlist->id, expected) << json;
    }
}

TEST(PortalForms, playlistFieldsAreTrimmedTextOrTheirDefaults)
{
    // A null name and a whitespace-only url read the same as default-constructed fields, so only
    // the id differs from a default Playlist.
    Playlist defaults;
    defaults.id = 12;
    EXPECT_EQ(playlistFromPortalJson(R"({"id": "12", "name": null, "url": " "})"), defaults);
    EXPECT_EQ(defaults.type, QStringLiteral("m3u"));
    // The name is trimmed, a numeric username becomes the text "1234" and "NULL" is kept as given.
    // The lowercase "null" for epg_url reads as absent, which is the last field of the expected
    // record.
    const auto playlist = playlistFromPortalJson(R"({"id": 3, "name": " Sports ", "type": "xtream",
        "url": "http://u", "host": "h:8080", "username": 1234, "password": "NULL", "epg_url": "null"})");
    EXPECT_EQ(
        playlist, (Playlist { 3, "Sports", "xtream", "http://u", "h:8080", "1234", "NULL", std::nullopt }));
}

TEST(PortalForms, onlyObjectsAreRecords)
{
    // Empty input, a cut-off object, HTML and every non-object JSON value give nullopt from both
    // parsers.
    for (const char *json : { "[]", "\"x\"", "12", "null", "", "{\"id\":", "<html>" }) {
        EXPECT_EQ(playlistFromPortalJson(json), std::nullopt) << json;
        EXPECT_EQ(deviceResponseFromPortalJson(json), std::nullopt) << json;
    }
    // A null mac and an empty notice leave the device equal to a default one, so an empty notice
    // counts as absent.
    EXPECT_EQ(deviceResponseFromPortalJson(R"({"mac": null, "notice": ""})"), DeviceResponse {});
}

TEST(PortalForms, deviceAnswerReadsEveryField)
{
    // device_key arrives as a number and is expected back as text. The notice is trimmed and a
    // null apk_url becomes nullopt.
    const auto device = deviceResponseFromPortalJson(R"({"mac": "AA:BB", "device_key": 778899,
        "notice": " Hello ", "site_url": "http://site", "playlists": [{"id": 1, "name": "A"}, {"id": "2"}],
        "app": {"latest_version": "1.2.0", "apk_url": null, "force_update": true},
        "support": {"whatsapp": "+212", "email": "help@x"}})");
    DeviceResponse expected { "AA:BB", "778899", "Hello", "http://site", { Playlist {}, Playlist {} },
        AppInfo { "1.2.0", std::nullopt, true }, Support { "+212", "help@x" } };
    // Designated initializers leave every other playlist field at its default, so only id and name
    // are set; the second entry sets only its id, read from the text "2".
    expected.playlists[0] = Playlist { .id = 1, .name = "A" };
    expected.playlists[1].id = 2;
    EXPECT_EQ(device, expected);
}

TEST(PortalForms, brokenDevicePartsAreDroppedAlone)
{
    // Each row gives the expected playlist count and whether app and support survive. A non-array
    // playlists value or any non-object entry empties the whole list. An app or support of the
    // wrong shape, or holding a field of the wrong type, is dropped alone.
    const struct {
        const char *json;
        qsizetype playlists;
        bool hasApp, hasSupport;
    } cases[] = {
        { R"({"mac":"m","playlists":[{"id":1}],"app":{},"support":{}})", 1, true, true },
        { R"({"mac":"m","playlists":{"id":1},"app":{}})", 0, true, false },
        { R"({"mac":"m","playlists":[{"id":1},"x",{"id":2}],"support":{}})", 0, false, true },
        { R"({"mac":"m","playlists":null})", 0, false, false },
        { R"({"mac":"m","playlists":[{}],"app":{"force_update":"yes"},"support":{}})", 1, false, true },
        { R"({"mac":"m","app":"1.2","support":[]})", 0, false, false },
        { R"({"mac":"m","app":{"latest_version":"2"},"support":{"email":5}})", 0, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto device = deviceResponseFromPortalJson(c.json);
        ASSERT_TRUE(device.has_value());
        EXPECT_EQ(device->playlists.size(), c.playlists);
        EXPECT_EQ(device->app.has_value(), c.hasApp);
        EXPECT_EQ(device->support.has_value(), c.hasSupport);
        // The mac is read in every row, so a broken part never spoils the fields beside it.
        EXPECT_EQ(device->mac, QStringLiteral("m"));
    }
}

TEST(PortalForms, cachedDeviceAnswerRoundTrips)
{
    // The id 9007199254740993 is 2^53+1, which a double cannot hold exactly, so the round trip
    // must keep integers exact. The spaces around " 1.2 " are expected back unchanged, so the app
    // version is not trimmed on read.
    const DeviceResponse device { "00:1A:2B", "k-1", QStringLiteral("Maintenance à 22h"), std::nullopt,
        { Playlist { 9007199254740993, "Big", "xtream", std::nullopt, "h", "u", "p", "http://epg" },
            Playlist {
                -1, "", "m3u", "http://list", std::nullopt, std::nullopt, std::nullopt, std::nullopt } },
        AppInfo { " 1.2 ", std::nullopt, false }, Support { std::nullopt, "a@b" } };
    // A default DeviceResponse must round-trip too, so absent fields written by toJson read back
    // as absent.
    for (const DeviceResponse &value : { device, DeviceResponse {} })
        EXPECT_EQ(deviceResponseFromPortalJson(QJsonDocument(toJson(value)).toJson()), value);
}

// The record's texts keep their first KB, cut between characters.
TEST(PortalForms, longDeviceTextsAreCutAtACharacter)
{
    // Each row names the field and holds its oversized text, where utf8 is what is sent and kept
    // is what must remain. It also holds the JSON around the text and a reader for the field,
    // since the fields differ in nesting and optionality.
    const struct {
        const char *label;
        LongText text;
        const char *before;
        const char *after;
        std::function<QString(const DeviceResponse &)> read;
    } rows[] = {
        { "notice", longText(TextBounds::kMessage, "abc", u"😀"_qs), R"({"notice":")", R"("})",
            [](const DeviceResponse &device) { return device.notice.value_or(QString()); } },
        { "mac", longText(TextBounds::kMessage, "ab", u"€"_qs), R"({"mac":")", R"("})",
            [](const DeviceResponse &device) { return device.mac; } },
        { "playlist name", longText(TextBounds::kName, "abc", u"é"_qs), R"({"playlists":[{"name":")",
            R"("}]})", [](const DeviceResponse &device) { return device.playlists.value(0).name; } },
        { "support email", longText(TextBounds::kMessage, "abc", u"😀"_qs, true), R"({"support":{"email":")",
            R"("}})",
            [](const DeviceResponse
                    &device) { return device.support.value_or(Support {}).email.value_or(QString()); } },
    };
    for (const auto &row : rows) {
        // The text's bytes are spliced in unescaped between before and after.
        const auto device = deviceResponseFromPortalJson(row.before + row.text.utf8 + row.after);
        ASSERT_TRUE(device) << row.label;
        EXPECT_EQ(row.read(*device), row.text.kept) << row.label;
    }
}

// A playlist's addresses and credentials longer than any real one are dropped, never cut.
TEST(PortalForms, PlaylistAddressesTooLongToBeRealAreDropped)
{
    // A value of exactly kAddress.bytes must be kept whole; one byte more must drop the field.
    const QByteArray longest(TextBounds::kAddress.bytes, 'h');
    for (const char *key : { "url", "host", "username", "password", "epg_url" }) {
        // The lambda builds a one-playlist device with only `key` set, then returns all five
        // address fields so either check can look at each one.
        const auto read = [&](const QByteArray &value) {
            const auto device = deviceResponseFromPortalJson(
                R"({"playlists":[{"id":1,")" + QByteArray(key) + R"(":")" + value + R"("}]})");
            const Playlist playlist = device.value_or(DeviceResponse {}).playlists.value(0);
            return QList<OptText> { playlist.url, playlist.host, playlist.username, playlist.password,
                playlist.epg_url };
        };
        // Contains: the full-length value lands in whichever field `key` names.
        EXPECT_TRUE(read(longest).contains(OptText(QString::fromLatin1(longest)))) << key;
        // Five empty fields: the over-long value is dropped rather than cut, and the other four
        // were never sent.
        EXPECT_EQ(read(longest + 'h'), QList<OptText>(5)) << key;
    }
}

} // namespace
