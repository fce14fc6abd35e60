/*
 * Tests the live screen model without a view. LiveScreenRig loads a section over an engine rig
 * whose clock the tests advance and whose platform they can fail or count plays on. press feeds
 * letter strings as keys and returns whether any key was used. LiveScreenTest covers focus,
 * preview, full-screen queues, favourites, catch-up and engine failure on that rig, while the
 * LiveScreenLoad tests build their own fixture, engine and catalog to cover failed loads, early
 * loads and a missing playlist.
 */
#include "LiveScreenRig.h"
#include "NotifyAudit.h"
#include "RunTask.h"
#include "kit/SectionLookups.h"
#include "model/ContentKeys.h"
#include "playback/PlayerScreenModel.h"
#include "sources/PlayItems.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each test gets a new rig, so focus, favourites, load counts and routes never carry over.
class LiveScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.loaded()); }

    // Returns the first listed row whose channel has an archive, or lacks one when archived is
    // false, and -1 when no row fits.
    int rowWhereCatchup(bool archived) const
    {
        for (int row = 0; row < rig.lists().count(); ++row) {
            if (rig.lists().channelAt(row)->catchup.has_value() == archived)
                return row;
        }
        return -1;
    }

    LiveScreenRig rig;
    // The rig is declared first, so it is built before this reference is bound to its screen; the
    // reference stays usable only while rig.screen holds that object.
    LiveScreenModel &screen = *rig.screen;
};

TEST_F(LiveScreenTest, KeysMoveTheFocusAcrossBothColumns)
{
    struct Case {
        const char *keys;
        int pane;
        // Worked from the cases: a fresh screen starts in pane 1 with no channel focused (-1) and
        // category 2 focused, as the unused keys "X", "S" and "q" show by changing nothing.
        int chanFocus; // -2: the last row
        int catFocus;
        bool used;
    };
    const QList<Case> cases {
        { "D", 1, 0, 2, true },
        { "DD", 1, 1, 2, true },
        { "DDU", 1, 0, 2, true },
        { "]", 1, 0, 2, true },
        { "D]", 1, 10, 2, true },
        { "D]]", 1, -2, 2, true },
        { "D><", 1, 0, 2, true },
        { "L", 0, -1, 2, true },
        { "LD", 0, 0, 3, true },
        { "LU", 0, -1, 1, true },
        { "LR", 1, 0, 2, true },
        { "T", 0, -1, 2, true },
        { "TT", 1, -1, 2, true },
        { "LE", 1, 0, 2, true },
        { "X", 1, -1, 2, false },
        { "S", 1, -1, 2, false },
        { "q", 1, -1, 2, false },
        { "c", 1, -1, 2, true },
        { "h", 1, -1, 2, true },
    };
    for (const Case &c : cases) {
        // A fresh rig for each case, since every case starts from the screen's opening state.
        LiveScreenRig fresh;
        ASSERT_TRUE(fresh.loaded());
        EXPECT_EQ(press(*fresh.screen, c.keys), c.used) << c.keys;
        const LiveLists &lists = fresh.lists();
        EXPECT_EQ(lists.pane, c.pane) << c.keys;
        // -2 is resolved against this rig's count, e.g. "D]]" must land on the last row whatever
        // the list's length.
        EXPECT_EQ(lists.chanFocus, c.chanFocus == -2 ? lists.count() - 1 : c.chanFocus) << c.keys;
        EXPECT_EQ(lists.catFocus, c.catFocus) << c.keys;
        // The selected category always follows the category focus, even when only the channel
        // column moved.
        EXPECT_EQ(lists.selectedCat(), lists.categories()[c.catFocus].id) << c.keys;
        // No case adds a favourite, even "h", which is used while no channel is focused.
        EXPECT_TRUE(fresh.app.prefs->favorites().isEmpty()) << c.keys;
        EXPECT_EQ(fresh.route(), "live") << c.keys;
    }
}

