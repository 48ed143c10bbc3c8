// The local playlist page in the content pane over the application model: the window of rows and
// "Load more", a filter that brings the limit back to 50, moves and removal under a filter that
// act on the whole playlist, drops on its rows, its "Add to playlist" and its home card, the empty
// playlist, the keyboard's row kept while the user's data changes, and the same widgets for 100 or
// 5,000 entries.
#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QSignalSpy>
#include <QDropEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "app/AppFixture.h"
#include "support/WidgetRender.h"
#include "screens/BrowsePartsOverModel.h"
#include "tracks/TrackDoubles.h"

#include "Lorvane/app/AppMusicDropModels.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/LocalPlaylistContent.h"
#include "Lorvane/tracks/MusicDragMimeData.h"
#include "Lorvane/tracks/MusicDropTarget.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"

namespace lorvane::testing {
namespace local_playlist_page_test {
namespace {

class NoPaneActions final : public ContentPaneActions {
public:
    void requestAuthorization() override {}
    void retryPage(const PageLoad&) override {}
    void refreshAccess() override {}
    void openMusicSettings() override {}
    void focusSearch() override {}
};

class LocalPlaylistPageTest : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        launch(*model);
        drops = std::make_unique<AppMusicDropModels>(model->playback(), model->userData(), model->collections());
    }
    void TearDown() override {
        pane.reset();
        drops.reset();
        model.reset();
    }
    // A stored playlist of `count` songs, opened.
    UUID openPlaylist(int count, const std::string& name = "Mix") {
        UserSnapshot snapshot = model->userData().snapshot();
        std::vector<QueueEntry> entries;
        for (Track& track : test::songs(count)) entries.push_back(QueueEntry{UUID::random(), std::move(track)});
        LocalPlaylist playlist = test::playlist(name, std::move(entries));
        std::vector<LocalPlaylist> playlists = snapshot.playlists;
        playlists.push_back(playlist);
        snapshot.playlists = playlists;
        model->userData().assignSnapshot(std::move(snapshot));
        model->navigation().openPlaylist(playlist.id);
        if (!pane) {
            pane = std::make_unique<BrowseContent>(
                test::browsePartsOver(*model, rows, executor, clock, actions, &model->state(), drops.get()));
            test::layOut(*pane, QSize(1100, 800));
        }
        settle();
        return playlist.id;
    }
    void settle() {
        flushWrites();
        executor.runUntilIdle();
        test::settle();
        pane->refresh();
        test::settle();
    }
    LocalPlaylistContent& page() {
        testing::require(pane->playlist() != nullptr, "no playlist page");
        return *pane->playlist();
    }
    int rowCount() { return page().songList() ? page().songList()->model().rowCount() : 0; }
    std::vector<std::string> order(const UUID& id) {
        std::vector<std::string> titles;
        for (const LocalPlaylist& playlist : model->userData().snapshot().playlists) {
            if (playlist.id != id) continue;
            for (const QueueEntry& entry : playlist.entries) titles.push_back(entry.track.title);
        }
        return titles;
    }
    void type(const QString& text) {
        SessionField* field = page().filterBar()->field();
        field->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, text);
        }
        settle();
    }
    // The stored playlist with `count` songs in place of its entries.
    void refill(const UUID& id, int count) {
        UserSnapshot snapshot = model->userData().snapshot();
        std::vector<LocalPlaylist> playlists = snapshot.playlists;
        for (LocalPlaylist& playlist : playlists) {
            if (playlist.id != id) continue;
            playlist.entries.clear();
            for (Track& track : test::songs(count)) playlist.entries.push_back(QueueEntry{UUID::random(), std::move(track)});
        }
        snapshot.playlists = playlists;
        model->userData().assignSnapshot(std::move(snapshot));
        settle();
    }

    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppMusicDropModels> drops;
    test::RecordedRowModels rows;
    NoPaneActions actions;
    std::unique_ptr<BrowseContent> pane;
};

