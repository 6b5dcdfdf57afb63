#pragma once
// The test maker's colour wheel: the main program's wheel, rebuilt whenever
// its size changes, and reporting a colour set from outside as a change.

#include "workspace/colorwheel/colorwheel.h"

class LirraColorWheel : public ColorWheel
{
    Q_OBJECT

public:
    explicit LirraColorWheel(QQuickItem *parent = nullptr);

public slots:
    void setColor(QColor color) override;

private slots:
    void onWidth();
    void onHeight();
};
