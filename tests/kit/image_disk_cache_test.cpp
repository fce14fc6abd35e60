#include "FileTimes.h"
#include "kit/ImageDiskCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QHash>
#include <QNetworkCacheMetaData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <set>

namespace {

QUrl pictureUrl(int n)
{
    return QUrl(QStringLiteral("http://127.0.0.1/p%1.png").arg(n));
}

void store(ImageDiskCache &cache, int n)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(pictureUrl(n));
    meta.setSaveToDisk(true);
    QIODevice *device = cache.prepare(meta);
    ASSERT_TRUE(device);
    device->write(QByteArray(8 * 1024, 'p'));
    cache.insert(device);
}

struct Stored {
    qint64 bytes = 0;
    std::set<int> pictures;
};

// What the folder holds, by picture number. Reading a file counts as a use, so each file
// is read once, and its number remembered in `numbers`.
Stored stored(ImageDiskCache &cache, QHash<QString, int> &numbers)
{
    Stored found;
    QDirIterator files(
        cache.cacheDirectory(), { QStringLiteral("*.d") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        found.bytes += file.size();
        if (!numbers.contains(file.filePath()))
            numbers.insert(
                file.filePath(), cache.fileMetaData(file.filePath()).url().path().mid(2).chopped(4).toInt());
        found.pictures.insert(numbers.value(file.filePath()));
    }
    return found;
}

// A folder past the budget is trimmed on a worker thread to nine tenths of it, the least
// recently used pictures first (a read is a use); a new picture stays, and clearing still
// empties the folder.
TEST(ImageDiskCache, TrimsTheFolderToItsBudgetLeastRecentlyUsedFirst)
{
    QTemporaryDir dir;
    constexpr qint64 kBudget = 64 * 1024;
    QHash<QString, int> numbers;
    {
        // Its trims remove nothing.
        ImageDiskCache roomy(dir.path(), 1024 * 1024);
        for (int n = 0; n < 20; ++n)
            store(roomy, n);
        ASSERT_EQ(stored(roomy, numbers).pictures.size(), 20U);
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (auto file = numbers.cbegin(); file != numbers.cend(); ++file)
            setFileTimes(file.key(), start.addSecs(file.value()),
                start.addSecs(file.value() == 2 ? 100 : file.value()));
    }

    ImageDiskCache cache(dir.path(), kBudget);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(cache, numbers).bytes <= kBudget / 10 * 9; }));
    const std::set<int> kept = stored(cache, numbers).pictures;
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept.contains(2)) << "read last";
    EXPECT_TRUE(kept.contains(19));
    for (int n = *std::next(kept.begin()); n < 20; ++n)
        EXPECT_TRUE(kept.contains(n)) << n << " is newer than a kept one";

    store(cache, 20);
    store(cache, 21);
    Stored after;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        after = stored(cache, numbers);
        return after.bytes <= kBudget;
    }));
    EXPECT_TRUE(after.pictures.contains(20) && after.pictures.contains(21));

    cache.clear();
    EXPECT_TRUE(stored(cache, numbers).pictures.empty());
}

} // namespace
