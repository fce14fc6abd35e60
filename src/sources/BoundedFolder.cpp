/*
 * Lists every matching file under the folder with its size and last use. When the total is over
 * the budget, it deletes the files oldest use first until the rest fit, and returns the bytes
 * left.
 */
#include "BoundedFolder.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

struct CachedFile {
    qint64 usedMs;
    qint64 size;
    QString path;
};

} // namespace

qint64 trimFolder(const QString &dir, qint64 budget, const QStringList &names)
{
    std::vector<CachedFile> files;
    qint64 total = 0;
    QDirIterator entries(
        dir, names, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo info = entries.nextFileInfo();
        // The later of the two times is used, so a file that was written but never read still
        // counts as recently used.
        const qint64 used = std::max(info.fileTime(QFileDevice::FileAccessTime).toMSecsSinceEpoch(),
            info.lastModified().toMSecsSinceEpoch());
        files.push_back({ used, info.size(), info.filePath() });
        total += info.size();
    }
    // Within budget, nothing is sorted or removed.
    if (total <= budget)
        return total;
    std::sort(files.begin(), files.end(),
        [](const CachedFile &a, const CachedFile &b) { return a.usedMs < b.usedMs; });
    for (const CachedFile &file : files) {
        if (total <= budget)
            break;
        // A file that fails to delete keeps its bytes in the total, so the result can stay above
        // budget. Example: budget 100 and files of 60 (oldest), 50 and 30 give a total of 140;
        // removing the 60 leaves 80, and the loop stops.
        if (QFile::remove(file.path))
            total -= file.size;
    }
    return total;
}

void markUsed(QFileDevice &file)
{
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileAccessTime);
}
