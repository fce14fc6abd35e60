/*
 * Loads hostile and oversized provider lists through Catalog::load and checks three things for
 * each row: the result, the longest main-thread stall and the peak memory growth. A loopback
 * server on its own thread streams each list. Every HostileRow names a provider kind, a factory
 * for a GeneratedList, and the expected item count or a refusal. sent() turns a GeneratedList into
 * a stream that builds the body about a MiB at a time from per-entry Segments, so nobody holds a
 * whole list. The fixture starts serving the current row before the body loads it, and the one
 * parameterized test runs once per row of kRows.
 */
#include "LoopStall.h"
#include "LoopbackServer.h"
#include "ManualClock.h"
#include "PeakMemory.h"
#include "TaskOutcome.h"
#include "TestHttp.h"
#include "model/TextBounds.h"
#include "sources/AppError.h"
#include "sources/Catalog.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Lists a provider could send to exhaust memory or the main thread, each loaded through the
// catalog from a loopback provider. Each row moves hundreds of MB through the network, the
// disk cache and the parser, so a row takes a few seconds.
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMiB = 1024 * 1024;
// Peak memory growth allowed while loading a hostile row: 1024 MiB.
constexpr qint64 kHostileBound = 1024 * kMiB;
// A list within the bounds is loaded; its cost grows with its size.
constexpr qint64 kAcceptedBound = 1536 * kMiB;
// Longest the main loop may be held during a load, as measured by LoopStall.
constexpr auto kLongestUiBlock = 200ms;
// Size of one long field, made of a single byte repeated so that it never has to be built in full.
constexpr qint64 kLongText = 50 * kMiB;

// A stretch of a list: `text` repeated `times` times, sent a piece at a time.
struct Segment {
    QByteArray text;
    // Repeat count. sizeOf multiplies the text size by it, so a 1-byte text with kLongText repeats
    // stands for 50 MiB of body.
    qint64 times = 1;
};
using Entry = QList<Segment>;

// The entries of a list: entry(i) for i = 0, 1, ... until one is empty or `bytes` are sent.
struct GeneratedList {
    QByteArray head;
    // Called by sent() with 0, 1, 2, ...; an empty Entry ends the list.
    std::function<Entry(qint64)> entry;
    // Cap on the head plus the entries, one MiB short of 512 MiB. An entry that would cross it is
    // not sent at all, and the tail is added after the cap.
    qint64 bytes = 512 * kMiB - kMiB;
    QByteArray tail;
};

// Bytes an entry will send, counting repeats. sent() uses it to test the cap before any of the
// entry goes out.
qint64 sizeOf(const Entry &entry)
{
    qint64 size = 0;
    for (const Segment &segment : entry)
        size += segment.text.size() * segment.times;
    return size;
}

// The list sent in pieces of about a MiB as the client reads, so no one holds it whole.
LoopbackResponse sent(GeneratedList list)
{
    // Cursor shared by the stream's calls. sent counts the bytes returned so far, next is the
    // index of the entry to ask for, and segment and left point into the current entry.
    struct State {
        GeneratedList list;
        qint64 sent = 0;
        qint64 next = 0;
        Entry entry;
        qint64 segment = 0;
        qint64 left = 0; // repeats of the segment still to send
        bool ended = false;
    };
    // Held by shared_ptr because the closure is copied into the response and every copy must
    // advance one cursor.
    auto state = std::make_shared<State>();
    state->list = std::move(list);
    LoopbackResponse response;
    response.stream = [state]() -> QByteArray {
        State &s = *state;
        // Only the first call starts with the head; every later piece starts empty.
        QByteArray piece = s.sent == 0 ? s.list.head : QByteArray();
        while (piece.size() < kMiB && !s.ended) {
            // True on the first call, where entry is empty and segment is 0. It is also true once
            // an entry's last segment is spent, so the next entry is fetched here.
            if (s.segment == s.entry.size()) {
                s.entry = s.list.entry(s.next++);
                s.segment = 0;
                // The whole entry is checked against the cap, so a list never ends mid-entry.
                // Example: with sent at the cap minus 10 bytes and a 200-byte entry next, the list
                // ends and only the tail follows.
                if (s.entry.isEmpty() || s.sent + piece.size() + sizeOf(s.entry) > s.list.bytes) {
                    s.ended = true;
                    piece += s.list.tail;
                    break;
                }
                s.left = s.entry.front().times;
            }
            const QByteArray &text = s.entry.at(s.segment).text;
            // Repeats that fill the piece to a MiB, at least one and at most what is left.
            // Example: a 1-byte text with 50 MiB of repeats and a 30-byte piece gives 1048546
            // repeats, bringing the piece to exactly 1 MiB. A text longer than the room left still
            // goes once, so a piece can pass a MiB by up to one text. qMax keeps an empty text
            // from dividing by zero.
            const qint64 times = std::clamp<qint64>((kMiB - piece.size()) / qMax(1, text.size()), 1, s.left);
            piece += text.repeated(times);
            s.left -= times;
            // Moves on once this segment's repeats are spent. After the last segment, segment
            // equals entry.size(), and the next turn fetches a new entry.
            if (s.left == 0 && ++s.segment < s.entry.size())
                s.left = s.entry.at(s.segment).times;
        }
        // After the end, every call returns an empty piece and sent stops growing.
        s.sent += piece.size();
        return piece;
    };
    return response;
}

