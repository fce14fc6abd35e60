#include "CompactLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {

// The tallest line a text may take, in lines of the interface font.
constexpr qreal kCompactLine = 1.1;

} // namespace

LineBox compactLineBox(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal compact = kCompactLine * QFontMetricsF(font).height();
    if (!line.isValid() || line.height() <= compact)
        return { line.isValid() ? line.height() : QFontMetricsF(font).height(), 0 };
    // The baseline keeps its share of the line, so the glyphs stay in the middle of it.
    return { compact, line.ascent() * (1 - compact / line.height()) };
}

QVariantMap CompactLines::of(const QFont &font, const QString &text)
{
    const LineBox box = compactLineBox(font, text);
    return { { QStringLiteral("height"), box.height }, { QStringLiteral("lift"), box.lift } };
}
