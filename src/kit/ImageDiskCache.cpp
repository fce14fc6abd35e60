#include "ImageDiskCache.h"

#include "sources/BoundedFolder.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// Qt's cache files; its prepared, still open ones are named alike.
const QStringList kEntryNames { QStringLiteral("*.d") };

} // namespace

ImageDiskCache::ImageDiskCache(const QString &dir, qint64 budget, QObject *parent)
    : QNetworkDiskCache(parent)
{
    connect(&m_trim, &QFutureWatcher<qint64>::finished, this, [this] {
        m_size = m_trim.result() + m_insertedWhileTrimming;
        m_measured = true;
        m_trimming = false;
        // Pictures stored meanwhile passed the budget again.
        trimWhenDue();
    });
    setCacheDirectory(dir);
    setMaximumCacheSize(budget);
}

void ImageDiskCache::insert(QIODevice *device)
{
    const qint64 size = device->size();
    QNetworkDiskCache::insert(device);
    m_size += size;
    if (m_trimming)
        m_insertedWhileTrimming += size;
    // Once the file is in the folder, so that the trim sees it.
    trimWhenDue();
}

void ImageDiskCache::clear()
{
    m_clearing = true;
    QNetworkDiskCache::clear();
    m_clearing = false;
    m_size = 0;
}

qint64 ImageDiskCache::expire()
{
    // Qt's clear() empties the folder through this with a budget of 0.
    if (m_clearing)
        return QNetworkDiskCache::expire();
    trimWhenDue();
    return m_size;
}

void ImageDiskCache::trimWhenDue()
{
    if (!m_trimming && (!m_measured || m_size >= maximumCacheSize()))
        startTrim();
}

void ImageDiskCache::startTrim()
{
    m_trimming = true;
    m_insertedWhileTrimming = 0;
    // Down to nine tenths, so that the next trim waits for a tenth of the budget.
    m_trim.setFuture(
        QtConcurrent::run(trimFolder, cacheDirectory(), maximumCacheSize() / 10 * 9, kEntryNames));
}