QByteArray number(qint64 i)
{
    return QByteArray::number(i);
}

// A text of kLongText bytes.
Segment longText(char fill = 'a')
{
    return Segment { QByteArray(1, fill), kLongText };
}

// `count` entries made by `make`, then one ordinary channel.
std::function<Entry(qint64)> few(int count, std::function<Entry(qint64)> make)
{
    // Index count is the plain channel, so a row's expected items include it. Every index past it
    // returns an empty entry, which ends the list.
    return [count, make](qint64 i) -> Entry {
        if (i < count)
            return make(i);
        return i == count ? Entry { { "#EXTINF:-1,Plain\nhttp://h/live/plain.ts\n" } } : Entry();
    };
}

// A plausible channel, film or episode of a big provider list, about 200 bytes.
QByteArray plausibleEntry(qint64 i)
{
    const QByteArray n = number(i);
    // 300 consecutive entries share a group, cycling through 2500 groups.
    const QByteArray group = "Group " + number(i / 300 % 2500);
    const char *kinds[] = { "live", "movie", "series" };
    // One entry in ten is a film (i % 10 == 0) and one is an episode (i % 10 == 1). The other
    // eight are live, so 1,500,000 entries give the 1,200,000 live items the row expects.
    const char *kind = kinds[i % 10 == 0 ? 1 : i % 10 == 1 ? 2 : 0];
    // Episodes name show i / 40 and episode i % 40. For example, i = 41 is a series entry named
    // "Show 1 S01E1".
    const QByteArray name = i % 10 == 1 ? "Show " + number(i / 40) + " S01E" + number(i % 40)
                                        : "Channel " + n;
    return "#EXTINF:-1 tvg-id=\"c" + n + ".tv\" tvg-logo=\"http://127.0.0.1/logo/" + n
        + ".png\" group-title=\"" + group + "\"," + name + "\nhttp://127.0.0.1:8080/" + kind + "/user/pass/"
        + n + ".ts\n";
}

// Where the list goes: an M3U address, or the live streams, series or live categories of
// an Xtream-Codes provider.
enum class Provider { m3u, xtreamLive, xtreamSeries, xtreamCategories };

// One parameter of the test: what to serve, through which provider kind, and what the load must
// yield.
struct HostileRow {
    const char *name;
    Provider provider;
    std::function<GeneratedList()> list;
    // The items of the loaded section, or nothing when the list is refused as too large.
    std::optional<qsizetype> items;
    // Only the plausible list raises this to kAcceptedBound.
    qint64 memoryBound = kHostileBound;
};

// Lets gtest print a row by its name instead of its bytes.
void PrintTo(const HostileRow &row, std::ostream *out)
{
    *out << row.name;
}

GeneratedList m3u(std::function<Entry(qint64)> entry)
{
    // Head only and no tail: an M3U body simply stops after its last entry.
    return GeneratedList { "#EXTM3U\n", std::move(entry), 512 * kMiB - kMiB, {} };
}

