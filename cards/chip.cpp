#include "cards/chip.h"

#include "platform/widgets/controls.h"

platform::TShape* MakeChip(QWidget* parent, const QString& name, int left, int top)
{
    auto* chip = new platform::TShape(parent);
    chip->setObjectName(name);
    chip->setGeometry(left, top, 25, 33);
    chip->SetBrush(QColor(255, 0, 0));
    chip->SetPen(QColor(128, 0, 0), 2);
    return chip;
}