TEST_F(LocalPlaylistPageTest, ShowsFiftyRowsThenLoadMoreAndAFilterBringsTheLimitBackToFifty) {
    openPlaylist(51);
    EXPECT_EQ(page().nameLabel()->text(), QStringLiteral("Mix"));
    EXPECT_EQ(page().countLabel()->text(), QStringLiteral("Local playlist · 51 songs"));
    EXPECT_EQ(rowCount(), 50);
    ASSERT_NE(page().loadMoreButton(), nullptr);
    EXPECT_TRUE(page().loadMoreButton()->isVisibleTo(pane.get()));
    page().loadMoreButton()->click();
    settle();
    EXPECT_EQ(rowCount(), 51);
    EXPECT_FALSE(page().loadMoreButton()->isVisibleTo(pane.get()));

    type(QStringLiteral("Song"));
    EXPECT_EQ(model->navigation().list().browseLimit(), 50);
    EXPECT_EQ(rowCount(), 50);
    EXPECT_EQ(page().filterBar()->countLabel()->text().contains(QStringLiteral("51")), true);
    type(QStringLiteral("song 5"));
    // "Song 5" and "Song 50": the filter bar counts the filtered entries, the header the playlist.
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(page().countLabel()->text(), QStringLiteral("Local playlist · 51 songs"));
}

TEST_F(LocalPlaylistPageTest, MovesAndRemovalUnderAFilterActOnTheWholePlaylist) {
    const UUID id = openPlaylist(5);
    type(QStringLiteral("Song 2"));
    ASSERT_EQ(rowCount(), 1);
    // The only row shown is the third entry: its move up steps over the hidden second one.
    page().moveUp(0);
    settle();
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 0", "Song 2", "Song 1", "Song 3", "Song 4"}));
    // Down it steps over the hidden second entry again: before the entry two places on.
    page().moveDown(0);
    settle();
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 0", "Song 1", "Song 2", "Song 3", "Song 4"}));
    // A drop on the row goes before its entry in the whole playlist.
    const auto before = page().dropTarget(0);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(page().playlist().entries[2].id, *before);
    EXPECT_EQ(page().dropTarget(1), std::nullopt);
    page().remove(0);
    settle();
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 0", "Song 1", "Song 3", "Song 4"}));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(page().countLabel()->text(), QStringLiteral("Local playlist · 4 songs"));
}

