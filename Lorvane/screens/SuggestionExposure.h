// When a suggestion counts as seen: at least half of it inside every scroll viewport that holds
// it. The watch reports each change to seen (once per appearance) as the widget or any enclosing
// scroll area moves.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>

namespace lorvane {

class SuggestionExposure final : public QObject {
    Q_OBJECT
public:
    static constexpr double threshold = 0.5;

    // The share of the widget's area inside all its enclosing scroll viewports (0 while hidden).
    static double visibleFraction(const QWidget& widget);

    // `seen` is called each time the widget becomes at least half visible.
    SuggestionExposure(QWidget& widget, std::function<void()> seen);

    // Looks again, as a scroll or a layout does.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();

    QWidget& widget_;
    std::function<void()> seen_;
    bool visible_ = false;
    std::set<QObject*> watched_{};
};

}  // namespace lorvane
