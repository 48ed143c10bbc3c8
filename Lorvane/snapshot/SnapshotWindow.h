// The small steps that go with the snapshot window: the scene height override
// ("--snapshot-height="), the application icon override ("--snapshot-icon=") and the pass that
// scrolls every scroll area of a rendered view to the end of its content ("--snapshot-bottom").
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace lorvane {

class SnapshotWindow final {
public:
    static constexpr double minimumHeight = 480;
    static constexpr double maximumHeight = 3000;

    // The first "--snapshot-height=" value held to 480 ... 3000 points (not a number: 480); the
    // default when there is none or its text is not a number.
    static double snapshotHeight(double defaultHeight, const std::vector<std::string>& arguments);
    // The image at the first "--snapshot-icon=" path becomes the application's icon; a path that
    // gives no image changes nothing. Answers whether the icon changed.
    static bool applySnapshotIcon(const std::vector<std::string>& arguments);
    // Every scroll area in the tree, depth first, shows the end of its content.
    static void scrollToBottom(QWidget* view);
};

}  // namespace lorvane
