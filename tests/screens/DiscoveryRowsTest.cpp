// The discovery rows filled in place over the demo's suggestions: a suggestion that stays keeps its
// item and the keys while others are hidden, added or moved around it, and the keys of one that
// goes land on the item taking its place; the albums are one Tab stop that the arrows walk; a
// reload of the whole block gives the keys back to the chip or card that held them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/AppFixture.h"
#include "support/WidgetRender.h"

#include "Lorvane/app/AppDiscoveryParts.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/screens/DiscoveryHomeSection.h"
#include "Lorvane/screens/DiscoverySuggestionRows.h"
#include "Lorvane/screens/ModelResourceCards.h"
#include "Lorvane/views/FocusInView.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/SessionButton.h"

namespace lorvane::testing {
namespace discovery_rows_test {
namespace {

class DiscoveryRowsTest : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        launch(*model);
        DiscoveryController& discoveries = model->discoveries();
        // The launch's import asks for discoveries; the demo answers them.
        driveUntil([&] { return !discoveries.isRunning() && discoveries.phase() != DiscoveryController::Phase::loading; });
        // Every album and playlist the demo's run looked up, as a suggestion like the first of its
        // kind: more than the run chose, so that some can come and go.
        for (const auto kind : {DiscoveryCandidate::Kind::album, DiscoveryCandidate::Kind::playlist}) {
            const auto& visible = discoveries.visibleSuggestions();
            const auto first = std::find_if(visible.begin(), visible.end(),
                                            [&](const DiscoverySuggestion& each) { return each.candidate.kind == kind; });
            testing::require(first != visible.end(), "the demo suggests no album or no playlist");
            for (const auto& [identity, resource] : discoveries.resources()) {
                DiscoverySuggestion suggestion = *first;
                suggestion.candidate.id = identity.substr(identity.find(':') + 1);
                if (suggestion.candidate.identity() != identity) continue;
                (kind == DiscoveryCandidate::Kind::album ? albums : playlists).push_back(suggestion);
            }
        }
        parts.emplace(appDiscoveryParts(*model));
        cards = std::make_unique<ModelResourceCards>(model->navigation(), model->collections(), model->userData(),
                                                     executor);
    }
    void TearDown() override {
        window.reset();
        cards.reset();
        parts.reset();
        model.reset();
    }
    QWidget* showRow(bool ofAlbums) {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        QWidget* row = ofAlbums ? DiscoverySuggestionRows::albums(*parts, *cards, nullptr, window.get())
                                : DiscoverySuggestionRows::playlists(*parts, nullptr, window.get());
        column->addWidget(row);
        test::layOut(*window, QSize(1100, 900));
        window->show();
        QApplication::setActiveWindow(window.get());
        return row;
    }

