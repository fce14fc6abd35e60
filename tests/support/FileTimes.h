#pragma once

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

// Sets when the file was last written and last read, as a cache sees them.
inline void setFileTimes(const QString &path, const QDateTime &written, const QDateTime &read)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    ASSERT_TRUE(file.setFileTime(read, QFileDevice::FileAccessTime));
}