// Entries of one short text each until the body cap (or until the text is empty).
GeneratedList m3uUpToTheCap(std::function<QByteArray(qint64)> text)
{
    return m3u([text](qint64 i) {
        const QByteArray made = text(i);
        // An empty text ends the list; any other text becomes a one-segment entry.
        return made.isEmpty() ? Entry() : Entry { { made } };
    });
}

GeneratedList xtreamUpToTheCap(std::function<QByteArray(qint64)> text)
{
    // Every element ends in a comma, so the tail "{}]" gives the last comma an element to precede
    // and closes the array. The generator never returns empty, so the list runs to the cap.
    return GeneratedList { "[", [text](qint64 i) { return Entry { { text(i) } }; }, 512 * kMiB - kMiB,
        "{}]" };
}

// Nine streams with `field` set to a long text, then one ordinary stream: an element of
// megabytes is no stream at all.
GeneratedList xtreamNineLong(const char *idKey, const char *field, char fill = 'a')
{
    const auto entry = [=](qint64 i) -> Entry {
        // Indexes 0 to 8 carry the long field, 9 is the plain stream, and 10 ends the list. The
        // plain stream is the one item these rows expect.
        if (i > 9)
            return {};
        if (i == 9)
            return { { R"({"stream_id":0,"series_id":0,"name":"Plain"},)" } };
        // The id key with a value from 1 to 9, so each long stream carries an id.
        const QByteArray id = "\"" + QByteArray(idKey) + "\":" + number(i + 1);
        return { { "{" + id + ",\"" + field + "\":\"" }, longText(fill), { "\"}," } };
    };
    return GeneratedList { "[", entry, 512 * kMiB - kMiB, "{}]" };
}

Entry longLogo(qint64 i)
{
    return { { "#EXTINF:-1 tvg-logo=\"http://h/" }, longText(),
        { "\",Ch\nhttp://h/live/" + number(i) + ".ts\n" } };
}