// Channels whose lookups were prepared, as home prepares them, are on the screen as it is
// made, before its view draws; a section loaded anew still shows once its lookups are built.
TEST_F(LiveScreenTest, PreparedChannelsShowAsTheScreenIsMade)
{
    // A separate catalog, so the section is loaded and its lookups built before any screen exists.
    Catalog catalog(&rig.app.http.http(), &rig.engine.clock, [] { return u"Uncategorized"_qs; });
    const SectionPtr section = runTask(catalog.load(rig.playlist(), ContentType::live, false));
    SectionLookups::prepare(section);
    // Waits for the lookups to be built, so the screen below can read them as it is made.
    runTask(SectionLookups::of(section));
    const auto prepared = liveScreenOver(rig.app, catalog, rig.engine);
    // Loaded on return from the constructor: no event loop ran in between.
    EXPECT_TRUE(prepared->loaded());
    EXPECT_EQ(prepared->channels()->count(), section->all.size());

    // A catalog holding nothing yet, so this screen must load the section itself and is not loaded
    // at first.
    Catalog fresh(&rig.app.http.http(), &rig.engine.clock, [] { return u"Uncategorized"_qs; });
    const auto later = liveScreenOver(rig.app, fresh, rig.engine);
    EXPECT_FALSE(later->loaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->loaded(); }, 5000));
    EXPECT_EQ(later->channels()->count(), section->all.size());
}

TEST_F(LiveScreenTest, FirstEnterPreviewsSecondOpensFullScreenWithoutReloading)
{
    // Down then Enter previews row 0: the engine plays it, it heads the recent list and it is
    // loaded exactly once.
    press(screen, "DE");
    ASSERT_TRUE(screen.preview());
    EXPECT_EQ(screen.preview()->uid, rig.lists().channelAt(0)->uid);
    EXPECT_EQ(rig.engine.engine->itemKey(), rig.keyAt(0));
    EXPECT_EQ(rig.app.prefs->recentLive().value(0), rig.keyAt(0));
    EXPECT_EQ(rig.loads(), 1);
    EXPECT_EQ(rig.route(), "live");

    // A second Enter on the previewed channel opens the player instead of loading again.
    press(screen, "E");
    ASSERT_EQ(rig.route(), "player");
    const PlayQueue &queue = rig.topQueue();
    // The queue holds every listed channel, starts at the focused row and resumes what is already
    // playing.
    EXPECT_EQ(queue.count(), rig.lists().count());
    EXPECT_EQ(queue.start, 0);
    EXPECT_TRUE(queue.resume);
    EXPECT_EQ(queue.get(1)->key, rig.keyAt(1));
    EXPECT_EQ(rig.loads(), 1) << "the player goes on with the preview";
}

// The previewed channel keeps its fill when the engine fails; only its bars go, until a retry.
TEST_F(LiveScreenTest, AFailedChannelLosesItsPlayingBarsUntilRetried)
{
    ContentListModel &rows = *screen.channels();
    // The equalizer role drives the playing bars of row 0.
    const auto bars = [&] { return rows.data(rows.index(0), ContentListModel::EqualizerRole).toBool(); };
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
    press(screen, "DE");
    EXPECT_TRUE(bars());
    // The fallback address and every reconnection fail too, until the engine gives up.
    for (int attempt = 0; attempt < PlayerEngine::kMaxRetries + 2; ++attempt) {
        EXPECT_TRUE(bars()) << "still trying, attempt " << attempt;
        rig.engine.platform->fail();
        // Each round fails the current attempt and moves the rig's clock on, so the engine's next
        // timed step can run.
        rig.engine.clock.advance(PlayerEngine::kMaxRetries * PlayerEngine::kRetryStepMs);
    }
    ASSERT_TRUE(rig.engine.engine->hasError());
    EXPECT_FALSE(bars());
    // The playing fill stays; only the bars go once the engine has an error.
    EXPECT_TRUE(rows.data(rows.index(0), ContentListModel::PlayingRole).toBool());
    const qsizetype announced = changes.count();
    rig.engine.engine->retry();
    EXPECT_TRUE(bars());
    // Retrying must also announce the row's change, or the view would keep the bars hidden.
    EXPECT_GT(changes.count(), announced);
}

