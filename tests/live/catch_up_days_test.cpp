/*
 * Tests CatchUpDays and GuideRules' on-air and progress helpers. CatchUpDays turns a channel's
 * archive depth, the current time and a time zone into several results: calendar days counted back
 * from today, a replay window starting the depth in days before now, per-day programme lists and
 * per-day playable counts. Days are checked across both daylight-saving changes of the Paris zone,
 * with the guide unloaded, empty or full, and with depths from none to the largest qint64. Each
 * test builds its own CatchUpDays.
 */
#include "live/CatchUpDays.h"
#include "live/GuideRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>

namespace {

// A zone with daylight saving, so that some local days last 23 or 25 hours.
const QTimeZone kParis("Europe/Paris");

QDateTime paris(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), kParis);
}

// Without a depth the item gets no catchup at all, which CatchUpDays treats as a depth of 1, as
// the first test shows.
MediaItem channelWithArchive(std::optional<qint64> days)
{
    MediaItem item;
    item.id = "55";
    item.name = "Archive TV";
    if (days)
        item.catchup = Catchup { *days, "xc", std::nullopt };
    return item;
}

// Leaving hasArchive unset means the guide says nothing about the archive; ReplayRule shows that
// such a programme counts as playable once ended.
EpgEntry programme(
    const QDateTime &start, const QDateTime &end, std::optional<bool> hasArchive = std::nullopt)
{
    return EpgEntry { "P", std::nullopt, start, end, hasArchive };
}

QStringList startsOf(const QList<EpgEntry> &entries)
{
    QStringList starts;
    for (const EpgEntry &entry : entries)
        starts << entry.start.toTimeZone(kParis).toString("dd HH:mm");
    return starts;
}

TEST(CatchUpDays, DaysGoBackTheArchiveDepthFromToday)
{
    const QDateTime now = paris(2024, 6, 12, 14, 20);
    const CatchUpDays week(channelWithArchive(7), now, kParis);
    // Today plus seven earlier days makes 8, newest first.
    ASSERT_EQ(week.days().size(), 8);
    EXPECT_EQ(week.days().first(), paris(2024, 6, 12, 0));
    EXPECT_EQ(week.days().last(), paris(2024, 6, 5, 0));
    // The window starts at the current time seven days back (14:20), not at that day's midnight.
    EXPECT_EQ(week.windowStart(), now.addDays(-7));
    const CatchUpDays none(channelWithArchive(std::nullopt), now, kParis);
    EXPECT_EQ(none.depth(), 1);
    EXPECT_EQ(none.days().size(), 2);
}

// No cap on the offer: a long archive lists all its days; an absurd one keeps its stated
// depth while its days and window stop at the guard instead of overflowing.
TEST(CatchUpDays, LongOffersAreListedWholeAndAbsurdOnesStopAtTheGuard)
{
    const QDateTime now = paris(2024, 6, 12, 14, 20);
    const CatchUpDays years(channelWithArchive(1000), now, kParis);
    EXPECT_EQ(years.depth(), 1000);
    // 1000 days back plus today makes 1001.
    ASSERT_EQ(years.days().size(), 1001);
    EXPECT_EQ(years.days().last(), paris(2021, 9, 16, 0));
    EXPECT_EQ(years.windowStart(), now.addSecs(-1000LL * 86400));

    // A depth of the largest qint64 would overflow once turned into seconds. Instead, days and
    // window stop at kCatchupDaysGuard while depth() still reports the stated value.
    const CatchUpDays absurd(channelWithArchive(std::numeric_limits<qint64>::max()), now, kParis);
    EXPECT_EQ(absurd.depth(), std::numeric_limits<qint64>::max());
    ASSERT_EQ(absurd.days().size(), kCatchupDaysGuard + 1);
    EXPECT_EQ(absurd.windowStart(), now.addSecs(-kCatchupDaysGuard * 86400));
    // This holds only if the guard reaches further back than five years, since the programme
    // starts five years before now.
    EXPECT_TRUE(absurd.isPlayable(programme(now.addYears(-5), now.addYears(-5).addSecs(3600))));
    // With an empty guide, yesterday's 24 hourly slots all fall inside the capped window.
    EXPECT_EQ(absurd.playableCounts(QList<EpgEntry>())[1], 24);
}

