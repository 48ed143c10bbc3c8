// Setting a heading's action beside or under its title.
#include "Lorvane/pages/ActionBesideTitle.h"

#include <QEvent>

#include "Lorvane/views/FontFollower.h"

namespace lorvane {

ActionBesideTitle::ActionBesideTitle(QWidget* box, QBoxLayout* row, QLabel* title, QWidget* action, int spacing)
    : QObject(box), box_(box), row_(row), title_(title), action_(action), spacing_(spacing) {
    box->installEventFilter(this);
    // A larger text changes the widths without a resize.
    FontFollower::follow(box, [this] { fit(); });
}

bool ActionBesideTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::Resize) fit();
    return false;
}

bool ActionBesideTitle::besideAt(int width) const {
    // A hidden action takes no room: the title keeps its row.
    if (action_->isHidden()) return true;
    const int needed = title_->fontMetrics().horizontalAdvance(title_->text()) + spacing_ + action_->sizeHint().width();
    return needed <= width;
}

void ActionBesideTitle::fit() {
    const bool beside = besideAt(box_->width());
    const auto direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (row_->direction() == direction) return;
    row_->setDirection(direction);
    const Qt::Alignment alignment = beside ? Qt::AlignBottom : Qt::AlignLeft;
    row_->setAlignment(title_, alignment);
    row_->setAlignment(action_, alignment);
}

}  // namespace lorvane
