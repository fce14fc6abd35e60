/*
 * Drives the real application window against a loopback portal and checks the Home and Settings
 * screens as drawn. SetUpTestSuite serves one device record, points ZELFOR_SERVER at the portal
 * and refreshes the device once. SetUp then puts each test on Home in English with the window
 * shown. Tests find items by objectName anywhere under the window's content, send keys through the
 * shared router, and poll with waitUntil because screens change through fades. Prefs are shared
 * across tests, so a test that adds a recent entry removes it and zeroes its resume afterwards.
 */
#include "ProgramServices.h"
#include "../kit/KitTestSupport.h"
#include "AppWindowTest.h"
#include "RunTask.h"
#include "XtreamProvider.h"
#include "app/AppState.h"
#include "app/KeyRouter.h"
#include "app/Prefs.h"
#include "home/HomeScreenModel.h"
#include "home/SettingsScreenModel.h"
#include "kit/Theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_HomePlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// Runs the event loop while polling `done` for up to ten seconds, and returns false if it never
// became true.
bool waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 10000);
}

// The application's window over the shared state, whose portal gives this device the
// loopback provider's playlist with a notice, an update and support contacts.
class HomeViews : public AppWindowTest {
protected:
    static void SetUpTestSuite()
    {
        // The provider comes first because the device record copies its playlist's id, name, host
        // and credentials; the dereferences expect host, username and password to be set.
        provider = new XtreamProvider;
        portal = new LoopbackServer;
        const Playlist playlist = provider->playlist();
        const QJsonObject record { { "mac", "00:1a:79:00:00:09" }, { "device_key", "135790" },
            { "notice", "Maintenance tonight" }, { "app", QJsonObject { { "latest_version", "1.2.0" } } },
            { "support", QJsonObject { { "email", "help@example.test" } } },
            { "playlists",
                QJsonArray { QJsonObject { { "id", playlist.id }, { "name", playlist.name },
                    { "type", "xtream" }, { "host", *playlist.host }, { "username", *playlist.username },
                    { "password", *playlist.password } } } } };
        // The record carries a notice, a latest version and support contacts, which the Home
        // banners and Settings tiles are checked against.
        portal->serve(
            QStringLiteral("/api/app/device"), LoopbackResponse::json(QJsonDocument(record).toJson()));
        // Must be set before refreshDevice so the app asks the loopback portal and not another
        // server.
        qputenv("ZELFOR_SERVER", portal->baseUrl().toUtf8());
        // Anything other than a DeviceResponse aborts the suite setup, since every test depends on
        // this playlist.
        const DeviceResult result = runTask(programServices().app()->refreshDevice());
        ASSERT_TRUE(std::holds_alternative<DeviceResponse>(result));
    }
    // Deleted in reverse order of creation.
    static void TearDownTestSuite()
    {
        delete portal;
        delete provider;
    }

    // Tests switch to Arabic or French, so English is restored here; replace puts Home where the
    // last test's route was.
    void SetUp() override
    {
        programServices().app()->setLanguage(QStringLiteral("en"));
        programServices().app()->replace(Routes::Home {});
        showWindow();
    }

    // The tests treat a null result as "that screen is not on top yet" and keep polling.
    template <typename T> T *top() const { return shown->top<T>(); }

    // Depth-first search of the whole window, returning the first item with that objectName, or
    // null.
    QQuickItem *named(const QString &name) const { return itemNamed(window->contentItem(), name); }

    static inline LoopbackServer *portal = nullptr;
    static inline XtreamProvider *provider = nullptr;
};

