/*
 * Makes the demo clips with ffmpeg from generated test patterns and sine tones, reads them back
 * into a DemoMedia, and writes a live HLS playlist over the looped segments. prepare first loads
 * what the folder already holds. If any clip is missing, it makes all of them in a scratch folder
 * beside the target, renames that folder into place and loads again. readHls pairs each segment's
 * bytes with the duration the made playlist gives it, and liveHlsPlaylist uses those durations to
 * place its sliding window.
 */
#include "DemoMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Number of segments each live playlist lists.
constexpr int kWindow = 3;
// A run that has not finished within two minutes counts as failed.
constexpr int kFfmpegTimeoutMs = 120000;

// At 25 fps, a keyframe every 50 frames with scene-cut keyframes off gives one keyframe every 2
// seconds, matching -hls_time 2 so segments cut evenly.
const QStringList kH264 { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "50",
    "-sc_threshold", "0", "-c:a", "aac" };

QStringList lavfi(const QString &video, int frequency, int seconds)
{
    return { "-f", "lavfi", "-i",
        QStringLiteral("%1=size=640x360:rate=25:duration=%2").arg(video).arg(seconds), "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds) };
}

bool runFfmpeg(const QStringList &args, QString *problem)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList { "-y", "-loglevel", "error" } + args);
    // Covers a program that never starts (waitForFinished returns false), a timeout, a crash and a
    // nonzero exit; stderr holds only errors because of -loglevel error.
    if (!ffmpeg.waitForFinished(kFfmpegTimeoutMs) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        *problem = QStringLiteral("ffmpeg failed: ") + ffmpeg.errorString() + u' '
            + QString::fromUtf8(ffmpeg.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool make(const QDir &folder, QString *problem)
{
    if (!folder.mkpath(QStringLiteral("hls"))) {
        *problem = QStringLiteral("cannot create ") + folder.path();
        return false;
    }
    // The && chain stops at the first failed run, so problem describes that run and later clips
    // are not made.
    return runFfmpeg(lavfi("testsrc2", 330, 30) + kH264
                   + QStringList { "-movflags", "+faststart", folder.filePath("film.mp4") },
               problem)
        && runFfmpeg(lavfi("smptebars", 440, 30) + kH264
                + QStringList { "-f", "mpegts", folder.filePath("channel.ts") },
            problem)
        && runFfmpeg(lavfi("testsrc", 550, 12) + kH264
                + QStringList { "-f", "hls", "-hls_time", "2", "-hls_list_size", "0", "-hls_segment_filename",
                    folder.filePath("hls/seg%d.ts"), folder.filePath("hls/index.m3u8") },
            problem);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which complete() treats as absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The segment files and durations listed by the made playlist.
void readHls(const QDir &folder, DemoMedia &media)
{
    // Captures each EXTINF duration and the file name on the following line.
    static const QRegularExpression extinf(QStringLiteral(R"(#EXTINF:([0-9.]+),\s*\n([^\n#]+))"));
    const QString index = QString::fromUtf8(readAll(folder.filePath("hls/index.m3u8")));
    for (const QRegularExpressionMatch &match : extinf.globalMatch(index)) {
        const QByteArray segment
            = readAll(folder.filePath(QStringLiteral("hls/") + match.captured(2).trimmed()));
        // Stops at the first unreadable segment, keeping earlier ones, so segments and segmentSecs
        // stay the same length.
        if (segment.isEmpty())
            return;
        media.segments.append(segment);
        media.segmentSecs.append(match.captured(1).toDouble());
    }
}

DemoMedia load(const QDir &folder)
{
    DemoMedia media;
    media.mp4 = readAll(folder.filePath("film.mp4"));
    media.ts = readAll(folder.filePath("channel.ts"));
    readHls(folder, media);
    return media;
}

} // namespace

DemoMedia DemoMedia::prepare(const QString &folder, QString *problem)
{
    const QDir dir(folder);
    DemoMedia media = load(dir);
    if (media.complete())
        return media;
    // Made in a folder of its own and renamed into place whole: a program that starts at the
    // same time reads either no clips or all of them, never a half-written one.
    const QFileInfo target(folder);
    QDir().mkpath(target.absolutePath());
    // The XXXXXX is filled in to make a unique name; the scratch folder is deleted when it goes
    // out of scope unless it was renamed into place.
    QTemporaryDir scratch(target.absoluteFilePath() + QStringLiteral(".making-XXXXXX"));
    if (!scratch.isValid()) {
        *problem = QStringLiteral("cannot create a folder beside ") + folder;
        return {};
    }
    if (!make(QDir(scratch.path()), problem))
        return {};
    // Left by an earlier run that stopped half-way; a whole folder that another program renamed
    // into place meanwhile is kept, and this one's clips are dropped.
    if (dir.exists() && !load(dir).complete())
        QDir(folder).removeRecursively();
    // If the rename fails, the scratch folder is removed, and the reload below decides whether the
    // result is usable.
    if (QDir().rename(scratch.path(), folder))
        scratch.setAutoRemove(false);
    media = load(dir);
    if (!media.complete()) {
        *problem = QStringLiteral("the clips made in %1 cannot be read").arg(folder);
        return {};
    }
    return media;
}

QByteArray liveHlsPlaylist(const QList<double> &segmentSecs, qint64 elapsedMs, const QString &segmentPrefix)
{
    const qint64 count = segmentSecs.size();
    double loopSecs = 0;
    // Starting at 1 keeps TARGETDURATION at least 1.
    double longest = 1;
    for (double secs : segmentSecs) {
        loopSecs += secs;
        longest = std::max(longest, secs);
    }
    if (count == 0 || loopSecs <= 0)
        return {};
    // Example: six 2-second segments at 27500 ms give loops 2, within 3.5 and sequence 12. The
    // loop below then makes sequence 13, so the window is 13, 14, 15 and the discontinuity
    // sequence is 13/6 = 2.
    const double elapsed = std::max<qint64>(0, elapsedMs) / 1000.0;
    const qint64 loops = qint64(elapsed / loopSecs);
    double within = elapsed - loops * loopSecs;
    qint64 sequence = loops * count;
    for (qint64 i = 0; i < count && within >= segmentSecs[i]; ++i, ++sequence)
        within -= segmentSecs[i];

    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n";
    text += "#EXT-X-TARGETDURATION:" + QByteArray::number(qint64(std::ceil(longest))) + '\n';
    text += "#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(sequence) + '\n';
    text += "#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number(sequence / count) + '\n';
    for (qint64 n = sequence; n < sequence + kWindow; ++n) {
        // Marks each place where the loop restarts after the first entry. For example, at 9500 ms
        // with six 2-second segments, the window is 4, 5, 6 and the tag goes before 6.
        if (n > sequence && n % count == 0)
            text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:" + QByteArray::number(segmentSecs[n % count], 'f', 3) + ",\n";
        text += (segmentPrefix + QString::number(n) + QStringLiteral(".ts\n")).toUtf8();
    }
    return text;
}
