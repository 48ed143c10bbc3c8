// Ends the search when the user clicks outside the search field and its drop-down: while active it
// watches the application's left mouse presses and never swallows one, so the click still reaches
// what it landed on.
#pragma once

#include "Lorvane/window/SearchDismissRegion.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace lorvane {

class SearchDismissMonitor final : public QObject {
    Q_OBJECT
public:
    // `region` answers the inside in the coordinates of `window`, at the moment of the click.
    SearchDismissMonitor(QWidget* window, std::function<SearchDismissRegion()> region, std::function<void()> dismiss,
                         QObject* parent = nullptr);
    ~SearchDismissMonitor() override;

    // Installing twice keeps one watch; inactive removes it.
    void setActive(bool active);
    bool isActive() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<SearchDismissRegion()> region_;
    std::function<void()> dismiss_;
    bool active_ = false;
};

}  // namespace lorvane
