/*
 * Keeps whole response bodies on disk, one file per address named by the address's SHA-1 hex
 * digest. readFresh judges age by the file's modification time, then defers to readAny, which
 * notes each successful read on the file. write replaces a body atomically through QSaveFile and
 * then trims the folder to the byte budget.
 */
#include "HttpCache.h"

#include "BoundedFolder.h"
#include "Http.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The SHA-1 names; QSaveFile's temporary files beside them are left alone.
const QStringList kBodyNames { QString(40, QLatin1Char('?')) };

} // namespace

HttpCache::HttpCache(QString dir, qint64 budget)
    : m_dir(std::move(dir))
    , m_budget(budget)
{
    makePrivateFolder(m_dir);
}

QString HttpCache::filePath(const QString &address) const
{
    return m_dir + QLatin1Char('/') + sha1Hex(address);
}

std::optional<QByteArray> HttpCache::readFresh(
    const QString &address, std::chrono::seconds ttl, const QDateTime &now) const
{
    const QDateTime modified = QFileInfo(filePath(address)).lastModified();
    // The age is compared as "at least ttl means stale": with a 600 s ttl, a file written exactly
    // 600 s ago is refused.
    if (!modified.isValid() || std::chrono::milliseconds(modified.msecsTo(now)) >= ttl)
        return std::nullopt;
    return readAny(address);
}

std::optional<QByteArray> HttpCache::readAny(const QString &address) const
{
    QFile file(filePath(address));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray body = file.readAll();
    // An empty file counts as missing, so an empty body is never served from the cache.
    if (body.isEmpty())
        return std::nullopt;
    markUsed(file);
    return body;
}

void HttpCache::write(const QString &address, const QByteArray &body) const
{
    // The older copy is dropped too, so readAny cannot later serve a stale body for this address.
    if (body.size() > m_budget) {
        remove(address);
        return;
    }
    QSaveFile file(filePath(address));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // A short write or failed permission change discards the temporary file, leaving any earlier
    // body in place.
    if (file.write(body) != body.size() || !file.setPermissions(kPrivateFile)) {
        file.cancelWriting();
        return;
    }
    if (file.commit())
        trimFolder(m_dir, m_budget, kBodyNames);
}

void HttpCache::remove(const QString &address) const
{
    QFile::remove(filePath(address));
}

void HttpCache::clear() const
{
    QDir(m_dir).removeRecursively();
    // The folder is created again so that later writes can still open their files.
    makePrivateFolder(m_dir);
}
