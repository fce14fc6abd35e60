#pragma once

#include "PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle filled with `color`, shown as one picture shared by the fills that
// look alike. A grown card's fill then meets its focus frame on the same pixels with every
// renderer: the software renderer draws a scaled rounded rectangle from corner pieces that
// leave seams between them and round their edges past the frame's.
class RoundedFill : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY fillChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fillChanged)

public:
    explicit RoundedFill(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void fillChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    qreal m_radius = 0;
    QColor m_color = Qt::transparent;
};
