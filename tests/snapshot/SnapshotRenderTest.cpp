// Rendering scenes: the image's size and what the composed view holds, the preview refusal that
// happens before anything else, the atomic output, and the program's own snapshot run, which
// never opens the user's container.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QImageReader>
#include <QMainWindow>
#include "Lorvane/app/LaunchOptions.h"
#include "support/ChildProcess.h"
#include <QRegularExpression>

#include <filesystem>

#include <unistd.h>

#include "Lorvane/app/MainWindow.h"
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/preferences/MusicPane.h"
#include "Lorvane/screens/DiscoveryUniverseSheet.h"
#include "Lorvane/views/SessionAccentPalette.h"
#include "TamselUI/SwitchToggle.h"
#include "Lorvane/snapshot/SnapshotError.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/sidebar/SessionSidebar.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/window/SessionWindow.h"
#include "TamselUI/Environment.h"
#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLabel>
#include <map>
#include <set>
#include <optional>

#include <QScrollArea>
#include <QScrollBar>
#include "SnapshotFixture.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace snapshot_render_test {
namespace {

using namespace std::chrono_literals;

struct Seen {
    QSize size;
    bool hasMainWindow = false;
    tamsel::Environment environment;
    AppBackground background = AppBackground::none;
    QString locale;
    // Where the scene's root view sits in the frame, and the height it asks for.
    QRect root;
    int rootHint = 0;
    // The pixel size of each shown text, and the preferences rows side by side and stacked.
    std::map<QString, int> textSizes{};
    // The colour each shown text is drawn in.
    std::map<QString, std::set<QRgb>> textColours{};
    int sideBySideRows = 0;
    int stackedRows = 0;
    // The preferences pane's scroll position and end, and whether its last text is wholly in view.
    int paneScroll = 0;
    int paneScrollEnd = 0;
    bool paneEndInView = false;
    // Shown labels inside a button that draw in another colour than the one they were given.
    std::set<QString> buttonLabelsOffColour{};
    bool showsHistoryNotice = false;
    // A sheet drawn over the main window: whether its corners are cut round.
    std::optional<bool> sheetCornersCut{};
    // The lowest bottom edge of a shown button or field, in the scene's coordinates.
    int lowestControl = 0;
    // How far the universe sheet's root list scrolls inside the sheet; -1 without the sheet.
    int rootListScrollEnd = -1;
    // The colours the shown switches are tinted with.
    std::set<QRgb> switchTints{};
    // The main window's page area's height; 0 without the main window.
    int pageHeight = 0;
    // The song rows the main window shows whole.
    int wholeSongRows = 0;
    // The names of shown text fields lower than a line of their text.
    std::set<QString> fieldsUnderTheirLine{};
    // The sidebar's list: the rows its view shows whole, and whether the sidebar's own view can
    // hold the list whole (it scrolls as a whole to bring it in).
    int wholeSidebarRows = 0;
    bool sidebarListFits = false;
    // The first song row's title, as it is drawn and hit-tested, and its first "…" or like button.
    QRectF firstTitle{};
    int songRows = 0;
};

class SnapshotRenderTest : public SnapshotFixture {
protected:
    // Renders like a launch with these flags, driving the settle waits; the error, if any.
    std::exception_ptr render(const std::string& scene, std::vector<std::string> flags = {}, double width = 1380,
                              std::optional<double> height = std::nullopt) {
        flags.insert(flags.begin(), {"--snapshot-output=" + output.string(), "--scene=" + scene,
                                     "--snapshot-width=" + std::to_string(width)});
        const LaunchOptions options = LaunchOptions::parse(flags);
        if (!options.snapshot) {
            ADD_FAILURE() << options.error.value_or("no snapshot asked for");
            return {};
        }
        SnapshotRequest request = *options.snapshot;
        request.localeIdentifier = locale;
        // Shorter than a launch may ask: the window on the smallest screen.
        if (height) request.height = height;
        builds = 0;
        auto makeApplication = [this, scene] {
            ++builds;
            return std::make_unique<SampleApplication>(scene, SampleApplication::Clocks{executor, clock, wallClock}, sink);
        };
        auto inspect = [this](QWidget& view) {
            seen = Seen{.size = view.size(),
                        .hasMainWindow = view.findChild<MainWindow*>() != nullptr,
                        .environment = tamsel::EnvironmentHost::of(&view),
                        .background = SessionTheme::paletteOf(&view).background,
                        .locale = view.locale().name(),
                        .root = view.layout()->itemAt(0)->widget()->geometry(),
                        .rootHint = view.layout()->itemAt(0)->widget()->sizeHint().height()};
            if (const auto* music = view.findChild<MusicPane*>()) lastImport = music->lastImportRow()->noteLabel()->text();
            if (const auto* sheet = view.findChild<QDialog*>(); sheet != nullptr && seen.hasMainWindow) {
                // The scene may cut the corners of a frame around the sheet rather than the sheet's own.
                QRegion mask;
                for (const QWidget* layer = sheet; layer != &view && mask.isEmpty(); layer = layer->parentWidget()) {
                    mask = layer->mask().translated(-sheet->mapTo(layer, QPoint(0, 0)));
                }
                seen.sheetCornersCut = !mask.isEmpty() && !mask.contains(QPoint(1, 1)) &&
                                       !mask.contains(QPoint(sheet->width() - 2, sheet->height() - 2)) &&
                                       mask.contains(sheet->rect().center()) && mask.contains(QPoint(16, 1));
            }
            for (const auto* notice : view.findChildren<ListeningHistoryNotice*>()) {
                seen.showsHistoryNotice = seen.showsHistoryNotice || notice->isVisibleTo(&view);
            }
            for (const QLabel* label : view.findChildren<QLabel*>()) {
                if (label->isVisibleTo(&view) && !label->text().isEmpty()) {
                    seen.textSizes[label->text()] = QFontInfo(label->font()).pixelSize();
                    seen.textColours[label->text()].insert(label->palette().color(label->foregroundRole()).rgb() & 0xFFFFFF);
                    for (const QWidget* up = label->parentWidget(); up != nullptr; up = up->parentWidget()) {
                        if (qobject_cast<const QAbstractButton*>(up) == nullptr) continue;
                        if (label->palette().color(label->foregroundRole()) != label->palette().color(QPalette::WindowText)) {
                            seen.buttonLabelsOffColour.insert(label->text());
                        }
                        break;
                    }
                }
            }
            for (const auto* row : view.findChildren<tamsel::PreferencesRow*>()) {
                ++(row->isStacked() ? seen.stackedRows : seen.sideBySideRows);
            }
            for (const auto* row : view.findChildren<tamsel::PreferencesToggleRow*>()) {
                ++(row->isStacked() ? seen.stackedRows : seen.sideBySideRows);
            }
            for (const QWidget* control : view.findChildren<QWidget*>()) {
                if (!control->isVisibleTo(&view) || !(qobject_cast<const QAbstractButton*>(control) ||
                                                      qobject_cast<const QLineEdit*>(control))) {
                    continue;
                }
                seen.lowestControl = std::max(seen.lowestControl, control->mapTo(&view, QPoint(0, control->height())).y());
            }
            if (auto* window = view.findChild<SessionWindow*>()) seen.pageHeight = window->pageArea().height();
            if (auto* list = view.findChild<TrackListView*>(); list != nullptr && list->isVisibleTo(&view)) {
                const QRect shown = list->visibleRegion().boundingRect();
                for (int row = 0; row < list->model().rowCount(); ++row) {
                    if (shown.contains(list->rowRect(row))) ++seen.wholeSongRows;
                }
            }
            if (auto* sidebar = view.findChild<SessionSidebar*>(); sidebar != nullptr && sidebar->isVisibleTo(&view)) {
                SidebarListView& list = sidebar->list();
                const QRect shown = list.viewport()->rect();
                for (int item = 0; item < list.itemCount(); ++item) {
                    const SidebarItem::Kind kind = list.items()[std::size_t(item)].kind;
                    const bool row = kind == SidebarItem::Kind::localPlaylist || kind == SidebarItem::Kind::importedPlaylist ||
                                     kind == SidebarItem::Kind::track;
                    if (row && shown.contains(list.itemRect(item))) ++seen.wholeSidebarRows;
                }
                const auto* around = qobject_cast<const QScrollArea*>(sidebar->parentWidget()->parentWidget());
                seen.sidebarListFits = around != nullptr && list.height() <= around->viewport()->height();
            }
            if (auto* list = view.findChild<TrackListView*>(); list != nullptr && list->isVisibleTo(&view)) {
                seen.songRows = list->model().rowCount();
                if (seen.songRows > 0) seen.firstTitle = list->layoutOf(0).title;
            }
            for (const QLineEdit* field : view.findChildren<QLineEdit*>()) {
                if (field->isVisibleTo(&view) && field->height() < QFontMetrics(field->font()).height()) {
                    seen.fieldsUnderTheirLine.insert(field->accessibleName());
                }
            }
            for (const auto* toggle : view.findChildren<tamsel::SwitchToggle*>()) {
                if (toggle->isVisibleTo(&view)) seen.switchTints.insert(toggle->tint().rgb());
            }
            if (const auto* universe = view.findChild<DiscoveryUniverseSheet*>(); universe && universe->rootList()) {
                seen.rootListScrollEnd = universe->rootList()->verticalScrollBar()->maximum();
            }
            if (const auto* layout = view.findChild<tamsel::PreferencesPaneLayout*>()) {
                const QScrollArea* scroll = layout->contentScroll();
                seen.paneScroll = scroll->verticalScrollBar()->value();
                seen.paneScrollEnd = scroll->verticalScrollBar()->maximum();
                std::optional<QRect> last;
                for (const auto* label : scroll->widget()->findChildren<QLabel*>()) {
                    if (!label->isVisibleTo(scroll->widget())) continue;
                    const QRect shown(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
                    if (!last || shown.bottom() > last->bottom()) last = shown;
                }
                seen.paneEndInView = last && scroll->viewport()->rect().contains(*last);
            }
        };
        auto handle = start(SnapshotRenderer::render(request, makeApplication, inspect));
        for (int i = 0; i < 100 && !handle.isFinished(); ++i) {
            // What the main loop would deliver meanwhile: the views' queued refreshes.
            QCoreApplication::sendPostedEvents();
            executor.runUntilIdle();
            if (!handle.isFinished()) clock.advance(50ms);
        }
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        EXPECT_FALSE(previewed);
        return failure;
    }
    // Runs a render as a task that keeps its outcome here.
    async::TaskHandle<void> start(async::Task<std::optional<SnapshotRenderer::Preview>> render) {
        failure = nullptr;
        previewed = false;
        auto body = [this, render = std::move(render)]() mutable -> async::Task<void> {
            try {
                previewed = (co_await std::move(render)).has_value();
            } catch (...) {
                failure = std::current_exception();
            }
        };
        return async::spawn(executor, std::move(body));
    }
    QImage written() const { return QImage(QString::fromStdString(output.string())); }

    test::ScratchFolder scratch;
    std::filesystem::path output = scratch.path() / "nested" / "folders" / "scene.png";
    std::string locale = SnapshotRequest::defaultLocale;
    Seen seen;
    QString lastImport;
    int builds = 0;
    std::exception_ptr failure;
    bool previewed = false;
};

TEST_F(SnapshotRenderTest, ScenesRenderAtTheirSizeInTheirEnvironment) {
    struct Case {
        const char* scene;
        QSize size;
        bool showsMainWindow;
    };
    const Case cases[] = {
        {"home", {1380, 860}, true},
        {"library", {1380, 860}, true},
        {"preferences-music", {1380, 900}, false},
        {"empty-running", {1380, 860}, true},
        {"discoveries-universe", {1380, 860}, true},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(render(c.scene)) << c.scene;
        const QImage image = written();
        EXPECT_EQ(image.size(), c.size) << c.scene;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.scene;
        EXPECT_EQ(seen.size, c.size) << c.scene;
        // The preferences scenes show their pane alone, centred as its window; the main window
        // fills the frame.
        EXPECT_EQ(seen.hasMainWindow, c.showsMainWindow) << c.scene;
        if (c.showsMainWindow) {
            EXPECT_EQ(seen.root, QRect(QPoint(0, 0), c.size)) << c.scene;
            // Only the universe sheet stands over the main window, with its corners round.
            EXPECT_EQ(seen.sheetCornersCut, std::string_view(c.scene) == "discoveries-universe" ? std::optional(true)
                                                                                                 : std::nullopt)
                << c.scene;
        } else {
            EXPECT_EQ(seen.root.width(), tamsel::PreferencesPaneLayout::width) << c.scene;
            EXPECT_LE(std::abs(seen.root.center().x() - c.size.width() / 2), 1) << c.scene;
            EXPECT_LE(std::abs(seen.root.center().y() - c.size.height() / 2), 1) << c.scene;
        }
        EXPECT_EQ(seen.environment.colorScheme, tamsel::ColorScheme::dark) << c.scene;
        EXPECT_EQ(seen.environment.typeScale, 1.0) << c.scene;
        EXPECT_EQ(seen.locale, "en_US") << c.scene;
    }
}

TEST_F(SnapshotRenderTest, TheSnapshotLocaleWritesThePanesDates) {
    // The sample import happened at midnight; written in the locale asked for, not the process's.
    struct Case {
        const char* locale;
        const char* pattern;
    };
    const Case cases[] = {
        {"en_US", R"(^[A-Z][a-z]{2} \d{1,2}, 2026 at \d{1,2}:\d\d [AP]M$)"},
        {"de_DE", R"(^\d{1,2}\. [A-Z][a-z]+\.? 2026 um \d\d:\d\d$)"},
    };
    for (const Case& c : cases) {
        locale = c.locale;
        lastImport.clear();
        ASSERT_FALSE(render("preferences-music")) << c.locale;
        EXPECT_EQ(seen.locale, c.locale);
        EXPECT_TRUE(QRegularExpression(c.pattern).match(lastImport).hasMatch())
            << c.locale << ": " << lastImport.toStdString();
    }
}

TEST_F(SnapshotRenderTest, FlagsReachTheComposedView) {
    ASSERT_FALSE(render("home", {"--background=jade", "--snapshot-large-text", "--snapshot-height=480"}, 1024));
    EXPECT_EQ(written().size(), QSize(1024, 480));
    EXPECT_EQ(seen.background, AppBackground::jade);
    EXPECT_EQ(seen.environment.typeScale, SnapshotRenderer::largeTextScale);
    ASSERT_FALSE(render("playlist-name-rename"));
    EXPECT_EQ(written().size(), QSize(1380, 240));
    EXPECT_EQ(seen.background, AppBackground::none);
}

TEST_F(SnapshotRenderTest, LargeTextEnlargesEveryTextAndStacksThePreferencesRows) {
    for (const char* scene : {"home", "preferences-general", "preferences-music"}) {
        ASSERT_FALSE(render(scene)) << scene;
        const std::map<QString, int> normal = seen.textSizes;
        EXPECT_EQ(seen.stackedRows, 0) << scene;
        ASSERT_FALSE(render(scene, {"--snapshot-large-text"})) << scene;
        std::size_t compared = 0;
        for (const auto& [text, size] : normal) {
            const auto large = seen.textSizes.find(text);
            if (large == seen.textSizes.end()) continue;
            ++compared;
            EXPECT_GE(large->second, 2 * size) << scene << ": " << text.toStdString();
        }
        EXPECT_GT(compared, 3u) << scene;
        EXPECT_EQ(seen.sideBySideRows, 0) << scene;
        if (std::string_view(scene).starts_with("preferences")) {
            // The window takes the height its larger text asks for, as far as the scene has room.
            EXPECT_EQ(seen.root.height(), std::min(seen.rootHint, seen.size.height())) << scene;
        }
        if (std::string_view(scene) == "preferences-music") {
            EXPECT_GT(seen.stackedRows, 3) << scene;
        }
    }
}

// With large text in the default window and in the narrowest, the now-playing bar and the rows
// above the page leave the page at least half the height; a sidebar too short for its heading and filter field at large text
// scrolls rather than cut the field through its letters.
TEST_F(SnapshotRenderTest, LargeTextLeavesThePageHalfTheWindowAndEveryFieldItsLine) {
    for (const double width : {960.0, 1380.0}) {
        ASSERT_FALSE(render("home", {"--snapshot-large-text"}, width));
        ASSERT_EQ(seen.size, QSize(int(width), 860));
        EXPECT_GE(2 * seen.pageHeight, seen.size.height()) << seen.pageHeight << " at " << width;
    }
    for (const char* scene : {"sidebar-playlists", "playlist"}) {
        for (const double width : {960.0, 1380.0}) {
            ASSERT_FALSE(render(scene, {"--snapshot-large-text"}, width)) << scene;
            EXPECT_TRUE(seen.fieldsUnderTheirLine.empty())
                << scene << " at " << width << ": " << QStringList(seen.fieldsUnderTheirLine.begin(), seen.fieldsUnderTheirLine.end()).join(", ").toStdString();
        }
    }
}

// At the least room a window has (683x384 points: the smallest screen at twice the pixels) and at
// 960x540, what the user came for gives way last: the sidebar's list keeps two whole rows, the
// sidebar scrolling as a whole around it, and a song row beside the sidebar keeps its title.
TEST_F(SnapshotRenderTest, AtTheLeastRoomTheSidebarKeepsTwoWholeRowsAndASongRowItsTitle) {
    struct Case {
        const char* scene;
        QSizeF room;
    };
    const Case cases[] = {
        {"sidebar-playlists", {683, 384}}, {"sidebar-queue", {683, 384}}, {"sidebar-history", {683, 384}},
        {"sidebar-playlists", {960, 540}}, {"sidebar-queue", {960, 540}}, {"sidebar-history", {960, 540}},
    };
    const std::vector<std::string> sizes[] = {{}, {"--snapshot-large-text"}};
    for (const std::vector<std::string>& text : sizes) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.scene) + " at " + std::to_string(int(c.room.width())) +
                                     (text.empty() ? "" : " with large text");
            ASSERT_FALSE(render(c.scene, text, c.room.width(), c.room.height())) << name;
            EXPECT_GE(seen.wholeSidebarRows, 2) << name;
            // At the default size the sidebar's view holds the list whole; at the accessibility
            // sizes two of its rows are taller than the window, and the sidebar scrolls to each.
            if (text.empty()) {
                EXPECT_TRUE(seen.sidebarListFits) << name;
            }
        }
    }
    for (const QSizeF room : {QSizeF(683, 384), QSizeF(960, 540)}) {
        const std::string name = "playlist at " + std::to_string(int(room.width()));
        ASSERT_FALSE(render("playlist", {}, room.width(), room.height())) << name;
        ASSERT_GT(seen.songRows, 0) << name;
        // The room of a title's first words, not a sliver.
        EXPECT_GE(seen.firstTitle.width(), 100) << name;
        EXPECT_GT(seen.firstTitle.height(), 0) << name;
    }
}

