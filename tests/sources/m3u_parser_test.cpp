/*
 * Tests the M3U playlist parser by collecting every entry it emits and comparing the list with
 * entries built by hand. Small helpers build those entries from C strings, load fixture files and
 * let gtest print entries when a comparison fails. The cases cover whole provider fixtures, a
 * table of malformed lines, and a random comparison of the attribute scan against a regular
 * expression. They also cover the size bounds from TextBounds, and cutting the text into pieces
 * that must parse exactly like the whole text.
 */
#include "LongText.h"
#include "model/TextBounds.h"
#include "sources/M3uParser.h"
#include "TestPaths.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using M3uParser::Entry;

// Prints an entry as one brace-wrapped record with " | " between fields, "-" for each absent
// optional field and catch-up as mode/days, so a failed EXPECT_EQ on entries shows readable
// values.
void PrintTo(const Entry &entry, std::ostream *os)
{
    *os << "{" << entry.name.toStdString() << " | " << entry.logo.value_or(u"-"_qs).toStdString() << " | "
        << entry.group.value_or(u"-"_qs).toStdString() << " | " << entry.tvgId.value_or(u"-"_qs).toStdString()
        << " | " << entry.url.toStdString() << " | "
        << (entry.catchup ? entry.catchup->mode.toStdString() + "/" + std::to_string(entry.catchup->days)
                          : "-")
        << "}";
}