TEST_F(LocalPlaylistPageTest, ADropOnARowGoesBeforeItsEntryAndOnAddToPlaylistToTheEnd) {
    const UUID id = openPlaylist(3);
    TrackListView* list = page().songList();
    ASSERT_NE(list, nullptr);
    const auto dropAt = [&](QWidget* target, QPoint position, MusicDrag drag) {
        MusicDragMimeData data(std::move(drag), Log{"DragDrop", nullptr});
        // A drop goes to the widget the drag entered.
        QDragEnterEvent enter(position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(position), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        settle();
    };
    // While songs hover a row, the insertion mark lies along that row's top edge (its bar two
    // points under the mark's top, where the dot's upper half is), wherever the row is.
    const auto* target = list->findChild<MusicDropTarget*>();
    ASSERT_NE(target, nullptr);
    MusicDragMimeData hovering(MusicDrag::track(test::song("z", "Song Z")), Log{"DragDrop", nullptr});
    for (const int row : {2, 1}) {
        const QPoint at = list->rowRect(row).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &hovering, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &hovering, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        EXPECT_FALSE(target->highlight().isHidden()) << row;
        EXPECT_EQ(target->highlight().geometry().top() + 2, list->rowRect(row).top()) << row;
        EXPECT_EQ(target->highlight().geometry().width(), list->rowRect(row).width()) << row;
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(list, &leave);
    EXPECT_TRUE(target->highlight().isHidden());

    // The last entry dropped on the first row moves before it.
    const UUID last = page().playlist().entries[2].id;
    dropAt(list, list->rowRect(0).center(), MusicDrag::playlistEntries({last}, id));
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 2", "Song 0", "Song 1"}));
    // A song from elsewhere goes in before the row it was dropped on.
    dropAt(list, list->rowRect(1).center(), MusicDrag::track(test::song("x", "Song X")));
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 2", "Song X", "Song 0", "Song 1"}));
    dropAt(page().addButton(), page().addButton()->rect().center(), MusicDrag::track(test::song("y", "Song Y")));
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 2", "Song X", "Song 0", "Song 1", "Song Y"}));
    EXPECT_FALSE(model->state().errorMessage().has_value());
}

// Drags reach a home playlist card as the window hands them on: to the widget under the pointer,
// or the nearest of its parents that takes drops; the entry, a move, then the drop.
TEST_F(LocalPlaylistPageTest, AHomePlaylistCardAddsWhatIsDroppedOnItToItsEnd) {
    const UUID mix = openPlaylist(2, "Mix");
    const UUID other = openPlaylist(0, "Other");
    model->navigation().showBrowse(std::nullopt, BrowseCategory::all);
    pane->show();
    settle();
    ASSERT_NE(pane->home(), nullptr);
    const auto entryOf = [&](const UUID& id, std::size_t index) {
        for (const LocalPlaylist& playlist : model->userData().snapshot().playlists) {
            if (playlist.id == id) return playlist.entries.at(index).id;
        }
        return UUID::random();
    };
    const auto music = [](MusicDrag drag) {
        return [drag] { return std::unique_ptr<QMimeData>(new MusicDragMimeData(drag, Log{"DragDrop", nullptr})); };
    };
    struct Case {
        const char* what;
        std::string card;
        std::function<std::unique_ptr<QMimeData>()> data;
        bool taken;
        std::vector<std::string> mix;
        std::vector<std::string> other;
        bool message = false;
        // What happens between the drop and its delivery on the next turn of the loop.
        std::function<void()> meanwhile = {};
    };
    using Titles = std::vector<std::string>;
    Track covered = test::song("y", "Song Y");
    covered.artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/y/100x100bb.jpg");
    const std::vector<Case> cases{
        {"a song, after the playlist's songs", "Mix", music(MusicDrag::track(test::song("x", "Song X"))), true,
         Titles{"Song 0", "Song 1", "Song X"}, Titles{}},
        {"a song, into an empty playlist", "Other", music(MusicDrag::track(covered)), true,
         Titles{"Song 0", "Song 1", "Song X"}, Titles{"Song Y"}},
        {"the playlist's own first entry, moved to its end", "Mix",
         [&] { return music(MusicDrag::playlistEntries({entryOf(mix, 0)}, mix))(); }, true,
         Titles{"Song 1", "Song X", "Song 0"}, Titles{"Song Y"}},
        {"another playlist's entry, copied", "Other", [&] { return music(MusicDrag::playlistEntry(entryOf(mix, 0), mix))(); },
         true, Titles{"Song 1", "Song X", "Song 0"}, Titles{"Song Y", "Song 1"}},
        {"text, not music: not taken", "Mix",
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setText(QStringLiteral("Song Z"));
             return data;
         },
         false, Titles{"Song 1", "Song X", "Song 0"}, Titles{"Song Y", "Song 1"}},
        {"an entry that has gone: refused with the message", "Mix",
         music(MusicDrag::playlistEntry(UUID::random(), mix)), true, Titles{"Song 1", "Song X", "Song 0"},
         Titles{"Song Y", "Song 1"}, true},
        {"a playlist deleted meanwhile: refused with the message", "Other",
         music(MusicDrag::track(test::song("z", "Song Z"))), true, Titles{"Song 1", "Song X", "Song 0"}, Titles{}, true,
         [&] { model->collections().deletePlaylist(other); }},
    };
    constexpr Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->state().clearErrorMessage();
        ResourceCard* card = nullptr;
        for (ResourceCard* each : pane->home()->findChildren<ResourceCard*>()) {
            if (each->resource().title == c.card) card = each;
        }
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->isVisible());
        const std::unique_ptr<QMimeData> data = c.data();
        QWidget* window = card->window();
        const QPoint at = card->mapTo(window, card->rect().center());
        QWidget* receiver = window->childAt(at);
        while (receiver && receiver != window && !receiver->acceptDrops()) receiver = receiver->parentWidget();
        if (receiver && !receiver->acceptDrops()) receiver = nullptr;
        bool taken = false;
        if (receiver) {
            const QPoint local = receiver->mapFrom(window, at);
            QDragEnterEvent enter(local, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(receiver, &enter);
            QDragMoveEvent move(local, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(receiver, &move);
            const auto* target = receiver->findChild<MusicDropTarget*>(QString(), Qt::FindDirectChildrenOnly);
            if (enter.isAccepted() && move.isAccepted()) {
                // The card is outlined whole while the music hovers.
                EXPECT_EQ(receiver, card);
                ASSERT_NE(target, nullptr);
                EXPECT_EQ(target->feedback(), MusicDropTarget::Feedback::addition);
                EXPECT_FALSE(target->highlight().isHidden());
                EXPECT_EQ(target->highlight().geometry(), card->rect());
                QDropEvent drop(QPointF(local), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(receiver, &drop);
                taken = drop.isAccepted();
                EXPECT_TRUE(target->highlight().isHidden());
            } else {
                QDragLeaveEvent leave;
                QApplication::sendEvent(receiver, &leave);
            }
        }
        EXPECT_EQ(taken, c.taken);
        if (c.meanwhile) c.meanwhile();
        settle();
        EXPECT_EQ(order(mix), c.mix);
        EXPECT_EQ(order(other), c.other);
        EXPECT_EQ(model->state().errorMessage().has_value(), c.message);
        // Each card shows its playlist's first song.
        for (const LocalPlaylist& playlist : model->userData().snapshot().playlists) {
            for (ResourceCard* each : pane->home()->findChildren<ResourceCard*>()) {
                if (each->resource().id.rawValue != playlist.id.uuidString()) continue;
                EXPECT_EQ(each->resource().artworkURL,
                          playlist.entries.empty() ? std::nullopt : playlist.entries.front().track.artworkURL)
                    << playlist.name;
            }
        }
    }
}

TEST_F(LocalPlaylistPageTest, AnEmptyPlaylistShowsItsNoticeUntilItHasSongsAndAPlainTextName) {
    const UUID id = openPlaylist(0, "<b>B</b> & Co");
    EXPECT_EQ(page().nameLabel()->text(), QStringLiteral("<b>B</b> & Co"));
    EXPECT_EQ(page().nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page().countLabel()->text(), QStringLiteral("Local playlist · 0 songs"));
    ASSERT_NE(page().emptyNotice(), nullptr);
    EXPECT_EQ(page().songsHeader(), nullptr);
    EXPECT_EQ(page().songList(), nullptr);
    EXPECT_FALSE(page().bar()->actions().play()->isEnabled());
    EXPECT_FALSE(page().bar()->actions().shuffle()->isEnabled());
    EXPECT_TRUE(page().addButton()->isVisibleTo(pane.get()));
    // Its first songs swap the notice for the list, and removing the last one swaps them back.
    refill(id, 2);
    EXPECT_EQ(page().emptyNotice(), nullptr);
    ASSERT_NE(page().songsHeader(), nullptr);
    EXPECT_EQ(rowCount(), 2);
    page().remove(0);
    page().remove(0);
    settle();
    EXPECT_NE(page().emptyNotice(), nullptr);
    EXPECT_EQ(page().songList(), nullptr);
}

// The first song of an empty playlist brings its list under the header the page already had, and
// the last song going takes it away: the field being typed into stays, with its text and the keys.
TEST_F(LocalPlaylistPageTest, SongsArrivingOrLeavingKeepTheFilterFieldWithItsKeys) {
    const UUID id = openPlaylist(0);
    pane->show();
    QApplication::setActiveWindow(pane.get());
    CollectionFilterBar* const bar = page().filterBar();
    ASSERT_NE(bar, nullptr);
    bar->field()->setFocus();
    QTest::keyClicks(bar->field(), "Song");
    settle();
    for (const int count : {3, 0, 2}) {
        SCOPED_TRACE(count);
        refill(id, count);
        ASSERT_EQ(page().filterBar(), bar);
        EXPECT_TRUE(bar->field()->hasFocus());
        EXPECT_EQ(bar->field()->text(), "Song");
        EXPECT_EQ(rowCount(), count);
    }
}

// A change of the user's data (a like of one of its songs, a pin elsewhere, a listening session
// recorded while music plays, a rename) or of the playlist's entries (songs added, an entry moved
// or removed) keeps the list's rows: the list is not reset, and the keyboard's current row stays
// on its entry, or on the entry that took its place when its own went.
TEST_F(LocalPlaylistPageTest, TheKeyboardsRowStaysOnItsEntryWhileTheUsersDataChangesAroundIt) {
    const UUID id = openPlaylist(8);
    pane->show();
    QApplication::setActiveWindow(pane.get());
    TrackListView* const list = page().songList();
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), std::optional(3));
    const auto entries = [&] { return page().playlist().entries; };
    const Track current = entries()[3].track;
    const UUID third = entries()[3].id;
    const UUID second = entries()[2].id;
    QSignalSpy resets(&list->model(), &QAbstractItemModel::modelReset);

    const struct {
        const char* name;
        std::function<void()> change;
        int rows;
        // Where the keyboard's row is after the change, and the entry it stands for.
        int row;
        const UUID* entry;
    } steps[] = {
        {"a like of its song", [&] { model->taste().toggleLike(current); }, 8, 3, &third},
        {"a pin elsewhere",
         [&] {
             model->collections().togglePin(
                 MusicResource{.id = ResourceID{"al1", ResourceKind::album}, .title = "Elsewhere"});
         },
         8, 3, &third},
        {"a listening session recorded",
         [&] {
             UserSnapshot snapshot = model->userData().snapshot();
             snapshot.history.push_back(ListeningSession{.id = UUID::random(),
                                                         .track = current,
                                                         .startedAt = model->wallClock().now(),
                                                         .endedAt = std::nullopt,
                                                         .listenedSeconds = 31});
             model->userData().assignSnapshot(std::move(snapshot));
         },
         8, 3, &third},
        {"the playlist renamed", [&] { ASSERT_TRUE(model->collections().renamePlaylist(id, "Mix 2")); }, 8, 3, &third},
        {"songs added at its end", [&] { ASSERT_TRUE(model->collections().addTracks(test::songs(2), id)); }, 10, 3,
         &third},
        {"an entry before it removed", [&] { model->collections().removeEntry(entries()[0].id, id); }, 9, 2, &third},
        {"its entry moved up from its menu", [&] { page().moveUp(2); }, 9, 1, &third},
        {"its entry removed from its menu", [&] { page().remove(1); }, 8, 1, &second},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        settle();
        ASSERT_EQ(page().songList(), list);
        EXPECT_EQ(rowCount(), step.rows);
        EXPECT_TRUE(list->hasFocus());
        ASSERT_EQ(list->currentRow(), std::optional(step.row));
        EXPECT_EQ(page().dropTarget(step.row), std::optional(*step.entry));
        EXPECT_EQ(resets.count(), 0);
    }
    // The next key goes on from there.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), std::optional(2));
    // Each filter typed is another list: the row stays with its entry while the filter keeps it.
    type("Song 4");
    EXPECT_GT(resets.count(), 0);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(list->currentRow(), std::optional(0));
}

