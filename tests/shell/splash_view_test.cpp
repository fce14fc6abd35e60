/*
 * Checks the splash screen against a loopback server answering the device request. One test sends
 * a refusal with a huge message through the full program window and checks the layout still holds.
 * The other shows a refusal in the top screen alone, then retries with Enter into Home. Each test
 * points ZELFOR_SERVER at its own server and starts from fresh program services, so no state
 * carries over from another test.
 */
#include "ProgramServices.h"
#include "AppWindow.h"
#include "ShownScreen.h"
#include "../kit/KitTestSupport.h"
#include "app/AppState.h"
#include "app/KeyRouter.h"
#include "app/SplashScreenModel.h"

#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The Zelfor QML modules are linked statically, so their plugins must be imported here for the
// engine to resolve the Zelfor imports.
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Zelfor_ShellPlugin)

namespace {

// The item's own rectangle mapped into window coordinates, so items in different parents can be
// compared.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A refusal of any length shows between the brand and the version line, Retry inside the window.
TEST(SplashView, AHugeMessageLeavesTheBrandAndRetryInPlace)
{
    LoopbackServer portal;
    // Eight bytes repeated 65536 times gives a message of 524288 bytes.
    const QByteArray message = QByteArray("blocked ").repeated(64 * 1024);
    portal.serve(QStringLiteral("/api/app/device"),
        LoopbackResponse::json(R"({"error":{"message":")" + message + R"("}})", 403));
    qputenv("ZELFOR_SERVER", portal.baseUrl().toUtf8());
    setActiveLanguage(QStringLiteral("en"));
    freshProgramServices().app()->replace(Routes::Splash {});
    AppWindow shown;
    ASSERT_TRUE(shown.problems().isEmpty()) << qPrintable(shown.problems().join('\n'));
    QQuickWindow *window = shown.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        auto *splash = shown.top<SplashScreenModel>();
        return splash && splash->hasError();
        },
        10000));
    window->grabWindow(); // lays out and draws the failure
    QQuickItem *root = window->contentItem();
    QQuickItem *failure = itemNamed(root, QStringLiteral("failure"));
    QQuickItem *retry = itemNamed(root, QStringLiteral("retryButton"));
    QQuickItem *brand = itemNamed(root, QStringLiteral("brandTitle"));
    QQuickItem *version = itemNamed(root, QStringLiteral("versionLine"));
    ASSERT_TRUE(failure && retry && brand && version);
    // Retry must lie wholly inside the window, and the brand, the failure and the version line
    // must be stacked top to bottom without overlap.
    EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(sceneRect(retry)));
    EXPECT_LE(sceneRect(brand).bottom(), sceneRect(failure).top());
    EXPECT_LE(sceneRect(failure).bottom(), sceneRect(version).top());
    EXPECT_TRUE(shown.warnings().isEmpty()) << qPrintable(shown.warnings().join('\n'));
}

// The splash stays up 0.9 s of real time after each exchange.
TEST(SplashView, ShowsTheRefusalThenRetriesIntoTheRootRoute)
{
    LoopbackServer portal;
    // The first device request is refused and the second answered with a device and one playlist,
    // so exactly two requests lead to Home.
    portal.serveSequence(QStringLiteral("/api/app/device"),
        { LoopbackResponse::json(R"({"error":{"message":"Device blocked"}})", 403),
            LoopbackResponse::json(R"({"mac":"02:00:00:00:00:01","device_key":"K",
                               "playlists":[{"id":5,"name":"One","url":"http://127.0.0.1:9/a.m3u"}]})") });
    qputenv("ZELFOR_SERVER", portal.baseUrl().toUtf8());
    setActiveLanguage(QStringLiteral("en"));

    freshProgramServices().app()->replace(Routes::Splash {});
    QQmlEngine engine;
    // Only the top screen is shown, at the given size, not the full program window.
    ShownScreen shown = showTopScreen(engine, { { "width", 1360 }, { "height", 840 } });
    ASSERT_TRUE(shown.view.problems.isEmpty()) << qPrintable(shown.view.problems.join('\n'));
    auto *root = qobject_cast<QQuickItem *>(shown.view.object.get());
    auto *screen = shown.as<SplashScreenModel>();
    ASSERT_TRUE(root && screen);
    EXPECT_TRUE(screen->appear());
    EXPECT_TRUE(screen->isActive());
    QQuickItem *failure = itemNamed(root, QStringLiteral("failure"));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isVisible());

    // Warnings are collected from here on only, after the view has loaded.
    WarningCollector warnings;
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasError(); }, 10000));
    EXPECT_TRUE(screen->errorText().contains(QStringLiteral("Device blocked")))
        << qPrintable(screen->errorText());
    EXPECT_TRUE(failure->isVisible());
    EXPECT_TRUE(itemNamed(root, QStringLiteral("retryButton"))->isVisible());
    EXPECT_TRUE(isRoute<Routes::Splash>(programServices().app()->current()));

    // Enter is handled by the router as a retry; the failure hides at once, before the second
    // answer arrives.
    ASSERT_TRUE(programServices().router()->dispatch(Key { Key::Kind::enter, {} }));
    EXPECT_FALSE(failure->isVisible());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return isRoute<Routes::Home>(programServices().app()->current()); }, 10000));
    // Home replaces the splash rather than being pushed over it, leaving a stack of one.
    EXPECT_EQ(programServices().app()->stack().size(), 1);
    EXPECT_EQ(portal.requestCount(QStringLiteral("/api/app/device")), 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << qPrintable(warnings.warnings().join('\n'));
}

} // namespace