// With large text the Songs page shows whole song rows under its title and filter, not the top of
// one: a row puts its play button beside its texts where the page is wide enough.
TEST_F(SnapshotRenderTest, LargeTextSongsShowWholeRows) {
    for (const double width : {1380.0, 1920.0}) {
        ASSERT_FALSE(render("library", {"--snapshot-large-text"}, width));
        EXPECT_GE(seen.wholeSongRows, 1) << "at " << width;
    }
    ASSERT_FALSE(render("library", {}, 1380));
    EXPECT_GE(seen.wholeSongRows, 5) << "at the default size";
}

// A sheet that larger text made taller than its scene is shown whole, its last control inside the
// image; the universe sheet scrolls as one, without a list scrolling inside it.
TEST_F(SnapshotRenderTest, LargeTextSheetsShowWholeAndScrollAsOne) {
    for (const char* scene : {"playlist-name", "playlist-name-invalid", "playlist-picker"}) {
        ASSERT_FALSE(render(scene, {"--snapshot-large-text"}, 960)) << scene;
        EXPECT_GT(seen.lowestControl, 0) << scene;
        EXPECT_LE(seen.lowestControl, seen.size.height()) << scene;
    }
    ASSERT_FALSE(render("discoveries-universe", {"--snapshot-large-text"}, 960));
    EXPECT_EQ(seen.rootListScrollEnd, 0);
}