// Each row is the song's row and its own actions button, 32 points wide, 16 after the song's
// dislike and 8 in from the row's trailing end: the row's one "…", since the song's menu is its
// context menu. A click opens Move up, Move down and Remove from playlist, for that entry.
TEST_F(LocalPlaylistPageTest, EachRowHasItsOwnActionsButton) {
    const UUID id = openPlaylist(3);
    TrackListView* list = page().songList();
    ASSERT_NE(list, nullptr);
    const TrackRowLayout layout = list->layoutOf(1);
    EXPECT_EQ(layout.entryActions.size(), QSizeF(32, 32));
    EXPECT_EQ(layout.entryActions.left() - layout.dislike.right(), 16);
    EXPECT_EQ(layout.row.right() - layout.entryActions.right(), 8);
    EXPECT_EQ(layout.play.left() - layout.row.left(), 8);
    EXPECT_TRUE(layout.more.isEmpty()) << "one \"…\" on the row";
    EXPECT_EQ(layout.hit(layout.entryActions.center()), TrackRowLayout::Part::entryActions);
    EXPECT_EQ(TrackListView::entryActionsName(page().playlist().entries[1].track), QStringLiteral("Actions for Song 1"));

    const QPoint button = layout.entryActions.center().toPoint();
    // Sent as the window system would: a move without a button is only the cursor's to QTest.
    QMouseEvent move(QEvent::MouseMove, button, list->mapToGlobal(button), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &move);
    EXPECT_EQ(list->toolTip(), QStringLiteral("Actions for Song 1"));
    QTest::mouseClick(list, Qt::LeftButton, {}, button);
    QPointer<QMenu> menu = list->lastEntryActions();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* action : menu->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{"Move up", "Move down", "Remove from playlist"}));
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Actions for Song 1"));
    menu->actions()[0]->trigger();
    menu->close();
    settle();
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 1", "Song 0", "Song 2"}));

    // A screen reader meets the same button as the row's last child, by its name, and presses it.
    ASSERT_EQ(list->partCount(2), 5);
    const std::optional<PaintedItem> part = list->paintedPart(2, 4);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->name, QStringLiteral("Actions for Song 2"));
    EXPECT_EQ(part->role, QAccessible::ButtonMenu);
    EXPECT_EQ(part->rect, list->layoutOf(2).entryActions.toAlignedRect());
    list->pressItem(2, 4);
    ASSERT_NE(list->lastEntryActions(), nullptr);
    EXPECT_NE(list->lastEntryActions(), menu.data());
    EXPECT_EQ(list->lastEntryActions()->accessibleName(), QStringLiteral("Actions for Song 2"));
    list->lastEntryActions()->actions()[2]->trigger();
    list->lastEntryActions()->close();
    settle();
    EXPECT_EQ(order(id), (std::vector<std::string>{"Song 1", "Song 0"}));
}

