#include "testmaker/colorwheel/lirracolorwheel.h"

LirraColorWheel::LirraColorWheel(QQuickItem *parent)
    : ColorWheel(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &LirraColorWheel::onWidth);
    connect(this, &QQuickItem::heightChanged, this, &LirraColorWheel::onHeight);
}

void LirraColorWheel::setColor(QColor color)
{
    if (applyColor(color))
        emit colorChanged(this->color());
}

// Sizes given while the item is being built wait for its completion.
void LirraColorWheel::onWidth()
{
    if (isComponentComplete())
        buildForSize();
}

void LirraColorWheel::onHeight()
{
    if (isComponentComplete())
        buildForSize();
}