// Expected counts for rows built with few() include the plain channel. Three long logos give 4
// items and nine long guide ids give 10, while long stream addresses leave only the plain one.
// Rows with std::nullopt must be refused as too large.
const HostileRow kRows[] = {
    { "M3uThreeLongLogos", Provider::m3u, [] { return m3u(few(3, longLogo)); }, 4 },
    { "M3uNineLongLogos", Provider::m3u, [] { return m3u(few(9, longLogo)); }, 10 },
    { "M3uNineLongStreamAddresses", Provider::m3u,
        [] {
        return m3u(few(9, [](qint64) -> Entry { return { { "#EXTINF:-1,Ch\nhttp://h/live/" }, longText(), { "\n" } }; }));
    },
        1 },
    { "M3uNineLongGuideIds", Provider::m3u,
        [] {
        return m3u(few(9, [](qint64 i) -> Entry {
            return { { "#EXTINF:-1 tvg-id=\"" }, longText(), { "\",Ch\nhttp://h/live/" + number(i) + ".ts\n" } };
        }));
    },
        10 },
    { "M3uNineLongCatchupAttributes", Provider::m3u,
        [] {
        return m3u(few(9, [](qint64 i) -> Entry {
            // catchup-days is a 1 MiB run of the digit 7, placed ahead of a long catch-up source.
            return { { "#EXTINF:-1 catchup=\"default\" catchup-days=\"" }, { "7", kMiB },
                { "\" catchup-source=\"http://h/" }, longText(),
                { "\",Ch\nhttp://h/live/" + number(i) + ".ts\n" } };
        }));
    },
        10 },
    { "M3uFourLongNamesAndGroups", Provider::m3u,
        [] {
        return m3u(few(4, [](qint64 i) -> Entry {
            // Each group title uses its own letter, so the four long groups differ from one
            // another.
            return { { "#EXTINF:-1 group-title=\"" }, longText(char('a' + i)), { "\"," }, longText(),
                { "\nhttp://h/live/" + number(i) + ".ts\n" } };
        }));
    },
        5 },
    { "M3uTinyEntriesUpToTheCap", Provider::m3u,
        [] { return m3uUpToTheCap([](qint64 i) { return "http://h/" + number(i) + "\n"; }); }, std::nullopt },
    { "M3uOneEntryGroupsUpToTheCap", Provider::m3u,
        [] {
        return m3uUpToTheCap(
            [](qint64 i) { return "#EXTINF:-1 group-title=\"" + number(i) + "\",\nh/" + number(i) + "\n"; });
    },
        std::nullopt },
    { "M3uOneEpisodeShowsUpToTheCap", Provider::m3u,
        [] {
        return m3uUpToTheCap([](qint64 i) { return "#EXTINF:-1," + number(i) + "\nh/series/" + number(i) + "\n"; });
    },
        std::nullopt },
    { "M3uPlausibleListOfOneAndAHalfMillionEntries", Provider::m3u,
        [] { return m3uUpToTheCap([](qint64 i) { return i < 1'500'000 ? plausibleEntry(i) : QByteArray(); }); },
        1'200'000, kAcceptedBound },
    { "XtreamNineLongIcons", Provider::xtreamLive, [] { return xtreamNineLong("stream_id", "stream_icon"); }, 1 },
    { "XtreamNineLongGuideIds", Provider::xtreamLive, [] { return xtreamNineLong("stream_id", "epg_channel_id"); },
        1 },
    { "XtreamNineLongNames", Provider::xtreamLive, [] { return xtreamNineLong("stream_id", "name"); }, 1 },
    { "XtreamNineLongCategoryIds", Provider::xtreamLive, [] { return xtreamNineLong("stream_id", "category_id"); },
        1 },
    { "XtreamNineLongStreamIds", Provider::xtreamLive, [] { return xtreamNineLong("num", "stream_id", '1'); }, 1 },
    { "XtreamNineLongCovers", Provider::xtreamSeries, [] { return xtreamNineLong("series_id", "cover"); }, 1 },
    { "XtreamTinyStreamsUpToTheCap", Provider::xtreamLive,
        [] { return xtreamUpToTheCap([](qint64 i) { return "{\"stream_id\":" + number(i) + "},"; }); },
        std::nullopt },
    { "XtreamObjectAnswerUpToTheCap", Provider::xtreamLive,
        [] {
        // The answer is an object holding arrays of numbers instead of an array of streams, and it
        // must load as zero items.
        GeneratedList list = xtreamUpToTheCap([](qint64 i) { return "[" + number(i) + "],"; });
        list.head = "{\"a\":[";
        list.tail = "0]}";
        return list;
    },
        0 },
    { "XtreamArrayOfNumbersUpToTheCap", Provider::xtreamLive,
        [] { return xtreamUpToTheCap([](qint64 i) { return number(i) + ","; }); }, std::nullopt },
    { "XtreamCategoryListUpToTheCap", Provider::xtreamCategories,
        [] {
        // Only the categories answer is huge. get_live_streams answers one stream, hence one item.
        return xtreamUpToTheCap(
            [](qint64 i) { return "{\"category_id\":" + number(i) + ",\"category_name\":\"C\"},"; });
    },
        1 },
    { "XtreamOneStreamCategoriesUpToTheCap", Provider::xtreamLive,
        [] {
        // Every stream has its own category id.
        return xtreamUpToTheCap([](qint64 i) { return "{\"stream_id\":1,\"category_id\":" + number(i) + "},"; });
    },
        std::nullopt },
};

