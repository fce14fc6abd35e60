/*
 * Drives the whole program's QML shell against a demo portal. The suite starts the portal once,
 * points ZELFOR_SERVER at it and refreshes the device. Each test then loads Main.qml with the
 * route stack at Home then Live, at 1280×800, and steers it through the key router, QTest mouse
 * and key events or the screen models. Screens live outside the window's object tree, so helpers
 * walk the item tree breadth-first to find the shown screen model, the preview's video sink or
 * named items. TearDown stops the program-wide engine, drops the window and fails the test on any
 * collected warning.
 */
#include "ProgramServices.h"
#include "../kit/KitTestSupport.h"
#include "DevPortal.h"
#include "QmlHarness.h"
#include "RunTask.h"
#include "app/AppState.h"
#include "app/KeyRouter.h"
#include "app/Localization.h"
#include "app/Prefs.h"
#include "shell/WindowSize.h"
#include "live/CatchUpScreenModel.h"
#include "live/LiveScreenModel.h"
#include "model/ContentKeys.h"
#include "playback/PlayerEngine.h"
#include "sources/Catalog.h"
#include "TestPaths.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QVideoSink>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_LivePlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// The whole program's window over the demo portal, its clips made by ffmpeg: live TV and
// catch-up as a user reaches them, with the real engine. With ZELFOR_SHOTS set to a folder,
// each screen is also saved there as a picture.
class LiveDemoTest : public ::testing::Test {
protected:
    // Runs once for the suite; the media and portal it makes outlive every test, since each test's
    // window talks to the same portal.
    static void SetUpTestSuite()
    {
        // Filled by prepare when the clips cannot be made; a failed assertion here only returns
        // from this function, so gtest reports it against the suite.
        QString problem;
        media = new DemoMedia(DemoMedia::prepare(testClipPath(QStringLiteral("demo")), &problem));
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        // The URL is read back from the portal rather than built from these options, as the port
        // asked for is 0.
        portal = new DevPortal({ .port = 0, .playlists = 1 }, *media);
        // Set before the device refresh below, so that the refresh and every later request go to
        // this portal.
        qputenv("ZELFOR_SERVER", portal->baseUrl().toUtf8());
        setActiveLanguage("en");
        // runTask waits for the refresh to finish; any alternative other than a DeviceResponse
        // means the device could not be set up, and no test can reach the live screen.
        ASSERT_TRUE(
            std::holds_alternative<DeviceResponse>(runTask(programServices().app()->refreshDevice())));
    }

    void SetUp() override
    {
        // The route stack is rebuilt each test as Home then Live, so Esc and pops have a screen to
        // return to, and the language is reset because the Arabic test changes it.
        app = programServices().app();
        app->setLanguage("en");
        app->replace(Routes::Home {});
        app->push(Routes::Live {});
        engine.addImportPath("qrc:/");
        // loadQml gathers load problems instead of throwing, so they are joined into the failure
        // message.
        load = loadQml(engine, "qrc:/Zelfor/Shell/Main.qml");
        ASSERT_TRUE(load.problems.isEmpty()) << qPrintable(load.problems.join('\n'));
        // Main.qml's root must be a window; any other root type casts to null and fails the next
        // assertion.
        window = qobject_cast<QQuickWindow *>(load.object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(resizeTo({ 1280, 800 }));
    }

    // The window at that size and its layout following it: the window's own size changes at
    // once, its content's only once the resize event is handled.
    bool resizeTo(QSize size)
    {
        window->resize(size);
        // Waiting for polish as well lets the anchors and layouts settle at the new size before
        // any geometry is read.
        return QTest::qWaitFor([&] { return window->contentItem()->size() == size; })
            && QQuickTest::qWaitForPolish(window);
    }

    void TearDown() override
    {
        // The engine belongs to the program and outlives the test, so it is stopped here;
        // otherwise the next test would start with an item and its preview checks would fail.
        programServices().engine()->stop();
        // The window is destroyed before the warnings are read, so warnings raised while it is
        // torn down count too.
        load.object.reset();
        app->setLanguage("en");
        EXPECT_TRUE(warnings.warnings().isEmpty()) << qPrintable(warnings.warnings().join('\n'));
    }

    // The view-model of the shown screen of that kind; screens sit in a repeater, outside
    // the window's object tree, so the items are walked.
    template <typename T> T *screen() const
    {
        // Breadth-first: the list grows as it is scanned, so an index is used rather than
        // iterators, which an append would invalidate. The first visible match is the shallowest
        // one.
        QList<QQuickItem *> items { window->contentItem() };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items.append(items[at]->childItems());
            if (T *found = items[at]->findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
                found && items[at]->isVisible())
                return found;
        }
        return nullptr;
    }

