// The fixed-size window host's fitting, coalescing and keys, the welcome windows' reuse, and the
// snapshot run's arguments and capture window.
#include <gtest/gtest.h>

#include "TamselUI/FixedWindow.h"
#include "TamselUI/TamselSnapshot.h"
#include "TamselUI/WelcomeWindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace tamsel {
namespace window_host_test {
namespace {

// Follows the window host from content to window size: content reports a size, the host drops or
// stores it, and one queued resize brings the window to a height rounded up to a multiple of four.
// That resize waits in the event queue, so tests flush posted events before they read the result,
// and shownWindow does so for the windows it shows. Other tests cover content that is built once
// and reused, the keys that close a window, and the snapshot run's arguments, cleared settings and
// doubled capture.
TEST(FixedWindowFit, RoundsUpToFourAndStaysOnTheVisibleArea) {
    const QRect visible(0, 0, 1200, 800);
    // Heights go up to the next multiple of four and stop at the visible 800. With anchorsTop the
    // top edge holds until the window would leave the area: 600 + 400 ends at 1000, so the top
    // moves to 400. Without it the middle holds: 300 + 200 / 2 = 400 is the centre, and a height
    // of 400 puts the top at 200. In the last row 900 + 560 passes 1200, so x becomes 640.
    const struct {
        QRect current;
        QSizeF content;
        bool anchorsTop;
        QRect expected;
    } cases[] = {
        {{100, 100, 560, 480}, {560, 301}, true, {100, 100, 560, 304}},
        {{100, 100, 560, 480}, {560, 304}, true, {100, 100, 560, 304}},
        {{100, 100, 560, 480}, {560, 2000}, true, {100, 0, 560, 800}},
        {{100, 100, 560, 480}, {560, 680}, false, {100, 0, 560, 680}},
        {{100, 300, 560, 200}, {560, 400}, false, {100, 200, 560, 400}},
        {{100, 600, 560, 100}, {560, 400}, true, {100, 400, 560, 400}},
        {{900, 100, 560, 300}, {560, 300}, true, {640, 100, 560, 300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedWindow::fit(c.current, c.content, visible, c.anchorsTop), c.expected)
            << c.current.y() << " " << c.content.height();
    }
}

TEST(FixedWindow, DropsInvalidReportsAndCoalescesABurst) {
    FixedWindow host(true, true, false);
    host.makeWindow(QStringLiteral("Steps"), [] {}, [] { return new QLabel(QStringLiteral("x")); }, 560);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, infinite and NaN sizes each have a case. NaN compares false with any number,
    // so a check for <= 0 alone would let it through.
    for (const QSizeF bad : {QSizeF(0, 100), QSizeF(560, -1), QSizeF(inf, 100), QSizeF(560, nan)}) {
        host.contentSizeChanged(bad);
    }
    EXPECT_FALSE(host.contentSize().has_value());
    EXPECT_FALSE(host.isResizePending());

    // Three reports before events are delivered leave one pending resize, which takes the latest:
    // the window stays at 480 until the flush, then goes straight to 304, rounded up from 301.
    host.contentSizeChanged(QSizeF(560, 200));
    host.contentSizeChanged(QSizeF(560, 250));
    host.contentSizeChanged(QSizeF(560, 301));
    EXPECT_TRUE(host.isResizePending());
    EXPECT_EQ(host.window()->height(), 480);
    QCoreApplication::sendPostedEvents(&host, QEvent::MetaCall);
    EXPECT_FALSE(host.isResizePending());
    EXPECT_EQ(host.window()->height(), 304);
}

// The preferences window of content made by `build`, given `width`, shown off screen and settled.
namespace {

// WA_DontShowOnScreen has to be set before show, and lets the window be laid out without appearing
// on the display. The posted events and the host's queued calls are then delivered, so the
// content's size has been applied by the time the window is returned.
template <class Build>
FixedNativeWindow* shownWindow(FixedWindow& host, int width, Build build) {
    FixedNativeWindow* window = host.makeWindow(QStringLiteral("Prefs"), [] {}, build, width);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(&host, QEvent::MetaCall);
    return window;
}

}  // namespace

// A pane taller than the screen pushes the window up to fit; a shorter pane after it brings the
// window back to where it stood, and a move of the user's is where it stands from then on.
TEST(FixedWindow, ComesBackToItsPlaceAfterContentTallerThanTheScreen) {
    FixedWindow host(true, true, true);
    FixedNativeWindow* window = shownWindow(host, 560, [] { return new QLabel(QStringLiteral("pane")); });
    // The screen's free area less the frame (the off-screen platform draws one too).
    const QRect visible = window->screen()->availableGeometry().marginsRemoved(window->windowHandle()->frameMargins());
    // The place to come back to, 200 below the top of the free area. Its events are flushed before
    // the first resize.
    window->move(visible.left() + 100, visible.top() + 200);
    QCoreApplication::sendPostedEvents();
    struct Step {
        const char* what;
        int height;
        int top;
    };
    // The third height is a multiple of four, so rounding cannot change it: in an area 802 high,
    // 802 / 4 * 4 - 100 = 700. From 200 down it would end at 900, so it is pushed up to rest on
    // the bottom edge. The + 1 is there because QRect::bottom is the last row inside. The short
    // panes return to 200, not to the pushed-up place.
    for (const Step step : {Step{"a taller pane than the screen", 3000, visible.top()},
                            Step{"a shorter pane", 300, visible.top() + 200},
                            Step{"another tall one", visible.height() / 4 * 4 - 100, visible.bottom() + 1 - (visible.height() / 4 * 4 - 100)},
                            Step{"a short one again", 200, visible.top() + 200}}) {
        host.resize(560, step.height);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(window->geometry().top(), step.top) << step.what;
    }
    window->move(visible.left() + 100, visible.top() + 50);
    QCoreApplication::sendPostedEvents();
    // No events are delivered between these two resizes, and the tall pane's push up must still
    // not replace the place the user chose.
    host.resize(560, 3000);
    host.resize(560, 300);
    EXPECT_EQ(window->geometry().top(), visible.top() + 50) << "where the user put it";
}

TEST(FixedWindow, KeepsItsFirstContent) {
    FixedWindow host(false, false, true);
    int builds = 0;
    const auto build = [&] {
        // An equal pointer alone would not show that the second call left its content unbuilt, so
        // the builds are counted.
        ++builds;
        return new QLabel(QStringLiteral("first"));
    };
    FixedNativeWindow* first = host.makeWindow(QStringLiteral("A"), [] {}, build, 300);
    FixedNativeWindow* second = host.makeWindow(QStringLiteral("B"), [] {}, build, 300);
    EXPECT_EQ(first, second);
    EXPECT_EQ(builds, 1);
}

TEST(FixedWindow, TheWindowTakesTheWidthItWasGivenNotTheContentsHint) {
    FixedWindow host(true, true, true);
    FixedNativeWindow* window = shownWindow(host, 560, [] {
        // Asks for more width than the window has, and for 300 of height.
        auto* wide = new QLabel(QStringLiteral("wide"));
        // 300 is already a multiple of four, so the height is taken as it is, while the least
        // width of 900 must not win over the 560 given.
        wide->setMinimumSize(900, 300);
        return wide;
    });
    ASSERT_TRUE(host.contentSize().has_value());
    EXPECT_EQ(host.contentSize()->width(), 560);
    EXPECT_EQ(window->width(), 560);
    EXPECT_EQ(window->height(), 300);
}

TEST(FixedWindow, ContentThatFixesItsOwnWidthWiderWidensTheWindow) {
    // A hint or a least width leaves the window as given; a fixed width is content that cannot be
    // drawn narrower (the preferences at a larger type size), which the scroll area would cut.
    struct Case {
        const char* name;
        bool fixesWidth;
        int contentWidth;
        int expectedWidth;
    };
    // The result is the larger of the given 560 and a fixed width: 700 widens the window and 400
    // leaves it at 560. A least width of 700 changes nothing.
    for (const Case& c : {Case{"fixed wider", true, 700, 700}, Case{"fixed narrower", true, 400, 560},
                          Case{"least width only", false, 700, 560}}) {
        SCOPED_TRACE(c.name);
        FixedWindow host(true, true, true);
        FixedNativeWindow* window = shownWindow(host, 560, [&c] {
            auto* content = new QLabel(QStringLiteral("content"));
            if (c.fixesWidth) {
                content->setFixedSize(c.contentWidth, 300);
            } else {
                content->setMinimumSize(c.contentWidth, 300);
            }
            return content;
        });
        ASSERT_TRUE(host.contentSize().has_value());
        EXPECT_EQ(host.contentSize()->width(), c.expectedWidth);
        EXPECT_EQ(window->width(), c.expectedWidth);
    }
}

TEST(FixedWindow, ScrolledContentShowsTheEdgeStrip) {
    FixedWindow host(true, true, true);
    FixedNativeWindow* window = host.makeWindow(QStringLiteral("Prefs"), [] {}, [] {
        auto* tall = new QLabel(QStringLiteral("tall"));
        // Has to be taller than the window: a scroll bar with no range would clamp the 40 set
        // below to 0, and the strip would stay hidden.
        tall->setFixedSize(300, 2000);
        return tall;
    }, 300);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(host.scrollEdge(), nullptr);
    EXPECT_FALSE(host.scrollEdge()->isVisible());
    area->verticalScrollBar()->setValue(40);
    EXPECT_TRUE(host.scrollEdge()->isVisible());
    EXPECT_EQ(host.scrollEdge()->height(), 28);
    EXPECT_TRUE(host.scrollEdge()->testAttribute(Qt::WA_TransparentForMouseEvents));
    area->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(host.scrollEdge()->isVisible());
}

// The keypad flag is ignored, as it tells where a key sits and not what else is held down. Shift
// or Alt makes it a different shortcut.
TEST(FixedNativeWindow, CloseShortcutIsExactlyCtrlW) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {Qt::ControlModifier, true},
        {Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedNativeWindow::isCloseShortcut(Qt::Key_W, c.modifiers), c.closes);
    }
    EXPECT_FALSE(FixedNativeWindow::isCloseShortcut(Qt::Key_Q, Qt::ControlModifier));
}

TEST(FixedNativeWindow, EscapeEndsEditingBeforeItCloses) {
    FixedWindow host(true, true, false);
    int closes = 0;
    QLineEdit* field = nullptr;
    FixedNativeWindow* window = host.show(QStringLiteral("Prefs"), [&] { ++closes; }, [&] {
        field = new QLineEdit;
        return field;
    }, 560);
    // A widget has focus just while its window is active, so activation comes before the focus
    // check.
    QApplication::setActiveWindow(window);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // This first Escape is spent on taking the focus from the field, so the close callback has not
    // run yet. The second finds no field being edited and closes the window.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closes, 0);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes, 1);
    // Closed windows are kept and shown again with their content.
    EXPECT_EQ(host.show(QStringLiteral("Prefs"), [] {}, [] { return new QLabel; }, 560), window);
}

TEST(WelcomeWindow, ShowsTheFirstContentEveryTime) {
    WelcomeWindow welcome;
    QWidget* first = welcome.show(QStringLiteral("Welcome"), [] { return new QLabel(QStringLiteral("one")); });
    QWidget* second = welcome.show(QStringLiteral("Welcome"), [] { return new QLabel(QStringLiteral("two")); });
    EXPECT_EQ(first, second);
    // The second builder's label would read two, so finding one shows that the first content was
    // kept.
    EXPECT_EQ(first->findChild<QLabel*>()->text(), QStringLiteral("one"));
    welcome.close();
}

// A snapshot run needs an argument that begins with --snapshot- including the last hyphen; nothing
// has to follow it. value takes the argument after the first match, so N, A, N, B gives A, and a
// name at the end gives an empty result. chosenScreen returns the index of the largest number, the
// first on a tie, so 2, 1, 2 gives 0, and an empty list gives -1.
TEST(TamselSnapshot, RecognisesSnapshotRunsAndArgumentValues) {
    const auto args = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* a : list) result.append(QString::fromLatin1(a));
        return result;
    };
    EXPECT_TRUE(TamselSnapshot::isActive(args({"prog", "--snapshot-update"})));
    EXPECT_TRUE(TamselSnapshot::isActive(args({"prog", "--snapshot-"})));
    EXPECT_FALSE(TamselSnapshot::isActive(args({"prog", "x--snapshot-update"})));
    EXPECT_FALSE(TamselSnapshot::isActive(args({"prog", "--snapshot"})));

    EXPECT_EQ(TamselSnapshot::value(args({"prog", "N", "A", "N", "B"}), QStringLiteral("N")), QStringLiteral("A"));
    EXPECT_FALSE(TamselSnapshot::value(args({"prog", "N"}), QStringLiteral("N")).has_value());
    EXPECT_FALSE(TamselSnapshot::value(args({"prog", "A"}), QStringLiteral("N")).has_value());

    EXPECT_EQ(TamselSnapshot::title(QStringLiteral("Preferences")), QStringLiteral("Preferences Snapshot"));
    EXPECT_EQ(TamselSnapshot::title(QString()), QStringLiteral(" Snapshot"));

    EXPECT_EQ(TamselSnapshot::chosenScreen({1.0, 2.0}), 1);
    EXPECT_EQ(TamselSnapshot::chosenScreen({2.0, 1.0, 2.0}), 0);
    EXPECT_EQ(TamselSnapshot::chosenScreen({}), -1);
}

