/*
 * Splits a channel's catch-up window into local calendar days, today first, and lists or counts
 * what can be played on each. The constructor fixes the current time, the zone and m_span, which
 * is the catch-up depth bounded by kCatchupDaysGuard. It then keeps the start of each of the
 * m_span + 1 days. entries() filters a guide to one day; an empty guide yields generated slots
 * instead, and a missing guide yields nothing. playableCounts() counts each day's playable entries
 * with a difference list.
 */
#include "CatchUpDays.h"

#include <algorithm>
#include <vector>

CatchUpDays::CatchUpDays(MediaItem channel, QDateTime now, QTimeZone zone)
    : m_channel(std::move(channel))
    , m_now(std::move(now))
    , m_zone(std::move(zone))
    , m_depth(m_channel.catchup ? std::max<qint64>(1, m_channel.catchup->days) : 1)
    , m_span(std::min(m_depth, kCatchupDaysGuard))
{
    const QDate today = m_now.toTimeZone(m_zone).date();
    // Inclusive, because the window reaches m_span × 86400 s back into the day before: a span of 3
    // keeps four days.
    for (qint64 i = 0; i <= m_span; ++i)
        m_days.append(today.addDays(-i).startOfDay(m_zone));
}

QDateTime CatchUpDays::windowStart() const
{
    return m_now.addSecs(-m_span * 86400);
}

QDateTime CatchUpDays::dayEnd(int day) const
{
    // Day 0 ends at the start of tomorrow, and each earlier day ends where the day after it
    // starts.
    return day == 0 ? m_days[0].date().addDays(1).startOfDay(m_zone) : m_days[day - 1];
}

QList<EpgEntry> CatchUpDays::entries(int day, const std::optional<QList<EpgEntry>> &guide) const
{
    if (!guide || day < 0 || day >= m_days.size())
        return {};
    if (guide->isEmpty())
        return hourlySlots(day);
    const QDateTime start = m_days[day];
    const QDateTime end = dayEnd(day);
    QList<EpgEntry> inDay;
    std::copy_if(guide->cbegin(), guide->cend(), std::back_inserter(inDay),
        [&](const EpgEntry &entry) { return entry.start < end && entry.end > start; });
    return inDay;
}

CatchUpDays::SlotSpan CatchUpDays::slotSpan(int day) const
{
    // The first slot boundary strictly after the window start. With a slot length of 3600 s, a
    // start at 10:20 or at 10:00 both give 11:00.
    const qint64 first = (windowStart().toSecsSinceEpoch() / kSlotSecs + 1) * kSlotSecs;
    // Slots run from the later of that boundary and the day's start to the earlier of now and the
    // day's end.
    return { std::max(first, m_days[day].toSecsSinceEpoch()),
        std::min(m_now.toSecsSinceEpoch(), dayEnd(day).toSecsSinceEpoch()) };
}

QList<EpgEntry> CatchUpDays::hourlySlots(int day) const
{
    const SlotSpan span = slotSpan(day);
    QList<EpgEntry> result;
    for (qint64 start = span.first; start < span.limit; start += kSlotSecs) {
        result.append(EpgEntry { m_channel.name, std::nullopt, QDateTime::fromSecsSinceEpoch(start, m_zone),
            QDateTime::fromSecsSinceEpoch(start + kSlotSecs, m_zone), std::nullopt });
    }
    return result;
}

QList<int> CatchUpDays::playableCounts(const std::optional<QList<EpgEntry>> &guide) const
{
    const qsizetype dayCount = m_days.size();
    QList<int> counts(dayCount, 0);
    if (!guide)
        return counts;
    if (guide->isEmpty()) {
        // Every slot of the window is playable.
        for (int day = 0; day < dayCount; ++day)
            counts[day] = int(slotSpan(day).count());
        return counts;
    }
    // Days run from today back, so both their starts and their ends fall: the days an entry
    // touches are those ending after its start (a leading run) and starting before its end
    // (a trailing run). Each entry adds one over that range of a difference list.
    std::vector<qint64> starts(dayCount);
    std::vector<qint64> ends(dayCount);
    for (int day = 0; day < dayCount; ++day) {
        starts[day] = m_days[day].toMSecsSinceEpoch();
        ends[day] = dayEnd(day).toMSecsSinceEpoch();
    }
    std::vector<int> steps(dayCount + 1, 0);
    for (const EpgEntry &entry : *guide) {
        if (!isPlayable(entry))
            continue;
        const qint64 start = entry.start.toMSecsSinceEpoch();
        const qint64 end = entry.end.toMSecsSinceEpoch();
        // first is the first day starting before the entry ends, and last is the first day ending
        // at or before the entry starts. For days 0–2 and an entry from 23:30 yesterday to 00:30
        // today, first is 0 and last is 2, giving counts 1, 1, 0.
        const auto first = std::partition_point(starts.cbegin(), starts.cend(), [end](qint64 s) {
            return s >= end;
        }) - starts.cbegin();
        const auto last = std::partition_point(ends.cbegin(), ends.cend(), [start](qint64 e) {
            return e > start;
        }) - ends.cbegin();
        // An entry that touches no day of the window adds nothing.
        if (first >= last)
            continue;
        ++steps[first];
        --steps[last];
    }
    int running = 0;
    for (int day = 0; day < dayCount; ++day)
        counts[day] = running += steps[day];
    return counts;
}

bool CatchUpDays::isPlayable(const EpgEntry &entry) const
{
    // The entry must have started before now and within the window. It must also be archived,
    // where an unknown flag counts as archived, or still running.
    return entry.start < m_now && entry.start >= windowStart()
        && (entry.hasArchive.value_or(true) || entry.end > m_now);
}

int CatchUpDays::initialFocus(const QList<EpgEntry> &entries, const QDateTime &now)
{
    // Walks back to the last entry starting before now, which is the one playing or the latest
    // past one; with none it returns 0.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i].start < now)
            return int(i);
    }
    return 0;
}
