// A box layout for a widget capped in width (a card, a notice, a message line at most 560 wide):
// it asks for its whole capped width and reports the height its contents need at the width the
// widget is actually drawn at.
#pragma once

#include <QBoxLayout>

namespace lorvane {

// A parent box layout offers each child its whole width when it measures heights, whatever the
// child's maximum width; wrapped texts measured that wide need fewer lines than they get, and the
// widget is then given too little height and cuts or overlaps them.
class CappedBoxLayout final : public QBoxLayout {
public:
    CappedBoxLayout(Direction direction, QWidget* parent);

    // A wrapped label's own hint is a squat block far narrower than the cap; placed by an
    // alignment, the widget would be drawn at that hint and its text wrapped into a tall column.
    QSize sizeHint() const override;

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;

    // The width the layout's widget is drawn at when it is offered `width`.
    int drawnWidth(int width) const;
};

}  // namespace lorvane
