/*
 * Drives CatchUpScreenModel as the app would, over a local DevPortal serving a demo playlist and a
 * real archive guide, with the app's clock held at midday today. CatchUpRig fixes the order of
 * setup: cache a device record, make the state with Home and Live routes, set the clock, load the
 * live section to find the channel, push a Catchup route and open a screen over the top entry.
 * Tests wait for the guide and the selected day's rows before reading the day column, focus, rows
 * or route, and send keys through press(). The last suite swaps in oversized guides and checks
 * peak memory and main-thread time.
 */
#include "../app/AppStateFixture.h"
#include "HostileAnswers.h"
#include "LayerStandIn.h"
#include "HostileCost.h"
#include "PeakMemory.h"
#include "DevPortal.h"
#include "app/Formatters.h"
#include "live/CatchUpScreenModel.h"
#include "sources/Catalog.h"
#include "sources/XtreamClient.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The catch-up screen of a demo channel in virtual time; the demo's archive guide is real.
struct CatchUpRig {
    // Without a playlist no device is cached and no catalog loaded, so the channel stays a default
    // MediaItem and the screen reports hasPlaylist false.
    explicit CatchUpRig(const QString &channelId, bool withPlaylist = true)
    {
        if (withPlaylist)
            app.cacheDevice(portal.deviceRecord(u"00:1a:79:00:00:01"_qs));
        app.makeState({ Routes::Home {}, Routes::Live {} });
        // The clock is set before the catalog loads and the screen opens, so the days and focus
        // come from this fixed midday, matching rig.now.
        app.clock.setNow(now);
        if (withPlaylist) {
            const SectionPtr live
                = runTask(catalog.load(*app.state->activePlaylist(), ContentType::live, false));
            for (const MediaItem &item : live->all) {
                if (item.id == channelId)
                    channel = item;
            }
        }
        app.state->push(Routes::Catchup { channel });
        open();
    }

    // A screen over the top entry, shown on top, in place of the one before.
    void open()
    {
        ScreenDeps deps = app.screenDeps();
        deps.catalog = &catalog;
        // The new screen is built over the current top entry before the assignment destroys any
        // earlier one.
        screen = std::make_unique<CatchUpScreenModel>(deps, app.topEntry());
        showAsLayerWould(*screen, *app.state);
    }

    bool loaded()
    {
        // Waits first for the guide, then for the selected day's build; a timeout of 5 s on either
        // fails the wait.
        return QTest::qWaitFor([this] { return screen->guideLoaded(); }, 5000) && dayShown();
    }
    bool dayShown()
    {
        // Waits up to 5 s until no day is being built, so rows() reflects the selected day.
        return QTest::qWaitFor([this] { return !screen->buildingDay(); }, 5000);
    }
    const QList<ProgrammeListModel::Row> &rows() const { return screen->programmes()->rows(); }
    QList<EpgEntry> entries() const
    {
        QList<EpgEntry> programmes;
        for (const ProgrammeListModel::Row &row : rows())
            programmes.append(row.programme);
        return programmes;
    }
    QString route() const { return app.route(); }

    DevPortal portal { DevPortalOptions { .port = 0, .playlists = 1 }, DemoMedia {} };
    AppStateFixture app;
    // Midday, so today has programmes on both sides of now whatever the hour of the run.
    QDateTime now = QDateTime(QDate::currentDate(), QTime(12, 10));
    Catalog catalog { &app.http.http(), &app.clock, [] { return u"Uncategorized"_qs; } };
    MediaItem channel;
    std::unique_ptr<CatchUpScreenModel> screen;
};

// Reads the NameRole of each day row, top to bottom.
QStringList dayNames(CategoryColumnModel *days)
{
    QStringList names;
    for (int row = 0; row < days->rowCount(); ++row)
        names << days->data(days->index(row), CategoryColumnModel::NameRole).toString();
    return names;
}

TEST(CatchUpScreen, ShowsTheEntrysChannelAndDaysFromConstruction)
{
    CatchUpRig rig("101");
    EXPECT_TRUE(rig.screen->hasPlaylist());
    EXPECT_EQ(rig.screen->channelName(), rig.channel.name);
    EXPECT_EQ(rig.screen->channelLogo(), rig.channel.logo.value_or(QString()));
    // Demo channel 101 offers a 3-day archive, so the day column shows today plus three days, 4
    // rows, even before the guide has loaded.
    EXPECT_EQ(rig.screen->archiveText(), "3-day archive");
    EXPECT_EQ(dayNames(rig.screen->dayColumn()).size(), 4);
}

