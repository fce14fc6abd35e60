/*
 * Reads M3U text line by line into entries. #EXTINF lines fill a pending record of views into the
 * bytes, and #EXTGRP lines set a group that outlives the next info line. Each address line turns
 * the pending record into an Entry and clears it. Since nothing pending crosses an address line,
 * splitAtEntries cuts just after address lines, and each piece parses to the same entries it would
 * give inside the whole text. isPlainlyNoPlaylist rejects markup and bytes holding NUL before any
 * parsing.
 */
#include "M3uParser.h"

#include "M3uText.h"
#include "model/ContentKeys.h"
#include "model/TextBounds.h"

namespace M3uParser {
namespace {

using namespace M3uText;

enum class LineKind { info, group, comment, address };

// What the lines since the last address line said; views into the parsed bytes, where
// an empty view is an absent value.
struct Pending {
    QByteArrayView name;
    QByteArrayView tvgName;
    QByteArrayView logo;
    QByteArrayView groupTitle;
    QByteArrayView tvgId;
    QByteArrayView catchupMode;
    QByteArrayView catchupDays;
    QByteArrayView catchupSource;
    QByteArrayView extGroup;
};

struct AttributeKey {
    QByteArrayView key;
    QByteArrayView Pending::*field;
};

// Two spellings each lead to the catchup mode and to the days. Each match overwrites the field, so
// the attribute that comes later on the line wins.
constexpr AttributeKey kAttributeKeys[] = {
    { "tvg-name", &Pending::tvgName },
    { "tvg-logo", &Pending::logo },
    { "group-title", &Pending::groupTitle },
    { "tvg-id", &Pending::tvgId },
    { "catchup", &Pending::catchupMode },
    { "catchup-type", &Pending::catchupMode },
    { "catchup-days", &Pending::catchupDays },
    { "timeshift", &Pending::catchupDays },
    { "catchup-source", &Pending::catchupSource },
};

// Entries of one group share one text.
class TextCache {
public:
    // Compares contents, not addresses, so consecutive entries whose group bytes match reuse one
    // decoded text.
    const QString &text(QByteArrayView bytes)
    {
        if (bytes != m_bytes) {
            m_bytes = bytes;
            m_text = decoded(bytes);
        }
        return m_text;
    }

private:
    QByteArrayView m_bytes;
    QString m_text;
};

LineKind lineKind(QByteArrayView line)
{
    // Expects a non-empty line. Anything not starting with '#' is an address.
    if (line.front() != '#')
        return LineKind::address;
    // #EXTINF needs no colon here; readInfoLine copes with a missing one.
    if (upperCasedStartsWith(line, "#EXTINF"))
        return LineKind::info;
    if (upperCasedStartsWith(line, "#EXTGRP:"))
        return LineKind::group;
    // '#' with a mark joined to it is no '#' character.
    return isClusterBoundary(line, 1) ? LineKind::comment : LineKind::address;
}

qsizetype findCharacter(QByteArrayView line, char wanted, qsizetype from)
{
    // Skips hits that isWholeCharacter rejects and returns the first one it accepts.
    for (qsizetype i = line.indexOf(wanted, from); i >= 0; i = line.indexOf(wanted, i + 1)) {
        if (isWholeCharacter(line, i))
            return i;
    }
    return -1;
}

// The first comma outside double quotes; when an unpaired quote hides every comma, the
// last comma of the line; -1 when there is none.
qsizetype titleComma(QByteArrayView line, qsizetype from)
{
    bool quoted = false;
    qsizetype lastComma = -1;
    // E.g. for tvg-name="A, B",Title the comma before Title is returned. For tvg-name="A, B,Title,
    // whose quote is never closed, the last comma, the one before Title, is returned.
    for (qsizetype i = from; i < line.size(); ++i) {
        const char c = line[i];
        if ((c == '"' || c == ',') && isWholeCharacter(line, i)) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted)
                return i;
            else
                lastComma = i;
        }
    }
    return lastComma;
}

bool isKeyByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

qsizetype skipWhiteSpace(QByteArrayView text, qsizetype pos)
{
    for (qsizetype n = 0; pos < text.size() && (n = whiteSpaceAt(text, pos)) > 0;)
        pos += n;
    return pos;
}

