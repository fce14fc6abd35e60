#pragma once

#include "FakeBackends.h"
#include "MediaServer.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QVideoSink>

#include <array>

#include <gtest/gtest.h>

// Serves the build's clip at `served` ("/hls/index.m3u8"); its bytes, or none with the reason
// added to `problem`.
inline QByteArray serveClip(
    MediaServer &server, const QString &served, const QByteArray &type, QString *problem)
{
    QFile file(testClipPath(served.mid(1)));
    if (!file.open(QIODevice::ReadOnly)) {
        *problem += served + QStringLiteral(": ") + file.errorString() + u'\n';
        return {};
    }
    const QByteArray bytes = file.readAll();
    server.addFile(served, bytes, type);
    return bytes;
}

// The build's small clips (tests/support/make-clips), served over loopback: 160x120 at 25 fps,
// 10 s, tone audio, a green band in the picture's top 8 rows and a black band above a white one
// in its bottom 16 rows.
class GeneratedMedia {
public:
    static GeneratedMedia &instance()
    {
        static GeneratedMedia media;
        return media;
    }

    static constexpr double kClipSecs = 10;
    // One key frame a second: a key-frame seek lands up to this early.
    static constexpr double kKeyFrameSecs = 1;
    static constexpr QSize kSmallSize { 96, 72 }; // of "/small.mp4"

    // The file behind a served clip ("/clip.ts").
    QString filePath(const QString &served) const { return testClipPath(served.mid(1)); }

    MediaServer server;
    bool ok = true;
    QString problem;

private:
    GeneratedMedia()
    {
        serve("/clip.mp4", "video/mp4");
        const QByteArray ts = serve("/clip.ts", "video/mp2t");
        // The stream as an HLS film of one segment.
        server.addFile("/clip.m3u8",
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:10.0,\n"
                + server.url("/clip.ts").toUtf8() + "\n#EXT-X-ENDLIST\n",
            "application/vnd.apple.mpegurl");
        // About 3 s of the stream, cut on a packet boundary.
        server.addLiveStream("/live.ts", ts.left(ts.size() / 3 / 188 * 188), "video/mp2t");
        serve("/dual.mkv", "video/x-matroska");
        serve("/dual.mp4", "video/mp4");
        serve("/small.mp4", "video/mp4");
    }

    QByteArray serve(const QString &name, const QByteArray &type)
    {
        const QByteArray bytes = serveClip(server, name, type, &problem);
        ok = ok && !bytes.isEmpty();
        return bytes;
    }
};

// True when the frame is the clips' whole picture at its own size: the bands
// sit on the rows where they were drawn.
inline bool isWholePicture(const QVideoFrame &source)
{
    QVideoFrame frame = source;
    if (frame.size() != QSize(160, 120) || !frame.map(QVideoFrame::ReadOnly))
        return false;
    const bool bgr = frame.pixelFormat() == QVideoFrameFormat::Format_BGRX8888
        || frame.pixelFormat() == QVideoFrameFormat::Format_BGRA8888;
    const auto rgb = [&](int row) {
        const uchar *pixel = frame.bits(0) + row * frame.bytesPerLine(0) + 80 * 4;
        return std::array<int, 3> { pixel[bgr ? 2 : 0], pixel[1], pixel[bgr ? 0 : 2] };
    };
    const auto rowsAre = [&](int first, int last, auto test) {
        for (int row = first; row <= last; ++row)
            if (!test(rgb(row)))
                return false;
        return true;
    };
    const bool whole = rowsAre(1, 6, [](auto c) { return c[0] < 80 && c[1] > 180 && c[2] < 80; })
        && rowsAre(105, 110, [](auto c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; })
        && rowsAre(113, 119, [](auto c) { return c[0] > 190 && c[1] > 190 && c[2] > 190; });
    frame.unmap();
    return whole;
}

// Runs the event loop and the virtual clock together until the condition holds.
// The bound is generous: a passing wait ends as soon as the condition holds.
inline bool pumpUntil(ManualClock &clock, const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 last = 0;
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
        const qint64 now = elapsed.elapsed();
        clock.advance(now - last);
        last = now;
    }
    return true;
}

inline PlayItem servedItem(const QString &path, bool live = false)
{
    PlayItem item = playItem(path, live);
    item.url = GeneratedMedia::instance().server.url(path);
    return item;
}