TEST(CatchUpScreen, ListsTheArchiveDaysAndFocusesTheProgrammeOnNow)
{
    CatchUpRig rig("101");
    EXPECT_EQ(rig.screen->archiveText(), "3-day archive");
    ASSERT_TRUE(rig.loaded());
    const QStringList names = dayNames(rig.screen->dayColumn());
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.mid(0, 2), QStringList({ "Today", "Yesterday" }));
    // Days from the third on are named by formatDayShort of their start.
    EXPECT_EQ(names[2], formatDayShort(rig.screen->archive().days()[2]));
    const QList<EpgEntry> today = rig.entries();
    ASSERT_GE(rig.screen->focus(), 0);
    const EpgEntry &focused = today[rig.screen->focus()];
    // Today's initial focus is the programme running at 12:10, marked onNow in its row.
    EXPECT_TRUE(focused.start <= rig.now && rig.now < focused.end);
    EXPECT_TRUE(rig.rows()[rig.screen->focus()].onNow);
    EXPECT_GT(rig.screen->dayColumn()
                  ->data(rig.screen->dayColumn()->index(1), CategoryColumnModel::CountRole)
                  .toInt(),
        0);

    QSignalSpy scrolls(rig.screen.get(), &CatchUpScreenModel::programmeScrollRequested);
    rig.screen->selectDay(1);
    ASSERT_TRUE(rig.dayShown());
    EXPECT_EQ(rig.screen->focus(), rig.entries().size() - 1) << "a past day starts on its last programme";
    // The scroll request waits kScrollDelayMs of virtual time: nothing one millisecond before,
    // then exactly one signal carrying the focused row.
    rig.app.clock.advance(CatchUpScreenModel::kScrollDelayMs - 1);
    EXPECT_TRUE(scrolls.isEmpty());
    rig.app.clock.advance(1);
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_EQ(scrolls.first().first().toInt(), rig.screen->focus());
}

TEST(CatchUpScreen, Keys)
{
    struct Case {
        const char *keys;
        int pane;
        int day;
        int focusShift; // from the initial focus of the day; -99: the day's initial focus, -100: none
        bool used;
    };
    // Each case starts with the programme pane (1) active on today. L moves to the day pane
    // keeping the programme focus; D there selects day 1 with its initial focus; U on day 0 leaves
    // no focus. E, R and T after L return to pane 1, while X, S and q are not taken.
    const QList<Case> cases {
        { "D", 1, 0, 1, true },
        { "U", 1, 0, -1, true },
        { "L", 0, 0, 0, true },
        { "LU", 0, 0, -100, true },
        { "LD", 0, 1, -99, true },
        { "LDE", 1, 1, -99, true },
        { "LR", 1, 0, 0, true },
        { "LT", 1, 0, 0, true },
        { "X", 1, 0, 0, false },
        { "S", 1, 0, 0, false },
        { "q", 1, 0, 0, false },
    };
    for (const Case &c : cases) {
        // Each case gets a new rig, so no key of one case carries into the next.
        CatchUpRig rig("101");
        ASSERT_TRUE(rig.loaded());
        const int initial = rig.screen->focus();
        EXPECT_EQ(press(*rig.screen, c.keys), c.used) << c.keys;
        ASSERT_TRUE(rig.dayShown()) << c.keys;
        EXPECT_EQ(rig.screen->pane(), c.pane) << c.keys;
        EXPECT_EQ(rig.screen->day(), c.day) << c.keys;
        // The day's initial focus is recomputed from the rows of the day now shown.
        const int expected = c.focusShift == -99 ? CatchUpDays::initialFocus(rig.entries(), rig.now)
            : c.focusShift == -100               ? -1
                                                 : initial + c.focusShift;
        EXPECT_EQ(rig.screen->focus(), expected) << c.keys;
        EXPECT_EQ(rig.route(), "catchup") << c.keys;
    }
}

