// What every page of the content pane is: blocks built once for the page and its scope, and one
// refresh that takes a plain state from a pure function of the models and shows, hides and fills
// the blocks. The pane keeps one page object per page kind and scope and only switches between them.
#pragma once

class QWidget;

namespace lorvane {

class CollectionFilterBar;
class ScrollBody;

// A new page copies `CatalogExploreContent`: its constructor builds every block its scope can
// show, hidden; `refresh()` computes the page's `…State` and only sets values and visibility, so a
// load finishing or a filter typed keeps the widgets, the focus and the scroll position.
class ContentPage {
public:
    virtual ~ContentPage() = default;

    // The blocks above the page's long list. Built once; the pane places it under its notices
    // and hides it while another page shows.
    virtual QWidget* pageHeader() = 0;
    // The long list the page scrolls by its own offset, when it has one now; the pane asks again
    // after every refresh, so a list may appear once there are rows for it.
    virtual ScrollBody* body() { return nullptr; }
    // The blocks under the long list, built once; none when the page has nothing there.
    virtual QWidget* pageFooter() { return nullptr; }
    // Reads the models; called once per event-loop turn in which a model the pane watches
    // changed, and after `open()`.
    virtual void refresh() = 0;
    // The pane shows the page after another page or scope: the page starts as a new visit would.
    virtual void open() {}
    // The pane shows another page or scope: the page lets go of what only this visit needed.
    virtual void close() {}
    // The field that takes the keys when the page was opened for typing into.
    virtual CollectionFilterBar* filterBar() const { return nullptr; }
    // The control that takes the keys when the page is opened from them, where it is not the
    // first one the page reads (a resource's Play, below its title and artist). It may wait to be
    // usable: the keys come to it once it is.
    virtual QWidget* keysOnOpen() const { return nullptr; }
};

}  // namespace lorvane
