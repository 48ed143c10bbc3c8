// The discovery sheets over the application model: the artist picker keeps its frame's width
// whatever its texts need, at the default and at a larger type size, and its height within the
// screen, the list giving way.
#include <gtest/gtest.h>

#include <QScrollArea>

#include "app/AppFixture.h"
#include "support/WidgetRender.h"

#include "Lorvane/app/AppDiscoveryParts.h"
#include "Lorvane/screens/DiscoveryArtistPicker.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/ScreenRoom.h"

#include <QScrollArea>

namespace lorvane::testing {
namespace discovery_sheets_test {
namespace {

class DiscoverySheetsTest : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        launch(*model);
    }
    void TearDown() override { model.reset(); }

    std::unique_ptr<AppModel> model;
};

TEST_F(DiscoverySheetsTest, TheArtistPickerIs544PointsWide) {
    for (const double scale : {1.0, 1.4}) {
        DiscoveryParts parts = appDiscoveryParts(*model);
        DiscoveryArtistPicker picker(parts, nullptr);
        if (scale != 1.0) {
            for (QWidget* widget : picker.findChildren<QWidget*>()) {
                widget->setFont(TextScale::grown(widget->font(), scale));
            }
        }
        picker.adjustSize();
        test::settle();
        EXPECT_EQ(picker.QWidget::width(), DiscoveryArtistPicker::width) << scale;
        EXPECT_EQ(picker.results()->height(), DiscoveryArtistPicker::listHeight) << scale;
    }
}

// Text large enough that the sheet would run off the screen: the list gives way, down to one
// row, and "Done" stays in the sheet, the sheet on the screen.
TEST_F(DiscoverySheetsTest, TheArtistPickerGivesWayToTheScreenWithItsList) {
    for (const double scale : {3.4, 3.8}) {
        SCOPED_TRACE(scale);
        DiscoveryParts parts = appDiscoveryParts(*model);
        DiscoveryArtistPicker picker(parts, nullptr);
        for (QWidget* widget : picker.findChildren<QWidget*>()) {
            widget->setFont(TextScale::grown(widget->font(), scale));
        }
        picker.show();
        test::settle();
        const QRect room = tamsel::ScreenRoom::of(picker);
        EXPECT_LE(picker.height(), room.height());
        EXPECT_LT(picker.results()->height(), DiscoveryArtistPicker::listHeight);
        EXPECT_GE(picker.results()->height(), DiscoveryArtistPicker::leastListHeight);
        const QRect done = test::geometryIn(*picker.doneButton(), picker);
        EXPECT_LE(done.bottom(), picker.height() - DiscoveryArtistPicker::margin) << "\"Done\" is in view";
        EXPECT_GE(done.height(), picker.doneButton()->sizeHint().height());
    }
}

}  // namespace
}  // namespace discovery_sheets_test
}  // namespace lorvane::testing
