// The content pane's one scroll area ("Music browser"): the page's blocks above, one long list
// (songs or cards) and the blocks below scroll as one page. The list is never a widget as tall as
// its rows: it takes the part of the viewport it shows and draws from an offset, so a page of
// 300,000 songs scrolls to its last row while the title and bars above scroll away with it.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

#include "Lorvane/views/ScrollReveal.h"

namespace lorvane {

class ScrollBody;

class PageScrollArea final : public QAbstractScrollArea, public ParkedBlocks {
    Q_OBJECT
public:
    static constexpr int trailingMargin = 24;
    static constexpr int bottomPadding = 24;
    static constexpr int spacing = 24;

    explicit PageScrollArea(QWidget* parent = nullptr);

    // The area takes the widgets into its viewport (and deletes the previous ones); `body` and
    // `footer` may be missing. Keeps the scroll position unless `resetScroll`.
    void setPage(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll);
    // The same for blocks their page keeps: the ones shown before are hidden, not deleted.
    void showPage(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll);
    QWidget* header() const { return header_; }
    QWidget* footer() const { return footer_; }
    ScrollBody* body() const { return body_; }

    // Tab follows the page as it reads: the blocks above, the long list, the blocks below, each
    // in its layout's order, however late a block's controls were made.
    void orderTabStops();

    // The whole page's height for the viewport's width.
    int pageHeight() const;
    void relayout();
    // Lays the page out with every block's layout brought up to date first. Qt carries a change
    // deep inside a block up one layout per event-loop turn, and a frame may be painted between
    // any two of them: a page changed in a turn ends that turn where it will stay.
    void layOutNow() override;
    // The header's, footer's or long list's true top while it is parked out of view.
    std::optional<int> unparkedTop(const QWidget& block) const override;

signals:
    // The whole page was measured and placed again (the benches count these per change).
    void laidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Heights {
        int header = 0;
        int body = 0;
        int footer = 0;
        int total() const;
    };
    Heights heights(int width) const;
    // Shows or hides the scroll bar now for the range just set: Qt does it a turn later, and the
    // page would be painted at the other width meanwhile. True when the viewport's width changed.
    bool fitScrollBar();
    void place(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll, bool adopt);
    int blockHeight(QWidget* widget, int width) const;

    QPointer<QWidget> header_{};
    QPointer<QWidget> footer_{};
    ScrollBody* body_ = nullptr;
    QPointer<QWidget> bodyWidget_{};
    bool laying_ = false;
    // Where the header and the footer last stood unparked, in the viewport's coordinates.
    int headerTop_ = 0;
    int footerTop_ = 0;
    // Where the long list's first row stands, in the viewport's coordinates: its widget shows only
    // the part in view, and waits parked outside while none is.
    int bodyTop_ = 0;
    // The long list's height as last placed.
    int placedBody_ = 0;
};

}  // namespace lorvane
