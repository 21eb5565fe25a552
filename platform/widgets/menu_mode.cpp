#include "platform/widgets/menu_mode.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>

namespace platform {
namespace {

class MenuModeEnder : public QObject {
public:
    explicit MenuModeEnder(QMenuBar* bar) : QObject(bar), bar_(bar) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() || !bar_) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The bar's keyboard mode holds the focus on the bar itself; a press
        // on the bar or in an open menu is the bar's own business.
        if (!bar_->hasFocus() || QApplication::activePopupWidget()) return false;
        if (widget->window() != bar_->window() || widget == bar_ || bar_->isAncestorOf(widget)) return false;
        // Losing the focus ends the mode and gives the focus back to the
        // control that had it before.
        bar_->clearFocus();
        return false;
    }

private:
    QPointer<QMenuBar> bar_;
};

} // namespace

void EndMenuModeOnClick(QMenuBar* bar)
{
    new MenuModeEnder(bar);
}

} // namespace platform
