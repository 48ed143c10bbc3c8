// A wrapping label's kept heights are the ones QLabel measures, for every width asked again and
// after its text, font or margins change.
#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

#include "Lorvane/views/FlowingLabel.h"

namespace lorvane {
namespace flowing_label_test {
namespace {

// A plain QLabel set up as the flowing one is, to measure against.
int measured(const FlowingLabel& label, int width) {
    QLabel plain;
    plain.setWordWrap(label.wordWrap());
    plain.setFont(label.font());
    plain.setContentsMargins(label.contentsMargins());
    plain.setMargin(label.margin());
    plain.setIndent(label.indent());
    plain.setAlignment(label.alignment());
    plain.setTextFormat(label.textFormat());
    plain.setText(label.text());
    return plain.heightForWidth(width);
}

TEST(FlowingLabel, KeptHeightsFollowWhatTheyWereMeasuredOver) {
    const QString words = QStringLiteral("Charts, genres, curators and radio from your Apple Music catalog.");
    const struct {
        const char* name;
        std::function<void(FlowingLabel&)> change;
    } cases[] = {
        {"nothing changed", [](FlowingLabel&) {}},
        {"a longer text",
         [&](FlowingLabel& label) { label.setText(words + QStringLiteral(" ") + words + QStringLiteral(" ") + words); }},
        {"a larger font",
         [](FlowingLabel& label) {
             QFont font = label.font();
             font.setPixelSize(24);
             label.setFont(font);
         }},
        {"wider margins", [](FlowingLabel& label) { label.setContentsMargins(20, 4, 20, 4); }},
        {"an indent", [](FlowingLabel& label) { label.setIndent(30); }},
    };
    for (const auto& c : cases) {
        FlowingLabel label;
        label.setText(words);
        // Widths asked before the change, more of them than the label keeps, then again after it.
        for (const int width : {120, 240, 480, 60, 900, 120}) ASSERT_EQ(label.heightForWidth(width), measured(label, width));
        c.change(label);
        for (const int width : {120, 240, 480, 60, 900, 120, 240}) {
            EXPECT_EQ(label.heightForWidth(width), measured(label, width)) << c.name << " at " << width;
        }
    }
}

}  // namespace
}  // namespace flowing_label_test
}  // namespace lorvane