// The universe sheet's switches take the window's accent, as every other switch does.
TEST_F(SnapshotRenderTest, TheUniverseSwitchesTakeTheAccent) {
    ASSERT_FALSE(render("discoveries-universe", {}, 1380));
    EXPECT_EQ(seen.switchTints, (std::set<QRgb>{SessionAccentPalette{}.color().rgb()}));
}

// Labels in the page's scroll area draw with the Text role; a label given only WindowText read bright.
TEST_F(SnapshotRenderTest, SecondaryTextsKeepTheSecondaryGrey) {
    const struct {
        const char* scene;
        std::vector<QString> texts;
    } cases[] = {
        {"album-discs", {"ALBUM", "Album", "1987   6 songs   29:00", "Pop · Soul", "Showing 6 of 6 items", "Disc 1"}},
        {"home", {"A few starting points. Your full library is one step away.", "Album", "Artists", "Playlists"}},
        {"load-more-failed",
         {"10 loaded results   More results are available.", "You’re offline: check your connection and try again."}},
        {"load-kept", {"Couldn’t update now. You’re seeing the saved version."}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(render(c.scene), nullptr) << c.scene;
        for (const QString& text : c.texts) {
            EXPECT_EQ(seen.textColours[text], std::set<QRgb>{SessionColors::mutedText})
                << c.scene << ": " << text.toStdString();
        }
    }
}

// A label inside a button draws in the colour it was given, not in the button's text colour: the
// playlist suggestions' subtitles and dates and the connection label stay grey.
TEST_F(SnapshotRenderTest, LabelsInsideButtonsKeepTheirColour) {
    for (const char* scene : {"discoveries", "discoveries-related-playlist", "home", "album", "artist", "explore-genres",
                              "empty-browse", "empty-running", "preferences-general", "playlist"}) {
        ASSERT_EQ(render(scene), nullptr) << scene;
        EXPECT_TRUE(seen.buttonLabelsOffColour.empty())
            << scene << ": " << QStringList(seen.buttonLabelsOffColour.begin(), seen.buttonLabelsOffColour.end())
                                    .join(" | ")
                                    .toStdString();
        if (std::string_view(scene) != "discoveries-related-playlist") continue;
        int grey = 0;
        for (const auto& [text, colours] : seen.textColours) {
            if (!text.startsWith(QStringLiteral("Via ")) && !text.startsWith(QStringLiteral("Modified "))) continue;
            EXPECT_EQ(colours, std::set<QRgb>{SessionColors::mutedText}) << text.toStdString();
            ++grey;
        }
        EXPECT_GT(grey, 0) << "no connection label or date in " << scene;
    }
}

// The listening-history notice is the one difference of its scene from home.
TEST_F(SnapshotRenderTest, OnlyTheHistoryNoticeSceneShowsTheNotice) {
    for (const auto& [scene, shows] : {std::pair{"history-notice", true}, std::pair{"home", false}}) {
        ASSERT_EQ(render(scene), nullptr) << scene;
        EXPECT_EQ(seen.showsHistoryNotice, shows) << scene;
    }
}

TEST_F(SnapshotRenderTest, TheMusicPaneScrollsBesideTheListAndItsBottomSceneShowsItsEnd) {
    ASSERT_FALSE(render("preferences-music"));
    EXPECT_EQ(seen.root.height(), 900) << "the window is as tall as the scene; the pane scrolls inside it";
    EXPECT_GT(seen.paneScrollEnd, 0);
    EXPECT_EQ(seen.paneScroll, 0);
    EXPECT_FALSE(seen.paneEndInView);
    ASSERT_FALSE(render("preferences-music", {"--snapshot-bottom"}));
    EXPECT_EQ(seen.paneScroll, seen.paneScrollEnd);
    EXPECT_TRUE(seen.paneEndInView);
}

TEST_F(SnapshotRenderTest, StoreAssetsAreExactly2880By1800WithoutAlpha) {
    ASSERT_FALSE(render("home", {"--store-assets"}, 1440));
    QImageReader reader(QString::fromStdString(output.string()));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(2880, 1800));
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(seen.size, QSize(1440, 900));
}