    LiveScreenModel *liveScreen() const { return screen<LiveScreenModel>(); }

    bool liveLoaded()
    {
        // Waits up to ten seconds for the screen to appear and its channels to load.
        return QTest::qWaitFor([this] { return liveScreen() && liveScreen()->loaded(); }, 10000);
    }

    static void press(Key::Kind kind, const QString &text = {})
    {
        // Keys go straight to the program's router rather than through the window's event
        // delivery.
        programServices().router()->dispatch(Key { kind, text });
    }

    QVideoSink *previewSink() const
    {
        QList<QQuickItem *> items { window->contentItem() };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items.append(items[at]->childItems());
            // Only the picture inside the preview surface counts; null is returned while no
            // preview has made one, which the first test checks.
            if (items[at]->objectName() == "platformPicture"
                && items[at]->parentItem()->objectName() == "previewSurface")
                return items[at]->property("videoSink").value<QVideoSink *>();
        }
        return nullptr;
    }

    void shoot(const QString &name)
    {
        // Without ZELFOR_SHOTS nothing is grabbed, so runs that save no pictures lose no time.
        const QString folder = qEnvironmentVariable("ZELFOR_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(400);
        // mkpath also creates missing parent folders; a failed save fails the test.
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grabWindow().save(folder + "/" + name + ".png"));
    }

    static inline DemoMedia *media = nullptr;
    static inline DevPortal *portal = nullptr;
    // Declared before the engine, so it is built first and collects warnings for the whole test.
    WarningCollector warnings;
    AppState *app = nullptr;
    // A new QML engine for each test, so no component or singleton state carries over between
    // windows.
    QQmlEngine engine;
    QmlLoad load;
    QQuickWindow *window = nullptr;
};

TEST_F(LiveDemoTest, PreviewThenFullScreenWithoutReloadingThenBackStillPlaying)
{
    ASSERT_TRUE(liveLoaded());
    shoot("live-en");
    EXPECT_FALSE(previewSink()) << "no video output is made before a preview";
    // Down moves the focus into the channel list and Enter previews the focused channel.
    press(Key::Kind::down);
    press(Key::Kind::enter);
    PlayerEngine *player = programServices().engine();
    ASSERT_TRUE(player->hasItem());
    QVideoSink *sink = previewSink();
    ASSERT_TRUE(sink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink->videoFrame().isValid(); }, 20000))
        << "frames reach the preview";
    // The programme guide of the previewed channel loads after the preview starts; rows must be
    // present once it stops loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !liveScreen()->guide()->loading(); }, 5000));
    EXPECT_FALSE(liveScreen()->guide()->rows().isEmpty());
    shoot("live-preview-en");

    // Made after the preview, so it counts only item changes caused by going full screen and back.
    QSignalSpy itemChanges(player, &PlayerEngine::itemChanged);
    const QString key = player->itemKey();
    press(Key::Kind::enter);
    EXPECT_EQ(routeName(app->current()), "player");
    press(Key::Kind::esc);
    EXPECT_EQ(routeName(app->current()), "live");
    EXPECT_EQ(itemChanges.size(), 0);
    EXPECT_EQ(player->itemKey(), key);
    EXPECT_FALSE(player->hasError());
    // Leaving the player must keep the same item, no errors and the same channel in the preview.
    EXPECT_EQ(liveScreen()->preview()->id, "101");
}

