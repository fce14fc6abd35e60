#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// Cache folders kept within a byte budget. A file's last use is the later of its access and
// modification times; readers mark each use with markUsed(), since the kernel may not.

// Removes the least recently used files of `dir` and its subfolders whose names match
// `names` until the rest take at most `budget` bytes; gives the bytes left. Walks the disk:
// run it off the main thread.
qint64 trimFolder(const QString &dir, qint64 budget, const QStringList &names);
// Marks the open file as used now; its modification time stays.
void markUsed(QFileDevice &file);
