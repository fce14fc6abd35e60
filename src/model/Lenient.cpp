/*
 * Reads loosely typed JSON from portals and providers: a value is taken as text, integer or double
 * whatever its JSON type, so "12", 12 and 12.0 all give 12. Strings are cut to a TextBounds bound
 * and trimmed of ASCII blanks, and the Unicode trim runs only for texts whose edge bytes are
 * non-ASCII. The integer and double readers parse the trimmed bytes directly unless such an edge
 * sends them through lenientText. parseJson skips a byte-order mark, reads in place when the array
 * has padding room, and retries once with repaired numbers after a number error.
 */
#include "Lenient.h"

#include "JsonNumbers.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Whole doubles below this in magnitude print as integer text, and from this value shortestDecimal
// switches to exponent form, so the two never meet: 12.0 gives "12" and 1e15 gives "1e+15".
constexpr double kWholeNumberLimit = 1e15;
// 2^63: the first double above the qint64 range.
constexpr double kInt64Bound = 9223372036854775808.0;

bool isAsciiSpace(char c)
{
    // Only the six ASCII blanks; Unicode spaces are left for QString::trimmed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimAscii(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isAbsentText(QStringView text)
{
    return text.isEmpty() || text == u"null";
}

bool hasAsciiEdges(std::string_view text)
{
    // An empty text counts as having ASCII edges, so it goes to the fast parsers, where it fails.
    return text.empty()
        || (static_cast<unsigned char>(text.front()) < 0x80
            && static_cast<unsigned char>(text.back()) < 0x80);
}

bool isSmallWhole(double value)
{
    // NaN fails the first test and infinities the second; 3.0 passes, while 3.5 and 1e15 do not.
    return std::trunc(value) == value && std::fabs(value) < kWholeNumberLimit;
}

char16_t codeUnit(QChar c)
{
    return c.unicode();
}

char16_t codeUnit(char c)
{
    // Through unsigned char, so a byte from 0x80 up keeps its value (0xB0 stays 0xB0) rather than
    // sign-extending.
    return static_cast<unsigned char>(c);
}

// Optional sign, then ASCII digits only; accumulated negatively so that the
// qint64 minimum parses too.
template <typename Text> std::optional<qint64> parseInteger(Text text)
{
    // Traced: "-12" builds 0, -1, -12 and returns it as is, while "12" builds -12 and negates it.
    // "+" or "" leaves no digits and gives nothing, and "9223372036854775808" reaches the qint64
    // minimum and is refused at the end.
    std::size_t i = 0;
    const char16_t first = text.empty() ? 0 : codeUnit(text[0]);
    const bool negative = first == u'-';
    if (negative || first == u'+')
        ++i;
    if (i == std::size_t(text.size()))
        return std::nullopt;
    qint64 value = 0;
    for (; i < std::size_t(text.size()); ++i) {
        const char16_t c = codeUnit(text[qsizetype(i)]);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The GCC and Clang overflow built-ins return true when the result does not fit, turning
        // any too-long number into nothing.
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || __builtin_sub_overflow(value, qint64(c - u'0'), &value))
            return std::nullopt;
    }
    if (negative)
        return value;
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

QString doubleText(double value)
{
    // Whole values print without a fraction, so 42.0 reads as "42", the same as the integer 42.
    if (isSmallWhole(value))
        return integerText(static_cast<qint64>(value));
    return shortestDecimal(value);
}

// The string kept under `bound`; nothing when it is dropped.
std::optional<std::string_view> bounded(std::string_view text, TextBounds::Bound bound)
{
    const std::optional<QByteArrayView> kept
        = TextBounds::kept(QByteArrayView(text.data(), qsizetype(text.size())), bound);
    if (!kept)
        return std::nullopt;
    return std::string_view(kept->data(), std::size_t(kept->size()));
}

// The string kept under `bound`, without ASCII blanks at either end.
std::optional<std::string_view> trimmedBounded(std::string_view raw, TextBounds::Bound bound)
{
    // Trimmed before the bound so leading blanks don't use it up, and again after, since a cut may
    // end in blanks.
    const std::optional<std::string_view> text = bounded(trimAscii(raw), bound);
    return text ? std::optional(trimAscii(*text)) : std::nullopt;
}

// Text of a string value, trimmed; only non-ASCII edges need the Unicode trim.
OptText trimmedStringText(std::string_view raw, TextBounds::Bound bound)
{
    const std::string_view text = trimmedBounded(raw, bound).value_or(std::string_view());
    // A string the bound drops becomes empty here and so gives nothing.
    if (text.empty() || text == "null")
        return std::nullopt;
    QString result = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // An ASCII edge that survived trimAscii is no blank, so only a non-ASCII edge may be a Unicode
    // space. After the Unicode trim, the text is tested again for empty or "null".
    if (static_cast<unsigned char>(text.front()) >= 0x80 || static_cast<unsigned char>(text.back()) >= 0x80) {
        result = std::move(result).trimmed();
        if (isAbsentText(result))
            return std::nullopt;
    }
    return result;
}

bool isAscii(QStringView text)
{
    // NUL and any character from 0x80 up fail, which makes parseDecimalDouble give nothing for
    // them.
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() != 0 && c.unicode() < 0x80; });
}

} // namespace