TEST_F(HomeViews, HomeStartsWithItsCountsBannersAndTiles)
{
    // The series count ends with "series" only once counts have been filled in, so it is used as
    // the sign that Home has loaded.
    ASSERT_TRUE(waitUntil([this] {
        HomeScreenModel *home = top<HomeScreenModel>();
        return home && home->seriesCount().endsWith(QStringLiteral("series"));
    }));
    QQuickItem *live = named(QStringLiteral("tile_live"));
    ASSERT_TRUE(live);
    EXPECT_TRUE(itemNamed(live, QStringLiteral("count"))->property("text").toString().endsWith(u"channels"));
    // Both banners show because the portal's record has a notice and a latest version.
    for (const char *banner : { "noticeBanner", "updateBanner" })
        EXPECT_TRUE(named(QString::fromLatin1(banner))->isVisible()) << banner;
    EXPECT_FALSE(named(QStringLiteral("errorBanner"))->isVisible());
    // The notice from the portal is shown as plain text, not interpreted as markup.
    EXPECT_EQ(itemNamed(named(QStringLiteral("noticeBanner")), QStringLiteral("message"))
                  ->property("textFormat")
                  .toInt(),
        Qt::PlainText);
    EXPECT_FALSE(named(QStringLiteral("recents"))->isVisible()) << "nothing watched yet";
    // In English the live tile sits in the window's left half; the Arabic test checks the mirror
    // of this.
    EXPECT_LT(live->mapToScene({}).x(), window->width() / 2);

    // dispatch returns true when a key was handled; two Right presses move focus onto the movies
    // tile.
    ASSERT_TRUE(programServices().router()->dispatch(Key { Key::Kind::right, {} }));
    ASSERT_TRUE(programServices().router()->dispatch(Key { Key::Kind::right, {} }));
    EXPECT_TRUE(named(QStringLiteral("tile_movies"))->property("focused").toBool());
}

TEST_F(HomeViews, SettingsOpensFromHomeAndArabicMirrorsBoth)
{
    ASSERT_TRUE(waitUntil([this] { return top<HomeScreenModel>() != nullptr; }));
    // Opens Settings on top of Home, so the later pop returns to Home.
    top<HomeScreenModel>()->activate(QStringLiteral("settings"));
    ASSERT_TRUE(waitUntil([this] { return top<SettingsScreenModel>() != nullptr; }));
    // Waiting for the support tile makes sure the grid is built before anything is measured.
    ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("setting_support")) != nullptr; }));
    QQuickItem *device = named(QStringLiteral("setting_device"));
    EXPECT_LT(device->mapToScene({}).x(), window->width() / 2);
    // The model's column count matches what columnsFor gives for the window width less 56.
    EXPECT_EQ(top<SettingsScreenModel>()->columns(), SettingsScreenModel::columnsFor(window->width() - 56));
    // The badge sits at the tile's leading edge.
    const auto badgeOffset = [this] {
        QQuickItem *tile = named(QStringLiteral("setting_device"));
        return itemNamed(tile, QStringLiteral("badge"))->mapToItem(tile, QPointF()).x();
    };
    // Left to right, the badge's left edge is 16 in from the tile's left edge.
    EXPECT_DOUBLE_EQ(badgeOffset(), 16);

    programServices().app()->setLanguage(QStringLiteral("ar"));
    ASSERT_TRUE(waitUntil([this] {
        QQuickItem *tile = named(QStringLiteral("setting_device"));
        return tile && tile->mapToScene({}).x() > window->width() / 2;
    }));
    QQuickItem *tile = named(QStringLiteral("setting_device"));
    // Mirrored, the badge keeps 16 from the right edge, so its left edge is at width − 16 − 46; a
    // 300-wide tile gives 238.
    EXPECT_DOUBLE_EQ(badgeOffset(), tile->width() - 16 - 46);
    // Back on Home, the live tile must now be in the right half: the language change mirrored both
    // screens.
    programServices().app()->pop();
    ASSERT_TRUE(waitUntil([this] {
        QQuickItem *live = named(QStringLiteral("tile_live"));
        return top<HomeScreenModel>() && live && live->mapToScene({}).x() > window->width() / 2;
    }));
}