    std::unique_ptr<AppModel> model;
    std::vector<DiscoverySuggestion> albums;
    std::vector<DiscoverySuggestion> playlists;
    std::optional<DiscoveryParts> parts;
    std::unique_ptr<ModelResourceCards> cards;
    std::unique_ptr<QWidget> window;
};

// What takes the keys in an item: the album's card, the playlist's button.
QWidget* keysOf(QWidget* item) {
    if (auto* card = item->findChild<ResourceCard*>()) return card;
    for (QWidget* each : item->findChildren<QWidget*>()) {
        if (each->focusPolicy() & Qt::TabFocus) return each;
    }
    return nullptr;
}

TEST_F(DiscoveryRowsTest, ASuggestionThatStaysKeepsItsItemAndTheKeys) {
    for (const bool ofAlbums : {true, false}) {
        SCOPED_TRACE(ofAlbums ? "albums" : "playlists");
        const std::vector<DiscoverySuggestion>& all = ofAlbums ? albums : playlists;
        ASSERT_GE(all.size(), 5u) << "the demo looked up too few to hide some";
        QWidget* row = showRow(ofAlbums);
        const auto pick = [&](std::initializer_list<int> indexes) {
            std::vector<DiscoverySuggestion> picked;
            for (int index : indexes) picked.push_back(all[std::size_t(index)]);
            return picked;
        };
        DiscoverySuggestionRows::fill(row, pick({0, 1, 2, 3}));
        std::map<int, QPointer<QWidget>> itemOf;
        for (int i = 0; i < 4; ++i) itemOf[i] = DiscoverySuggestionRows::items(row)[std::size_t(i)];
        keysOf(itemOf[2])->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(keysOf(itemOf[2])->hasFocus());

        const struct {
            const char* name;
            std::initializer_list<int> shown;
            // The suggestion whose item has the keys after the change.
            int keys;
        } steps[] = {
            {"one before it hidden", {1, 2, 3}, 2},
            {"a new one before it", {4, 1, 2, 3}, 2},
            {"moved to the front", {2, 4, 1, 3}, 2},
            {"it hidden itself", {4, 1, 3}, 4},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            const std::vector<DiscoverySuggestion> shown = pick(step.shown);
            DiscoverySuggestionRows::fill(row, shown);
            test::settle();
            const std::vector<QWidget*> items = DiscoverySuggestionRows::items(row);
            ASSERT_EQ(items.size(), shown.size());
            std::size_t at = 0;
            for (int index : step.shown) {
                // A suggestion shown before keeps its item; a new one gets one of its own.
                if (itemOf.contains(index) && itemOf[index]) {
                    EXPECT_EQ(items[at], itemOf[index].data()) << index;
                } else {
                    itemOf[index] = items[at];
                }
                ++at;
            }
            ASSERT_NE(itemOf[step.keys], nullptr);
            EXPECT_TRUE(keysOf(itemOf[step.keys])->hasFocus());
        }
        // Items stand in the row in the order of their suggestions.
        const std::vector<QWidget*> items = DiscoverySuggestionRows::items(row);
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (ofAlbums) {
                EXPECT_LT(items[i - 1]->x(), items[i]->x()) << i;
            } else {
                EXPECT_LT(items[i - 1]->y(), items[i]->y()) << i;
            }
        }
        // The one hidden went.
        EXPECT_TRUE(itemOf[0].isNull());
        EXPECT_TRUE(itemOf[2].isNull());
    }
}

// The album strip is one Tab stop, as every shelf is, though each card stands in an item of its
// own over its connection: Tabs around the window meet one card, the arrows walk the cards, and
// Tab back into the strip comes to the card the arrows left.
TEST_F(DiscoveryRowsTest, TheAlbumsAreOneTabStopThatTheArrowsWalk) {
    ASSERT_GE(albums.size(), 3u);
    QWidget* row = showRow(true);
    // A control after the strip for Tab to leave it for: alone in its window, the strip's one stop
    // is where Tab wraps back to.
    auto* beyond = new QPushButton(QStringLiteral("Beyond"), window.get());
    window->layout()->addWidget(beyond);
    beyond->show();
    DiscoverySuggestionRows::fill(row, {albums[0], albums[1], albums[2]});
    test::settle();
    std::vector<ResourceCard*> cards;
    for (QWidget* item : DiscoverySuggestionRows::items(row)) cards.push_back(item->findChild<ResourceCard*>());
    ASSERT_EQ(cards.size(), 3u);
    const auto press = [](Qt::Key key = Qt::Key_Tab) {
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    };
    cards[0]->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> cardsMet;
    for (int i = 0; i < 12; ++i) {
        press();
        QWidget* focused = QApplication::focusWidget();
        if (std::ranges::find(cards, focused) != cards.end()) cardsMet.insert(focused);
    }
    EXPECT_EQ(cardsMet.size(), 1u) << "Tab meets one card of the strip";

    cards[0]->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        int card;
    } walk[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_End, 2},
                {Qt::Key_Home, 0}, {Qt::Key_Right, 1}};
    for (const auto& step : walk) {
        press(step.key);
        EXPECT_TRUE(cards[std::size_t(step.card)]->hasFocus()) << "after key " << step.key;
    }
    press();
    EXPECT_FALSE(cards[1]->hasFocus());
    for (int i = 0; i < 12 && std::ranges::find(cards, QApplication::focusWidget()) == cards.end(); ++i) {
        press(Qt::Key_Backtab);
    }
    EXPECT_TRUE(cards[1]->hasFocus()) << "Shift+Tab comes back to the card the arrows left";
}

