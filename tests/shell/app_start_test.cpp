/*
 * Runs each start-up check in a child process through gtest death tests and judges it by the
 * child's exit code. The cases cover GStreamer staying uninitialised after Services is built,
 * shareHeapsBetweenThreads holding eight concurrent threads to few malloc heaps, endProcess
 * letting a thread-pool write finish, and a first frame of plain theme colour before the splash.
 */
#include "shell/AllQmlModules.h"
#include "../kit/KitTestSupport.h"
#include "kit/Theme.h"
#include "shell/AppStart.h"
#include "shell/Services.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Each case runs in a process of its own, so nothing earlier has started GStreamer.
class AppStartTest : public ::testing::Test {
protected:
    // The threadsafe style reruns the test binary with only this case for each child, so the child
    // shares no state with the parent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AppStartTest, TheProgramsEngineLeavesGStreamerAloneUntilItsFirstItem)
{
    // _Exit skips destructors and exit handlers, so only the GStreamer state decides the code.
    EXPECT_EXIT(
        {
            const Services services;
            std::_Exit(gst_is_initialized() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Heaps as malloc_info lists them.
int heapCount()
{
    char *text = nullptr;
    std::size_t size = 0;
    // text and size are valid only once the stream is closed, hence fclose before reading them;
    // the buffer is then the caller's to free.
    FILE *out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const int count = QByteArray(text, qsizetype(size)).count("<heap nr=");
    std::free(text);
    return count;
}

TEST_F(AppStartTest, WorkerThreadsShareTwoHeaps)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#endif
#endif
    EXPECT_EXIT(
        {
            shareHeapsBetweenThreads();
            const int before = heapCount();
            // Threads allocating at once, each of which would otherwise get a heap of its own.
            std::barrier allStarted(8);
            std::vector<std::jthread> workers;
            for (int i = 0; i < 8; ++i) {
                // The empty asm keeps the allocation from being dropped, and the barrier holds all
                // eight blocks live at once.
                workers.emplace_back([&allStarted] {
                    void *block = std::malloc(256);
                    asm volatile("" : : "r"(block) : "memory");
                    allStarted.arrive_and_wait();
                    std::free(block);
                });
            }
            workers.clear();
            std::_Exit(heapCount() <= std::max(before, 2) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AppStartTest, EndingTheProcessLetsADiskWriteInFlightFinish)
{
    // The case runs again in the child, which finds the parent's file by the name in its environment.
    QTemporaryFile written;
    // In the parent the variable is empty, so it opens the file and publishes its name; the rerun
    // child finds it set and takes the path from it.
    if (qEnvironmentVariableIsEmpty("ZELFOR_END_WRITE")) {
        ASSERT_TRUE(written.open());
        qputenv("ZELFOR_END_WRITE", QFile::encodeName(written.fileName()));
    }
    const QString path = qEnvironmentVariable("ZELFOR_END_WRITE");
    EXPECT_EXIT(
        {
            QThreadPool::globalInstance()->start([path] {
                QThread::msleep(300);
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("kept");
            });
            Services services;
            endProcess(7, services);
        },
        ::testing::ExitedWithCode(7), "");
    // The parent's open handle then reads what the child wrote.
    qunsetenv("ZELFOR_END_WRITE");
    EXPECT_EQ(written.readAll(), "kept");
}

// rgb() leaves alpha out, so only colour is compared; an empty image counts as matching.
bool allPixelsAre(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() != colour.rgb())
                return false;
        }
    }
    return true;
}

// The first frame waits for no view, shader or font: it shows the window's colour alone,
// and the splash, in the interface fonts, follows it.
TEST_F(AppStartTest, TheFirstFrameShowsTheWindowColourAndTheSplashFollows)
{
    // Exit codes name the failing step: 1 no window or a first frame not all theme colour, 2 no
    // versionLine item, 3 still only the colour, 4 no families for application font 0.
    EXPECT_EXIT(
        {
            qputenv("ZELFOR_SERVER", "http://127.0.0.1:9");
            Services services;
            prepareApplication(*qGuiApp, services);
            QQmlApplicationEngine engine;
            loadRootView(engine, services);
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
            if (!window || !allPixelsAre(window->grabWindow(), Theme::bg()))
                std::_Exit(1);
            if (!QTest::qWaitFor(
                    [window] { return itemNamed(window->contentItem(), QStringLiteral("versionLine")); }))
                std::_Exit(2);
            if (allPixelsAre(window->grabWindow(), Theme::bg()))
                std::_Exit(3);
            std::_Exit(QFontDatabase::applicationFontFamilies(0).isEmpty() ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
