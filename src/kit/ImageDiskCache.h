#pragma once

#include <QNetworkDiskCache>

// Qt's disk cache for pictures, whose folder is measured and trimmed to its budget on a
// worker thread, the least recently used pictures first: Qt's own walks the whole folder
// on the main thread at the first picture of a run and whenever the budget is passed.
class ImageDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    ImageDiskCache(const QString &dir, qint64 budget, QObject *parent = nullptr);

    void insert(QIODevice *device) override;
    void clear() override;

signals:
    // A trim has ended with this many bytes left in the folder.
    void trimmed(qint64 bytesLeft);

protected:
    // The bytes held, as counted since the last trim; starts a trim when they are not
    // known yet or pass the budget.
    qint64 expire() override;

private:
    void startTrim();

    qint64 m_size = 0;
    qint64 m_insertedWhileTrimming = 0;
    bool m_measured = false;
    bool m_trimming = false;
    bool m_clearing = false;
};
