/*
 * Drives the real main window over the program's shared services and checks what the user sees of
 * the player screen: its overlay, tips, track menus, live badge and queue list. SetUp wraps every
 * screen factory in the shared screen table so the player screen runs on the fixture's manual
 * clock and, when a scripted rig is set, plays through that rig's engine. Each test calls show(),
 * which routes to the player and loads Main.qml, before it touches any item. TearDown restores the
 * table and the shared state, and fails the test if any warning was collected.
 */
#include "ProgramServices.h"
#include "../kit/KitTestSupport.h"
#include "GeneratedMedia.h"
#include "PlayerScreenRig.h"
#include "kit/Theme.h"
#include "shell/ScreenTable.h"

#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The four QML plugins are imported here so their modules can be found when Main.qml is loaded
// from qrc.
Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// Runs the event loop until done returns true or ms milliseconds pass; false means it timed out,
// and the default allows five seconds.
bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    return QTest::qWaitFor(done, ms);
}

// The real window over the shared state and the shared engine, showing one player entry
// whose screen runs on the test's clock; every warning while it lives fails the test.
class PlayerScreenView : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the variable is already set when any test's
    // SetUp runs.
    static void SetUpTestSuite() { qputenv("ZELFOR_SERVER", "http://127.0.0.1:9"); }

    // Each route keeps its own row, and only that row's make is wrapped. scripted is read when the
    // screen is made, not here, so a test must create its rig before calling show().
    void SetUp() override
    {
        app->setLanguage(QStringLiteral("en"));
        programServices().screens()->setRows([this](const Route &route) {
            ScreenTable::Row row = ScreenTable::rowOf(route);
            // The original make is captured by value, so the wrapper calls the table's factory
            // rather than itself.
            row.make = [this, make = row.make](const ScreenDeps &deps, const RouteEntry &entry) {
                ScreenDeps onTestClock = deps;
                onTestClock.clock = &clock;
                if (scripted)
                    onTestClock.playback = scripted->engine.get();
                return make(onTestClock, entry);
            };
            return row;
        });
    }

    // The window goes first, so the screen, which holds pointers to clock and maybe to scripted's
    // engine, is destroyed before either of them. The unwrapped rows, the stopped engine and
    // English are put back for the tests that follow.
    void TearDown() override
    {
        load.object.reset();
        programServices().screens()->setRows(&ScreenTable::rowOf);
        scripted.reset();
        programServices().engine()->stop();
        app->setLanguage(QStringLiteral("en"));
        EXPECT_TRUE(warnings.warnings().isEmpty()) << qPrintable(warnings.warnings().join('\n'));
    }

    // Loads the window with the player as the only screen.
    void show(const PlayQueue &queue)
    {
        // The route is set before loading, so Main.qml opens on the player as its first screen.
        app->replace(Routes::Player { queue });
        // The qrc root is added as an import path so the imported plugins' modules resolve.
        engine.addImportPath(QStringLiteral("qrc:/"));
        load = loadQml(engine, QStringLiteral("qrc:/Zelfor/Shell/Main.qml"));
        ASSERT_TRUE(load.problems.isEmpty()) << qPrintable(load.problems.join('\n'));
        window = qobject_cast<QQuickWindow *>(load.object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The screen model exists only once the playerScreen item has set its screen property, so
        // show() polls for it.
        ASSERT_TRUE(waitUntil([this] { return screen() != nullptr; }));
    }

    // Returns null while no playerScreen item exists or its screen property is unset.
    PlayerScreenModel *screen() const
    {
        QQuickItem *view = item(QStringLiteral("playerScreen"));
        return view ? view->property("screen").value<PlayerScreenModel *>() : nullptr;
    }
    QQuickItem *item(const QString &name) const { return itemNamed(window->contentItem(), name); }
    // The item's top-left x in scene coordinates, used to compare the left-to-right order of
    // controls.
    qreal sceneX(const QString &name) const { return item(name)->mapToScene(QPointF()).x(); }

    // Writes the picture to $ZELFOR_GRAB_DIR when set, for a person to look at.
    static void keep(const QImage &image, const QString &name)
    {
        const QString folder = qEnvironmentVariable("ZELFOR_GRAB_DIR");
        if (!folder.isEmpty())
            image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The program's shared app state, which every test changes and TearDown resets.
    AppState *app = programServices().app();
    // Moves only when a test calls advance, so a hide delay passes at once and exactly.
    ManualClock clock;
    // The engine the player screen plays through, when not the program's.
    std::unique_ptr<EngineRig> scripted;
    QQmlEngine engine;
    QmlLoad load;
    QQuickWindow *window = nullptr;
    WarningCollector warnings;
};

// The centre of the clip's picture is its test pattern, not the black behind it.
TEST_F(PlayerScreenView, PlaysTheClipUnderTheOverlayThatHidesWithoutInput)
{
    GeneratedMedia &media = GeneratedMedia::instance();
    ASSERT_TRUE(media.ok) << media.problem.toStdString();
    const PlayItem clip = servedItem(QStringLiteral("/dual.mp4"));
    show(readyQueue({ clip, clip }, 0, false));
    PlayerEngine *player = programServices().engine();
    const auto *sink = item(QStringLiteral("platformPicture"))->property("videoSink").value<QVideoSink *>();
    ASSERT_TRUE(sink);
    // Real decoding of served media gets twenty seconds.
    ASSERT_TRUE(waitUntil([&] { return isWholePicture(sink->videoFrame()); }, 20000))
        << player->errorText().toStdString();
    QQuickItem *chrome = item(QStringLiteral("chrome"));
    // The seek row is checked only after the engine reports the clip seekable.
    ASSERT_TRUE(waitUntil([&] { return chrome->opacity() == 1 && player->isSeekable(); }));
    EXPECT_TRUE(item(QStringLiteral("seekRow"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("previousButton"))->isVisible());
    QImage shot;
    const bool pictureShown = waitUntil([&] {
        shot = window->grabWindow();
        // A grey level above 40 at the window's centre means the clip is drawn there and not
        // black; the window is grabbed again on each poll until that holds.
        return qGray(shot.pixel(shot.width() / 2, shot.height() / 2)) > 40;
    });
    // Saved before the assertion, so the picture is kept even when the check fails.
    keep(shot, QStringLiteral("player-overlay"));
    ASSERT_TRUE(pictureShown);
    const QPoint playButton = centreOf(item(QStringLiteral("playPauseButton")));
    // The point 20 logical pixels below the play button's centre is scaled by the device pixel
    // ratio into the grab's pixels, and its blue channel must exceed 150.
    EXPECT_GT(qBlue(shot.pixel(playButton * window->effectiveDevicePixelRatio() + QPoint(0, 20))), 150);

    // The picture-mode button's tip wears the app's colours.
    QQuickItem *aspectButton = item(QStringLiteral("aspectButton"));
    auto *aspectTip = aspectButton->findChild<QObject *>(QStringLiteral("aspectTip"));
    ASSERT_TRUE(aspectTip);
    QTest::mouseMove(window, centreOf(aspectButton));
    ASSERT_TRUE(waitUntil([&] { return aspectTip->property("opened").toBool(); }));
    const auto *tipBack = aspectTip->property("background").value<QQuickItem *>();
    // The sample is taken 3 pixels inside the tip's background at half its height and scaled into
    // device pixels, so it falls on the background and not on the tip's text.
    const QPointF tipPoint
        = tipBack->mapToScene(QPointF(3, tipBack->height() / 2)) * window->effectiveDevicePixelRatio();
    const QImage tipShot = window->grabWindow();
    keep(tipShot, QStringLiteral("player-aspect-tip"));
    EXPECT_EQ(tipShot.pixelColor(tipPoint.toPoint()), Theme::surface());

    // The audio menu opens above its button, hiding the button's tip, and chooses the second track.
    QQuickItem *audioMenu = item(QStringLiteral("audioMenu"));
    ASSERT_TRUE(waitUntil([&] { return audioMenu->isVisible(); }));
    auto *audioTip = audioMenu->findChild<QObject *>(QStringLiteral("helpTip"));
    QTest::mouseMove(window, centreOf(audioMenu));
    ASSERT_TRUE(waitUntil([&] { return audioTip->property("opened").toBool(); }));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(audioMenu));
    QList<QQuickItem *> entries;
    // The visible trackEntry items are gathered again on each poll. Two of them, with the first
    // above the menu button's top, mean the menu has opened upward.
    ASSERT_TRUE(waitUntil([&] {
        entries.clear();
        for (QQuickItem *entry : itemsBelow(window->contentItem()))
            if (entry->objectName() == QStringLiteral("trackEntry") && entry->isVisible())
                entries.append(entry);
        return entries.size() == 2
            && entries[0]->mapToScene(QPointF()).y() < audioMenu->mapToScene(QPointF()).y();
    }));
    keep(window->grabWindow(), QStringLiteral("player-audio-menu"));
    EXPECT_TRUE(screen()->tracks()->menuOpen());
    EXPECT_TRUE(waitUntil([&] { return !audioTip->property("visible").toBool(); }));
    // The open menu owns the keys: Esc closes only it, and the arrows move inside it. A menu
    // open past the hide delay keeps the overlay, which hides one delay after Esc closed it.
    clock.advance(PlayerChrome::kHideMs);
    // The router's dispatch returns whether some handler took the key.
    const auto dispatch = [](Key::Kind kind) {
        return programServices().router()->dispatch(Key { kind, {} });
    };
    EXPECT_TRUE(dispatch(Key::Kind::esc));
    ASSERT_TRUE(waitUntil([&] { return !entries[0]->isVisible(); }));
    // Esc closed only the menu; the route is still the player.
    EXPECT_TRUE(isRoute<Routes::Player>(app->current()));
    // The spy is attached before the second delay, so it counts only the hide that this delay
    // causes.
    QSignalSpy hidden(screen()->chrome(), &PlayerChrome::controlsChanged);
    clock.advance(PlayerChrome::kHideMs);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(screen()->chrome()->controls());
    dispatch(Key::Kind::tab); // any key shows the overlay again
    ASSERT_TRUE(waitUntil([&] { return chrome->opacity() == 1; }));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(audioMenu));
    ASSERT_TRUE(waitUntil([&] { return entries[0]->isVisible(); }));
    // Playback keeps running, so this bound tolerates normal progress and fails only if the arrows
    // seek forward by a small step or more.
    const double position = player->position();
    EXPECT_TRUE(dispatch(Key::Kind::down));
    EXPECT_TRUE(dispatch(Key::Kind::down));
    EXPECT_TRUE(dispatch(Key::Kind::left));
    EXPECT_EQ(entries[1]->property("color").value<QColor>(), Theme::raisedHover());
    EXPECT_NE(entries[0]->property("color").value<QColor>(), Theme::raisedHover());
    EXPECT_LT(player->position(), position + PlayerScreenModel::kSmallStep) << "no seek behind the menu";
    EXPECT_TRUE(dispatch(Key::Kind::up));
    EXPECT_EQ(entries[0]->property("color").value<QColor>(), Theme::raisedHover());
    // Clicking the second entry chooses it and closes the menu.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(entries[1]));
    ASSERT_TRUE(waitUntil([&] { return !entries[1]->isVisible(); }));
    EXPECT_FALSE(screen()->tracks()->menuOpen());

    // The pointer comes to rest over the picture; from then on nothing moves it.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 2));
    // The pointer rests over the picture for a full delay, and the overlay hides.
    clock.advance(PlayerChrome::kHideMs);
    ASSERT_TRUE(waitUntil([&] { return !chrome->isVisible(); }));
    keep(window->grabWindow(), QStringLiteral("player-picture"));
    // While the overlay is hidden, an override cursor is set; destroying the window must remove
    // it.
    EXPECT_TRUE(QGuiApplication::overrideCursor());
    load.object.reset();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// A subtitle menu of 200 tracks in the smallest window stays between the window's top and
// its button; the keys keep the highlighted entry in view, down to the last, and the wheel
// scrolls the entries.
TEST_F(PlayerScreenView, LongTrackMenuStaysInTheWindowAndScrollsToTheHighlight)
{
    // One pass runs left to right and one right to left. Each pass makes its own rig before
    // show(), so SetUp's wrapper hands that rig's engine to the screen, and the window is
    // destroyed at the end of the pass.
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("ar") }) {
        SCOPED_TRACE(language.toStdString());
        app->setLanguage(language);
        // Assigning replaces the previous pass's rig, whose screen was already destroyed when that
        // pass ended.
        scripted = std::make_unique<EngineRig>();
        show(readyQueue({ movieItem() }, 0, false));
        window->resize(window->minimumSize());
        // The scripted platform becomes ready and playing, and one engine tick lets the engine
        // take up that state.
        FakePlatform &platform = *scripted->platform;
        platform.becomeReady(3600);
        platform.setControl(PlatformPlayer::TimeControl::playing);
        scripted->clock.advance(PlayerEngine::kTickMs);
        // The audio list is empty and the subtitle list gets ids 0 to 199, with names numbered
        // from 1.
        PlatformPlayer::Tracks tracks { QList<TrackOption> {}, QList<TrackOption> {} };
        for (int i = 0; i < 200; ++i)
            tracks.subtitles->append(
                { i, u"Subtitles %1 \u0627\u0644\u0639\u0631\u0628\u064a\u0629"_qs.arg(i + 1) });
        platform.deliverTracks(tracks);
        QQuickItem *button = item(QStringLiteral("subtitleMenu"));
        // The control row is laid out again for the smaller window.
        ASSERT_TRUE(waitUntil([&] {
            // The button's centre must lie inside the window and in its right half.
            return button->isVisible() && QRect(QPoint(), window->size()).contains(centreOf(button))
                && centreOf(button).x() > window->width() / 2;
        }));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
        auto *menu = button->findChild<QObject *>(QStringLiteral("trackPopup"));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        auto *rows = menu->property("contentItem").value<QQuickItem *>();

        const auto sceneRect = [](QQuickItem *shown) {
            return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        };
        // The list's rectangle is taken once after the menu opens; every later check assumes the
        // popup stays in place.
        const QRectF list = sceneRect(rows);
        EXPECT_GE(list.top(), 0);
        EXPECT_LT(list.bottom(), sceneRect(button).top());
        EXPECT_GT(list.height(), window->height() / 2) << "the menu takes the room it has";
        // Returns the row for an index only while it is drawn highlighted; otherwise, including
        // when that row has not been created, it returns null.
        const auto highlighted = [&](int entry) -> QQuickItem * {
            for (QQuickItem *row : itemsBelow(rows))
                if (row->objectName() == QStringLiteral("trackEntry")
                    && row->property("index").toInt() == entry
                    && row->property("color").value<QColor>() == Theme::raisedHover())
                    return row;
            return nullptr;
        };
        // The highlighted row must lie wholly inside the list's rectangle, not just partly
        // scrolled into view.
        const auto shownWhole = [&](int entry) {
            QQuickItem *row = highlighted(entry);
            return row && list.contains(sceneRect(row));
        };
        const auto press = [](Key::Kind kind, int times = 1) {
            for (int i = 0; i < times; ++i)
                programServices().router()->dispatch(Key { kind, {} });
        };
        // The last entry has index 200, so 201 entries sit behind 200 tracks; 201 presses reach it
        // from any starting highlight.
        press(Key::Kind::down, 201);
        EXPECT_TRUE(waitUntil([&] { return shownWhole(200); })) << "the last entry";
        keep(window->grabWindow(), QStringLiteral("player-track-menu-end-") + language);
        // Page up from 200 lands on 190, and three page downs from 0 land on 30, so one page here
        // is ten entries.
        press(Key::Kind::pageUp);
        EXPECT_TRUE(waitUntil([&] { return shownWhole(190); }));
        press(Key::Kind::home);
        EXPECT_TRUE(waitUntil([&] { return shownWhole(0); }));
        keep(window->grabWindow(), QStringLiteral("player-track-menu-") + language);
        press(Key::Kind::pageDown, 3);
        EXPECT_TRUE(waitUntil([&] { return shownWhole(30); }));
        press(Key::Kind::end);
        EXPECT_TRUE(waitUntil([&] { return shownWhole(200); }));

        // contentY is read at the end of the list; an upward wheel turn of 360 must lower it.
        const double scrolled = rows->property("contentY").toDouble();
        const QPointF over = list.center();
        QWheelEvent wheel(
            over, window->mapToGlobal(over), {}, QPoint(0, 360), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        EXPECT_TRUE(waitUntil([&] { return rows->property("contentY").toDouble() < scrolled; }))
            << "the wheel scrolls back up";
        press(Key::Kind::esc);
        ASSERT_TRUE(waitUntil([&] { return !rows->isVisible(); }));
        // Destroying the window here lets the next pass load a fresh one in its own language.
        load.object.reset();
    }
}