OptText lenientValue(simdjson::dom::element element, TextBounds::Bound bound)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::STRING: {
        // Strings come back untrimmed here; only cutting to the bound applies.
        const std::optional<std::string_view> text = bounded(element.get_string().value_unsafe(), bound);
        if (!text)
            return std::nullopt;
        return QString::fromUtf8(text->data(), qsizetype(text->size()));
    }
    case element_type::INT64:
        return integerText(element.get_int64().value_unsafe());
    case element_type::UINT64:
        // beyond the qint64 range: read as a double, as any other too-large number
        return doubleText(double(element.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return doubleText(element.get_double().value_unsafe());
    case element_type::BOOL:
        // Booleans read as "1" and "0", matching what lenientInteger and lenientDouble give.
        return element.get_bool().value_unsafe() ? QStringLiteral("1") : QStringLiteral("0");
    case element_type::NULL_VALUE:
    case element_type::ARRAY:
    case element_type::OBJECT:
        break;
    }
    return std::nullopt;
}

OptText lenientText(simdjson::dom::element element, TextBounds::Bound bound)
{
    if (element.type() == simdjson::dom::element_type::STRING)
        return trimmedStringText(element.get_string().value_unsafe(), bound);
    // numbers and booleans never carry blanks nor spell "null"
    return lenientValue(element, bound);
}

OptText lenientString(simdjson::dom::object object, std::string_view key, TextBounds::Bound bound)
{
    simdjson::dom::element element;
    if (object.at_key(key).get(element) != simdjson::SUCCESS)
        return std::nullopt;
    return lenientText(element, bound);
}

std::optional<qint64> parseDecimalInteger(QStringView text)
{
    return parseInteger(text);
}

std::optional<qint64> parseDecimalInteger(std::string_view text)
{
    return parseInteger(text);
}

std::optional<double> parseDecimalDouble(QStringView text)
{
    if (!isAscii(text))
        return std::nullopt;
    // After isAscii each character fits in one byte, so the text is narrowed into a buffer (on the
    // stack up to 64) and read by the byte parser.
    QVarLengthArray<char, 64> ascii(text.size());
    std::transform(text.begin(), text.end(), ascii.begin(), [](QChar c) { return char(c.unicode()); });
    return parseDecimalDouble(std::string_view(ascii.data(), std::size_t(ascii.size())));
}

std::optional<double> parseDecimalDouble(std::string_view text)
{
    // from_chars takes no leading "+"; a sign after it stays an error
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0;
    const char *end = text.data() + text.size();
    // from_chars reads the general format, so "inf" and "nan" pass. An out-of-range value sets an
    // error, and a trailing rest leaves stop short of end; both give nothing. So "+3" reads 3,
    // while "+-3" and "12abc" fail.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<qint64> lenientInteger(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::STRING: {
        const std::string_view text
            = *trimmedBounded(element.get_string().value_unsafe(), TextBounds::kLongText);
        // When both edge bytes are ASCII, no Unicode blank is left and the trimmed bytes parse as
        // they are. An empty or "null" text fails the parse, just as lenientText's nothing would.
        if (hasAsciiEdges(text))
            return parseDecimalInteger(text);
        const OptText slow = lenientText(element);
        return slow ? parseDecimalInteger(*slow) : std::nullopt;
    }
    case element_type::INT64:
        return element.get_int64().value_unsafe();
    // Only small whole doubles convert, matching the text route: 2.5 and 1e15 print as "2.5" and
    // "1e+15", which parseDecimalInteger refuses. UINT64 falls to the default for the same reason.
    case element_type::DOUBLE: {
        const double value = element.get_double().value_unsafe();
        if (isSmallWhole(value))
            return static_cast<qint64>(value);
        return std::nullopt;
    }
    case element_type::BOOL:
        return element.get_bool().value_unsafe() ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::optional<double> lenientDouble(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::STRING: {
        const std::string_view text
            = *trimmedBounded(element.get_string().value_unsafe(), TextBounds::kLongText);
        if (hasAsciiEdges(text))
            return parseDecimalDouble(text);
        const OptText slow = lenientText(element);
        return slow ? parseDecimalDouble(*slow) : std::nullopt;
    }
    case element_type::INT64:
        return double(element.get_int64().value_unsafe());
    case element_type::UINT64:
        return double(element.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case element_type::BOOL:
        return element.get_bool().value_unsafe() ? 1.0 : 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<qint64> integerPart(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // -2^63 is the qint64 minimum and passes, while 2^63 and up fail. Traced: -3.7 truncates to
    // -3.
    if (whole >= kInt64Bound || whole < -kInt64Bound)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString shortestDecimal(double value)
{
    char buffer[64];
    // big numbers always in exponent form, so they never read as integer text
    const bool big = std::isfinite(value) && std::fabs(value) >= kWholeNumberLimit;
    const auto result = big
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<simdjson::dom::element> parseJson(simdjson::dom::parser &parser, const QByteArray &bytes)
{
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // the byte array's own spare room serves as padding when there is enough of it
    const bool padded = std::size_t(spareBytesAfter(bytes)) >= simdjson::SIMDJSON_PADDING;
    simdjson::dom::element root;
    // Without enough spare room, the parser is asked to copy the text into a padded buffer of its
    // own.
    simdjson::error_code error = parser.parse(text.data(), text.size(), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // one out-of-range number must not cost the whole document
        if (const std::optional<QByteArray> repaired = withReadableNumbers(text))
            error = parser.parse(repaired->constData(), std::size_t(repaired->size())).get(root);
    }
    if (error != simdjson::SUCCESS)
        return std::nullopt;
    return root;
}

qsizetype spareBytesAfter(const QByteArray &bytes)
{
    // capacity() also counts the free room before the data; data_ptr() only reads
    // here, Qt 6.4 just has no const overload of it
    return const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd();
}
