// The discovery sheets over the application model: the artist picker keeps its frame's width
// whatever its texts need, at the default and at a larger type size.
#include <gtest/gtest.h>

#include <QScrollArea>

#include "app/AppFixture.h"
#include "support/WidgetRender.h"

#include "Lorvane/app/AppDiscoveryParts.h"
#include "Lorvane/screens/DiscoveryArtistPicker.h"
#include "Lorvane/views/TextScale.h"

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

}  // namespace
}  // namespace discovery_sheets_test
}  // namespace lorvane::testing
