// The open page's songs through the generic list model: a grown limit inserts rows, a filter or
// another page resets, and the model passes the item model checks throughout.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "navigation/NavigationDoubles.h"
#include "support/ItemModelTesting.h"

#include "Lorvane/tracks/BrowseTrackSource.h"

namespace lorvane::testing {
namespace browse_track_source_test {
namespace {

using BrowseTrackSourceTest = NavigationTest;

TEST_F(BrowseTrackSourceTest, GrowsOnTheSameDerivationAndResetsOnAnother) {
    std::vector<Track> tracks;
    for (int i = 0; i < 120; ++i) tracks.push_back(song("s" + std::to_string(i), "Song " + std::to_string(i)));
    page.setTracks(tracks);
    BrowseTrackSource source(list, page);
    RevisionListModel model([&] { return source.shape(); },
                            [&](int row, int role) {
                                return role == Qt::DisplayRole ? QVariant(QString::fromStdString(source.track(row).title))
                                                               : QVariant();
                            });
    const auto tester = test::testedModel(model);
    EXPECT_EQ(model.rowCount(), 50);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    list.growLimit();
    model.refresh();
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.data(model.index(99), Qt::DisplayRole), "Song 99");

    list.applyBrowseFilter("Song 1");
    model.refresh();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole), "Song 1");
}

}  // namespace
}  // namespace browse_track_source_test
}  // namespace lorvane::testing
