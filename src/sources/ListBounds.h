#pragma once

#include <QtGlobal>

// What the lists of one load may hold, as an estimate of their memory added up while they
// are read: the body itself while it is held, then each entry, group (category) and series show with its
// bookkeeping and its texts. The largest real lists stay well below it; a list of tiny
// entries, of one-entry groups or of long texts near the body cap is refused long before
// it fills memory.
inline constexpr qint64 kListMaxBytes = 800LL * 1024 * 1024;
// Bookkeeping beyond the texts: of a list item, of an episode and of a series show (its
// item, its key and its episode list), and of a group beyond its id.
inline constexpr qint64 kEntryBytes = 128;
inline constexpr qint64 kEpisodeBytes = 256;
inline constexpr qint64 kShowBytes = 384;
inline constexpr qint64 kGroupBytes = 512;