// Every property the view reads announces its change, whatever the step.
TEST_F(LiveScreenTest, PropertiesAnnounceEveryChangeOfTheMainActions)
{
    // The steps run in order on the same screen, each from where the last left it; "zap the
    // preview" presses Enter after the focus has moved.
    const std::pair<const char *, std::function<void()>> steps[] {
        { "preview", [&] { press(screen, "DE"); } },
        { "favourite", [&] { press(screen, "h"); } },
        { "move", [&] { press(screen, "DD"); } },
        { "zap the preview", [&] { press(screen, "E"); } },
        { "filter", [&] { screen.setFilter(u"o"_qs); } },
        { "category", [&] { press(screen, "LD"); } },
    };
    for (const auto &[name, step] : steps)
        EXPECT_TRUE(notifiesEveryChange(&screen, step)) << name;
}

TEST_F(LiveScreenTest, EnterOnThePreviewedChannelRestartsItWhenTheEngineHoldsNothing)
{
    press(screen, "DE");
    // With the engine emptied, Enter on the previewed channel plays it again instead of opening
    // the player.
    rig.engine.engine->stop();
    press(screen, "E");
    EXPECT_EQ(rig.route(), "live");
    // Two loads: the first preview and this restart.
    EXPECT_EQ(rig.loads(), 2);
    EXPECT_EQ(rig.engine.engine->itemKey(), rig.keyAt(0));
}

TEST_F(LiveScreenTest, DoubleClickOpensFullScreenAtOnceOverASnapshotOfTheList)
{
    // Spaces around the filter text must not stop channels from matching.
    screen.setFilter(" o ");
    const int listed = rig.lists().count();
    ASSERT_GT(listed, 1);
    screen.doubleClickChannel(1);
    ASSERT_EQ(rig.route(), "player");
    EXPECT_EQ(rig.lists().chanFocus, 1);
    EXPECT_EQ(screen.preview()->uid, rig.lists().channelAt(1)->uid);
    // A double click opens the player with no preview load first.
    EXPECT_EQ(rig.loads(), 0);
    // Clearing the filter afterwards must not change the queue: it was copied from the list as it
    // stood, with the same count and start.
    screen.setFilter("");
    EXPECT_EQ(rig.topQueue().count(), listed);
    EXPECT_EQ(rig.topQueue().start, 1);
}

TEST_F(LiveScreenTest, PreviewClickOpensTheChannelAloneOnceItIsFilteredOut)
{
    press(screen, "DE");
    const QString key = rig.keyAt(0);
    // A filter no channel matches, so the previewed channel is no longer listed.
    screen.setFilter("no channel is named so");
    screen.openPreviewFullScreen();
    ASSERT_EQ(rig.route(), "player");
    // With the channel not listed, the queue holds just that channel.
    EXPECT_EQ(rig.topQueue().count(), 1);
    EXPECT_EQ(rig.topQueue().get(0)->key, key);
    EXPECT_TRUE(rig.topQueue().resume);
}

// The player opened over the list leaves its live channel playing, and the list follows it.
TEST_F(LiveScreenTest, ComingBackTakesOverTheChannelZappedToInThePlayer)
{
    // "DEE" previews row 0 and then opens the player over the list.
    press(screen, "DEE");
    ScreenDeps deps = rig.app.screenDeps();
    deps.playback = rig.engine.engine.get();
    deps.clock = &rig.engine.clock;
    PlayerScreenModel player(deps, rig.app.topEntry());
    // Sets the player up as the layer would show it, so zapping works as in the program.
    showAsLayerWould(player, *rig.app.state);
    player.zap(3);
    ASSERT_EQ(rig.engine.engine->itemKey(), rig.keyAt(3));
    // Made after the zap, so only the scroll requested on coming back is counted.
    QSignalSpy scrolls(&screen, &LiveScreenModel::channelScrollRequested);
    // Popping the player returns to the live screen, which takes over the zapped channel as its
    // preview and focus.
    rig.app.state->pop();
    EXPECT_EQ(rig.engine.engine->itemKey(), rig.keyAt(3)) << "the channel plays on";
    EXPECT_EQ(screen.preview()->uid, rig.lists().channelAt(3)->uid);
    EXPECT_EQ(rig.lists().chanFocus, 3);
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_EQ(scrolls.first().first().toInt(), 3);
}