TEST_F(SnapshotRenderTest, PreviewWindowWithAnotherSceneFailsBeforeAnythingHappens) {
    test::ScratchFolder::write(output, "earlier");
    // The launch refuses it first; the renderer refuses it too, whoever asks.
    SnapshotRequest request;
    request.output = output;
    request.previewWindow = true;
    builds = 0;
    auto makeApplication = [this] {
        ++builds;
        return std::make_unique<SampleApplication>("home", SampleApplication::Clocks{executor, clock, wallClock}, sink);
    };
    auto handle = start(SnapshotRenderer::render(request, makeApplication));
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const SnapshotError& error) {
        EXPECT_EQ(error.which(), SnapshotError::Case::featureUnsupported);
    }
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(test::ScratchFolder::read(output), "earlier");
}

TEST_F(SnapshotRenderTest, AnEarlierOutputIsReplacedWhole) {
    test::ScratchFolder::write(output, std::string(5'000'000, 'x'));
    ASSERT_FALSE(render("home"));
    EXPECT_EQ(written().size(), QSize(1380, 860));
    EXPECT_LT(std::filesystem::file_size(output), 5'000'000u);
}

TEST_F(SnapshotRenderTest, AFailedWriteLeavesTheEarlierOutputAsItWas) {
    test::ScratchFolder::write(output, "earlier");
    EXPECT_THROW(SnapshotRenderer::write(QImage(), output), SnapshotError);
    EXPECT_EQ(test::ScratchFolder::read(output), "earlier");
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not hold for root";
    std::filesystem::permissions(output.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::exception_ptr failure = render("library");
    std::filesystem::permissions(output.parent_path(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(failure);
    EXPECT_EQ(test::ScratchFolder::read(output), "earlier");
}

TEST_F(SnapshotRenderTest, ACancelledRenderWritesNothing) {
    test::ScratchFolder::write(output, "earlier");
    SnapshotRequest request;
    request.output = output;
    auto makeApplication = [this] {
        return std::make_unique<SampleApplication>(std::string(), SampleApplication::Clocks{executor, clock, wallClock},
                                                   sink);
    };
    auto handle = start(SnapshotRenderer::render(request, makeApplication));
    executor.runUntilIdle();
    ASSERT_FALSE(handle.isFinished());
    handle.cancel();
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), async::CancellationError);
    EXPECT_EQ(test::ScratchFolder::read(output), "earlier");
}

TEST_F(SnapshotRenderTest, AnOutputThatIsAFolderFailsAndStaysAFolder) {
    std::filesystem::create_directories(output);
    const std::exception_ptr failure = render("home");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::filesystem::is_directory(output));
}

