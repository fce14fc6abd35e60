/*
 * Runs the program's real main QML window over the shared app state, with every route's screen
 * replaced by the placeholder screen, and checks how the stack of screen layers follows pushes,
 * pops, replacements and language changes. The fixture builds the stack before loading the window,
 * then waits until each entry has a settled layer. Helpers list layers by their index property and
 * placeholder models by their entry's position in the stack, so both lists line up bottom to top.
 * Tests read the layers through QML properties, the placeholder's hook log and grabbed frames
 * compared pixel by pixel.
 */
#include "ProgramServices.h"
#include "../kit/KitTestSupport.h"
#include "PlaceholderScreen.h"
#include "SteppedAnimations.h"
#include "app/AppState.h"
#include "app/KeyRouter.h"
#include "shell/ScreenTable.h"
#include "shell/WindowSize.h"
#include "TestPaths.h"

#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <map>

// The Zelfor QML modules are linked statically, so their plugins must be imported here for the
// engine to resolve the Zelfor imports.
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// One ten-second limit for every wait; qWaitFor keeps processing events while polling, so
// animations and deferred deletions run, and it returns false on timeout for the caller to assert.
bool waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 10000);
}

// True for an empty list too. A QPointer turns null once its object is destroyed, so this tells
// when screens are really deleted, not merely hidden.
template <typename T> bool allGone(const QList<QPointer<T>> &objects)
{
    return std::all_of(
        objects.begin(), objects.end(), [](const QPointer<T> &object) { return object.isNull(); });
}

