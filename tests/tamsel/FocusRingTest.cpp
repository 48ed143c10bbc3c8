// The focus ring shows only for a focused control after a key press in its window or on the focus
// the window opens with, 4 points outside the control, and never takes a click; the application
// icon keeps its size.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/BrandFocusRing.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace tamsel {
namespace focus_ring_test {
namespace {

struct FocusWindow {
    QWidget window;
    QPushButton* control;
    QPushButton* other;
    BrandFocusRing* ring;

    FocusWindow() {
        control = new QPushButton(QStringLiteral("Control"), &window);
        control->setGeometry(20, 20, 100, 30);
        other = new QPushButton(QStringLiteral("Other"), &window);
        other->setGeometry(20, 80, 100, 30);
        ring = new BrandFocusRing(control, RingShape::capsule);
        window.resize(200, 140);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

TEST(BrandFocusRing, ShowsOnlyAfterTheKeyboardWasUsed) {
    FocusWindow f;
    auto* monitor = new KeyboardUseMonitor(&f.window);
    f.control->setFocus();
    EXPECT_FALSE(EnvironmentHost::of(f.control).keyboardUsed);
    EXPECT_FALSE(f.ring->isOn());

    QTest::mouseClick(f.other, Qt::LeftButton);
    f.control->setFocus();
    EXPECT_FALSE(f.ring->isOn());

    QTest::keyClick(f.control, Qt::Key_Tab);
    f.control->setFocus();
    EXPECT_TRUE(monitor->session().keyboardUsed);
    EXPECT_TRUE(f.ring->isOn());
    EXPECT_TRUE(f.ring->isVisible());

    f.other->setFocus();
    EXPECT_FALSE(f.ring->isOn());

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f.window, &activate);
    f.control->setFocus();
    EXPECT_FALSE(monitor->session().keyboardUsed);
    EXPECT_FALSE(f.ring->isOn());
}

// The control a window opens with was chosen by no pointer: its ring shows from the window's first
// activation, as a Tab would show it, until the pointer is used; a window come back to shows no
// ring until a key, and one opened again shows its opening focus again.
TEST(BrandFocusRing, ShowsOnTheFocusAWindowOpensWith) {
    QWidget window;
    new KeyboardUseMonitor(&window);
    auto* control = new QPushButton(QStringLiteral("Control"), &window);
    control->setGeometry(20, 20, 100, 30);
    auto* ring = new BrandFocusRing(control, RingShape::capsule);
    window.resize(200, 140);
    control->setFocus();
    const auto activate = [&window] {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    };
    window.show();
    activate();
    EXPECT_TRUE(ring->isOn()) << "the opening focus shows its ring";

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_FALSE(ring->isOn()) << "a click takes it away";
    QTest::keyClick(control, Qt::Key_Shift);
    EXPECT_TRUE(ring->isOn());

    activate();
    EXPECT_FALSE(ring->isOn()) << "a window come back to shows none";

    window.hide();
    window.show();
    activate();
    EXPECT_TRUE(ring->isOn()) << "a window opened again shows its opening focus";
}

TEST(BrandFocusRing, RunsFourPointsOutsideAndLetsClicksThrough) {
    FocusWindow f;
    EXPECT_EQ(f.ring->ringRect(), QRectF(16, 16, 108, 38));
    EXPECT_TRUE(f.ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(f.window.childAt(QPoint(20, 20)), f.control);
    const QPainterPath capsule = BrandFocusRing::outline(QRectF(0, 0, 108, 38), RingShape::capsule, 0);
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));  // the corners are round
    EXPECT_TRUE(capsule.contains(QPointF(54, 19)));
}

// Every control a window's keys reach shows its focus: a plain button gets the ring in its shape,
// a field keeps its outline, a control that shows focus its own way gets none; a part of the
// window that keeps environment values of its own sees the keyboard used as well.
TEST(WindowFocusRings, GiveEveryFocusedControlItsRing) {
    QWidget window;
    new KeyboardUseMonitor(&window);
    new WindowFocusRings(&window);
    auto* inner = new QWidget(&window);
    EnvironmentHost::change(inner, [](Environment& values) { values.reduceMotion = true; });
    inner->setGeometry(0, 0, 300, 200);
    auto* plain = new QPushButton(QStringLiteral("Plain"), inner);
    plain->setGeometry(20, 20, 80, 30);
    auto* capsule = new QPushButton(QStringLiteral("Capsule"), inner);
    capsule->setGeometry(120, 20, 80, 30);
    WindowFocusRings::setShape(capsule, RingShape::capsule);
    auto* own = new QPushButton(QStringLiteral("Own"), inner);
    own->setGeometry(20, 70, 80, 30);
    WindowFocusRings::showsOwnFocus(own);
    auto* field = new QLineEdit(inner);
    field->setGeometry(120, 70, 80, 30);
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(plain, Qt::LeftButton);
    ASSERT_TRUE(plain->hasFocus());
    ASSERT_NE(WindowFocusRings::ringOf(plain), nullptr);
    EXPECT_FALSE(WindowFocusRings::showsFocus(plain)) << "no ring after a click, before a key is pressed";
    QTest::keyClick(plain, Qt::Key_Shift);
    EXPECT_TRUE(EnvironmentHost::of(plain).keyboardUsed);
    EXPECT_TRUE(EnvironmentHost::of(plain).reduceMotion) << "the part's own values stay";
    EXPECT_TRUE(WindowFocusRings::showsFocus(plain));
    EXPECT_TRUE(WindowFocusRings::ringOf(plain)->isVisible());

    capsule->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(WindowFocusRings::ringOf(plain)->isVisible()) << "the ring leaves with the focus";
    EXPECT_TRUE(WindowFocusRings::showsFocus(capsule));
    const BrandFocusRing* ring = WindowFocusRings::ringOf(capsule);
    EXPECT_EQ(ring->ringRect(), QRectF(116, 16, 88, 38));

    for (QWidget* control : {static_cast<QWidget*>(own), static_cast<QWidget*>(field)}) {
        control->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(WindowFocusRings::ringOf(control), nullptr);
        EXPECT_TRUE(WindowFocusRings::showsFocus(control));
    }
    plain->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(inner->findChildren<BrandFocusRing*>().size(), 2) << "one ring per control, made once";
}

// A view that rings its current item itself: the window's ring stays off while the view shows its
// item, and goes round the whole view while it has none in view (emptied, filtered to nothing),
// following a paint that tells the change.
TEST(WindowFocusRings, RingAViewThatShowsNoItemOfItsOwn) {
    QWidget window;
    new KeyboardUseMonitor(&window);
    new WindowFocusRings(&window);
    auto* view = new QPushButton(QStringLiteral("Painted list"), &window);
    view->setGeometry(20, 20, 160, 120);
    bool showsItem = true;
    WindowFocusRings::showsOwnFocus(view, [&showsItem] { return showsItem; });
    window.resize(220, 180);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Shift);
    BrandFocusRing* ring = WindowFocusRings::ringOf(view);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible()) << "the view's own ring on its item is enough";
    EXPECT_TRUE(WindowFocusRings::showsFocus(view));