TEST(CatchUpScreen, DownFromNoFocusLandsOnTheSecondRow)
{
    CatchUpRig rig("101");
    ASSERT_TRUE(rig.loaded());
    // Selecting today again leaves no programme focused.
    rig.screen->selectDay(0);
    EXPECT_EQ(rig.screen->focus(), -1);
    press(*rig.screen, "D");
    // From no focus, D lands on row 1 and U on row 0.
    EXPECT_EQ(rig.screen->focus(), 1);
    rig.screen->selectDay(0);
    press(*rig.screen, "U");
    EXPECT_EQ(rig.screen->focus(), 0);
}

TEST(CatchUpScreen, EnterReplaysTheFocusedProgrammeOnceWithoutResuming)
{
    CatchUpRig rig("101");
    ASSERT_TRUE(rig.loaded());
    press(*rig.screen, "E");
    // E replays at once: the route becomes player with a one-item queue, started at 0 and not
    // resumed.
    ASSERT_EQ(rig.app.route(), "player");
    const PlayQueue queue = std::get<Routes::Player>(rig.app.state->current()).queue;
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(queue.start, 0);
    EXPECT_FALSE(queue.resume);
    const std::optional<PlayItem> item = queue.get(0);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->catchup);
    // The key joins 1, CATCHUP, the channel id 101 and the focused programme's start in seconds
    // since the epoch, separated by |.
    EXPECT_EQ(item->key,
        QStringLiteral("1|CATCHUP|101|%1").arg(rig.entries()[rig.screen->focus()].start.toSecsSinceEpoch()));
}

TEST(CatchUpScreen, UpcomingProgrammesAreNotReplayed)
{
    CatchUpRig rig("101");
    ASSERT_TRUE(rig.loaded());
    // From the programme on now, D moves to the next one, which has not started and is not
    // playable, so E then stays on the screen.
    press(*rig.screen, "D");
    ASSERT_FALSE(rig.rows()[rig.screen->focus()].playable);
    press(*rig.screen, "E");
    EXPECT_EQ(rig.app.route(), "catchup");
}

TEST(CatchUpScreen, AChannelWithoutArchiveGetsHourlySlotsAndTheUnavailableToast)
{
    // Demo channel 102 has no archive. It gets depth 1, two days and filler hourly slots named
    // after the channel; playing a slot only shows a toast.
    CatchUpRig rig("102");
    ASSERT_TRUE(rig.loaded());
    EXPECT_TRUE(rig.screen->noGuide());
    EXPECT_EQ(rig.screen->archiveText(), "1-day archive");
    EXPECT_EQ(dayNames(rig.screen->dayColumn()).size(), 2);
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first().title, rig.channel.name);
    rig.screen->play(0);
    EXPECT_EQ(rig.app.state->toast(), "Catch up not available for this channel");
    EXPECT_EQ(rig.app.route(), "catchup");
}

TEST(CatchUpScreen, WithoutAnActivePlaylistNothingLoadsAndNoKeyIsTaken)
{
    // With no playlist, no load starts, and D and E are both refused.
    CatchUpRig rig("101", false);
    EXPECT_FALSE(rig.screen->hasPlaylist());
    EXPECT_FALSE(press(*rig.screen, "DE"));
    EXPECT_FALSE(rig.screen->guideLoaded());
}

// Closing the screen aborts the guide request, whose answer comes back while the screen
// is still being torn down.
TEST(CatchUpScreen, ClosedWhileTheGuideLoadsItAbortsTheRequestAndTakesNoAnswer)
{
    CatchUpRig rig("101");
    ASSERT_TRUE(rig.loaded());
    // From now on, guide requests hang without an answer, so the next screen's request stays in
    // flight.
    rig.portal.server().serve(u"/player_api.php"_qs, LoopbackResponse::stalled());
    rig.app.state->push(Routes::Catchup { rig.channel });
    rig.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.portal.server().inFlight() == 1; }, 5000));
    int announced = 0;
    // Counts guideChanged from here on; destroying the screen must not emit it, even as the
    // aborted answer comes back.
    QObject::connect(rig.screen.get(), &CatchUpScreenModel::guideChanged, [&announced] { ++announced; });
    rig.screen.reset();
    EXPECT_EQ(announced, 0);
    // The server sees the request dropped once the screen is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.portal.server().inFlight() == 0; }, 5000));
}

