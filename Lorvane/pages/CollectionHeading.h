// A collection's heading: its title, beside it the button to the songs without identified artists
// (the library's artists only), and under it the filter bar. The content pane keeps one across its
// pages, so a switch between collections gives it the new title and values instead of building it
// again.
#pragma once

#include <QWidget>

#include <cstddef>
#include <optional>

class QLabel;

namespace lorvane {

class CollectionFilterBar;
class SessionButton;

class CollectionHeading final : public QWidget {
    Q_OBJECT
public:
    explicit CollectionHeading(QWidget* parent = nullptr);

    // Equal values change nothing.
    void setTitle(const QString& title);
    // The button with its count of songs without identified artists; none hides it.
    void setUnidentifiedSongs(std::optional<std::size_t> count);

    QLabel* title() const { return title_; }
    // Hidden while no count is shown.
    SessionButton* unidentifiedButton() const { return unidentified_; }
    CollectionFilterBar& filters() const { return *filters_; }

signals:
    void unidentifiedRequested();

private:
    QLabel* title_{};
    SessionButton* unidentified_{};
    CollectionFilterBar* filters_{};
    std::optional<std::size_t> count_{};
};

}  // namespace lorvane