// The window over the shared state, with Live, Settings and Search on the stack, each
// shown by the stand-in screen; every warning while it lives fails the test.
class RootViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The shared state is made on first use; its portal is a closed loopback port.
        qputenv("ZELFOR_SERVER", "http://127.0.0.1:9");
        // English makes the placeholder titles and translated texts the tests compare, such as
        // "Live TV", come out as written.
        setActiveLanguage(QStringLiteral("en"));
    }

    void SetUp() override
    {
        // Every route maps to the placeholder's view and to a factory making a PlaceholderScreen
        // model, so titles and hook calls can be observed without the real screens.
        programServices().screens()->setRows([](const Route &) {
            return ScreenTable::Row { PlaceholderScreen::view(),
                [](const ScreenDeps &deps, const RouteEntry &entry) {
                return static_cast<RouteScreen *>(new PlaceholderScreen(deps, entry));
                                     } };
        });
        app = programServices().app();
        app->setLanguage(QStringLiteral("en"));
        // Replacing first drops whatever stack an earlier test left in the shared state, giving
        // Live, Settings and Search from bottom to top.
        app->replace(Routes::Live {});
        app->push(Routes::Settings {});
        app->push(Routes::Search {});
        // Cleared before the window loads, so the log holds only the hooks the new window's layers
        // drive, which the hook-order test compares in full.
        PlaceholderScreen::hookLog().clear();
        engine.addImportPath(QStringLiteral("qrc:/"));
        load = loadQml(engine, QStringLiteral("qrc:/Zelfor/Shell/Main.qml"));
        ASSERT_TRUE(load.problems.isEmpty()) << qPrintable(load.problems.join('\n'));
        window = qobject_cast<QQuickWindow *>(load.object.get());
        ASSERT_TRUE(window);
        // Layers are made and animated in after loading, so every test starts only once each entry
        // has a fully shown or fully hidden layer.
        ASSERT_TRUE(waitUntil([this] { return settled(); }));
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.warnings().isEmpty()) << qPrintable(warnings.warnings().join('\n'));
        load.object.reset();
        // The shared state outlives the fixture, so a language set by a test is put back to
        // English for the next one.
        app->setLanguage(QStringLiteral("en"));
    }

    QList<QQuickItem *> layers() const
    {
        QList<QQuickItem *> found;
        for (QQuickItem *item : itemsBelow(window->contentItem())) {
            if (item->objectName() == u"screenLayer")
                found.append(item);
        }
        // Sorting by the layer's index property rather than tree order makes position i correspond
        // to stack entry i.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return found;
    }

    QList<PlaceholderScreen *> screens() const
    {
        QList<PlaceholderScreen *> found;
        for (QQuickItem *item : itemsBelow(window->contentItem()))
            found.append(item->findChildren<PlaceholderScreen *>(Qt::FindDirectChildrenOnly));
        // The stack is copied into the lambda once; a screen whose entry is not in the stack gets
        // the stack's size as its index and sorts last.
        const auto indexOf = [stack = app->stack()](PlaceholderScreen *screen) {
            return std::find_if(stack.begin(), stack.end(), [&](const RouteEntry &entry) {
                return entry.id == screen->entry().id;
            }) - stack.begin();
        };
        std::sort(found.begin(), found.end(), [&](auto *a, auto *b) { return indexOf(a) < indexOf(b); });
        return found;
    }

    static QQuickItem *screenOf(QQuickItem *layer) { return layer->property("screen").value<QQuickItem *>(); }

    // One layer per entry, each fully shown or hidden, none leaving.
    bool settled() const
    {
        const QList<QQuickItem *> all = layers();
        if (all.size() != app->stack().size())
            return false;
        for (QQuickItem *layer : all) {
            QQuickItem *screen = screenOf(layer);
            // The frame is the screen item's grandparent. A layer counts as settled only when that
            // frame's opacity is exactly 1 on top and 0 below, and the layer itself is fully
            // opaque, so no fade is midway.
            const QQuickItem *frame = screen ? screen->parentItem()->parentItem() : nullptr;
            const qreal shown = layer->property("isTop").toBool() ? 1 : 0;
            if (!frame || frame->opacity() != shown || layer->opacity() != 1)
                return false;
        }
        return true;
    }

    // Each layer's screen, bottom to top, is shown, enabled, its entry the top and its model
    // active only on top.
    void expectOnlyTopShown()
    {
        const QList<QQuickItem *> all = layers();
        const QList<PlaceholderScreen *> models = screens();
        ASSERT_EQ(all.size(), app->stack().size());
        ASSERT_EQ(models.size(), all.size());
        // Four flags per layer (visible, enabled, top, active) are compared as a whole, so a
        // failure prints every layer's state at once; only the last layer is expected all true.
        QList<std::array<bool, 4>> states, expected;
        for (qsizetype i = 0; i < all.size(); ++i) {
            QQuickItem *screen = screenOf(all[i]);
            ASSERT_TRUE(screen);
            states.append(
                { screen->isVisible(), screen->isEnabled(), models[i]->isTop(), models[i]->isActive() });
            const bool top = i == all.size() - 1;
            expected.append({ top, top, top, top });
        }
        EXPECT_EQ(states, expected);
    }

    QStringList titles() const
    {
        QStringList list;
        for (PlaceholderScreen *screen : screens())
            list.append(screen->title());
        return list;
    }

    QList<QPointer<PlaceholderScreen>> guarded() const
    {
        const QList<PlaceholderScreen *> all = screens();
        // Guarded pointers let a test later tell which of these screens were destroyed and compare
        // identities with a later list.
        return { all.begin(), all.end() };
    }

    AppState *app = nullptr;
    // Declared before load, so the engine is destroyed after the window it made.
    QQmlEngine engine;
    QmlLoad load;
    QQuickWindow *window = nullptr;
    WarningCollector warnings;
};

// The window keeps its size and limits and tells the shared state when it goes full screen.
TEST_F(RootViewTest, OnlyTheTopScreenIsShownClickableAndTakesKeys)
{
    EXPECT_EQ(window->size(), QSize(1360, 840));
    EXPECT_EQ(window->minimumSize(), QSize(1118, 680));
    // Going full screen and back both pass through the window's own state, and the shared state
    // must follow each change within the wait.
    window->showFullScreen();
    EXPECT_TRUE(waitUntil([this] { return app->isFullScreen(); }));
    window->showNormal();
    EXPECT_TRUE(waitUntil([this] { return !app->isFullScreen(); }));
    expectOnlyTopShown();
    EXPECT_EQ(titles(), QStringList({ "Live TV", "Settings", "Search" }));
    // The header is looked up inside the top layer's screen; it must be laid out with a height and
    // carry the top entry's title.
    QQuickItem *header = itemNamed(screenOf(layers().last()), QStringLiteral("header"));
    ASSERT_TRUE(header);
    EXPECT_GT(header->height(), 0);
    EXPECT_EQ(header->property("title").toString(), QStringLiteral("Search"));
}

