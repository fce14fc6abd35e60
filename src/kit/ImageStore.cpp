/*
 * Loads pictures for views through three stores: decoded pictures in memory, encoded answers in an
 * ImageDiskCache, and the network. Decoding runs on a pool limited to kDecoders threads. image()
 * first looks for a kept picture large enough for the shown size, then checks the failure records,
 * then sends the request, using the disk copy whenever one exists. The body is capped, errors are
 * sorted by fail() into permanent and passing ones, and a decoded picture replaces the kept one
 * only when it is wider. clear() empties every store.
 */
#include "ImageStore.h"

#include "ImageDiskCache.h"
#include "sources/CappedBody.h"
#include "sources/PrivateFiles.h"

#include <algorithm>
#include <QDir>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroNetworkReply>

#include <memory>

namespace {

// The reply is released with deleteLater, so the event loop destroys it after the coroutine ends
// rather than inside it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool isRequestable(const QUrl &url)
{
    // Only valid addresses whose scheme starts with http, as http and https do, are requested; any
    // other gives a null image without a request.
    return url.isValid() && url.scheme().startsWith(QLatin1String("http"));
}

} // namespace

ImageStore::ImageStore(const QString &cacheDir, std::function<QString()> userAgent,
    QNetworkAccessManager *network, AppClock *clock, qint64 bodyCap, QObject *parent)
    : QObject(parent)
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_userAgent(std::move(userAgent))
    , m_clock(clock)
    , m_bodyCap(bodyCap)
{
    m_decoders.setMaxThreadCount(kDecoders);
    // The disk cache is parented to the network manager, so it lives as long as that manager does.
    m_network->setCache(new ImageDiskCache(cacheDir, kDiskBytes, m_network));
    // Qt opens at most six connections per host by itself.
    m_network->setTransferTimeout(int(kTimeout.count()));
}

QString ImageStore::defaultCacheDir()
{
    const QString dir = privateCacheRoot() + QStringLiteral("/images");
    makePrivateFolder(dir);
    return dir;
}

QImage ImageStore::cached(const QString &address) const
{
    const Kept *kept = m_memory.object(address);
    return kept ? kept->picture : QImage();
}

QImage ImageStore::cached(const QString &address, const Shown &shown) const
{
    const Kept *kept = m_memory.object(address);
    return kept && serves(*kept, shown) ? kept->picture : QImage();
}

bool ImageStore::serves(const Kept &kept, const Shown &shown)
{
    // For example, a 1000×1500 original kept at 200×300 does not serve a 400×600 fitted frame, so
    // the picture is loaded and decoded again.
    const QSize needed = PictureDecoder::decodedSize(kept.original, shown);
    return kept.picture.width() >= needed.width() && kept.picture.height() >= needed.height();
}

QCoro::Task<QImage> ImageStore::image(QString address, const QObject *owner, std::function<Shown()> shown)
{
    // The size is asked for now for the memory check, and again once the bytes have arrived.
    Shown wanted = shown ? shown() : Shown {};
    if (const QImage picture = cached(address, wanted); !picture.isNull())
        co_return picture;
    const QUrl url(address);
    if (hasFailed(address) || !isRequestable(url))
        co_return QImage();

    QNetworkRequest request(url);
    if (m_userAgent)
        request.setRawHeader("User-Agent", m_userAgent().toUtf8());
    // Whatever the disk holds is used, however old; only a miss goes to the network.
    const bool onDisk = m_network->cache()->metaData(url).isValid();
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
        onDisk ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(request));
    const QPointer<const QObject> alive(owner);
    if (owner)
        connect(owner, &QObject::destroyed, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    CappedBody body(reply.get(), m_bodyCap);
    co_await reply.get();

    // A load cancelled by its owner's destruction returns without calling fail(), so the address
    // is not marked as failed.
    if (owner && !alive && reply->error() == QNetworkReply::OperationCanceledError)
        co_return QImage();
    QByteArray bytes = body.take();
    if (body.overCap()) {
        fail(address, url, true);
        co_return QImage();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // For example, a 404 marks the address as failed for good, while a 503 or a time-out only
    // blocks it for kRetryAfter.
    if (reply->error() != QNetworkReply::NoError || status > 399) {
        // The provider said the picture is not there, or sent one that cannot be read
        // (a decompression bomb, a bad encoding); anything else may pass.
        const bool unreadable = status >= 200 && status <= 299
            && reply->error() >= QNetworkReply::ContentAccessDenied;
        fail(address, url, (status >= 400 && status <= 499) || unreadable);
        co_return QImage();
    }
    // The owner laid out meanwhile; a gone one keeps the size it asked for.
    if (shown && (!owner || alive))
        wanted = shown();
    const DecodedPicture decoded
        = co_await QtConcurrent::run(&m_decoders, PictureDecoder::decode, std::move(bytes), wanted);
    // A picture that did not decode, or whose declared width is one pixel or less, counts as a
    // permanent failure.
    if (decoded.picture.isNull() || decoded.original.width() <= 1) {
        fail(address, url, true);
        co_return QImage();
    }
    // A success clears any pending retry time for the address.
    m_retryAt.remove(address);
    // A larger picture kept meanwhile for another view stays.
    const Kept *kept = m_memory.object(address);
    if (!kept || kept->picture.width() < decoded.picture.width())
        m_memory.insert(address, new Kept { decoded.picture, decoded.original }, memoryCost(decoded.picture));
    co_return decoded.picture;
}

qsizetype ImageStore::memoryCost(const QImage &picture)
{
    // Each slot is 268435456 / 600 = 447392 bytes. A 2,000,000-byte poster costs ceil(2000000 /
    // 447392) = 5 slots, and an empty image still costs 1.
    constexpr qint64 slotBytes = kMemoryBytes / kMemoryCount;
    return qsizetype(std::max<qint64>(1, (picture.sizeInBytes() + slotBytes - 1) / slotBytes));
}

bool ImageStore::hasFailed(const QString &address) const
{
    if (m_failed.contains(address))
        return true;
    const auto retry = m_retryAt.constFind(address);
    // A passing failure blocks the address only while the clock is before its retry time.
    return retry != m_retryAt.cend() && m_clock->nowMs() < *retry;
}

void ImageStore::fail(const QString &address, const QUrl &url, bool permanent)
{
    if (permanent)
        m_failed.insert(address);
    else
        m_retryAt.insert(address, m_clock->nowMs() + kRetryAfter.count());
    // The disk entry is dropped, so a failed answer is never served from disk later.
    m_network->cache()->remove(url);
}

void ImageStore::clear()
{
    m_memory.clear();
    m_failed.clear();
    m_retryAt.clear();
    m_network->cache()->clear();
}
