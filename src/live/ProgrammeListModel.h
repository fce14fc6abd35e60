#pragma once

#include "model/Records.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The programmes (or hourly slots) of one catch-up day, with the marks each row draws,
// fixed when the day is built.
class ProgrammeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the catch-up screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        EpgEntry programme;
        bool onNow = false;
        bool upcoming = false;
        bool playable = false;
        bool operator==(const Row &) const = default;
    };

    enum Role {
        StartRole = Qt::UserRole + 1,
        EndRole,
        TitleRole,
        DescriptionRole,
        OnNowRole,
        UpcomingRole,
        PlayableRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Another day: views start over.
    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