// A pushed screen covers the top and keeps it alive; popping shows the same screen again;
// replacing the stack leaves one fresh screen.
// On a screen too small for the default size the window opens at the screen's free area.
TEST_F(RootViewTest, OpensWithinASmallScreen)
{
    // The free area is set only while a second window loads from a fresh engine, then cleared so
    // the fixture's window and later tests see the default.
    programServices().windowSize()->setAvailable(QSize(1280, 800));
    QQmlEngine fresh;
    fresh.addImportPath(QStringLiteral("qrc:/"));
    QmlLoad small = loadQml(fresh, QStringLiteral("qrc:/Zelfor/Shell/Main.qml"));
    programServices().windowSize()->setAvailable(QSize());
    auto *shown = qobject_cast<QQuickWindow *>(small.object.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(1280, 800));
    EXPECT_EQ(shown->minimumSize(), WindowSize::kMinimum);
}

TEST(WindowSize, DefaultWhenItFitsElseTheFreeArea)
{
    // Each dimension is chosen separately: the default where it fits, else the free area. For
    // example 1280x1024 gives 1280 wide, because 1360 is too wide, and 840 tall, because 840 fits.
    // An invalid or zero size keeps the default.
    const std::pair<QSize, QSize> rows[] = { { { 1920, 1080 }, { 1360, 840 } },
        { { 1360, 840 }, { 1360, 840 } }, { { 1280, 800 }, { 1280, 800 } }, { { 1280, 1024 }, { 1280, 840 } },
        { { 1600, 768 }, { 1360, 768 } }, { { 1024, 600 }, { 1024, 600 } }, { QSize(), { 1360, 840 } },
        { { 0, 0 }, { 1360, 840 } } };
    for (const auto &[available, initial] : rows)
        EXPECT_EQ(WindowSize::initialFor(available), initial)
            << available.width() << 'x' << available.height();
}

// Each frame, the lowest opacity and entrance each layer has shown, and whether a leaving
// one went below another.
struct LayerLooks {
    // Keyed by layer pointer and starting at 1 for both on first sight, so a layer's record
    // survives its destruction and can still be read after a pop.
    std::map<const QObject *, std::pair<qreal, qreal>> lowest;
    bool leavingBelow = false;
};

TEST_F(RootViewTest, PushPopAndReplaceKeepOrDropTheScreens)
{
    LayerLooks looks;
    QObject watch;
    // afterAnimating fires once per animated frame, so the record catches mid-fade values a poll
    // after settling would miss; the watch object disconnects the handler when the test ends.
    QObject::connect(window, &QQuickWindow::afterAnimating, &watch, [&] {
        const QList<QQuickItem *> all = layers();
        for (QQuickItem *layer : all) {
            // A leaving layer is flagged if any other layer has a higher z, so the popped screen
            // must stay above the others while it fades.
            looks.leavingBelow |= layer->property("leaving").toBool()
                && std::any_of(
                    all.begin(), all.end(), [layer](QQuickItem *other) { return other->z() > layer->z(); });
            auto &[opacity, enter] = looks.lowest.try_emplace(layer, 1.0, 1.0).first->second;
            opacity = std::min(opacity, layer->opacity());
            enter = std::min(enter, layer->property("enter").toReal());
        }
    });
    const QList<QPointer<PlaceholderScreen>> before = guarded();
    app->push(Routes::Favorites {});
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    // The three original screens are the same objects after the push, so covering them does not
    // rebuild them.
    EXPECT_EQ(guarded().mid(0, 3), before);
    EXPECT_FALSE(before[2]->isActive());
    expectOnlyTopShown();
    QQuickItem *pushedLayer = layers().value(3);
    ASSERT_TRUE(looks.lowest.contains(pushedLayer));
    EXPECT_LT(looks.lowest[pushedLayer].first, 0.5) << "the pushed screen fades in";
    EXPECT_LT(looks.lowest[pushedLayer].second, 0.5) << "and grows into place";
    const QPointer<PlaceholderScreen> pushed = screens().value(3);
    // Erasing the pushed layer's record lets the pop's fade be measured on its own.
    looks.lowest.erase(pushedLayer);
    ASSERT_TRUE(programServices().router()->dispatch(Key { Key::Kind::esc, {} }));
    // Waits until the popped screen's model is destroyed, not only hidden.
    ASSERT_TRUE(waitUntil([&] { return pushed.isNull() && settled(); }));
    ASSERT_TRUE(looks.lowest.contains(pushedLayer));
    EXPECT_LT(looks.lowest[pushedLayer].first, 0.5) << "the popped screen fades out";
    EXPECT_FALSE(looks.leavingBelow);
    EXPECT_EQ(guarded(), before);
    EXPECT_TRUE(before[2]->isActive());
    expectOnlyTopShown();
    app->replace(Routes::Home {});
    // Replacing must destroy all three original screens, leaving one new one.
    ASSERT_TRUE(waitUntil([&] { return settled() && allGone(before); }));
    expectOnlyTopShown();
    EXPECT_EQ(titles(), QStringList({ "Zelfor" }));
}