// Every `key = "value"` of the attribute part, left to right, as a regular expression
// scan would find them.
template <typename OnAttribute> void forEachAttribute(QByteArrayView part, OnAttribute &&onAttribute)
{
    qsizetype pos = 0;
    while (pos < part.size()) {
        // Non-key bytes are skipped, and a key with no '=' and quote after it is dropped, with
        // scanning resuming after it. E.g. in -1 tvg-id="x" the duration -1 reads as a key and is
        // dropped, then tvg-id yields x.
        while (pos < part.size() && !isKeyByte(part[pos]))
            ++pos;
        const qsizetype keyStart = pos;
        while (pos < part.size() && isKeyByte(part[pos]))
            ++pos;
        if (keyStart == pos)
            return;
        qsizetype i = skipWhiteSpace(part, pos);
        if (i == part.size() || part[i] != '=')
            continue;
        i = skipWhiteSpace(part, i + 1);
        if (i == part.size() || part[i] != '"')
            continue;
        const qsizetype close = part.indexOf('"', i + 1);
        if (close < 0)
            return; // no quote left, so no later attribute either
        // The value is every byte up to the next quote, untrimmed here.
        onAttribute(part.sliced(keyStart, pos - keyStart), part.sliced(i + 1, close - i - 1));
        pos = close + 1;
    }
}

// `known` is lower case letters and '-'; the key is made of [A-Za-z0-9_-].
bool isKey(QByteArrayView key, QByteArrayView known)
{
    if (key.size() != known.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // OR-ing 0x20 lowers A to Z and leaves digits and '-' as they are; '_' turns into a byte
        // that no known key holds.
        if ((key[i] | 0x20) != known[i])
            return false;
    }
    return true;
}

void applyAttribute(Pending &pending, QByteArrayView key, QByteArrayView value)
{
    for (const AttributeKey &known : kAttributeKeys) {
        if (isKey(key, known.key)) {
            pending.*known.field = trimmedSpacesAndTabs(value);
            return;
        }
    }
}

void readInfoLine(QByteArrayView line, Pending &pending)
{
    const qsizetype colon = findCharacter(line, ':', 0);
    // Without a colon, the attributes stay empty and the comma is sought from the start of the
    // line.
    const qsizetype comma = titleComma(line, colon + 1);
    QByteArrayView attributes;
    if (colon >= 0)
        attributes = line.sliced(colon + 1, (comma < 0 ? line.size() : comma) - colon - 1);
    const QByteArrayView title = comma < 0 ? QByteArrayView() : trimmedSpacesAndTabs(line.sliced(comma + 1));

    // A new info line drops what the previous one set but keeps an #EXTGRP group seen before it.
    pending = Pending { .extGroup = pending.extGroup };
    forEachAttribute(
        attributes, [&](QByteArrayView key, QByteArrayView value) { applyAttribute(pending, key, value); });
    // An empty title falls back to tvg-name.
    pending.name = title.isEmpty() ? pending.tvgName : title;
}

QByteArrayView groupLineText(QByteArrayView line)
{
    // Skips the 8 characters of "#EXTGRP:".
    return trimmedSpacesAndTabs(line.sliced(afterCharacters(line, 8)));
}

// The last non-empty path piece of the address, before its first '?'.
QByteArrayView nameFromAddress(QByteArrayView url)
{
    qsizetype end = url.size();
    while (end > 0 && url[end - 1] == '/')
        --end;
    const QByteArrayView head = url.first(end);
    const QByteArrayView piece = head.sliced(head.lastIndexOf('/') + 1);
    const qsizetype query = piece.indexOf('?');
    return query < 0 ? piece : piece.first(query);
}

// The text kept under `bound`; an empty or dropped one is absent.
OptText optionalText(QByteArrayView bytes, TextBounds::Bound bound)
{
    const std::optional<QByteArrayView> kept = TextBounds::kept(bytes, bound);
    return !kept || kept->isEmpty() ? OptText() : OptText(decoded(*kept));
}