namespace {

// parse hands over each finished entry through the callback in text order, so appending them
// yields a list that QList equality can compare with an expected list, order included.
QList<Entry> parseAll(QByteArrayView bytes)
{
    QList<Entry> entries;
    M3uParser::parse(bytes, [&](Entry &&entry) { entries.append(std::move(entry)); });
    return entries;
}

// A file that fails to open is reported as a non-fatal expectation naming the file; readAll then
// yields no bytes, so the calling test fails on its comparison instead of stopping.
QByteArray fixture(const char *name)
{
    QFile file(testDataPath(QStringLiteral("m3u/") + QLatin1StringView(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A null pointer means the field is absent, while any non-null pointer, even to an empty string,
// gives a present value.
OptText opt(const char *text)
{
    return text ? OptText(QString::fromUtf8(text)) : std::nullopt;
}

// Leaves catchup unset; withCatchup adds it, so the two calls nest inside the initializer lists
// below.
Entry entry(const char *name, const char *url, const char *logo = nullptr, const char *group = nullptr,
    const char *tvgId = nullptr)
{
    return Entry { .name = QString::fromUtf8(name),
        .logo = opt(logo),
        .group = opt(group),
        .tvgId = opt(tvgId),
        .url = QString::fromUtf8(url) };
}

// Takes the entry by value and returns the changed copy, so it can wrap an entry(...) call in
// place; the Catchup fields are days, mode and source, in that order.
Entry withCatchup(Entry entry, qint64 days, const char *mode, OptText source = std::nullopt)
{
    entry.catchup = Catchup { days, QString::fromLatin1(mode), source };
    return entry;
}

TEST(M3uParser, ReadsAProviderPlaylist)
{
    // The expected entries are in file order. The last one gets its name from the last path
    // segment of its address, "123.ts", without the "?token=x" query.
    const QList<Entry> expected = {
        withCatchup(entry("France Info HD", "http://127.0.0.1:8080/live/u/p/101.ts",
                        "http://127.0.0.1:8080/logo/news1.png", "FR | News", "news1.fr"),
            1, "shift"),
        withCatchup(entry("Sport 1", "http://127.0.0.1:8080/live/u/p/102.ts",
                        "http://127.0.0.1:8080/logo/s1.png", "Sports", "sport1"),
            5, "default", "http://127.0.0.1:8080/ts/{utc}/102.ts"),
        entry("Radio Jazz", "http://127.0.0.1:8080/radio/jazz.mp3", nullptr, "Radio"),
        entry("No Group Channel", "rtmp://127.0.0.1/live/stream7"),
        entry("The Film (2020)", "http://127.0.0.1:8080/MOVIE/u/p/5001.mkv", "http://127.0.0.1:8080/p/1.jpg",
            "VOD | Drama"),
        entry("Dark City S01E02", "http://127.0.0.1:8080/series/u/p/9002.mp4",
            "http://127.0.0.1:8080/c/9.jpg", "Series | Crime"),
        entry("Dark City S01E01", "http://127.0.0.1:8080/series/u/p/9001.mp4",
            "http://127.0.0.1:8080/c/9b.jpg", "Series | Crime"),
        entry("Dark City Special", "http://127.0.0.1:8080/series/u/p/9003.mp4", nullptr, "Series | Crime"),
        entry("123.ts", "http://127.0.0.1:8080/live/u/p/123.ts?token=x"),
    };
    // a byte-order mark and other line ends do not matter
    for (const char *name : { "provider.m3u", "provider_bom_crlf.m3u", "provider_cr.m3u" })
        EXPECT_EQ(parseAll(fixture(name)), expected) << name;
}

// One quirk row: a label printed on failure, the raw playlist bytes, and the entries expected in
// order.
struct QuirkCase {
    const char *label;
    QByteArray text;
    QList<Entry> expected;
};

const QuirkCase kQuirks[] = {
    { "quoted_comma", "#EXTINF:-1 tvg-name=\"Doe, John\" group-title=\"News\",The Title\nhttp://h/1",
        { entry("The Title", "http://h/1", nullptr, "News") } },
    { "blank_title_takes_tvg_name", "#EXTINF:-1 tvg-name=\"  Tvg Name \",  \t \nhttp://h/1",
        { entry("Tvg Name", "http://h/1") } },
    { "name_from_address", "#EXTINF:-1,   \nhttp://h/live/123.ts?token=x",
        { entry("123.ts", "http://h/live/123.ts?token=x") } },
    { "name_from_address_trailing_slash", "http://h/a/b//", { entry("b", "http://h/a/b//") } },
    { "address_without_name", "http://h/?a=b", { entry("", "http://h/?a=b") } },
    { "case_insensitive", "#extinf:-1 TVG-LOGO=\"L\" Group-Title=\"\" TVG-ID=\"id\",T\nhttp://h/1",
        { entry("T", "http://h/1", "L", nullptr, "id") } },
    { "extgrp_only_without_group_title",
        "#EXTGRP:Sports\n#EXTINF:-1,A\nhttp://h/a\n#EXTINF:-1,B\nhttp://h/b\n"
        "#EXTGRP:Sports\n#EXTINF:-1 group-title=\"News\",C\nhttp://h/c",
        { entry("A", "http://h/a", nullptr, "Sports"), entry("B", "http://h/b"),
            entry("C", "http://h/c", nullptr, "News") } },
    { "extgrp_survives_info_line_and_empty_rest_clears",
        "#EXTGRP: Kids \n#extgrp:\t\n#EXTINF:-1,A\nhttp://h/a\n"
        "#EXTGRP:Kids\n#EXTINF:-1,B\n#EXTINF:-1,C\nhttp://h/c",
        { entry("A", "http://h/a"), entry("C", "http://h/c", nullptr, "Kids") } },
    { "catchup_modes",
        "#EXTINF:-1 catchup=\"Flussonic\",A\nhttp://h/a\n#EXTINF:-1 catchup=\"append\",B\nhttp://h/b\n"
        "#EXTINF:-1 catchup=\"shift\" catchup-days=\"0\",C\nhttp://h/c\n"
        "#EXTINF:-1 catchup-type=\"xc\" catchup-days=\"abc\",D\nhttp://h/d\n"
        "#EXTINF:-1 catchup=\"default\" timeshift=\"7\" catchup-source=\"s\",E\nhttp://h/e\n"
        "#EXTINF:-1 catchup-days=\"3\",F\nhttp://h/f",
        { withCatchup(entry("A", "http://h/a"), 1, "shift"), entry("B", "http://h/b"),
            withCatchup(entry("C", "http://h/c"), 1, "shift"), withCatchup(entry("D", "http://h/d"), 1, "xc"),
            withCatchup(entry("E", "http://h/e"), 7, "default", u"s"_qs), entry("F", "http://h/f") } },
    { "later_attribute_wins",
        "#EXTINF:-1 tvg-logo=\"a\" tvg-logo=\"b\" tvg-id=\"x\" tvg-id=\"\",T\nhttp://h/1",
        { entry("T", "http://h/1", "b") } },
    { "attribute_typos",
        "#EXTINF:-1 tvg-logo = \"spaced\" group-title='single' tvg-id=bare,T\nhttp://h/1\n"
        "#EXTINF:-1 tvg-logo=\"open,T\nhttp://h/2",
        { entry("T", "http://h/1", "spaced"), entry("T", "http://h/2") } },
    { "stray_quote_ends_at_last_comma",
        "#EXTINF:-1 tvg-id=\"a.b\" tvg-name=\"12\" TV\" group-title=\"News\" tvg-logo=\"http://h/l.png\",Real Title\nhttp://h/1",
        { entry("Real Title", "http://h/1", "http://h/l.png", "News", "a.b") } },
    { "value_spans_next_key", "#EXTINF:-1 tvg-name=\"x group-title=\"Y\",\nhttp://h/1",
        { entry("x group-title=", "http://h/1") } },
    { "no_header_and_odd_addresses",
        "  rtmp://h/app/stream  \nchannel.ts\nudp://@239.0.0.1:1234\n#EXTINF:-1,Last",
        { entry("stream", "rtmp://h/app/stream"), entry("channel.ts", "channel.ts"),
            entry("@239.0.0.1:1234", "udp://@239.0.0.1:1234") } },
    { "options_and_comments_keep_pending",
        "#EXTINF:-1,A\n#EXTVLCOPT:http-referrer=x\n# note\n\n   \nhttp://h/a", { entry("A", "http://h/a") } },
    { "info_line_without_colon", "#EXTINF-1 tvg-logo=\"x\",Title\nhttp://h/1",
        { entry("Title", "http://h/1") } },
    { "info_line_colon_last", "#EXTINF:\nhttp://h/n", { entry("n", "http://h/n") } },
    { "first_colon_in_title", "#EXTINF,Title: Part 2\nhttp://h/p", { entry("p", "http://h/p") } },
    { "byte_order_mark_on_any_line", "#EXTM3U\n\xEF\xBB\xBF#EXTINF:-1,A\n\xEF\xBB\xBFhttp://h/a",
        { entry("A", "http://h/a") } },
    { "unicode_white_space",
        "\xC2\xA0#EXTINF:-1 tvg-id\xE2\x80\x83=\xC2\xA0\"id\",\xE3\x80\x80"
        "A\xE3\x80\x80\nhttp://h/a\xC2\x85",
        { entry("\xE3\x80\x80"
                "A",
            "http://h/a", nullptr, nullptr, "id") } },
    { "quote_with_mark_is_no_quote", "#EXTINF:-1 tvg-name=\"a\"\xCC\x81,T\nhttp://h/1",
        { entry("T", "http://h/1") } },
    { "comma_with_mark_is_no_comma", "#EXTINF:-1 tvg-name=\"n\",\xCC\x81T\nhttp://h/1",
        { entry("n", "http://h/1") } },
    { "upper_casing_beyond_ascii", "#ext\xC4\xB1nf:-1,Dotless\nhttp://h/1",
        { entry("Dotless", "http://h/1") } },
    { "hash_with_mark_is_an_address", "#\xCC\x81x", { entry("#\xCC\x81x", "#\xCC\x81x") } },
    { "invalid_utf8_replaced",
        "#EXTINF:-1,A\xFF"
        "B\nhttp://h/1",
        { entry("A\xEF\xBF\xBD"
                "B",
            "http://h/1") } },
};

// A byte-order mark is stripped at the start of a line, but one that follows the comma stays in
// the name as U+FEFF.
TEST(M3uParser, KeepsAByteOrderMarkInsideAField)
{
    const QList<Entry> entries = parseAll("#EXTINF:-1,\xEF\xBB\xBFT\nhttp://h/1");
    // ASSERT stops the test before front() could be called on an empty list.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front().name, QString(QChar(0xFEFF)) + u'T');
}

TEST(M3uParser, QuirksGiveTheExpectedEntries)
{
    // EXPECT rather than ASSERT, so every failing row is reported with its label instead of only
    // the first one.
    for (const QuirkCase &row : kQuirks)
        EXPECT_EQ(parseAll(row.text), row.expected) << row.label;
}

// The attribute text between the first colon and the dividing comma, and the trimmed title after
// that comma.
struct ReferenceSplit {
    QString attributes;
    QString title;
};

// Attribute part and title as the quote-aware comma scan finds them (ASCII lines only).
ReferenceSplit referenceSplit(const QString &line)
{
    // With no colon, indexOf returns -1, so the scan starts at index 0. For example, in
    // #EXTINF:a="v,w",T the quote toggling skips the comma inside "v,w", which gives the
    // attributes a="v,w" and the title T.
    const qsizetype colon = line.indexOf(u':');
    bool quoted = false;
    for (qsizetype i = colon + 1; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u',' && !quoted)
            return { line.mid(colon + 1, i - colon - 1), line.mid(i + 1).trimmed() };
    }
    // Unbalanced quotes leave every comma looking quoted, so the last comma after the colon
    // divides instead; this matches the quirk row stray_quote_ends_at_last_comma.
    const qsizetype last = line.lastIndexOf(u',');
    if (last > colon)
        return { line.mid(colon + 1, last - colon - 1), line.mid(last + 1).trimmed() };
    // When no comma follows the colon, the whole rest is attributes and the title is empty.
    return { line.mid(colon + 1), QString() };
}

// What the attribute pattern yields through a regular expression engine.
Entry referenceEntry(const QString &line)
{
    // A key is made of letters, digits, '_' and '-', with optional white space around '=' and a
    // double-quoted value that contains no quote. Single-quoted and bare values never match.
    static const QRegularExpression pattern(uR"re(([A-Za-z0-9_-]+)\s*=\s*"([^"]*)")re"_qs);
    const ReferenceSplit split = referenceSplit(line);
    QHash<QString, OptText> values;
    // globalMatch scans left to right without overlap, and insert replaces an earlier key, so a
    // later attribute wins. Keys are lowercased so case is ignored, and an empty trimmed value is
    // stored as absent, which clears an earlier value.
    for (const QRegularExpressionMatch &match : pattern.globalMatch(split.attributes)) {
        const QString value = match.captured(2).trimmed();
        values.insert(match.captured(1).toLower(), value.isEmpty() ? OptText() : OptText(value));
    }
    Entry entry { .name = split.title.isEmpty() ? values.value(u"tvg-name"_qs).value_or(QString())
                                                : split.title,
        .logo = values.value(u"tvg-logo"_qs),
        .group = values.value(u"group-title"_qs),
        .tvgId = values.value(u"tvg-id"_qs),
        .url = u"http://h/x"_qs };
    if (entry.name.isEmpty())
        entry.name = u"x"_qs;
    return entry;
}

TEST(M3uParser, AttributeScanAgreesWithTheRegularExpression)
{
    static const char *const kTokens[] = { "tvg-logo", "group-title", "TVG-ID", "tvg-name", "x", "=", " ",
        "\t", "\"", "\"a b\"", ",", "-1", "\"\"", " = ", "\"v,w\"", "_k", ":" };
    // The fixed seed 7 makes the 20000 lines the same on every run, so a failing line can be
    // reproduced.
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        QByteArray line = "#EXTINF:";
        // From 0 to 13 tokens; 0 gives a bare "#EXTINF:". The token mix of keys, quotes, commas,
        // colons and spaces produces the quoting and splitting corner cases.
        const int count = random.bounded(14);
        for (int i = 0; i < count; ++i)
            line += kTokens[random.bounded(int(std::size(kTokens)))];
        const QList<Entry> entries = parseAll(line + "\nhttp://h/x");
        // Every generated line is followed by an address, so exactly one entry must come out.
        // ASSERT stops at the first mismatch and prints the line.
        ASSERT_EQ(entries.size(), 1);
        ASSERT_EQ(entries.front(), referenceEntry(QString::fromLatin1(line))) << line.constData();
    }
}

// Names and groups keep their first few KB, cut between characters.
TEST(M3uParser, LongNamesAndGroupsAreCutAtACharacter)
{
    // Each LongText holds the input bytes (utf8) and the text expected to survive (kept). The
    // differing prefixes and character widths move the byte bound to different offsets inside a
    // character.
    const LongText euros = longText(TextBounds::kName, "ab", u"€"_qs);
    const LongText faces = longText(TextBounds::kName, "abc", u"😀"_qs);
    const struct {
        const char *label;
        QByteArray text;
        Entry expected;
    } rows[] = {
        { "title", "#EXTINF:-1," + euros.utf8 + "\nhttp://h/1",
            Entry { .name = euros.kept, .url = "http://h/1" } },
        { "tvg-name", "#EXTINF:-1 tvg-name=\"" + faces.utf8 + "\",\nhttp://h/1",
            Entry { .name = faces.kept, .url = "http://h/1" } },
        { "group-title", "#EXTINF:-1 group-title=\"" + euros.utf8 + "\",A\nhttp://h/1",
            Entry { .name = "A", .group = euros.kept, .url = "http://h/1" } },
        { "#EXTGRP", "#EXTGRP:" + faces.utf8 + "\nhttp://h/1",
            Entry { .name = "1", .group = faces.kept, .url = "http://h/1" } },
    };
    // In the #EXTGRP row no title is given, so the name "1" comes from the address.
    for (const auto &row : rows)
        EXPECT_EQ(parseAll(row.text), QList<Entry> { row.expected }) << row.label;
}

// An address, a guide id or a catch-up value longer than any real one is dropped, never
// cut: a cut one would name something else.
TEST(M3uParser, AddressesAndValuesTooLongToBeRealAreDropped)
{
    const QByteArray longest = "http://h/" + QByteArray(TextBounds::kAddress.bytes - 9, 'a');
    const QByteArray tooLong = longest + 'a';
    // kValue.bytes zeros plus '7' is one byte over the value bound, so the days value is dropped
    // and falls back to 1, as catchup-days="0" does.
    const QByteArray days = QByteArray(TextBounds::kValue.bytes, '0') + '7';
    const struct {
        const char *label;
        QByteArray text;
        QList<Entry> expected;
    } rows[] = {
        { "longest address", "#EXTINF:-1,A\n" + longest, { Entry { .name = "A", .url = longest } } },
        { "stream address", "#EXTINF:-1,A\n" + tooLong + "\nhttp://h/2",
            { Entry { .name = "2", .url = "http://h/2" } } },
        { "logo", "#EXTINF:-1 tvg-logo=\"" + tooLong + "\",A\nhttp://h/1",
            { Entry { .name = "A", .url = "http://h/1" } } },
        { "guide id", "#EXTINF:-1 tvg-id=\"" + tooLong + "\",A\nhttp://h/1",
            { Entry { .name = "A", .url = "http://h/1" } } },
        { "catch-up source",
            "#EXTINF:-1 catchup=\"default\" catchup-source=\"" + tooLong + "\",A\nhttp://h/1",
            { Entry { .name = "A", .url = "http://h/1" } } },
        { "catch-up days", "#EXTINF:-1 catchup=\"shift\" catchup-days=\"" + days + "\",A\nhttp://h/1",
            { withCatchup(Entry { .name = "A", .url = "http://h/1" }, 1, "shift") } },
    };
    // In the stream address row the pending "A" is not given to the next address, which is named
    // "2" from its path.
    for (const auto &row : rows)
        EXPECT_EQ(parseAll(row.text), row.expected) << row.label;
}

TEST(M3uParser, PiecesParseLikeTheWholeText)
{
    // Three fixtures followed by a tail that has a group, an info line without an address, and an
    // info line left dangling at the end of the text.
    QByteArray text = fixture("provider.m3u") + fixture("provider_cr.m3u") + fixture("provider_bom_crlf.m3u");
    text += "#EXTGRP:Tail\n#EXTINF:-1,Unfinished\n#EXTINF:-1,B\nhttp://h/b\n#EXTINF:-1,Dangling";
    const QList<Entry> whole = parseAll(text);
    // 28 is the 9 entries of each of the three fixtures plus "B"; "Unfinished" is replaced by B's
    // info line, and "Dangling" has no address.
    ASSERT_EQ(whole.size(), 28);
    // Up to 40 parts, more than the number of entries, so splitAtEntries must cope with too many
    // parts; it may return fewer pieces.
    for (int parts = 1; parts <= 40; ++parts) {
        const QList<QByteArrayView> pieces = M3uParser::splitAtEntries(text, parts);
        EXPECT_LE(pieces.size(), parts);
        QByteArray joined;
        QList<Entry> entries;
        for (QByteArrayView piece : pieces) {
            joined += piece;
            entries += parseAll(piece);
        }
        // The pieces are consecutive views that cover the text exactly, with nothing lost or
        // repeated.
        EXPECT_EQ(joined, text) << parts;
        // Parsing each piece alone must give the same entries, so no cut may separate an address
        // from the #EXTGRP and #EXTINF lines before it.
        EXPECT_EQ(entries, whole) << parts;
    }
}

} // namespace