// How much of the screens' drawing `frame` shows, from 0 (the background alone) to 1: over
// the pixels where the window before or after the change differs from the background, the
// frame's difference from the background against the larger of theirs.
double screensShown(const QImage &frame, const QImage &before, const QImage &after, const QImage &background)
{
    // The largest per-channel difference between two pixels, from 0 to 255.
    const auto apart = [](QRgb a, QRgb b) {
        return std::max(
            { std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
    };
    double shown = 0;
    double full = 0;
    for (int y = 0; y < background.height(); ++y) {
        const auto *bg = reinterpret_cast<const QRgb *>(background.constScanLine(y));
        const auto *was = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *is = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        const auto *seen = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < background.width(); ++x) {
            // Pixels where neither the before nor the after window differs from the background by
            // at least 24 are skipped. Otherwise each pixel adds its full difference and the
            // frame's difference capped at that, so a pixel at 100 whose frame differs by 40 adds
            // 40 of 100.
            const int most = std::max(apart(was[x], bg[x]), apart(is[x], bg[x]));
            if (most < 24)
                continue;
            full += most;
            shown += std::min(apart(seen[x], bg[x]), most);
        }
    }
    // With no differing pixel the share is 0, which fails the check that follows.
    return full > 0 ? shown / full : 0;
}

// Stepped at 25 frames a second, every frame of a push, a pop and a replacement shows the
// screens: the covered or popped one fades out as the other fades in, never leaving the bare
// background.
TEST_F(RootViewTest, NoFrameOfAScreenChangeShowsNeitherScreen)
{
    // Animation time is advanced by hand, so each grab shows a known moment of the change.
    SteppedAnimations animations;
    const auto grab = [this] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
    const QList<QQuickItem *> items = itemsBelow(window->contentItem());
    // The root is the item exposing a screens property; hiding that item's stack gives a grab of
    // the bare background.
    const auto root = std::find_if(
        items.begin(), items.end(), [](QQuickItem *item) { return item->property("screens").isValid(); });
    ASSERT_NE(root, items.end());
    auto *stack = (*root)->property("screens").value<QQuickItem *>();
    stack->setVisible(false);
    const QImage background = grab();
    stack->setVisible(true);
    const std::pair<const char *, std::function<void()>> changes[] = {
        { "push", [this] { app->push(Routes::Favorites {}); } },
        { "pop", [this] { app->pop(); } },
        { "replace", [this] { app->replace(Routes::Home {}); } },
    };
    for (const auto &[name, change] : changes) {
        const QImage before = grab();
        change();
        QList<QImage> frames;
        // Seven frames at 0, 40 and on up to 240 ms: each grab comes before the step, so frame i
        // shows i times 40 ms into the change, and after is grabbed at 280 ms.
        for (int ms = 0; ms <= 240; ms += 40) {
            frames.append(grab());
            animations.step(40);
        }
        const QImage after = grab();
        // Every frame must show more than 30 percent of the screens' drawing, so no moment of the
        // change falls back to the bare background.
        for (qsizetype i = 0; i < frames.size(); ++i)
            EXPECT_GT(screensShown(frames[i], before, after, background), 0.3)
                << name << " at " << i * 40 << " ms";
    }
    // Leaves the window settled so TearDown checks a stable stack.
    EXPECT_TRUE(waitUntil([this] { return settled(); }));
}

// A screen made ahead is drawn once out of sight; the next push of its route shows that very
// screen, and neither a push of another route nor a dropped one takes it.
TEST_F(RootViewTest, APushShowsTheScreenMadeAheadForItsRoute)
{
    ScreenTable *table = programServices().screens();
    // The prepared view is parented to an area; the area must appear once and then hide, and sit
    // at or beyond the window's right edge.
    table->prepare(Routes::Favorites {});
    const QPointer<QQuickItem> view = table->preparedView();
    ASSERT_TRUE(view);
    QQuickItem *area = view->parentItem();
    ASSERT_TRUE(waitUntil([&] { return area->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return !area->isVisible(); }));
    EXPECT_GE(area->x(), window->width()) << "out of sight";

    // Pushing a different route leaves the prepared view unused and in place.
    app->push(Routes::Settings {});
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    EXPECT_EQ(table->preparedView(), view);
    PlaceholderScreen::hookLog().clear();
    app->push(Routes::Favorites {});
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    EXPECT_EQ(screenOf(layers().last()), view.data());
    EXPECT_EQ(screens().last()->entry().id, app->stack().last().id);
    // The covered top hears first, then the prepared screen is shown and becomes top.
    EXPECT_EQ(PlaceholderScreen::hookLog(),
        QStringList({ "settings covered", "favorites shown", "favorites top" }));
    expectOnlyTopShown();

    table->prepare(Routes::Favorites {});
    const QPointer<QQuickItem> dropped = table->preparedView();
    // Dropping destroys the prepared view, so the guarded pointer turns null and no view remains
    // prepared.
    table->dropPrepared();
    EXPECT_TRUE(dropped.isNull());
    EXPECT_FALSE(table->preparedView());
}

// A screen made below the top is only shown; the one pushed over the top covers it, and
// popping uncovers it before the pushed one's entry is reported gone.
TEST_F(RootViewTest, TheLayersDriveEachScreensHooksInOrder)
{
    // Of the screens made at load, only the top one hears top.
    EXPECT_EQ(PlaceholderScreen::hookLog(),
        QStringList({ "live shown", "settings shown", "search shown", "search top" }));
    PlaceholderScreen::hookLog().clear();
    app->push(Routes::Favorites {});
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    app->pop();
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    // On the pop, search hears top before favorites hears removed, so the uncovered screen is
    // restored before the popped entry is reported gone.
    EXPECT_EQ(PlaceholderScreen::hookLog(),
        QStringList(
            { "search covered", "favorites shown", "favorites top", "search top", "favorites removed" }));
}

// French rebuilds every screen over the same stack; Arabic mirrors the layout.
TEST_F(RootViewTest, LanguageChangeRebuildsEveryScreenAndKeepsTheStack)
{
    const QList<RouteEntry> entries = app->stack();
    // Returns -1 when the top screen has no back button, which fails the check that follows.
    const auto backButtonX = [this] {
        QQuickItem *back = itemNamed(screenOf(layers().last()), QStringLiteral("backButton"));
        return back ? back->mapToItem(window->contentItem(), QPointF()).x() : -1.0;
    };
    EXPECT_GE(backButtonX(), 0);
    EXPECT_LT(backButtonX(), window->width() / 2);
    for (const char *language : { "fr", "ar" }) {
        const QList<QPointer<PlaceholderScreen>> old = guarded();
        app->setLanguage(QLatin1String(language));
        // Every old screen must be destroyed and replaced while the entry ids stay the same, in
        // order.
        ASSERT_TRUE(waitUntil([&] { return settled() && allGone(old); })) << language;
        ASSERT_EQ(app->stack().size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            EXPECT_EQ(app->stack()[i].id, entries[i].id);
        expectOnlyTopShown();
        if (QLatin1String(language) == QLatin1String("fr"))
            EXPECT_EQ(titles(), QStringList({ "TV en direct", "Réglages", "Recherche" }));
    }
    // After Arabic, waits for the mirrored layout to move the back button into the right half; the
    // value is printed on failure.
    EXPECT_TRUE(waitUntil([&] { return backButtonX() > window->width() / 2; })) << backButtonX();
}

// The route table makes a screen's model with its entry before the view: a movie's view
// built by the real root view reads the movie's title in its first binding pass.
TEST_F(RootViewTest, AViewReadsItsPayloadWhenItIsFirstBuilt)
{
    // Each row keeps the real table's model factory and swaps only the view for the probe QML.
    programServices().screens()->setRows([](const Route &route) {
        ScreenTable::Row row = ScreenTable::rowOf(route);
        row.view = QUrl::fromLocalFile(sourcePath(QStringLiteral("tests/shell/PayloadProbe.qml")));
        return row;
    });
    MediaItem movie;
    movie.name = QStringLiteral("Quiet Rooms");
    movie.type = ContentType::movie;
    app->push(Routes::Movie { movie });
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    QQuickItem *probe = screenOf(layers().last());
    ASSERT_TRUE(probe);
    // The probe records the title it read in its first binding pass; an empty value would mean the
    // view was built before its model.
    EXPECT_EQ(probe->property("titleAtStart").toString(), QStringLiteral("Quiet Rooms"));
    app->pop();
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
}

TEST_F(RootViewTest, ToastLetsClicksThroughAndTheDialogLiesAbove)
{
    app->showToast(QStringLiteral("Saved"));
    QQuickItem *toast = itemNamed(window->contentItem(), QStringLiteral("toast"));
    ASSERT_TRUE(toast);
    ASSERT_TRUE(waitUntil([&] { return toast->opacity() == 1; }));
    EXPECT_EQ(toast->property("text").toString(), QStringLiteral("Saved"));
    // A disabled toast takes no input, so clicks pass to the screens below it.
    EXPECT_FALSE(toast->isEnabled());

    QQuickItem *dialog = itemNamed(window->contentItem(), QStringLiteral("dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    // The dialog's content is made only when the first dialog arrives.
    EXPECT_TRUE(dialog->childItems().isEmpty()) << "the dialog's view waits for the first dialog";
    app->setDialog(
        std::make_unique<ChoiceDialogModel>(QStringLiteral("Pick"), QStringList { "A", "B" }, 0, [](int) {}));
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible() && dialog->opacity() == 1; }));
    const QPointF middle(window->width() / 2.0, window->height() - 50.0);
    QQuickItem *hit = window->contentItem();
    // Walks childAt from the content item down to the deepest item under a point near the bottom
    // centre, as a click would; that item must be the dialog or inside it.
    while (QQuickItem *child = hit->childAt(hit->mapFromScene(middle).x(), hit->mapFromScene(middle).y()))
        hit = child;
    EXPECT_TRUE(hit == dialog || dialog->isAncestorOf(hit));
    app->setDialog(nullptr);
    // One event pass starts the fade without finishing it, so the checks below see the dialog
    // mid-fade.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog fades out";
    EXPECT_FALSE(dialog->isEnabled()) << "clicks pass while it fades";
    // The key is not handled while the dialog fades.
    EXPECT_FALSE(programServices().router()->dispatch(Key { Key::Kind::down, {} })) << "and keys too";
    QStringList texts;
    for (QQuickItem *item : itemsBelow(dialog))
        texts.append(item->property("text").toString());
    EXPECT_TRUE(texts.contains(QStringLiteral("Pick"))) << "its look stays while it fades";
    EXPECT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
}

MediaItem named(const QString &name)
{
    MediaItem item;
    item.name = name;
    return item;
}

// Browse and fixed routes give translated names, item routes the item's name, the player the
// titled episode its queue was made with, and an empty queue an empty title; LanguageScope sets
// the language for each case only.
TEST(PlaceholderTitle, NamesTheAreaOrTheItem)
{
    PlayItem episode;
    episode.title = QStringLiteral("Episode 2");
    const PlayQueue queue = readyQueue({ PlayItem {}, episode }, 1, false);
    const std::tuple<Route, const char *, const char *> cases[] = {
        { Routes::Browse { ContentType::movie }, "en", "Movies" },
        { Routes::Browse { ContentType::series }, "fr", "Séries" },
        { Routes::Live {}, "ar", "البث المباشر" },
        { Routes::Movie { named("Quiet Rooms") }, "fr", "Quiet Rooms" },
        { Routes::Series { named("Night Desk") }, "en", "Night Desk" },
        { Routes::Player { queue }, "en", "Episode 2" },
        { Routes::Player { PlayQueue {} }, "en", "" },
        { Routes::Favorites {}, "fr", "Favoris" },
        { Routes::Home {}, "ar", "Zelfor" },
    };
    for (const auto &[route, language, title] : cases) {
        SCOPED_TRACE(title);
        LanguageScope scope { QString::fromLatin1(language) };
        EXPECT_EQ(PlaceholderScreen::titleOf(route), QString::fromUtf8(title));
    }
}

} // namespace