// A watched movie of this playlist shows in the row with its share; Enter on its card plays it.
TEST_F(HomeViews, ContinueWatchingRowPlaysAWatchedMovie)
{
    Prefs &prefs = *programServices().prefs();
    // The key starts with this playlist's id, which ties the recent entry to the playlist being
    // shown.
    const QString key = u"%1|MOVIE|77"_qs.arg(provider->playlist().id);
    prefs.addRecent({ .key = key, .title = u"Quiet Rooms"_qs, .url = u"http://127.0.0.1:9/77.mp4"_qs });
    // A position of 600 out of 2400 is a quarter, the share the resume bar draws.
    prefs.saveResume(key, 600, 2400);
    // Home is rebuilt so it reads the new recent entry.
    programServices().app()->replace(Routes::Home {});
    // The screen replaced leaves with a fade; the new one shows the row and the share.
    ASSERT_TRUE(waitUntil([this] {
        const QList<QQuickItem *> items = itemsBelow(window->contentItem());
        return top<HomeScreenModel>() && std::any_of(items.begin(), items.end(), [](QQuickItem *item) {
            // A visible resumeBar with a width above zero means the share is actually drawn.
            return item->objectName() == u"resumeBar" && item->isVisible() && item->width() > 0;
        });
    }));
    // Down twice brings focus to the card in the row; Enter on it has to open the player.
    for (const Key::Kind kind : { Key::Kind::down, Key::Kind::down, Key::Kind::enter })
        ASSERT_TRUE(programServices().router()->dispatch(Key { kind, {} }));
    EXPECT_EQ(routeName(programServices().app()->current()), u"player"_qs);
    // Later tests expect nothing watched, so the entry is removed and its position zeroed.
    prefs.removeRecent(key);
    prefs.saveResume(key, 0, 2400);
}

// The settings screen is its header and its grid: the user agent is chosen in its dialog
// and Tab is not used; titles wrap instead of being cut, in the longest language too.
TEST_F(HomeViews, SettingsIsTheGridOnlyAndTitlesWrap)
{
    programServices().app()->setLanguage(QStringLiteral("fr"));
    programServices().app()->push(Routes::Settings {});
    ASSERT_TRUE(waitUntil([this] { return top<SettingsScreenModel>() && named(u"setting_refresh"_qs); }));
    // The user agent is set in a dialog, so no field for it is on the grid.
    EXPECT_FALSE(named(QStringLiteral("userAgentField")));
    // Tab is not handled on this screen, so dispatch returns false.
    EXPECT_FALSE(programServices().router()->dispatch(Key { Key::Kind::tab, {} }));
    QQuickItem *title = itemNamed(named(u"setting_refresh"_qs), QStringLiteral("title"));
    // The French title is long enough to take two lines; the test waits for layout to settle at
    // that count.
    ASSERT_TRUE(waitUntil([&] { return title->property("lineCount").toInt() == 2; }));
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_EQ(title->property("text").toString(), u"Actualiser le compte et les playlists"_qs);
}