TEST(CatchUpDays, EmptyGuideGivesHourlySlotsOfTheWindow)
{
    const CatchUpDays days(channelWithArchive(1), paris(2024, 6, 12, 14, 20), kParis);
    // An empty guide differs from an unloaded one (nullopt): the empty guide gets filler hourly
    // slots titled with the channel's name, the unloaded one gets nothing.
    const std::optional<QList<EpgEntry>> empty = QList<EpgEntry>();
    const QList<EpgEntry> today = days.entries(0, empty);
    // Today runs from 00:00 to 14:00: the 14:00 slot has started by 14:20 and the 15:00 one has
    // not, so there are 15 slots.
    ASSERT_EQ(today.size(), 15);
    EXPECT_EQ(startsOf(today).first(), "12 00:00");
    EXPECT_EQ(startsOf(today).last(), "12 14:00");
    EXPECT_EQ(today.first().title, "Archive TV");
    // Yesterday starts at the window, 14:20, so its first slot is the next whole hour, 15:00.
    // Slots run through 23:00, making 9.
    EXPECT_EQ(startsOf(days.entries(1, empty)),
        QStringList({ "11 15:00", "11 16:00", "11 17:00", "11 18:00", "11 19:00", "11 20:00", "11 21:00",
            "11 22:00", "11 23:00" }));
    // Every filler slot is playable: 15 today and 9 yesterday.
    EXPECT_EQ(days.playableCounts(empty), QList<int>({ 15, 9 }));
    // Depth 1 gives only days 0 and 1; day 2 is out of range and lists nothing.
    EXPECT_TRUE(days.entries(2, empty).isEmpty());
    EXPECT_TRUE(days.entries(0, std::nullopt).isEmpty()) << "nothing before the guide has loaded";

    const CatchUpDays onTheHour(channelWithArchive(1), paris(2024, 6, 12, 13, 0), kParis);
    // Even with the window exactly at 13:00, yesterday's first slot is 14:00.
    EXPECT_EQ(startsOf(onTheHour.entries(1, empty)).first(), "11 14:00");
}

// A day ends where the next one starts: a 25-hour day has 25 slots, a 23-hour day 23, and a
// programme in the extra hour belongs to its own day only.
TEST(CatchUpDays, DaylightSavingDaysHoldTheirOwnHours)
{
    const std::optional<QList<EpgEntry>> empty = QList<EpgEntry>();
    const CatchUpDays autumn(channelWithArchive(3), paris(2024, 10, 28, 12, 0), kParis);
    // Day 1 ends where day 0 starts, at local midnight, not 24 hours after its own start.
    EXPECT_EQ(autumn.dayEnd(1), paris(2024, 10, 28, 0));
    // Day 1 here is the day clocks go back, so its midnight-to-midnight span holds 25 hourly
    // slots.
    EXPECT_EQ(autumn.entries(1, empty).size(), 25);
    const QDateTime lastHour = paris(2024, 10, 27, 23, 30);
    const std::optional<QList<EpgEntry>> guide
        = QList<EpgEntry> { programme(lastHour, lastHour.addSecs(1200)) };
    // A programme from 23:30 to 23:50 sits in day 1's last hour and is not listed on day 0.
    EXPECT_EQ(autumn.entries(1, guide).size(), 1);
    EXPECT_TRUE(autumn.entries(0, guide).isEmpty());

    const CatchUpDays spring(channelWithArchive(3), paris(2024, 4, 1, 12, 0), kParis);
    // Day 1 here is the day clocks go forward, so it holds 23 slots.
    EXPECT_EQ(spring.entries(1, empty).size(), 23);
    const QDateTime earlyMonday = paris(2024, 4, 1, 0, 30);
    const std::optional<QList<EpgEntry>> monday
        = QList<EpgEntry> { programme(earlyMonday, earlyMonday.addSecs(1200)) };
    EXPECT_TRUE(spring.entries(1, monday).isEmpty()) << "Monday's first hour is not Sunday's";
}

TEST(CatchUpDays, AProgrammeAcrossMidnightIsListedOnBothDays)
{
    const CatchUpDays days(channelWithArchive(2), paris(2024, 6, 12, 14, 20), kParis);
    const std::optional<QList<EpgEntry>> guide
        = QList<EpgEntry> { programme(paris(2024, 6, 11, 21, 30), paris(2024, 6, 12, 1, 0)) };
    // The 21:30-to-01:00 programme overlaps both days, so each lists it. Depth 2 means three days,
    // and day 2 lists nothing.
    EXPECT_EQ(days.entries(0, guide).size(), 1);
    EXPECT_EQ(days.entries(1, guide).size(), 1);
    EXPECT_EQ(days.playableCounts(guide), QList<int>({ 1, 1, 0 }));
}