#ifdef LORVANE_EXECUTABLE
// The program's snapshot run, with the user's data home unwritable: it renders from the sample
// data and leaves the data home as it was.
TEST(SnapshotRunTest, TheProgramRendersWithoutTouchingTheUsersContainer) {
    test::ScratchFolder home;
    test::ScratchFolder out;
    const std::filesystem::path dataHome = home.path() / "data";
    std::filesystem::create_directories(dataHome);
    std::filesystem::permissions(dataHome, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const test::ChildEnvironment environment = test::ChildEnvironment::inherited()
                                                   .set("HOME", home.path().string())
                                                   .set("XDG_DATA_HOME", dataHome.string())
                                                   .set("QT_QPA_PLATFORM", "offscreen");

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        bool written;
    };
    const std::string png = (out.path() / "run.png").string();
    const Case cases[] = {
        {{"--snapshot-output=" + png, "--scene=empty-running", "--snapshot-width=1200"}, 0, true},
        {{"--snapshot-output=" + png, "--scene=home", "--preview-window"}, 2, false},
        {{"--snapshot-bottom"}, 2, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(out.path() / "run.png");
        SCOPED_TRACE(c.arguments.front());
        test::ChildProcess process(LORVANE_EXECUTABLE, {.arguments = c.arguments, .environment = environment});
        ASSERT_TRUE(process.wait(std::chrono::minutes(1)));
        EXPECT_EQ(process.exitCode(), c.exitCode) << process.errors();
        EXPECT_EQ(std::filesystem::exists(out.path() / "run.png"), c.written);
        if (c.written) {
            EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(1200, 860));
        }
        if (c.exitCode != 0) {
            EXPECT_FALSE(process.errors().empty());
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dataHome));
    std::filesystem::permissions(dataHome, std::filesystem::perms::owner_all);
}
#endif

}  // namespace
}  // namespace snapshot_render_test
}  // namespace lorvane::testing
