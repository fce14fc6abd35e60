/*
 * Checks the movie and series details screens inside the full application window in two ways.
 * First, while the details request hangs, each screen must show the list item's own poster,
 * backdrop and rating chip, and a series must also show its favourite state. Second, fixed-height
 * cards must keep every line of two-line Arabic text inside the card. The suite setup serves a
 * device record naming the loopback provider's playlist, points the program at it through
 * ZELFOR_SERVER, and refreshes the device once. Each test then resets the language and route
 * before showing the window.
 */
#include "ProgramServices.h"
#include "../kit/KitTestSupport.h"
#include "AppWindowTest.h"
#include "RunTask.h"
#include "XtreamProvider.h"
#include "app/AppState.h"
#include "app/Prefs.h"
#include "kit/PosterRating.h"
#include "model/ContentKeys.h"
#include "sources/PlayItems.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_VodPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// The application's window over the shared state, whose device has the loopback provider's
// playlist; that provider never answers a details request.
class DetailsViews : public AppWindowTest {
protected:
    // Made once for the process: the shared state keeps the portal address it read first,
    // whichever suite of this fixture runs first.
    static void SetUpTestSuite()
    {
        // The static pointers are never freed or reset, so the derived parameterised suite reuses
        // these servers rather than starting new ones at an address the shared state would not
        // read.
        if (portal)
            return;
        provider = new XtreamProvider;
        provider->answer(u"get_vod_info"_qs, LoopbackResponse::stalled());
        provider->answer(u"get_series_info"_qs, LoopbackResponse::stalled());
        portal = new LoopbackServer;
        const Playlist playlist = provider->playlist();
        const QJsonObject record { { "mac", "00:1a:79:00:00:0a" }, { "device_key", "246801" },
            { "playlists",
                QJsonArray { QJsonObject { { "id", playlist.id }, { "name", playlist.name },
                    { "type", "xtream" }, { "host", *playlist.host }, { "username", *playlist.username },
                    { "password", *playlist.password } } } } };
        portal->serve(u"/api/app/device"_qs, LoopbackResponse::json(QJsonDocument(record).toJson()));
        // Set before the refresh below so that the device request reaches this portal.
        qputenv("ZELFOR_SERVER", portal->baseUrl().toUtf8());
        // A failed refresh fails the whole suite's setup, since no test can open a playlist
        // without the device record.
        ASSERT_TRUE(
            std::holds_alternative<DeviceResponse>(runTask(programServices().app()->refreshDevice())));
    }
    void SetUp() override
    {
        // English labels are compared later, and replacing the route drops any screens an earlier
        // test pushed.
        programServices().app()->setLanguage(u"en"_qs);
        programServices().app()->replace(Routes::Home {});
        showWindow();
    }

    static inline LoopbackServer *portal = nullptr;
    static inline XtreamProvider *provider = nullptr;
};

struct DetailsCase {
    const char *screen;
    ContentType type;
    bool favorite;
};

// Names each case in test output, e.g. "seriesScreen favourite".
void PrintTo(const DetailsCase &row, std::ostream *os)
{
    *os << row.screen << (row.favorite ? " favourite" : "");
}

class DetailsWhileLoading : public DetailsViews, public ::testing::WithParamInterface<DetailsCase> { };

