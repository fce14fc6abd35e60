/*
 * Holds the catch-up screen's state for QML: a day column from CatchUpDays, the chosen day's rows
 * and the keyboard focus. The archive guide is fetched once from the catalog. Day counts and rows
 * are then built off the main thread from copies of the days and guide, and shown when they
 * return. Until the guide arrives, changing day only moves the marks, and loadGuide builds
 * whichever day is chosen when it finishes.
 */
#include "CatchUpScreenModel.h"

#include "GuideRules.h"
#include "app/AppState.h"
#include "app/Formatters.h"
#include "app/Localization.h"
#include "sources/AppClock.h"
#include "sources/Catalog.h"
#include "sources/OffThread.h"

#include <algorithm>

namespace {

// Day 0 and day 1 read as words, older days as their short date.
QString dayLabel(int day, const QDateTime &start)
{
    if (day == 0)
        return ::tr(QStringLiteral("today"));
    if (day == 1)
        return ::tr(QStringLiteral("yesterday"));
    return formatDayShort(start);
}

} // namespace

// Members start in declaration order, so m_days sees m_channel and m_now already set. The first
// counts are taken without a guide, so the day column has rows at once.
CatchUpScreenModel::CatchUpScreenModel(ScreenDeps deps, RouteEntry entry, QObject *parent)
    : RouteScreen(std::move(deps), std::move(entry), parent)
    , m_catalog(this->deps().catalog)
    , m_clock(this->deps().clock)
    , m_now(this->deps().clock->now().toLocalTime())
    , m_playlist(activePlaylist())
    , m_channel(payload<Routes::Catchup>() ? payload<Routes::Catchup>()->channel : MediaItem())
    , m_days(m_channel, m_now)
    , m_playableCounts(m_days.playableCounts(std::nullopt))
{
    fillDayColumn();
    if (m_playlist)
        loadGuide();
}

CatchUpScreenModel::~CatchUpScreenModel() = default;

QString CatchUpScreenModel::archiveText() const
{
    return ::tr(QStringLiteral("catchup_archive_days"), { m_days.depth() });
}

// Static and given copies, so it can run on a worker thread; an empty day keeps focus -1.
CatchUpScreenModel::DayRows CatchUpScreenModel::buildDay(
    const CatchUpDays &days, const std::optional<QList<EpgEntry>> &guide, int day)
{
    const QList<EpgEntry> entries = days.entries(day, guide);
    DayRows built;
    built.rows.reserve(entries.size());
    for (const EpgEntry &entry : entries)
        built.rows.append(
            { entry, isOnAir(entry, days.now()), days.isUpcoming(entry), days.isPlayable(entry) });
    if (!entries.isEmpty())
        built.focus = CatchUpDays::initialFocus(entries, days.now());
    return built;
}

// The guide's day counts and the chosen day are worked out off the main thread: a guide may
// hold many thousands of programmes.
QCoro::Task<> CatchUpScreenModel::loadGuide()
{
    const QPointer<CatchUpScreenModel> self(this);
    // The destructor cancels the request before `self` clears: the token tells a screen going away.
    const CancelToken cancel = m_requests.token();
    QList<EpgEntry> guide = co_await m_catalog->archive(*m_playlist, m_channel, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    // m_day may change while rows build. setDay builds nothing before m_guide is set, so the check
    // below is what catches that change.
    const int day = m_day;
    m_buildingDay = true;
    // The worker gets copies of the days and guide and touches no member.
    auto [counts, rows] = co_await offThread([days = m_days, guide, day] {
        return std::pair(days.playableCounts(guide), buildDay(days, guide, day));
    });
    if (!self)
        co_return;
    m_guide = std::move(guide);
    m_playableCounts = std::move(counts);
    fillDayColumn();
    if (day == m_day)
        showRows(std::move(rows));
    else
        showDay();
    emit guideChanged();
}

QCoro::Task<> CatchUpScreenModel::showDay()
{
    // Each call takes a new run number, so a build that finishes after a later call no longer
    // matches and is dropped, and only the latest day shows. The old rows clear at once.
    const quint64 run = ++m_dayRun;
    m_buildingDay = true;
    m_programmes.setRows({});
    const QPointer<CatchUpScreenModel> self(this);
    DayRows rows = co_await offThread(
        [days = m_days, guide = m_guide, day = m_day] { return buildDay(days, guide, day); });
    if (!self || run != m_dayRun)
        co_return;
    showRows(std::move(rows));
}

// Shows the day and puts the focus on its current programme, scrolling to it a moment later
// once the list shows the day.
void CatchUpScreenModel::showRows(DayRows day)
{
    m_buildingDay = false;
    m_programmes.setRows(std::move(day.rows));
    emit programmesChanged();
    if (day.focus < 0)
        return;
    setFocus(day.focus, false);
    // The row is captured by value, so the delayed scroll targets the row focused now.
    const int row = m_focus;
    m_scroll = m_clock->after(kScrollDelayMs, [this, row] { emit programmeScrollRequested(row); });
}

void CatchUpScreenModel::fillDayColumn()
{
    QList<CategoryEntry> rows;
    rows.reserve(m_days.days().size());
    for (int day = 0; day < m_days.days().size(); ++day) {
        // Each row's id is its day index as text, and a day missing from the counts shows 0.
        rows.append(
            { QString::number(day), {}, dayLabel(day, m_days.days()[day]), m_playableCounts.value(day),
                day == 0 ? QStringLiteral("sun.max.fill") : QStringLiteral("calendar") });
    }
    m_dayColumn.setRows(rows);
    markDayColumn();
}

void CatchUpScreenModel::markDayColumn()
{
    m_dayColumn.setSelectedRow(m_day);
    // The chosen day stays selected, but it is drawn focused only while the day pane holds the
    // keyboard.
    m_dayColumn.setFocusedRow(m_pane == kDayPane ? m_day : -1);
}

void CatchUpScreenModel::selectDay(int day)
{
    if (day < 0 || day >= m_days.days().size())
        return;
    setDay(day);
}

void CatchUpScreenModel::setDay(int day)
{
    const bool changed = day != m_day;
    m_day = day;
    // Focus and marks reset even when the day is the same.
    setFocus(-1, false);
    markDayColumn();
    if (!changed)
        return;
    emit dayChanged();
    if (m_guide)
        showDay();
}

void CatchUpScreenModel::setPane(int pane)
{
    m_pane = pane;
    markDayColumn();
}

void CatchUpScreenModel::setFocus(int focus, bool scroll)
{
    m_focus = focus;
    emit focusChanged();
    if (scroll)
        emit programmeScrollRequested(focus);
}

void CatchUpScreenModel::play(int index)
{
    // Out-of-range indexes, rows not marked playable and screens without a playlist play nothing.
    // A programme the catalog can't turn into an item gives a toast instead.
    if (index < 0 || index >= m_programmes.count() || !m_playlist)
        return;
    const ProgrammeListModel::Row &row = m_programmes.rows()[index];
    if (!row.playable)
        return;
    const std::optional<PlayItem> item = m_catalog->catchupItem(*m_playlist, m_channel, row.programme);
    if (!item) {
        app()->showToast(::tr(QStringLiteral("catchup_unavailable")));
        return;
    }
    // The player gets a one-item queue starting at that item.
    app()->push(Routes::Player { readyQueue({ *item }, 0, false) });
}
