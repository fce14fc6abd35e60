/*
 * Draws a rounded rectangle filled with a colour. updatePaintNode hands out a node shared by fills
 * with the same size, radius and colour, and paint fills the rounded path. The setters signal only
 * when repaintWith reports a change.
 */
#include "RoundedFill.h"

#include "PaintedShapes.h"
#include "SharedPicture.h"

#include <QPainter>

RoundedFill::RoundedFill(QQuickItem *parent)
    : PaintedItem(parent)
{
}

void RoundedFill::setRadius(qreal radius)
{
    if (repaintWith(m_radius, radius))
        emit fillChanged();
}

void RoundedFill::setColor(const QColor &color)
{
    if (repaintWith(m_color, color))
        emit fillChanged();
}

QSGNode *RoundedFill::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    return sharedNode(old, lookOf(QByteArrayLiteral("RoundedFill"), width(), height(), m_radius, m_color));
}

void RoundedFill::paint(QPainter *painter)
{
    painter->fillPath(roundedShape(QRectF(0, 0, width(), height()), m_radius), m_color);
}