TEST(TamselSnapshot, CleanDefaultsEmptiesOnlyTheSuiteItNames) {
    QTemporaryDir folder;
    const std::filesystem::path preferences = folder.path().toStdString();
    {
        // The block ends the lifetime of both objects before cleanDefaults opens the same suite.
        lorvane::platform::Defaults snapshot(preferences, "snapshot-suite");
        snapshot.setString("left", "over");
        snapshot.setInteger("count", 3);
        lorvane::platform::Defaults other(preferences, "other-suite");
        other.setString("kept", "yes");
    }
    const lorvane::platform::Defaults cleaned = TamselSnapshot::cleanDefaults(preferences, "snapshot-suite");
    EXPECT_EQ(cleaned.string("left"), std::nullopt);
    EXPECT_EQ(cleaned.integer("count"), std::nullopt);
    // Opens the suite afresh, to show that the stored value is gone and not just missing from the
    // returned object.
    EXPECT_EQ(lorvane::platform::Defaults(preferences, "snapshot-suite").string("left"), std::nullopt);
    EXPECT_EQ(lorvane::platform::Defaults(preferences, "other-suite").string("kept"), "yes");
}

TEST(TamselSnapshot, ShowsTheSurfaceAtTwiceItsSizeAndIgnoresInput) {
    TamselSnapshot snapshot;
    auto* content = new QLabel(QStringLiteral("Surface"));
    content->setFixedSize(240, 300);
    KeyableWindow* window = snapshot.show(content, QStringLiteral("Welcome"), TamselSnapshot::Surface::welcome);
    // Twice the content's fixed 240 by 300. Without a fixed size the expected numbers would depend
    // on the font.
    EXPECT_EQ(window->size(), QSize(480, 600));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome Snapshot"));
    EXPECT_EQ(TamselSnapshot::cornerRadius(TamselSnapshot::Surface::welcome), 26);
    EXPECT_EQ(TamselSnapshot::cornerRadius(TamselSnapshot::Surface::menu), 16);
    // Presses, keys and the wheel are dropped, so they cannot change the surface being captured,
    // while mouse moves and Enter pass.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::Wheel}) {
        EXPECT_TRUE(KeyableWindow::drops(type));
    }
    EXPECT_FALSE(KeyableWindow::drops(QEvent::MouseMove));
    EXPECT_FALSE(KeyableWindow::drops(QEvent::Enter));
    KeyableWindow* next = snapshot.show(new QLabel(QStringLiteral("Next")), QStringLiteral("Menu"),
                                        TamselSnapshot::Surface::menu);
    // Showing another surface has to move current() on to the new window.
    EXPECT_EQ(snapshot.current(), next);
    next->close();
}

}  // namespace
}  // namespace window_host_test
}  // namespace tamsel