TEST_F(LiveDemoTest, ACatchUpProgrammeOfTheArchivePlays)
{
    ASSERT_TRUE(liveLoaded());
    press(Key::Kind::down);
    press(Key::Kind::enter);
    // "c" opens catch-up for the channel just previewed.
    press(Key::Kind::character, "c");
    ASSERT_EQ(routeName(app->current()), "catchup");
    EXPECT_FALSE(programServices().engine()->hasItem()) << "opening catch-up stops the preview";
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen<CatchUpScreenModel>() && screen<CatchUpScreenModel>()->guideLoaded(); },
        10000));
    shoot("catchup-en");
    press(Key::Kind::enter);
    ASSERT_EQ(routeName(app->current()), "player");
    // The player route carries the queue; its first entry must be a catch-up item.
    const std::optional<PlayItem> item = std::get<Routes::Player>(app->current()).queue.get(0);
    ASSERT_TRUE(item && item->catchup);
    PlayerEngine *player = programServices().engine();
    // The test plays the entry itself, then waits for a position past zero, which shows the
    // archive is actually playing.
    player->play(*item);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->isPlaying() && player->position() > 0; }, 20000));
    EXPECT_FALSE(player->hasError()) << qPrintable(player->errorText());
}

// The smallest window holds the fixed columns: the preview pane keeps its margin and the
// channel list its least width.
TEST_F(LiveDemoTest, TheSmallestWindowHoldsTheColumns)
{
    ASSERT_TRUE(liveLoaded());
    ASSERT_TRUE(resizeTo(WindowSize::kMinimum));
    QQuickItem *preview = nullptr;
    QQuickItem *channels = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        // Later matches overwrite earlier ones, so the last visible item of each name in walk
        // order is used.
        QList<QQuickItem *> items { window->contentItem() };
        for (qsizetype at = 0; at < items.size(); ++at) {
            items.append(items[at]->childItems());
            if (items[at]->objectName() == "previewPane" && items[at]->isVisible())
                preview = items[at];
            if (items[at]->objectName() == "channelColumn" && items[at]->isVisible())
                channels = items[at];
        }
        return preview && channels;
        },
        10000));
    // Maps the preview pane's right edge into scene coordinates and checks its distance from the
    // window's right edge.
    EXPECT_LE(preview->mapToScene(QPointF(preview->width(), 0)).x(), window->width() - 28);
    EXPECT_GE(channels->width(), 320);
    shoot("live-minimum");
}

TEST_F(LiveDemoTest, ScreensInArabic)
{
    // Set before the screen loads, so both screens are first drawn in Arabic.
    app->setLanguage("ar");
    ASSERT_TRUE(liveLoaded());
    liveScreen()->clickChannel(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !liveScreen()->guide()->loading(); }, 5000));
    shoot("live-ar");
    liveScreen()->openCatchUpAt(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen<CatchUpScreenModel>() && screen<CatchUpScreenModel>()->guideLoaded(); },
        10000));
    // Compared with the string the localization makes for the same key and count, so the check
    // holds whatever the translation says.
    EXPECT_EQ(screen<CatchUpScreenModel>()->archiveText(), ::tr("catchup_archive_days", { qint64(3) }));
    shoot("catchup-ar");
}