// The player opened on the channel the preview already plays shows the LIVE badge at once.
TEST_F(PlayerScreenView, OpenedOnThePreviewedChannelShowsTheLiveBadge)
{
    GeneratedMedia &media = GeneratedMedia::instance();
    ASSERT_TRUE(media.ok) << media.problem.toStdString();
    const PlayItem channel = servedItem(QStringLiteral("/live.ts"), true);
    PlayerEngine *player = programServices().engine();
    // The program's engine already plays the channel before the window exists, as a preview would.
    player->play(channel);
    ASSERT_TRUE(waitUntil([&] { return player->isPlaying(); }, 20000)) << player->errorText().toStdString();
    ASSERT_FALSE(player->isSeekable());
    // The spy is attached before show(), so any reload of the item while the player opens is
    // counted.
    QSignalSpy loads(player, &PlayerEngine::itemChanged);
    show(readyQueue({ channel }, 0, false));
    EXPECT_EQ(loads.count(), 0) << "the player goes on with the preview";
    EXPECT_TRUE(item(QStringLiteral("liveBadge"))->isVisible());
}

// Opening the list ("l") deep in a long queue reads only the rows around the played one, which sits
// in the middle of the panel; in Arabic the chrome stays left to right and the panel moves
// to the right edge.
TEST_F(PlayerScreenView, LongQueueListReadsOnlyTheRowsItShows)
{
    app->setLanguage(QStringLiteral("ar"));
    // A live queue of 200000 entries, played from entry 150000.
    const QueueSource source { .live = true, .count = 200000 };
    show(source.queue(150000));
    ASSERT_TRUE(programServices().router()->dispatch(Key::character(QStringLiteral("l"))));
    QQuickItem *panel = item(QStringLiteral("channelList"));
    ASSERT_TRUE(waitUntil([&] { return panel->opacity() == 1; }));
    // Fewer than 200 of the 200000 rows may be read to fill the panel.
    EXPECT_LT(*source.reads, 200);
    QQuickItem *played = nullptr;
    for (QQuickItem *row : itemsBelow(item(QStringLiteral("channelRows"))))
        if (row->property("playing").toBool() && row->property("index").toInt() == 150000)
            played = row;
    ASSERT_TRUE(played);
    QQuickItem *rows = item(QStringLiteral("channelRows"));
    const qreal middle = rows->mapToScene(QPointF(0, rows->height() / 2)).y();
    // The played row's centre must lie within 30 pixels of the rows' vertical middle.
    EXPECT_NEAR(played->mapToScene(QPointF(0, played->height() / 2)).y(), middle, 30);
    // In Arabic, the panel's left edge lies in the right half of the window.
    EXPECT_GT(panel->mapToScene(QPointF()).x(), window->width() / 2);
    // The mirrored scroll bar lies beside the rows, not over their leading edge.
    QQuickItem *bar = item(QStringLiteral("channelScrollBar"));
    ASSERT_TRUE(bar);
    // Both of the bar's edges lie at or left of the played row's left edge, so the bar never
    // covers the row.
    EXPECT_LT(bar->mapToScene(QPointF()).x(), played->mapToScene(QPointF()).x());
    EXPECT_LE(bar->mapToScene(QPointF(bar->width(), 0)).x(), played->mapToScene(QPointF()).x());
    keep(window->grabWindow(), QStringLiteral("player-list-ar"));

    ASSERT_TRUE(programServices().router()->dispatch(Key { Key::Kind::esc, {} }));
    // Esc closes the list at once, and the overlay then comes back.
    EXPECT_FALSE(screen()->queueList()->shown());
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("chrome"))->opacity() == 1; }));
    // The chrome keeps its left-to-right order under Arabic: back before the clock, and previous
    // before full screen.
    EXPECT_LT(sceneX(QStringLiteral("backButton")), sceneX(QStringLiteral("clock")));
    EXPECT_LT(sceneX(QStringLiteral("previousButton")), sceneX(QStringLiteral("fullScreenButton")));
    keep(window->grabWindow(), QStringLiteral("player-chrome-ar"));
}

} // namespace