// The header's three texts are one stack with 8 points between them, centred on the artwork.
TEST_F(LocalPlaylistPageTest, TheHeaderTextsStandEightPointsApartBesideTheArtwork) {
    openPlaylist(3);
    // The header's widgets belong to the pane that shows them, not to the page's model.
    const auto* eyebrow = pane->findChild<QLabel*>(QStringLiteral("eyebrow"));
    ASSERT_NE(eyebrow, nullptr);
    const QLabel* name = page().nameLabel();
    const QLabel* count = page().countLabel();
    const QWidget* top = eyebrow->parentWidget();
    auto topOf = [top](const QWidget* widget) { return widget->mapTo(top, QPoint(0, 0)).y(); };
    EXPECT_EQ(topOf(name) - (topOf(eyebrow) + eyebrow->height()), 8);
    EXPECT_EQ(topOf(count) - (topOf(name) + name->height()), 8);
    const int above = topOf(eyebrow);
    const int below = top->height() - (topOf(count) + count->height());
    EXPECT_LE(std::abs(above - below), 1) << above << " above, " << below << " below";
}

TEST_F(LocalPlaylistPageTest, HoldsTheSameWidgetsForAHundredOrFiveThousandEntries) {
    const UUID id = openPlaylist(100);
    model->navigation().list().setBrowseLimit(1'000'000);
    settle();
    EXPECT_EQ(rowCount(), 100);
    const auto small = pane->findChildren<QWidget*>().size();
    refill(id, 5'000);
    EXPECT_EQ(rowCount(), 5'000);
    EXPECT_EQ(pane->findChildren<QWidget*>().size(), small);
}

}  // namespace
}  // namespace local_playlist_page_test
}  // namespace lorvane::testing