// A guide of `count` programmes of `seconds` each, back to back up to `end`, newest first,
// each with `text` as its title and description.
QByteArray guideBody(qint64 count, qint64 seconds, const QDateTime &end, const QByteArray &text = "P")
{
    // Entry i spans last − (i+1)·seconds to last − i·seconds, with timestamps written as strings.
    // For example, two entries of 60 s ending at T give [T−60, T] then [T−120, T−60].
    QByteArray body = R"({"epg_listings":[)";
    const qint64 last = end.toSecsSinceEpoch();
    for (qint64 i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"title":")" + text + R"(","description":")" + text + R"(","start_timestamp":")"
            + QByteArray::number(last - (i + 1) * seconds) + R"(","stop_timestamp":")"
            + QByteArray::number(last - i * seconds) + R"("})";
    }
    return body + "]}";
}

// One hostile provider: the archive depth the channel claims, and the guide body built for the
// rig's now.
struct HostileGuide {
    const char *name;
    qint64 offerDays;
    std::function<QByteArray(const QDateTime &now)> body;
};

class CatchUpHostileGuide : public ::testing::TestWithParam<HostileGuide> { };

// Whatever the provider's guide holds, opening the screen and walking its days costs less than
// 1 GB at its peak and never holds the main thread for 200 ms.
TEST_P(CatchUpHostileGuide, CostsBoundedMemoryAndNeverBlocksTheScreen)
{
    if (!PeakMemory::measurable())
        GTEST_SKIP() << "the sanitizers keep freed memory";
    CatchUpRig rig("101");
    ASSERT_TRUE(rig.loaded());
    // Sent in pieces, so that the test's own server does not hold the main thread.
    rig.portal.server().serve(u"/player_api.php"_qs,
        HostileAnswer::slow(GetParam().body(rig.now), std::chrono::milliseconds(0), 256 * 1024));
    // The channel's offer is copied, its depth is replaced by the case's, and it is pushed as a
    // new Catchup route so the opened screen sees it.
    Catchup offer = *rig.channel.catchup;
    offer.days = GetParam().offerDays;
    rig.channel.catchup = offer;
    rig.app.state->push(Routes::Catchup { rig.channel });
    // Built before open(), so the screen's loading and parsing of the guide fall within what it
    // measures.
    const HostileCost cost;
    rig.open();
    // Allows up to 60 s for the chunked body to arrive and be parsed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.screen->guideLoaded(); }, 60000));
    ASSERT_TRUE(rig.dayShown());
    // L goes to the days, D three times reaches day 3, and U goes back to day 2. R returns to the
    // programmes and D moves the focus, waiting for each day's rows after every key.
    for (const char *key : { "L", "D", "D", "D", "U", "R", "D" }) {
        press(*rig.screen, key);
        ASSERT_TRUE(rig.dayShown()) << key;
    }
    // Lets pending events run before the cost is checked.
    QTest::qWait(0);
    cost.expectWithinBounds();
    EXPECT_EQ(rig.screen->day(), 2);
    // However many programmes arrive, the rows never exceed what XtreamClient keeps.
    EXPECT_LE(rig.rows().size(), XtreamClient::kGuideEntriesKept);
}

// Five cases. A million 1-second programmes span about 11.6 days, and 300 000 of 2 s fill 600 000
// s, just under a week. 3000 programmes with a 32 KiB title and description make about 187.5 MiB
// of text. The last two claim kCatchupDaysGuard days, one with kGuideEntriesKept four-hour
// programmes and one with an empty guide.
INSTANTIATE_TEST_SUITE_P(Table, CatchUpHostileGuide,
    ::testing::Values(HostileGuide { "AMillionProgrammes", 7,
                          [](const QDateTime &now) { return guideBody(1'000'000, 1, now); } },
        HostileGuide { "ThreeHundredThousandInAWeek", 7,
            [](const QDateTime &now) { return guideBody(300'000, 2, now); } },
        HostileGuide { "HugeTexts", 7,
            [](const QDateTime &now) { return guideBody(3'000, 60, now, QByteArray(32 * 1024, 'T')); } },
        HostileGuide { "TenYearsOfProgrammes", kCatchupDaysGuard,
            [](const QDateTime &now) { return guideBody(XtreamClient::kGuideEntriesKept, 4 * 3600, now); } },
        HostileGuide { "TenYearsWithoutGuide", kCatchupDaysGuard,
            [](const QDateTime &now) { return guideBody(0, 60, now); } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