// Until the details answer, the movie and series screens draw the list item's own poster,
// backdrop and rating; a favourite series opens with its button saying so.
TEST_P(DetailsWhileLoading, DrawTheListItemAndItsFavourite)
{
    const DetailsCase &row = GetParam();
    const MediaItem item { .uid = 9,
        .type = row.type,
        .id = u"314"_qs,
        .name = u"Long Wait"_qs,
        .logo = provider->server().baseUrl() + u"/img/314.png"_qs,
        .rating = u"8.1"_qs };
    const FavoriteEntry favorite = PlayItems::favoriteOf(item, provider->playlist().id);
    // The favourite is toggled only when the stored state differs, so each case starts as it wants
    // whatever earlier cases left; the toggle at the end restores it.
    if (row.favorite != programServices().prefs()->isFavorite(itemKey(favorite)))
        programServices().prefs()->toggleFavorite(favorite);
    programServices().app()->push(row.type == ContentType::movie ? Route { Routes::Movie { item } }
                                                                 : Route { Routes::Series { item } });
    // The request is out; its answer never comes.
    const QString action = row.type == ContentType::movie ? u"get_vod_info"_qs : u"get_series_info"_qs;
    // The request has gone out, so the screen is now in its loading state and stays there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider->requestCount(action) >= 1; }));
    QQuickItem *screen = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        screen = itemNamed(window->contentItem(), QString::fromLatin1(row.screen));
        return screen && screen->isVisible();
    }));
    const auto drawn = [&](const char *name, const char *property) {
        QQuickItem *part = itemNamed(screen, QString::fromLatin1(name));
        return part ? part->property(property).toString() : u"<none>"_qs;
    };
    EXPECT_EQ(drawn("poster", "url"), *item.logo);
    EXPECT_EQ(drawn("backdrop", "url"), *item.logo);
    QStringList chips;
    for (QQuickItem *chip : itemsBelow(itemNamed(screen, u"chips"_qs)))
        if (chip->objectName() == u"chip"_qs)
            chips.append(chip->property("text").toString());
    // Exactly one chip is expected, the badge made from "8.1"; any other chip before the details
    // arrive fails this.
    EXPECT_EQ(chips, QStringList { *PosterRating::badge(item.rating) });
    if (row.type == ContentType::series)
        EXPECT_EQ(
            drawn("favoriteButton", "title"), row.favorite ? u"In favorites"_qs : u"Add to favorites"_qs);
    if (row.favorite)
        programServices().prefs()->toggleFavorite(favorite);
}

// The favourite button is checked only for series, so the movie case needs no favourite variant.
INSTANTIATE_TEST_SUITE_P(Screens, DetailsWhileLoading,
    ::testing::Values(DetailsCase { "movieScreen", ContentType::movie, false },
        DetailsCase { "seriesScreen", ContentType::series, false },
        DetailsCase { "seriesScreen", ContentType::series, true }));

// Rows and cards of a fixed height with two-line texts hold two lines of Arabic whole: no
// line of their texts runs past the card's edge.
TEST_F(DetailsViews, FixedHeightCardsHoldTwoLinesOfArabic)
{
    const QString longer = u"رحلة طويلة عبر المدن القديمة والأسواق والجبال البعيدة في ليلة شتاء باردة"_qs;
    // card, its properties, how many of its texts have two lines
    const std::tuple<const char *, QVariantMap, int> cards[] = {
        { "qrc:/Zelfor/Vod/EpisodeRow.qml",
            { { "width", 560 }, { "label", u"ح1"_qs }, { "duration", u"0:45"_qs }, { "title", longer },
                { "plot", longer + u" "_qs + longer } },
            1 },
        { "qrc:/Zelfor/Shell/PlaylistCard.qml",
            { { "width", 300 }, { "title", longer }, { "subtitle", u"قائمة تشغيل"_qs } }, 1 },
    };
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_qs);
    for (const auto &[url, properties, twoLineTexts] : cards) {
        SCOPED_TRACE(url);
        QmlLoad load = loadQml(engine, QString::fromLatin1(url), properties);
        auto *card = qobject_cast<QQuickItem *>(load.object.get());
        ASSERT_TRUE(card) << qPrintable(load.problems.join('\n'));
        // Parenting the card to the window and waiting for a swapped frame lays its texts out, so
        // lineCount and contentHeight hold real values.
        card->setParentItem(window->contentItem());
        QSignalSpy shown(window, &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(shown.wait(10000));
        int twoLines = 0;
        for (QQuickItem *text : itemsBelow(card)) {
            if (!text->inherits("QQuickText") || !text->isVisible()
                || text->property("text").toString().isEmpty())
                continue;
            SCOPED_TRACE(text->property("text").toString().toStdString());
            // The first line's top is the text's top padding mapped into card coordinates. With
            // the 0.5 tolerance, a top of 12 and a contentHeight of 40 need a card height of at
            // least 51.5.
            const qreal top = text->mapToItem(card, QPointF(0, text->property("topPadding").toReal())).y();
            EXPECT_GE(top, -0.5);
            EXPECT_LE(top + text->property("contentHeight").toReal(), card->height() + 0.5);
            // Only texts laid out on exactly two lines are counted; a text that wraps to three
            // lines does not count.
            twoLines += text->property("lineCount").toInt() == 2;
        }
        EXPECT_EQ(twoLines, twoLineTexts);
        EXPECT_TRUE(load.problems.isEmpty()) << qPrintable(load.problems.join('\n'));
        // Unparented before the next card so the two are never laid out in the window together.
        card->setParentItem(nullptr);
    }
}

} // namespace
