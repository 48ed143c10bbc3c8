// The drop-down under the search field: the suggestion rows and one status row in a raised,
// rounded panel. It is a child of the window that never takes the focus, so typing stays in the
// field; a click on a row picks that row's search term. A screen reader reads it as a list of
// the suggestions and hears each one the field's Up and Down walk to.
#pragma once

#include <QObject>

#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/window/SearchFieldState.h"

#include <QWidget>

#include <string>

namespace lorvane {

class SearchSuggestionDropdown final : public QWidget, public PaintedItems {
    Q_OBJECT
public:
    // Room around the panel for its shadow (12 radius, 6 down).
    static constexpr int shadowMargin = 18;

    explicit SearchSuggestionDropdown(QWidget* host);

    // Shows the state's rows; the widget's height follows (the panel plus the shadow margin).
    void setState(const SearchFieldState& state);
    const SearchFieldState& state() const { return state_; }
    // The panel's frame in the widget's own coordinates.
    QRect panelRect() const;
    // The suggestion row's frame, in the widget's own coordinates.
    QRect rowRect(int index) const;

    QWidget& itemSurface() override { return *this; }
    std::vector<int> itemsInView() const override;
    std::optional<PaintedItem> paintedItem(int index) const override;
    void pressItem(int index, int part) override;

signals:
    void picked(const std::string& searchTerm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int rowAt(QPoint point) const;

    SearchFieldState state_;
    int hovered_ = -1;
    int pressed_ = -1;
};

}  // namespace lorvane