// A loopback provider on a thread of its own, so making and sending the lists never
// counts as the main thread's work.
class ProviderThread {
public:
    explicit ProviderThread(std::function<void(LoopbackServer &)> setUp)
    {
        // m_context must live on the provider thread for onThread's queued calls to run there.
        m_context.moveToThread(&m_thread);
        m_thread.start();
        // The server is made and set up on the provider thread, so its work runs there. Its base
        // URL is copied out for the main thread.
        onThread([this, setUp] {
            m_server = new LoopbackServer;
            setUp(*m_server);
            m_base = m_server->baseUrl();
        });
    }
    ~ProviderThread()
    {
        // The server is deleted on its own thread before the thread is stopped; after quit() no
        // thread would run the call.
        onThread([this] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }
    QString baseUrl() const { return m_base; }

private:
    void onThread(const std::function<void()> &work)
    {
        // Blocks the caller until work has run on the provider thread; calling it from that thread
        // itself would deadlock.
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    LoopbackServer *m_server = nullptr;
    QString m_base;
};

class HostileLists : public ::testing::TestWithParam<HostileRow> {
protected:
    // Constructed first, so the row is already served when the test body loads it. serveTheList is
    // static because it runs on the provider thread and reads the row through the static GetParam.
    ProviderThread provider { serveTheList };
    TestHttp http;
    ManualClock clock;
    Catalog catalog { &http.http(), &clock, [] { return QStringLiteral("Uncategorized"); } };

    Playlist playlist() const
    {
        if (GetParam().provider == Provider::m3u)
            return Playlist {
                .id = 6, .name = "List", .url = provider.baseUrl() + QStringLiteral("/list.m3u")
            };
        return Playlist { 5, "Provider", "xtream", std::nullopt, provider.baseUrl(), "u", "p", std::nullopt };
    }

    ContentType type() const
    {
        // Only the series row loads series; every other row, the M3U ones included, loads the live
        // section.
        return GetParam().provider == Provider::xtreamSeries ? ContentType::series : ContentType::live;
    }

    static void serveTheList(LoopbackServer &server)
    {
        const HostileRow &row = GetParam();
        if (row.provider == Provider::m3u) {
            server.serve(QStringLiteral("/list.m3u"), sent(row.list()));
            return;
        }
        // The action whose answer is the row's list; other actions get small fixed answers.
        const QString lists = row.provider == Provider::xtreamSeries ? u"get_series"_qs
            : row.provider == Provider::xtreamCategories             ? u"get_live_categories"_qs
                                                                     : u"get_live_streams"_qs;
        server.route(QStringLiteral("/player_api.php"), [lists](const LoopbackRequest &request) {
            const QString action = request.queryValue(QStringLiteral("action"));
            // A request without an action is answered as an active account.
            if (action.isEmpty())
                return LoopbackResponse::json(R"({"user_info":{"auth":1,"status":"Active"}})");
            if (action == lists)
                return sent(GetParam().list());
            // get_live_streams answers one stream whenever it is not the row's list, which is the
            // item XtreamCategoryListUpToTheCap expects. Any other action answers an empty array.
            return LoopbackResponse::json(action == u"get_live_streams" ? R"([{"stream_id":1}])" : "[]");
        });
    }
};

TEST_P(HostileLists, CostBoundedMemoryAndNeverBlockTheMainThread)
{
    if (!PeakMemory::measurable())
        GTEST_SKIP() << "the sanitizers' allocators keep freed memory and slow the bounded work many times";
    const HostileRow &row = GetParam();
    // Reset first, so the peak starts at the baseline and counts only the load and the checks.
    PeakMemory::reset();
    const qint64 baseline = PeakMemory::bytes();
    // Watches the main loop from here to the end of the test, across the whole load.
    const LoopStall stall;
    const Outcome<SectionPtr> outcome = runOutcome(catalog.load(playlist(), type(), false));
    if (row.items) {
        ASSERT_TRUE(outcome.value) << "the list failed to load";
        const MediaItems &items = (*outcome.value)->all;
        EXPECT_EQ(items.size(), *row.items);
        // What a list shows of its rows, read on the main thread.
        for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 200); ++i) {
            // Only the first 200 items are read, so a 1.2-million-item list does not make the
            // check itself slow.
            const MediaItem item = items.at(i);
            EXPECT_LE(item.name.size(), TextBounds::kName);
            // The id is wrapped as OptText so the same address bound checks it.
            for (const OptText &address : { item.logo, item.url, item.epgId, OptText(item.id) })
                EXPECT_LE(address.value_or(QString()).size(), TextBounds::kAddress.bytes);
        }
    } else {
        // A row without an item count must fail with tooLarge, not with any other error.
        EXPECT_EQ(outcome.errorAs<AppError>(), AppError::tooLarge());
    }
    EXPECT_LE(stall.longestBlock(), kLongestUiBlock);
    // Growth is taken over the peak rather than the final size, so short-lived copies count
    // against the bound.
    EXPECT_LT(PeakMemory::bytes() - baseline, row.memoryBound)
        << (PeakMemory::bytes() - baseline) / kMiB << " MiB";
}

// Each instantiated test is named after its row.
INSTANTIATE_TEST_SUITE_P(Rows, HostileLists, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<HostileRow> &info) { return std::string(info.param.name); });

} // namespace