Entry makeEntry(QByteArrayView url, const Pending &pending, TextCache &groups)
{
    Entry entry;
    // A blank name falls back to the last path piece of the address.
    const bool unnamed = trimmedSpacesAndTabs(pending.name).isEmpty();
    entry.name = decoded(TextBounds::cut(unnamed ? nameFromAddress(url) : pending.name, TextBounds::kName));
    entry.logo = optionalText(pending.logo, TextBounds::kAddress);
    // group-title wins over #EXTGRP.
    const QByteArrayView group = pending.groupTitle.isEmpty() ? pending.extGroup : pending.groupTitle;
    if (!group.isEmpty())
        entry.group = groups.text(TextBounds::cut(group, TextBounds::kName));
    entry.tvgId = optionalText(pending.tvgId, TextBounds::kAddress);
    entry.url = decoded(url);
    // Catchup is read only when a mode is given; days and source alone are ignored.
    if (!pending.catchupMode.isEmpty()) {
        entry.catchup = catchupFromAttributes(optionalText(pending.catchupMode, TextBounds::kValue),
            optionalText(pending.catchupDays, TextBounds::kValue),
            optionalText(pending.catchupSource, TextBounds::kAddress));
    }
    return entry;
}

qsizetype lineEndFrom(QByteArrayView bytes, qsizetype pos)
{
    while (pos < bytes.size() && bytes[pos] != '\n' && bytes[pos] != '\r')
        ++pos;
    return pos;
}

// Just after the first whole address line that starts after `from`, or the end.
qsizetype cutAfterAddressLine(QByteArrayView bytes, qsizetype from)
{
    // The line holding `from` is skipped, so the cut never falls within it. The cut sits at the
    // end of the address line, on its line break, so the next piece starts with that break.
    qsizetype pos = lineEndFrom(bytes, from);
    while (pos < bytes.size()) {
        const qsizetype start = pos + 1;
        pos = lineEndFrom(bytes, start);
        const QByteArrayView line = lineContent(bytes.sliced(start, pos - start));
        if (!line.isEmpty() && lineKind(line) == LineKind::address)
            return pos;
    }
    return bytes.size();
}

bool isMarkup(QByteArrayView bytes)
{
    static constexpr QByteArrayView kBom("\xEF\xBB\xBF");
    qsizetype at = 0;
    // Byte order marks and white space before the first other byte are skipped; empty or blank
    // text counts as no markup.
    while (at < bytes.size()) {
        if (bytes.sliced(at).startsWith(kBom))
            at += kBom.size();
        else if (const qsizetype space = whiteSpaceAt(bytes, at))
            at += space;
        else
            return bytes[at] == '<';
    }
    return false;
}

} // namespace

bool isPlainlyNoPlaylist(QByteArrayView bytes)
{
    // No text playlist holds a NUL byte.
    return isMarkup(bytes) || bytes.contains('\0');
}

void parse(QByteArrayView bytes, const std::function<void(Entry &&)> &onEntry)
{
    Pending pending;
    TextCache groups;
    forEachLine(bytes, [&](QByteArrayView line) {
        switch (lineKind(line)) {
        case LineKind::info:
            readInfoLine(line, pending);
            break;
        case LineKind::group:
            pending.extGroup = groupLineText(line);
            break;
        case LineKind::comment:
            break;
        case LineKind::address:
            // An address too long to be one makes no entry.
            if (line.size() <= TextBounds::kAddress.bytes)
                onEntry(makeEntry(line, pending, groups));
            // Cleared even when no entry is made, so the attributes of a dropped address never
            // reach the next one.
            pending = Pending {};
            break;
        }
    });
}

QList<QByteArrayView> splitAtEntries(QByteArrayView bytes, int parts)
{
    QList<QByteArrayView> pieces;
    qsizetype start = 0;
    for (int k = 1; k < parts; ++k) {
        // qMax keeps a target from falling before the last cut. E.g. 1000 bytes in 4 parts aims at
        // 250, 500 and 750.
        const qsizetype target = qMax(start, qsizetype(double(bytes.size()) * k / parts));
        const qsizetype cut = cutAfterAddressLine(bytes, target);
        // When no address line follows, the rest stays one last piece, and fewer than `parts`
        // pieces come back.
        if (cut >= bytes.size())
            break;
        pieces.append(bytes.sliced(start, cut - start));
        start = cut;
    }
    // The pieces cover the bytes end to end with no gap.
    pieces.append(bytes.sliced(start));
    return pieces;
}

} // namespace M3uParser