    showsItem = false;
    view->repaint();
    EXPECT_TRUE(ring->isVisible()) << "with no item in view the whole view is ringed";
    EXPECT_TRUE(WindowFocusRings::showsFocus(view));

    showsItem = true;
    view->repaint();
    EXPECT_FALSE(ring->isVisible());
}

// One owner draws the rings of every window of the application: a sheet or an alert (a window of
// its own, opened over the main window after the owner was made) shows the ring of each button its
// keys reach in turn, and keeps the palette it set for itself.
TEST(WindowFocusRings, DrawInEveryWindowOfTheApplication) {
    struct Case {
        const char* name;
        std::function<QDialog*(QWidget&)> open;
    };
    const Case cases[] = {
        {"a sheet", [](QWidget& window) {
             auto* sheet = new QDialog(&window);
             auto* row = new QHBoxLayout(sheet);
             row->addWidget(new QPushButton(QStringLiteral("Cancel"), sheet));
             row->addWidget(new QPushButton(QStringLiteral("Create"), sheet));
             return sheet;
         }},
        {"an alert", [](QWidget& window) {
             auto* alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Delete"), QStringLiteral("Delete it?"),
                                           QMessageBox::Cancel | QMessageBox::Ok, &window);
             return static_cast<QDialog*>(alert);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        // A window in another scheme than the desktop's: its sheets keep the palette they set.
        EnvironmentHost::change(&window, [](Environment& values) {
            values.colorScheme = desktopColorScheme() == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
        });
        new WindowFocusRings(&window);
        auto* main = new QPushButton(QStringLiteral("Main"), &window);
        main->setGeometry(20, 20, 80, 30);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        main->setFocus(Qt::MouseFocusReason);
        QDialog* opened = each.open(window);
        QPalette own = opened->palette();
        own.setColor(QPalette::Window, QColor(1, 2, 3));
        own.setColor(QPalette::WindowText, QColor(4, 5, 6));
        opened->setPalette(own);
        opened->open();
        QApplication::setActiveWindow(opened);
        lorvane::test::settle();
        const QList<QPushButton*> buttons = opened->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2);
        for (int step = 0; step < 2; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            ASSERT_EQ(focused->window(), opened);
            EXPECT_NE(WindowFocusRings::ringOf(focused), nullptr) << focused->text().toStdString();
            EXPECT_TRUE(WindowFocusRings::showsFocus(focused)) << focused->text().toStdString();
            for (QPushButton* other : buttons) {
                if (other != focused && WindowFocusRings::ringOf(other) != nullptr) {
                    EXPECT_FALSE(WindowFocusRings::ringOf(other)->isVisible()) << "the ring left with the keys";
                }
            }
        }
        EXPECT_EQ(opened->palette().color(QPalette::Window), QColor(1, 2, 3)) << "the keys' use restyled the sheet";
        EXPECT_EQ(opened->palette().color(QPalette::WindowText), QColor(4, 5, 6));
        opened->close();
        delete opened;
    }
}

