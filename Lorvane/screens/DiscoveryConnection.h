// The connection of a suggestion that came in through an artist related to the user's own: the
// label under its card ("Via" the root artist, with a turn arrow) and the details it opens, a
// small frameless window 320 wide beside the label that names both artists and, when the suggested
// artist's page is known, offers to explore it.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>

#include "Lorvane/screens/DiscoveryParts.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

class QLabel;

namespace lorvane {

class SessionButton;

class DiscoveryConnectionDetails final : public QFrame {
    Q_OBJECT
public:
    static constexpr int width = 320;

    DiscoveryConnectionDetails(const DiscoverySuggestion& suggestion, const std::optional<MusicResource>& artist,
                               std::function<void(const MusicResource&)> explore, QWidget* parent = nullptr);

    // Absent without an artist page.
    SessionButton* exploreButton() const { return explore_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // As a popup would: Escape, or the keys going to another window, closes it.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SessionButton* explore_{};
};

class DiscoveryConnectionLabel final : public QAbstractButton {
    Q_OBJECT
public:
    DiscoveryConnectionLabel(DiscoveryParts& parts, DiscoverySuggestion suggestion,
                             std::optional<MusicResource> artist, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    // The open popup, while it shows.
    DiscoveryConnectionDetails* details() const { return details_; }
    void showDetails();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiscoveryParts& parts_;
    DiscoverySuggestion suggestion_;
    std::optional<MusicResource> artist_;
    QLabel* text_{};
    QPointer<DiscoveryConnectionDetails> details_{};
};

}  // namespace lorvane