// Every tile's texts stand whole inside the tile in each language, Arabic's taller lines too:
// the refresh tile keeps both lines of its description.
TEST_F(HomeViews, SettingTileTextsFitTheirTiles)
{
    // The window's width (the tiles' width follows it) and the language.
    for (const auto &[width, language] : { std::pair { 1280, u"ar"_qs }, std::pair { 1360, u"ar"_qs },
             std::pair { 1280, u"en"_qs }, std::pair { 1280, u"fr"_qs } }) {
        SCOPED_TRACE(language.toStdString() + ' ' + std::to_string(width));
        // Tile widths follow the window width, so both 1280 and 1360 are checked for Arabic.
        window->resize(width, 800);
        programServices().app()->setLanguage(language);
        programServices().app()->replace(Routes::Settings {});
        // One playlist: no playlist tile. The screen replaced fades out first.
        QList<QQuickItem *> tiles;
        ASSERT_TRUE(waitUntil([&] {
            tiles.clear();
            for (QQuickItem *item : itemsBelow(window->contentItem())) {
                if (item->objectName().startsWith(u"setting_"_qs))
                    tiles.append(item);
            }
            // With one playlist there is no playlist tile, leaving ten; the count also rules out
            // tiles from the screen that is fading out.
            return top<SettingsScreenModel>() && tiles.size() == 10;
        }));
        // Laid out as the next frame shows them.
        QSignalSpy shown(window, &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(shown.wait(10000));
        for (QQuickItem *tile : tiles) {
            for (const QString &name : { u"title"_qs, u"subtitle"_qs, u"trailing"_qs }) {
                QQuickItem *text = itemNamed(tile, name);
                ASSERT_TRUE(text);
                if (!text->isVisible())
                    continue;
                SCOPED_TRACE((tile->objectName() + u' ' + name).toStdString());
                // The first line's top in tile coordinates, skipping the text item's top padding.
                const qreal top
                    = text->mapToItem(tile, QPointF(0, text->property("topPadding").toReal())).y();
                const qreal lines = text->property("contentHeight").toReal();
                // Text has to stay 16 inside the tile's top and bottom; the 0.5 allows for
                // rounding.
                EXPECT_GE(top, 16 - 0.5);
                EXPECT_LE(top + lines, tile->height() - 16 + 0.5);
                // The laid-out lines also have to fit the text item's own box once both paddings
                // are taken off.
                EXPECT_LE(lines,
                    text->height() - text->property("topPadding").toReal()
                        - text->property("bottomPadding").toReal() + 0.5);
                // The trailing text is allowed one line; titles and subtitles up to two.
                EXPECT_LE(text->property("lineCount").toInt(), name == u"trailing" ? 1 : 2);
            }
        }
        if (language == u"ar") {
            QQuickItem *refresh = named(u"setting_refresh"_qs);
            EXPECT_EQ(itemNamed(refresh, u"subtitle"_qs)->property("lineCount").toInt(), 2);
            // Only at 1280 is the tile narrow enough that the Arabic title wraps.
            if (width == 1280)
                EXPECT_EQ(itemNamed(refresh, u"title"_qs)->property("lineCount").toInt(), 2);
            EXPECT_FALSE(itemNamed(refresh, u"subtitle"_qs)->property("truncated").toBool());
        }
    }
}

// The continue-watching card's Dismiss menu is drawn in the app's colours and owns the keys
// while open: Esc closes only it (no quit hint), Down and Enter dismiss the card.
TEST_F(HomeViews, DismissMenuOwnsTheKeysWhileOpen)
{
    Prefs &prefs = *programServices().prefs();
    const QString key = u"%1|MOVIE|78"_qs.arg(provider->playlist().id);
    prefs.addRecent({ .key = key, .title = u"Loud Rooms"_qs, .url = u"http://127.0.0.1:9/78.mp4"_qs });
    prefs.saveResume(key, 600, 2400);
    programServices().app()->replace(Routes::Home {});
    QObject *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The card is the visible, enabled item with a dismissAction; if there are several, the
        // last match wins.
        for (QQuickItem *item : itemsBelow(window->contentItem()))
            if (item->property("dismissAction").isValid() && item->isVisible() && item->isEnabled())
                menu = item->findChild<QObject *>(u"dismissMenu"_qs);
        return top<HomeScreenModel>() && menu;
    }));
    QQuickItem *dismiss = nullptr;
    const auto openMenu = [&] {
        // Opened directly instead of by key, so the test covers only the keys sent while it is
        // open.
        QMetaObject::invokeMethod(menu, "open");
        // Also stores the menu item, so later checks can read its visibility and colour.
        return waitUntil([&] { return (dismiss = named(u"dismissItem"_qs)) && dismiss->isVisible(); });
    };
    const auto dispatch = [](Key::Kind kind) {
        return programServices().router()->dispatch(Key { kind, {} });
    };
    ASSERT_TRUE(openMenu());
    // The menu takes Esc: it closes, no quit hint shows, and the route stays home.
    EXPECT_TRUE(dispatch(Key::Kind::esc));
    ASSERT_TRUE(waitUntil([&] { return !dismiss->isVisible(); }));
    EXPECT_NE(programServices().app()->toast(), u"Press Esc again to quit"_qs);
    EXPECT_EQ(routeName(programServices().app()->current()), u"home"_qs);

    ASSERT_TRUE(openMenu());
    // Down highlights the dismiss item, which is drawn in the theme's raised hover colour.
    EXPECT_TRUE(dispatch(Key::Kind::down));
    const QColor drawn
        = dismiss->property("background").value<QQuickItem *>()->property("color").value<QColor>();
    EXPECT_EQ(drawn, Theme::raisedHover());
    // Enter dismisses the card: the route stays home and the key leaves the recent list.
    EXPECT_TRUE(dispatch(Key::Kind::enter));
    EXPECT_EQ(routeName(programServices().app()->current()), u"home"_qs)
        << "Enter played nothing behind the menu";
    const QList<PlayItem> recent = prefs.recent();
    EXPECT_TRUE(
        std::none_of(recent.begin(), recent.end(), [&](const PlayItem &item) { return item.key == key; }));
    // The same cleanup as the row test, so later tests start with nothing watched.
    prefs.removeRecent(key);
    prefs.saveResume(key, 0, 2400);
}

} // namespace