TEST_F(LiveScreenTest, CatchUpStopsThePreviewAndComingBackPlaysItAgain)
{
    // Without an archive the key is taken and the preview plays on.
    const int plain = rowWhereCatchup(false);
    ASSERT_GE(plain, 0);
    screen.clickChannel(plain);
    // The key is used even without an archive, but the route stays and the preview keeps playing.
    EXPECT_TRUE(press(screen, "c"));
    EXPECT_EQ(rig.route(), "live");
    EXPECT_EQ(rig.engine.engine->itemKey(), rig.keyAt(plain));

    const int row = rowWhereCatchup(true);
    ASSERT_GE(row, 0);
    screen.clickChannel(row);
    EXPECT_TRUE(press(screen, "c"));
    EXPECT_EQ(rig.route(), "catchup");
    EXPECT_FALSE(rig.engine.engine->hasItem());
    rig.app.state->pop();
    EXPECT_EQ(rig.engine.engine->itemKey(), rig.keyAt(row));
    // Three loads: the plain channel, the archived one, and playing it again on coming back.
    EXPECT_EQ(rig.loads(), 3);
}

// A screen made ahead and dropped unopened leaves the channel playing; the opened one ends it
// as it goes.
TEST_F(LiveScreenTest, OnlyAnOpenedScreenEndsPlaybackAsItGoes)
{
    screen.clickChannel(0);
    ASSERT_TRUE(rig.engine.engine->hasItem());
    // A second screen over the same rig, made and dropped at once without ever being opened.
    std::make_unique<LiveScreenModel>(
        liveDeps(rig.app, *rig.catalog, rig.engine), RouteEntry::fresh(Routes::Live {}))
        .reset();
    EXPECT_TRUE(rig.engine.engine->hasItem());
    rig.screen.reset();
    // Destroying the rig's own screen stops the channel it was playing.
    EXPECT_FALSE(rig.engine.engine->hasItem());
}

TEST_F(LiveScreenTest, HeartKeyTogglesTheFocusedChannelFromEitherPane)
{
    // Down focuses channel 0, then Left moves to the categories; "h" must still act on channel 0.
    press(screen, "DL");
    EXPECT_TRUE(press(screen, "h"));
    ASSERT_EQ(rig.app.prefs->favorites().size(), 1);
    EXPECT_EQ(rig.app.prefs->favorites().first().id, rig.lists().channelAt(0)->id);
    EXPECT_EQ(rig.app.state->toast(), "Added to favorites");
    // The category at index 1 counts the new favourite.
    EXPECT_EQ(rig.lists().categories()[1].count, 1);
    EXPECT_EQ(rig.screen->channels()
                  ->data(rig.screen->channels()->index(0), ContentListModel::FavoriteRole)
                  .toBool(),
        true);
    press(screen, "h");
    EXPECT_TRUE(rig.app.prefs->favorites().isEmpty());
    EXPECT_EQ(rig.app.state->toast(), "Removed from favorites");
}

TEST_F(LiveScreenTest, SpaceIsUsedOnlyWhileTheEngineHoldsAnItem)
{
    EXPECT_FALSE(press(screen, "S"));
    press(screen, "DE");
    // Plays and pauses together, since the press toggles one or the other depending on state.
    const int before = rig.engine.platform->plays + rig.engine.platform->pauses;
    EXPECT_TRUE(press(screen, "S"));
    EXPECT_EQ(rig.engine.platform->plays + rig.engine.platform->pauses, before + 1);
}

TEST_F(LiveScreenTest, PreviewTilesWithoutAPreviewAnswerWithTheHint)
{
    // With nothing previewed, the preview's buttons only show a hint and change nothing.
    screen.previewCatchUp();
    EXPECT_EQ(rig.app.state->toast(), "Select a channel to preview it here");
    screen.previewToggleFavorite();
    EXPECT_TRUE(rig.app.prefs->favorites().isEmpty());
    const int plain = [&] {
        for (int row = 0; row < rig.lists().count(); ++row) {
            if (!rig.lists().channelAt(row)->catchup)
                return row;
        }
        return -1;
    }();
    ASSERT_GE(plain, 0);
    screen.clickChannel(plain);
    screen.previewCatchUp();
    EXPECT_EQ(rig.app.state->toast(), "Catch up not available for this channel");
    // A channel without an archive shows no archive text.
    EXPECT_EQ(screen.previewArchive(), "");
    screen.previewToggleFavorite();
    EXPECT_TRUE(screen.previewFavorite());
}

} // namespace

