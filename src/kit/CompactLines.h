#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The lines of a text whose script falls back to a taller font than the interface font
// (Noto Sans Arabic's line is half as high again as Noto Sans'): how far apart they stand.
struct LineBox {
    qreal height = 0; // from one line to the next
    qreal lift = 0; // how far each line's glyphs move up in it
};

// The text's own lines when they are no taller than `kCompactLine` times the font's line;
// else lines of that height, the glyphs scaled into them as the taller font spaces them.
LineBox compactLineBox(const QFont &font, const QString &text);

// The same for the views: { "height", "lift" }.
class CompactLines : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantMap of(const QFont &font, const QString &text);
};