// A filter typed key by key into the field, the list first scrolled to its end: after each
// key (a backspace too) the list shows from its top the channels the screen lists, by name,
// also when the filtered list is longer than the view.
TEST_F(LiveDemoTest, EachFilterKeyShowsTheListedChannelsFromTheTop)
{
    // A low window, so that the list still scrolls once filtered.
    ASSERT_TRUE(liveLoaded());
    // At 800 high the filtered list might fit, and the scroll-to-top check would then prove
    // nothing.
    ASSERT_TRUE(resizeTo({ 1280, 560 }));
    LiveScreenModel *live = liveScreen();
    press(Key::Kind::down);
    // End moves the focus to the last channel, which scrolls the list down; the wait below checks
    // this.
    press(Key::Kind::end);
    QQuickItem *list = itemNamed(window->contentItem(), "channelList");
    ASSERT_TRUE(list);
    const auto delegateAt = [&](int row) {
        QQuickItem *item = nullptr;
        // itemAtIndex returns null for rows whose delegates are not created, which ends the loop
        // below.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    };
    // Names on show from the top of the view, as long as each row is what the screen lists.
    const auto showsListedFromTop = [&] {
        const qreal top = list->property("contentY").toReal();
        int atTop = -1;
        QMetaObject::invokeMethod(
            list, "indexAt", Q_RETURN_ARG(int, atTop), Q_ARG(qreal, 10), Q_ARG(qreal, top + 1));
        if (live->lists().count() == 0)
            return list->property("count").toInt() == 0;
        if (atTop != 0)
            return false;
        int row = 0;
        // Rows are compared until one starts below the view or has no delegate; requiring at least
        // one compared row stops an empty view from passing.
        for (; row < live->lists().count() && delegateAt(row) && delegateAt(row)->y() < top + list->height();
             ++row) {
            if (delegateAt(row)->property("name").toString() != live->lists().channelAt(row)->name)
                return false;
        }
        return row > 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("contentY").toReal() > 0; }))
        << "the list scrolled";
    // Clicking the field gives it focus, so the key clicks below type into it.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(itemNamed(window->contentItem(), "filterField")));
    const std::pair<Qt::Key, QString> keys[] { { Qt::Key_E, "e" }, { Qt::Key_A, "ea" }, { Qt::Key_Q, "eaq" },
        { Qt::Key_Backspace, "ea" } };
    for (const auto &[key, filter] : keys) {
        QTest::keyClick(window, key);
        // The screen's filter follows each key at once; only the view may need time to catch up.
        ASSERT_EQ(live->filter(), filter);
        EXPECT_TRUE(QTest::qWaitFor(showsListedFromTop)) << qPrintable(filter);
    }
    // More than one channel must still match "ea", or the view was never long enough to scroll.
    EXPECT_GT(live->lists().count(), 1);
}

// With the channel menu open the keys stay in it: Esc closes only the menu (the screen, its
// focus and its playback stay), Down and Enter choose inside it without previewing.
TEST_F(LiveDemoTest, ChannelMenuOwnsTheKeysWhileOpen)
{
    ASSERT_TRUE(liveLoaded());
    press(Key::Kind::down);
    LiveScreenModel *live = liveScreen();
    // The focus before the menu opens; keys inside the menu must not move it.
    const int focus = live->lists().chanFocus;
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QQuickItem *item : itemsBelow(window->contentItem()))
            if (item->objectName() == "channelRow" && item->property("index").toInt() == 1
                && item->isVisible())
                row = item;
        // The row must lie inside the window, so a click at its centre reaches it.
        return row && window->contentItem()->contains(centreOf(row));
    }));
    QQuickItem *favorite = nullptr;
    const auto openMenu = [&] {
        // A right click on a row opens its menu; the favourite entry showing means the menu is
        // open.
        QTest::mouseClick(window, Qt::RightButton, {}, centreOf(row));
        return QTest::qWaitFor([&] {
            favorite = itemNamed(window->contentItem(), "favoriteItem");
            return favorite && favorite->isVisible();
        });
    };
    ASSERT_TRUE(openMenu());
    press(Key::Kind::esc);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !favorite->isVisible(); }));
    EXPECT_EQ(routeName(app->current()), "live");

    ASSERT_TRUE(openMenu());
    press(Key::Kind::down);
    press(Key::Kind::down);
    // Two Downs inside the menu leave the list's focus where it was.
    EXPECT_EQ(live->lists().chanFocus, focus);
    // The key of channel 1 is built before Enter, to check that Enter in the menu marked that
    // channel as a favourite.
    const QString key = itemKey(ContentType::live, app->activePlaylist()->id, live->lists().channelAt(1)->id);
    press(Key::Kind::enter);
    EXPECT_TRUE(programServices().prefs()->isFavorite(key));
    EXPECT_FALSE(programServices().engine()->hasItem()) << "Enter previewed nothing behind the menu";
    EXPECT_EQ(routeName(app->current()), "live");
    // Preferences belong to the program and outlast this test, so the favourite is removed again.
    live->toggleFavoriteAt(1);
}

} // namespace
