#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The longest provider and portal texts kept: every real list stays far below them, while a
// hostile one costs no more than its bytes being scanned once. Texts read as UTF-8 count
// bytes, texts read as UTF-16 count code units.
namespace TextBounds {

// Names and titles: channels, movies, series, episodes, categories, programmes, playlists.
inline constexpr qsizetype kName = 4 * 1024;
// Descriptions and plots, and any other text of a lenient read.
inline constexpr qsizetype kLongText = 32 * 1024;
// Portal messages and device record texts: notices, error messages, support contacts.
inline constexpr qsizetype kMessage = 4 * 1024;

// What becomes of a longer text: a name or a description is cut; an address or an id is
// dropped, as a cut one would name something else.
enum class Over { cut, drop };

struct Bound {
    constexpr Bound(qsizetype bytes, Over over = Over::cut)
        : bytes(bytes)
        , over(over)
    {
    }
    qsizetype bytes;
    Over over;
};

// Addresses (streams, pictures, catch-up templates), guide ids and the ids of items,
// categories and episodes.
inline constexpr Bound kAddress { 4 * 1024, Over::drop };
// Short values: numbers, flags, container extensions, ratings, catch-up modes.
inline constexpr Bound kValue { 64, Over::drop };

// The longest start of the UTF-8 text of at most `limit` bytes that splits no character.
QByteArrayView cut(QByteArrayView utf8, qsizetype limit);
// The longest start of the text of at most `limit` code units that splits no surrogate pair.
QString cut(QString text, qsizetype limit);
// The UTF-8 text kept under `bound`: whole when it fits, else cut, or nothing when dropped.
std::optional<QByteArrayView> kept(QByteArrayView utf8, Bound bound);

} // namespace TextBounds
