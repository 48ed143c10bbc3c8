// A list a page scrolls by its own offset: the page gives it a height and an offset, and it paints
// the rows there; its full height never becomes a widget's height.
#pragma once

class QWidget;

namespace lorvane {

class ScrollBody {
public:
    virtual ~ScrollBody() = default;
    virtual QWidget& bodyWidget() = 0;
    virtual int contentHeight(int width) = 0;
    virtual void setScrollOffset(int offset) = 0;
};

}  // namespace lorvane
