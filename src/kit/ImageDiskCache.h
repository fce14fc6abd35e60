#pragma once

#include <QFutureWatcher>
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

protected:
    // The bytes held, as counted since the last trim.
    qint64 expire() override;

private:
    // Starts a trim when the bytes held are not known yet or pass the budget.
    void trimWhenDue();
    void startTrim();

    // Ends with the cache, so that a trim that finishes after it reports to nobody.
    QFutureWatcher<qint64> m_trim;
    qint64 m_size = 0;
    qint64 m_insertedWhileTrimming = 0;
    bool m_measured = false;
    bool m_trimming = false;
    bool m_clearing = false;
};
