/*
 * Serves one catch-up day's rows to QML views as a flat list. Start and end become clock text, a
 * missing description becomes empty, and the three marks pass as booleans. Rows are replaced whole
 * with a model reset.
 */
#include "ProgrammeListModel.h"

#include "app/Formatters.h"

void ProgrammeListModel::setRows(QList<Row> rows)
{
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // The reset already tells views; count's own signal fires only when the size differs.
    if (count() != before)
        emit countChanged();
}

int ProgrammeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProgrammeListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case StartRole:
        return formatClock(row.programme.start);
    case EndRole:
        return formatClock(row.programme.end);
    case TitleRole:
        return row.programme.title;
    case DescriptionRole:
        return row.programme.description.value_or(QString());
    case OnNowRole:
        return row.onNow;
    case UpcomingRole:
        return row.upcoming;
    case PlayableRole:
        return row.playable;
    }
    return {};
}

QHash<int, QByteArray> ProgrammeListModel::roleNames() const
{
    return {
        { StartRole, "start" },
        { EndRole, "end" },
        { TitleRole, "title" },
        { DescriptionRole, "description" },
        { OnNowRole, "onNow" },
        { UpcomingRole, "upcoming" },
        { PlayableRole, "playable" },
    };
}