// The counts of one pass over the guide are those of each day's own list, whatever the
// guide's order, overlaps, repeats or reach.
TEST(CatchUpDays, PlayableCountsAreThoseOfEachDaysEntries)
{
    const QDateTime now = paris(2024, 10, 29, 14, 20);
    const CatchUpDays days(channelWithArchive(4), now, kParis);
    // Edge cases: programmes 30 years past and 30 years ahead, one spanning 18 days and one inside
    // the repeated autumn hour. Also a no-archive one ending at midnight, ones starting at and one
    // second before the window, one on now without archive, and one upcoming.
    QList<EpgEntry> guide { programme(now.addYears(-30), now.addYears(-30).addSecs(60)),
        programme(now.addYears(30), now.addYears(30).addSecs(60)), programme(now.addDays(-9), now.addDays(9)),
        programme(paris(2024, 10, 27, 2, 30), paris(2024, 10, 27, 3, 10)),
        programme(paris(2024, 10, 26, 23, 0), paris(2024, 10, 27, 0, 0), false),
        programme(days.windowStart(), days.windowStart().addSecs(60)),
        programme(days.windowStart().addSecs(-1), days.windowStart().addSecs(7200)),
        programme(now.addSecs(-600), now.addSecs(600), false), programme(now.addSecs(60), now.addSecs(120)) };
    // Adds 200 overlapping programmes starting every 40 minutes back from now, each lasting 1 to 4
    // hours, every fifth without archive. The oldest starts 199 × 2400 s, about 5.5 days, before
    // now, which is past the 4-day depth.
    for (int i = 0; i < 200; ++i) {
        const QDateTime start = now.addSecs(-i * 2400);
        guide.append(programme(
            start, start.addSecs(3600 + (i % 7) * 1800), i % 5 == 0 ? std::optional(false) : std::nullopt));
    }
    // Repeats 40 entries and reverses everything past the 20th, so the guide is neither sorted nor
    // free of duplicates.
    guide.append(guide.mid(3, 40));
    std::reverse(guide.begin() + 20, guide.end());
    for (const std::optional<QList<EpgEntry>> &list :
        { std::optional(guide), std::optional(QList<EpgEntry>()) }) {
        QList<int> expected;
        for (int day = 0; day < days.days().size(); ++day) {
            const QList<EpgEntry> entries = days.entries(day, list);
            expected.append(int(std::count_if(entries.cbegin(), entries.cend(),
                [&](const EpgEntry &entry) { return days.isPlayable(entry); })));
        }
        EXPECT_EQ(days.playableCounts(list), expected) << list->size();
    }
    // An unloaded guide gives zero for every day.
    EXPECT_EQ(days.playableCounts(std::nullopt), QList<int>(days.days().size(), 0));
}

TEST(CatchUpDays, ReplayRule)
{
    const QDateTime now = paris(2024, 6, 12, 14, 20);
    const CatchUpDays days(channelWithArchive(1), now, kParis);
    const QDateTime window = days.windowStart();
    struct Case {
        const char *name;
        EpgEntry entry;
        bool playable;
    };
    // A programme on air is playable even with hasArchive false; once ended, it needs hasArchive
    // true or unset. The window start is inclusive and a second earlier is not. Anything not yet
    // started is upcoming and not playable.
    const QList<Case> cases {
        { "on now without archive", programme(now.addSecs(-600), now.addSecs(600), false), true },
        { "ended without archive", programme(now.addSecs(-7200), now.addSecs(-3600), false), false },
        { "ended, archive not said", programme(now.addSecs(-7200), now.addSecs(-3600)), true },
        { "ended with archive", programme(now.addSecs(-7200), now.addSecs(-3600), true), true },
        { "starts exactly at the window", programme(window, window.addSecs(3600)), true },
        { "starts a second before the window", programme(window.addSecs(-1), window.addSecs(3600)), false },
        { "upcoming", programme(now.addSecs(60), now.addSecs(3600)), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(days.isPlayable(c.entry), c.playable) << c.name;
    EXPECT_TRUE(days.isUpcoming(cases.last().entry));
}

TEST(CatchUpDays, InitialFocusIsTheLastStartedProgramme)
{
    const QDateTime now = paris(2024, 6, 12, 14, 20);
    const QList<EpgEntry> today { programme(now.addSecs(-7200), now.addSecs(-3600)),
        programme(now.addSecs(-3600), now.addSecs(600)), programme(now.addSecs(600), now.addSecs(3600)) };
    // The focus is the last programme that has started by now: index 1, on air since an hour ago.
    EXPECT_EQ(CatchUpDays::initialFocus(today, now), 1);
    EXPECT_EQ(CatchUpDays::initialFocus(today.mid(0, 1), now), 0);
    EXPECT_EQ(CatchUpDays::initialFocus(today.mid(2), now), 0) << "nothing started: the first";
}

TEST(GuideRules, OnAirAndProgress)
{
    const QDateTime ten = paris(2024, 6, 12, 10, 0);
    const EpgEntry hour = programme(ten, ten.addSecs(3600));
    struct Case {
        const char *name;
        EpgEntry entry;
        QDateTime at;
        bool onAir;
        double progress;
    };
    // Start is inclusive and end exclusive: at its end a programme is no longer on air, yet its
    // progress is 1, and before it progress is 0. For example, 400 ms into a 500 ms programme
    // gives 0.4.
    const QList<Case> cases {
        { "a quarter in", hour, ten.addSecs(900), true, 0.25 },
        { "at its start", hour, ten, true, 0 },
        { "at its end", hour, ten.addSecs(3600), false, 1 },
        { "before it", hour, ten.addSecs(-60), false, 0 },
        { "half a second long, elapsed seconds capped", programme(ten, ten.addMSecs(500)), ten.addMSecs(400),
            true, 0.4 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isOnAir(c.entry, c.at), c.onAir) << c.name;
        EXPECT_DOUBLE_EQ(airProgress(c.entry, c.at), c.progress) << c.name;
    }
}

} // namespace
