// Choice menu base.
#include "TamselUI/ChoiceMenu.h"

#include "TamselUI/TextStyle.h"

namespace tamsel {

ChoiceMenuBase::ChoiceMenuBase(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setFont(textStyleFont(TextStyle::callout));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// An index outside the menu's actions changes nothing. A valid one is written before the refresh,
// so that refresh() runs with the new choice already stored.
void ChoiceMenuBase::choose(int index) {
    if (index < 0 || index >= menu_->actions().size()) {
        return;
    }
    write(index);
    refresh();
}

}  // namespace tamsel