namespace {

TEST(LiveScreenLoad, AFailedLoadShowsItsMessageAndRetryLoadsAgain)
{
    AppStateFixture app;
    // A device record the load fails against; the test waits for the error message.
    app.cacheDevice(AppStateFixture::device({ 5 }));
    app.makeState({ Routes::Home {}, Routes::Live {} });
    EngineRig engine;
    Catalog catalog(&app.http.http(), &engine.clock, [] { return u"Uncategorized"_qs; });
    const auto screen = liveScreenOver(app, catalog, engine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->error().isEmpty(); }, 10000));
    EXPECT_FALSE(screen->loaded());
    // No key is used while the screen has no section.
    EXPECT_FALSE(press(*screen, "D")) << "no key is used without a section";
    screen->requestReload();
    // requestReload clears the error at once, before the new attempt also fails.
    EXPECT_TRUE(screen->error().isEmpty()) << "a retry drops the message while it loads";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->error().isEmpty(); }, 10000));
}

// The channels load from the moment the screen is made, not once its view has been made.
TEST(LiveScreenLoad, ChannelsLoadBeforeTheViewAppears)
{
    // A portal with no media still serves its channel list, which is all this test needs.
    DevPortal portal { DevPortalOptions { .port = 0, .playlists = 1 }, DemoMedia {} };
    AppStateFixture app;
    app.cacheDevice(portal.deviceRecord(u"00:1a:79:00:00:01"_qs));
    app.makeState({ Routes::Home {}, Routes::Live {} });
    EngineRig engine;
    Catalog catalog(&app.http.http(), &engine.clock, [] { return u"Uncategorized"_qs; });
    ScreenDeps deps = app.screenDeps();
    deps.catalog = &catalog;
    deps.playback = engine.engine.get();
    deps.clock = &engine.clock;
    // The screen is made straight from its dependencies, and no view is ever created.
    LiveScreenModel screen(deps, app.topEntry());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.loaded(); }, 5000));
    EXPECT_GT(screen.channels()->count(), 0);
}

TEST(LiveScreenLoad, WithoutAnActivePlaylistTheAppStartsOver)
{
    AppStateFixture app;
    // No device is cached, so there is no active playlist.
    app.makeState({ Routes::Home {}, Routes::Live {} });
    EngineRig engine;
    Catalog catalog(&app.http.http(), &engine.clock, [] { return u"Uncategorized"_qs; });
    const auto screen = liveScreenOver(app, catalog, engine);
    EXPECT_FALSE(screen->hasPlaylist());
    // The stack drops to one entry, the activation screen.
    EXPECT_EQ(app.state->stack().size(), 1);
    EXPECT_EQ(app.route(), "activation");
}

} // namespace

namespace {

TEST_F(LiveScreenTest, FullScreenFromTheRecentListStartsAtTheChosenChannel)
{
    // Clicking channels 0 then 1 puts both in the recent list, newest first.
    screen.clickChannel(0);
    screen.clickChannel(1);
    // Replacing the route reloads the screen, so the recent list shows both channels.
    rig.app.state->replace(Routes::Live {});
    // Left then Up twice moves the category focus to the recent list.
    press(screen, "LUU");
    ASSERT_EQ(rig.lists().selectedCat(), "__recent__");
    // Row 1 of the recent list is the older channel, the one clicked first.
    const QString older = rig.keyAt(1);
    screen.doubleClickChannel(1);
    ASSERT_EQ(rig.route(), "player");
    // The queue starts at the chosen channel, though the list reorders as it plays.
    EXPECT_EQ(rig.topQueue().get(rig.topQueue().start)->key, older);
    EXPECT_EQ(rig.keyAt(0), older) << "the channel then heads the recent list";
    EXPECT_EQ(rig.lists().chanFocus, 0) << "and the focus goes with it";
}

} // namespace
