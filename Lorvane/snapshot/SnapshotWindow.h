// The small steps that go with the snapshot window: the bounds of its height, the application
// icon override and the pass that scrolls every scroll area of a rendered view to the end of its
// content.
#pragma once

#include <filesystem>
#include <optional>

class QWidget;

namespace lorvane {

class SnapshotWindow final {
public:
    static constexpr double minimumHeight = 480;
    static constexpr double maximumHeight = 3000;

    // The image at the path becomes the application's icon; a path that gives no image changes
    // nothing. Answers whether the icon changed.
    static bool applySnapshotIcon(const std::optional<std::filesystem::path>& path);
    // Every scroll area in the tree, depth first, shows the end of its content.
    static void scrollToBottom(QWidget* view);
};

}  // namespace lorvane