// A reload, the one the window's return to the front runs, shows the block empty for a few turns
// before it republishes what it had: the chip or album card that held the keys has them again,
// the same control, and the page stays where the user left it, whether the window stayed active
// through the reload or is activated again after it.
TEST_F(DiscoveryRowsTest, AReloadGivesTheKeysBackToTheChipOrCardThatHeldThem) {
    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    auto* area = new QScrollArea(window.get());
    area->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* blocks = new QVBoxLayout(page);
    auto* above = new QPushButton(QStringLiteral("Above"), page);
    above->setFixedHeight(700);
    blocks->addWidget(above);
    auto* section = new DiscoveryHomeSection({.discovery = *parts, .cards = *cards, .artwork = nullptr}, page);
    blocks->addWidget(section);
    blocks->addSpacing(900);
    area->setWidget(page);
    column->addWidget(area);
    FocusInView follower(window.get());
    KeyKeeper keeper(window.get());
    test::layOut(*window, QSize(1100, 600));
    window->show();
    QApplication::setActiveWindow(window.get());
    test::settle();
    ASSERT_GE(section->chips().size(), 2) << "the demo shows no root chip";
    ASSERT_FALSE(DiscoverySuggestionRows::items(section->albumRow()).empty());
    // Each row reads by its heading, as every list and shelf does.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(section->playlistRow())->text(QAccessible::Name),
              QStringLiteral("Playlists in motion"));

    DiscoveryController& discoveries = model->discoveries();
    // Found anew each time: a reload that made them anew would leave none to hold.
    const std::pair<const char*, std::function<QWidget*()>> holders[] = {
        {"a root's chip", [&]() -> QWidget* { return section->chips().size() > 1 ? section->chips()[1] : nullptr; }},
        {"an album card", [&]() -> QWidget* {
             const std::vector<QWidget*> items = DiscoverySuggestionRows::items(section->albumRow());
             return items.empty() ? nullptr : items.back()->findChild<ResourceCard*>();
         }}};
    for (const bool staysActive : {true, false}) {
        for (const auto& [name, find] : holders) {
            SCOPED_TRACE(std::string(name) + (staysActive ? ", window active" : ", window activated again"));
            QWidget* control = find();
            ASSERT_NE(control, nullptr);
            QApplication::setActiveWindow(window.get());
            control->setFocus(Qt::TabFocusReason);
            test::settle();
            ASSERT_TRUE(control->hasFocus());
            const int scrolled = area->verticalScrollBar()->value();
            ASSERT_GT(scrolled, 0) << "the block stands below the first screen";
            QPointer<QWidget> held = control;

            if (!staysActive) QApplication::setActiveWindow(nullptr);
            model->refreshDiscoveries();
            test::settle();
            EXPECT_EQ(discoveries.phase(), DiscoveryController::Phase::loading);
            driveUntil([&] { return !discoveries.isRunning() && discoveries.phase() != DiscoveryController::Phase::loading; });
            test::settle();
            if (!staysActive) {
                QApplication::setActiveWindow(window.get());
                test::settle();
            }

            ASSERT_FALSE(held.isNull()) << "the control that held the keys went";
            EXPECT_EQ(QApplication::focusWidget(), held.data());
            EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << "the page moved";
        }
    }
}

}  // namespace
}  // namespace discovery_rows_test
}  // namespace lorvane::testing
