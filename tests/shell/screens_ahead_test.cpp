#include "shell/AllQmlModules.h"
#include "../kit/KitTestSupport.h"
#include "AppWindow.h"
#include "DevPortal.h"
#include "ProgramServices.h"
#include "RunTask.h"
#include "app/AppState.h"
#include "app/Localization.h"
#include "app/PlaylistPickerScreenModel.h"
#include "app/Prefs.h"
#include "home/HomeScreenModel.h"
#include "home/SettingsScreenModel.h"
#include "live/LiveScreenModel.h"
#include "shell/ScreenTable.h"
#include "sources/Catalog.h"
#include "sources/Http.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qint64 kFirst = DevPortal::kFirstExtraId;
constexpr qint64 kSecond = DevPortal::kFirstExtraId + 1;

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 20000);
}

QStringList channelNames(const LiveScreenModel &screen)
{
    QStringList names;
    for (int row = 0; row < int(screen.lists().rows().size()); ++row)
        names.append(screen.lists().channelAt(row).value_or(MediaItem {}).name);
    return names;
}

class AheadAfterChange;

// One way the content of Live TV changes after home made it ahead: the change done, and the
// channel names a push of Live TV then shows.
struct Change {
    const char *name;
    std::function<void(AheadAfterChange &)> make;
    QString shows;
};

// The program's window over a portal listing two M3U playlists that are files here, so that
// a test changes what the provider serves by writing a file.
class AheadAfterChange : public ::testing::TestWithParam<Change> {
public:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        portal = new DevPortal(DevPortalOptions { .port = 0,
                                   .playlists = 0,
                                   .extras = { { .name = "First", .source = folder->filePath("first.m3u") },
                                       { .name = "Second", .source = folder->filePath("second.m3u") } } },
            DemoMedia {});
        ASSERT_TRUE(portal->isListening());
        qputenv("ZELFOR_SERVER", portal->baseUrl().toUtf8());
        serve("second.m3u", QStringLiteral("Second list"));
        ASSERT_FALSE(runTask(programServices().app()->refreshDevice()).index());
    }

    static void TearDownTestSuite()
    {
        delete portal;
        delete folder;
    }

    // The playlist file `name` lists one channel, `channel`.
    static void serve(const char *name, const QString &channel)
    {
        QFile file(folder->filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:-1 group-title=\"News\"," + channel.toUtf8()
            + "\nhttp://127.0.0.1:9/live/1.ts\n");
    }

    // Home on the first playlist, with Live TV made ahead from what the provider serves now.
    void SetUp() override
    {
        app = programServices().app();
        table = programServices().screens();
        app->setLanguage(QStringLiteral("en"));
        programServices().prefs()->setSelectedPlaylistId(kFirst);
        app->announceActivePlaylist();
        programServices().http()->clearCache();
        programServices().catalog()->reset();
        serve("first.m3u", QStringLiteral("Before"));
        app->replace(Routes::Home {});
        shown = std::make_unique<AppWindow>();
        ASSERT_TRUE(shown->problems().isEmpty()) << qPrintable(shown->problems().join('\n'));
        ASSERT_TRUE(waitFor([this] {
            auto *ahead = table->findChild<LiveScreenModel *>();
            return table->preparedView() && ahead && ahead->loaded();
        }));
        ASSERT_EQ(channelNames(*table->findChild<LiveScreenModel *>()), QStringList { "Before" });
        serve("first.m3u", QStringLiteral("After"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(shown->warnings().isEmpty()) << qPrintable(shown->warnings().join('\n'));
        shown.reset();
        app->setLanguage(QStringLiteral("en"));
    }

    // Opens settings, runs its tile and goes back home once its toast says `done`.
    void throughSettings(const char *tile, const char *done)
    {
        app->push(Routes::Settings {});
        ASSERT_TRUE(waitFor([this] { return shown->top<SettingsScreenModel>(); }));
        shown->top<SettingsScreenModel>()->runTile(QLatin1String(tile));
        ASSERT_TRUE(waitFor([&] { return app->toastText() == ::tr(QLatin1String(done)); }));
        app->pop();
    }

    // The texts of the screen shown on top.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (QQuickItem *layer : itemsBelow(shown->window()->contentItem())) {
            if (layer->objectName() != u"screenLayer" || !layer->property("shown").toBool())
                continue;
            for (QQuickItem *item : itemsBelow(layer->property("screen").value<QQuickItem *>()))
                texts.append(item->property("text").toString());
        }
        return texts;
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline DevPortal *portal = nullptr;
    AppState *app = nullptr;
    ScreenTable *table = nullptr;
    std::unique_ptr<AppWindow> shown;
};

// Whatever changes what Live TV shows drops the screen made ahead; the next push shows the
// change.
TEST_P(AheadAfterChange, APushAfterAChangeShowsIt)
{
    GetParam().make(*this);
    ASSERT_TRUE(waitFor([this] { return shown->top<HomeScreenModel>(); }));
    app->push(Routes::Live {});
    ASSERT_TRUE(waitFor([this] {
        auto *live = shown->top<LiveScreenModel>();
        return live && live->loaded();
    }));
    EXPECT_EQ(channelNames(*shown->top<LiveScreenModel>()), QStringList { GetParam().shows });
    EXPECT_TRUE(shownTexts().contains(::tr(QStringLiteral("live_tv"))));
}

const Change kChanges[] = {
    { "SettingsRefresh", [](AheadAfterChange &test) { test.throughSettings("refresh", "refreshed"); }, "After" },
    { "SettingsClearCache", [](AheadAfterChange &test) { test.throughSettings("cache", "cache_cleared"); },
        "After" },
    { "HomeReload",
        [](AheadAfterChange &test) {
        // The counts loaded after the reload emptied them, not those of an earlier run.
        HomeScreenModel *home = test.shown->top<HomeScreenModel>();
        QStringList heard;
        QObject watch;
        QObject::connect(home, &HomeScreenModel::countsChanged, &watch, [&] {
            if (home->liveCount() == ::tr(QStringLiteral("loading_short")))
                heard << "emptied";
        });
        QObject::connect(home, &HomeScreenModel::countsLoaded, &watch, [&] { heard << "loaded"; });
        home->activate(QStringLiteral("reload"));
        ASSERT_TRUE(waitFor([&] {
            return heard.contains("emptied") && heard.lastIndexOf("loaded") > heard.indexOf("emptied");
        }));
    },
        "After" },
    { "PlaylistChange",
        [](AheadAfterChange &test) {
        test.app->push(Routes::PlaylistPicker {});
        ASSERT_TRUE(waitFor([&] { return test.shown->top<PlaylistPickerScreenModel>(); }));
        test.shown->top<PlaylistPickerScreenModel>()->select(kSecond);
    },
        "Second list" },
    // The catalog keeps the first list; the screen speaks the new language.
    { "LanguageChange", [](AheadAfterChange &test) { test.app->setLanguage(QStringLiteral("fr")); }, "Before" },
};

INSTANTIATE_TEST_SUITE_P(EachChange, AheadAfterChange, ::testing::ValuesIn(kChanges),
    [](const auto &info) { return info.param.name; });

} // namespace