// A sheet closed while a key was its last input gives the window under it the keyboard's use: the
// control that gets the keys back shows its ring at once. One the pointer closed gives none.
TEST(WindowFocusRings, FollowTheKeyboardFromASheetThatCloses) {
    const struct {
        const char* name;
        std::function<void(QDialog&, QPushButton&)> close;
        bool ringed;
    } cases[] = {
        {"Escape", [](QDialog& sheet, QPushButton&) { QTest::keyClick(sheet.focusWidget(), Qt::Key_Escape); }, true},
        {"its button by Space",
         [](QDialog&, QPushButton& done) {
             done.setFocus(Qt::TabFocusReason);
             QTest::keyClick(&done, Qt::Key_Space);
         },
         true},
        {"its button clicked", [](QDialog&, QPushButton& done) { QTest::mouseClick(&done, Qt::LeftButton); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        new WindowFocusRings(&window);
        auto* main = new QPushButton(QStringLiteral("Main"), &window);
        main->setGeometry(20, 20, 80, 30);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        // The pointer chose the main window's control: no ring there before the sheet.
        QTest::mouseClick(main, Qt::LeftButton);
        ASSERT_FALSE(WindowFocusRings::showsFocus(main));
        auto* sheet = new QDialog(&window);
        auto* row = new QHBoxLayout(sheet);
        auto* done = new QPushButton(QStringLiteral("Done"), sheet);
        row->addWidget(done);
        QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
        sheet->open();
        QApplication::setActiveWindow(sheet);
        lorvane::test::settle();
        each.close(*sheet, *done);
        ASSERT_FALSE(sheet->isVisible());
        QApplication::setActiveWindow(&window);
        lorvane::test::settle();
        ASSERT_TRUE(main->hasFocus());
        EXPECT_EQ(WindowFocusRings::showsFocus(main), each.ringed);
        delete sheet;
    }
}

// A control in a parent as tight as itself (a row of chips) still shows the whole ring: the ring
// is drawn by the nearest ancestor with room for it, and follows the control when that parent
// moves; it goes when the control goes.
TEST(BrandFocusRing, StandsInAnAncestorWithRoomForIt) {
    FocusWindow f;
    new KeyboardUseMonitor(&f.window);
    auto* strip = new QWidget(&f.window);
    strip->setGeometry(20, 130, 100, 30);
    auto* chip = new QPushButton(QStringLiteral("Chip"), strip);
    chip->setGeometry(0, 0, 100, 30);
    strip->show();
    auto* ring = new BrandFocusRing(chip, RingShape::capsule);
    f.window.resize(200, 200);
    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Shift);
    EXPECT_TRUE(ring->isOn());
    EXPECT_EQ(ring->parentWidget(), &f.window);
    EXPECT_EQ(ring->geometry(), QRect(15, 125, 110, 40));
    strip->move(30, 140);
    EXPECT_EQ(ring->geometry(), QRect(25, 135, 110, 40));
    // A ring with room in its control's parent stays there.
    EXPECT_EQ(f.ring->parentWidget(), &f.window);
    QPointer<BrandFocusRing> gone(ring);
    delete chip;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(BrandFocusRing, KeyboardUseIsOffOutsideAnyHost) {
    QWidget lone;
    EXPECT_FALSE(EnvironmentHost::of(&lone).keyboardUsed);
}

TEST(AppIcon, TakesExactlyItsSizeWithOrWithoutAnIcon) {
    AppIcon plain(40);
    lorvane::test::render(plain);
    EXPECT_EQ(plain.size(), QSize(40, 40));
    QPixmap big(512, 512);
    big.fill(Qt::blue);
    QApplication::setWindowIcon(QIcon(big));
    AppIcon withIcon(40);
    const QImage image = lorvane::test::render(withIcon);
    EXPECT_EQ(image.size(), QSize(40, 40));
    EXPECT_EQ(lorvane::test::colorAt(image, QPoint(20, 20)), QColor(Qt::blue));
    QApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace focus_ring_test
}  // namespace tamsel
