/*
 * Turns an M3U text into per-type lists of items, groups and show episodes, and charges an
 * estimate of their memory against kListMaxBytes as it goes. collect cuts the text at entry starts
 * and gives each piece its own collector, parsed on its own thread. It then appends the later
 * collectors to the first in text order, so numbers, group order and counted episode numbers come
 * out as if one collector had read the whole text. The piece collectors are copies of one, so they
 * share one atomic cost that starts at the text's size and drops as stretches are given back.
 * buildM3uContent builds the three sections in parallel from the merged collector, then frees it.
 */
#include "M3uCollector.h"

#include "AppError.h"
#include "EpisodeTitle.h"
#include "OffThread.h"
#include "model/ContentKeys.h"

#include <QThread>

#include <malloc.h>

#include <exception>
#include <thread>
#include <vector>

namespace {

// Below this a text is parsed on the calling thread alone.
constexpr qsizetype kMinPieceBytes = 256 * 1024;
// How much of its piece a worker reads before it gives the bytes back.
constexpr qsizetype kGiveBackBytes = 2 * 1024 * 1024;

// Folds only ASCII A to Z and passes every other unit unchanged, so the match below ignores case
// for ASCII letters alone.
char16_t asciiLower(char16_t u)
{
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

// `piece` (lower case, starting with '/') occurs in the text lower-cased.
bool containsPathPiece(QStringView text, QLatin1StringView piece)
{
    // Tries each '/' in turn. The first unit of `piece` is that '/', so the comparison starts at k
    // = 1. A '/' with fewer than piece.size() units from it to the end stops the search, since
    // every later '/' is closer to the end still.
    for (qsizetype i = text.indexOf('/'); i >= 0 && i + piece.size() <= text.size();
         i = text.indexOf('/', i + 1)) {
        qsizetype k = 1;
        while (k < piece.size() && asciiLower(text[i + k].unicode()) == char16_t(piece[k].unicode()))
            ++k;
        if (k == piece.size())
            return true;
    }
    return false;
}

ContentType typeOfAddress(QStringView url)
{
    // Movie is tested first, so an address holding both "/movie/" and "/series/" counts as a
    // movie; one with neither is live.
    if (containsPathPiece(url, QLatin1StringView("/movie/")))
        return ContentType::movie;
    if (containsPathPiece(url, QLatin1StringView("/series/")))
        return ContentType::series;
    return ContentType::live;
}

// Runs `work(i)` for each i below `count`, on threads of their own (the first on this
// thread) or all on this thread, and rethrows the first failure once all are done.
template <typename Work> void onEachPiece(qsizetype count, bool onThreads, const Work &work)
{
    // One slot per index, written only by the run of that index, so the threads need no lock.
    std::vector<std::exception_ptr> errors(std::size_t(count), nullptr);
    const auto run = [&](qsizetype i) {
        try {
            work(i);
        } catch (...) {
            errors[std::size_t(i)] = std::current_exception();
        }
    };
    {
        // The jthreads join when this block ends, so every run has finished before errors are
        // read; without threads the order is 1 to count - 1, then 0.
        std::vector<std::jthread> workers;
        for (qsizetype i = 1; i < count; ++i) {
            if (onThreads)
                workers.emplace_back(run, i);
            else
                run(i);
        }
        run(0);
    }
    // The failure of the lowest index is rethrown, not the earliest in time.
    for (const std::exception_ptr &error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

} // namespace

M3uCollector::M3uCollector(QString uncategorizedName)
    : m_uncategorizedName(std::move(uncategorizedName))
{
}

void M3uCollector::charge(qint64 bytes)
{
    // fetch_add returns the count before this charge, so the sum is checked with it added;
    // negative charges lower the shared count. The amount stays charged when the throw happens.
    if (m_cost->fetch_add(bytes, std::memory_order_relaxed) + bytes > kListMaxBytes)
        throw AppError::tooLarge();
}

void M3uCollector::add(M3uParser::Entry &&entry)
{
    // An absent or empty group falls into the uncategorized pseudo category.
    const QString groupId = entry.group && !entry.group->isEmpty() ? *entry.group
                                                                   : PseudoCategory::uncategorized;
    const ContentType type = typeOfAddress(entry.url);
    // Items keep their texts as UTF-8, episodes theirs as they are.
    const qsizetype units = entry.name.size() + entry.url.size() + entry.logo.value_or(QString()).size()
        + entry.tvgId.value_or(QString()).size();
    // Units are UTF-16 code units, so episode texts cost two bytes each. E.g. with a name of 10
    // units and an address of 40, a movie charges 128 + 50 = 178 and an episode 256 + 100 = 356.
    charge(type == ContentType::series ? kEpisodeBytes + 2 * units : kEntryBytes + units);
    noteGroup(type, groupId);
    if (type == ContentType::series)
        addEpisode(std::move(entry), groupId);
    else
        addItem(type, std::move(entry), groupId);
}

bool M3uCollector::isEmpty() const
{
    return std::all_of(m_items.begin(), m_items.end(), [](const MediaItems &list) { return list.isEmpty(); });
}

void M3uCollector::addNumbered(MediaItem &&item)
{
    MediaItems &list = m_items[slot(item.type)];
    // uid is the 0-based position in its type's list and num the 1-based one.
    item.uid = list.size();
    item.num = item.uid + 1;
    list.append(item);
}

void M3uCollector::noteGroup(ContentType type, const QString &groupId)
{
    // Entries of a group mostly follow each other.
    QString &last = m_lastGroup[slot(type)];
    // A run of entries in one group costs one comparison each; the set is consulted only when the
    // group changes.
    if (groupId == last)
        return;
    last = groupId;
    QSet<QString> &listed = m_listed[slot(type)];
    if (listed.contains(groupId))
        return;
    // The group is charged before it is listed, so a throw leaves it unlisted.
    charge(kGroupBytes + 2 * groupId.size());
    listed.insert(groupId);
    const bool uncategorized = groupId == PseudoCategory::uncategorized;
    // A category is its id paired with a shown name: the id itself, or the given uncategorized
    // name for the pseudo category.
    m_categories[slot(type)].append({ groupId, uncategorized ? m_uncategorizedName : groupId });
}

void M3uCollector::addItem(ContentType type, M3uParser::Entry &&entry, const QString &groupId)
{
    MediaItem item;
    item.type = type;
    // The id copies the address before the address is moved into url below.
    item.id = entry.url;
    item.name = std::move(entry.name);
    item.logo = std::move(entry.logo);
    item.categoryId = groupId;
    item.url = std::move(entry.url);
    // The guide id and catchup are kept for live channels only.
    if (type == ContentType::live) {
        item.epgId = std::move(entry.tvgId);
        item.catchup = std::move(entry.catchup);
    }
    addNumbered(std::move(item));
}

void M3uCollector::addEpisode(M3uParser::Entry &&entry, const QString &groupId)
{
    EpisodeTitle title = parseEpisodeTitle(entry.name);
    // Shows are told apart per group, so one title in two groups makes two shows.
    const QString key = groupId + u'|' + title.show;
    auto shows = episodes.find(key);
    if (shows == episodes.end()) {
        // Its key, its name and its list.
        charge(kShowBytes + 6 * title.show.size());
        MediaItem show;
        show.type = ContentType::series;
        show.id = key;
        show.name = std::move(title.show);
        // The logo is copied, not moved, because the episode takes it below.
        show.logo = entry.logo;
        show.categoryId = groupId;
        addNumbered(std::move(show));
        shows = episodes.insert(key, {});
    }
    // shows->size() is the position this episode takes, and appendShows uses these positions to
    // renumber. E.g. the third episode without a marker sits at 2 and gets number 3.
    if (!title.episode)
        m_countedEpisodes[key].append(shows->size());
    Episode episode;
    episode.id = entry.url;
    episode.season = title.season;
    episode.number = title.episode.value_or(shows->size() + 1);
    episode.title = std::move(entry.name);
    episode.url = std::move(entry.url);
    episode.image = std::move(entry.logo);
    shows->append(std::move(episode));
}

void M3uCollector::append(M3uCollector later)
{
    for (ContentType type : kAllContentTypes)
        appendType(type, later);
}

void M3uCollector::appendType(ContentType type, M3uCollector &later)
{
    const qsizetype s = slot(type);
    // Groups that the later collector saw are added after this one's, in their own order, skipping
    // those already listed.
    for (CategoryName &category : later.m_categories[s]) {
        if (!m_listed[s].contains(category.first)) {
            m_listed[s].insert(category.first);
            m_categories[s].append(std::move(category));
        }
    }
    if (type == ContentType::series) {
        appendShows(later);
        return;
    }
    MediaItems &list = m_items[s];
    const qsizetype before = list.size();
    list.append(std::move(later.m_items[s]));
    // Appended items take the uid and num they would have had if added here: i and i + 1.
    for (qsizetype i = before; i < list.size(); ++i)
        list.renumber(i, i, i + 1);
}

void M3uCollector::appendShows(M3uCollector &later)
{
    const MediaItems &laterShows = later.items(ContentType::series);
    for (qsizetype i = 0; i < laterShows.size(); ++i) {
        const QString id = laterShows.id(i);
        QList<Episode> &laterEpisodes = later.episodes[id];
        // take removes the positions from later, just as its episodes are moved out.
        const QList<qsizetype> counted = later.m_countedEpisodes.take(id);
        auto known = episodes.find(id);
        if (known == episodes.end()) {
            if (!counted.isEmpty())
                m_countedEpisodes.insert(id, counted);
            episodes.insert(id, std::move(laterEpisodes));
            // addNumbered numbers the copied show after this collector's shows.
            addNumbered(laterShows.at(i));
            continue;
        }
        // Episodes numbered by their count continue the count of this show.
        const qsizetype before = known->size();
        QList<qsizetype> &countedHere = m_countedEpisodes[id];
        // E.g. this show has 5 episodes and a later counted one sits at 0 with number 1: it
        // becomes number 6 at position 5.
        for (qsizetype position : counted) {
            laterEpisodes[position].number += before;
            countedHere.append(position + before);
        }
        known->reserve(before + laterEpisodes.size());
        known->append(std::move(laterEpisodes));
        // This leaves later's list empty. The later show's item is not added, so the item seen
        // first, with its logo, stays.
        laterEpisodes = {};
    }
}

M3uCollector M3uCollector::collect(
    QByteArrayView bytes, const QString &uncategorizedName, int threads, ReadBytes after)
{
    const int wanted = threads > 0 ? threads : QThread::idealThreadCount();
    // One part per 256 KiB, at least one and at most `wanted`. E.g. 10 MiB with 8 threads gives 8
    // parts, while 300 KiB gives 1 part, parsed on this thread.
    const int parts = int(qBound(qsizetype(1), bytes.size() / kMinPieceBytes, qsizetype(wanted)));
    return collect(bytes, uncategorizedName, M3uSplit { parts, parts > 1 }, after);
}

M3uCollector M3uCollector::collect(
    QByteArrayView bytes, const QString &uncategorizedName, M3uSplit split, ReadBytes after)
{
    // May return fewer pieces than asked when the text runs out of entry starts.
    const QList<QByteArrayView> pieces = M3uParser::splitAtEntries(bytes, split.pieces);
    const bool onThreads = split.onThreads && pieces.size() > 1;
    // Copies of one collector: the pieces share its count, which starts with the text's own
    // and loses what of it is given back.
    std::vector<M3uCollector> collectors(std::size_t(pieces.size()), M3uCollector(uncategorizedName));
    // Any collector would do, as all share the count.
    collectors.front().charge(bytes.size());
    onEachPiece(pieces.size(), onThreads, [&](qsizetype i) {
        M3uCollector &collector = collectors[std::size_t(i)];
        const auto add = [&collector](M3uParser::Entry &&entry) { collector.add(std::move(entry)); };
        if (after == ReadBytes::keep) {
            M3uParser::parse(pieces[i], add);
            return;
        }
        // Stretches of about kGiveBackBytes are cut at entry starts, so each is parsed whole
        // before its pages are given back and uncharged.
        const int stretches = int(qMax(qsizetype(1), pieces[i].size() / kGiveBackBytes));
        for (const QByteArrayView stretch : M3uParser::splitAtEntries(pieces[i], stretches)) {
            M3uParser::parse(stretch, add);
            givePagesBack(stretch);
            collector.charge(-stretch.size());
        }
    });

    M3uCollector result = std::move(collectors.front());
    // Reserving each type's full size once keeps the first list from growing on every append.
    for (ContentType type : kAllContentTypes) {
        qsizetype total = result.items(type).size();
        for (std::size_t i = 1; i < collectors.size(); ++i)
            total += collectors[i].items(type).size();
        result.items(type).reserve(total);
    }
    // Appending in piece order keeps text order for items, groups and episodes.
    for (std::size_t i = 1; i < collectors.size(); ++i)
        result.append(std::move(collectors[i]));
    // Lists grown by appending are trimmed to their size.
    for (QList<Episode> &list : result.episodes)
        list.squeeze();
    // What the pieces of a big text used and let go returns to the system before the
    // sections are built.
    if (bytes.size() >= kMinPieceBytes)
        malloc_trim(0);
    return result;
}

std::optional<M3uContent> buildM3uContent(QByteArray bytes, const QString &uncategorizedName)
{
    if (M3uParser::isPlainlyNoPlaylist(bytes))
        throw AppError::badData();
    const ReadBytes after = readBytesOf(bytes);
    M3uCollector collector = M3uCollector::collect(bytes, uncategorizedName, 0, after);
    if (collector.isEmpty())
        return std::nullopt;
    M3uContent content;
    // Indexed by the ContentType value, so this order must follow the enum: live, movie, series.
    SectionPtr *sections[] = { &content.live, &content.movie, &content.series };
    // The sections share nothing but the name, so they are built side by side.
    onEachPiece(qsizetype(std::size(kAllContentTypes)), true, [&](qsizetype i) {
        // Each run moves out only its own type's items and only reads the categories.
        const ContentType type = kAllContentTypes[std::size_t(i)];
        *sections[qsizetype(type)] = buildSection(
            type, collector.categories(type), std::move(collector.items(type)), uncategorizedName);
    });
    content.episodes = std::move(collector.episodes);
    // Replacing the collector frees its lists and sets before the trim below.
    collector = M3uCollector(uncategorizedName);
    // What building the sections let go returns to the system too.
    malloc_trim(0);
    return content;
}

QCoro::Task<std::optional<M3uContent>> buildM3uContentAsync(QByteArray bytes, QString uncategorizedName)
{
    // mutable lets the lambda move the bytes it holds into buildM3uContent.
    co_return co_await offThread([bytes = std::move(bytes), name = std::move(uncategorizedName)]() mutable {
        return buildM3uContent(std::move(bytes), name);
    });
}
