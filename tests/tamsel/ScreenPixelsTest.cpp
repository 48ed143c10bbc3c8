// Places in points turned into the screen's pixels, and the application's own faces of plain
// widgets that give them to screen readers: one face an object, which goes with the widget.
#include <gtest/gtest.h>

#include "TamselUI/MenuAccessible.h"
#include "TamselUI/ScreenPixels.h"
#include "TamselUI/PlainAccessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace tamsel {
namespace screen_pixels_test {
namespace {

TEST(ScreenPixels, APlaceInPointsLiesInTheScreensPixelsFromTheScreensCorner) {
    struct Case {
        const char* what;
        QRect points;
        QPoint origin;
        double ratio;
        QRect pixels;
    };
    const Case cases[] = {
        {"unscaled", {100, 40, 300, 20}, {0, 0}, 1, {100, 40, 300, 20}},
        {"at 1.5", {100, 40, 300, 20}, {0, 0}, 1.5, {150, 60, 450, 30}},
        {"twice", {341, 191, 56, 28}, {0, 0}, 2, {682, 382, 112, 56}},
        {"at 1.5, odd edges rounded alike", {11, 11, 11, 11}, {0, 0}, 1.5, {17, 17, 16, 16}},
        {"neighbours still meet", {22, 11, 11, 11}, {0, 0}, 1.5, {33, 17, 17, 16}},
        {"a second screen right of the first", {1700, 50, 100, 10}, {1600, 0}, 2, {1800, 100, 200, 20}},
        {"nothing stays nothing", {}, {0, 0}, 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenPixels::of(c.points, c.origin, c.ratio), c.pixels) << c.what;
}

TEST(PlainAccessible, EveryPlainWidgetHasOneFaceOfTheApplicationsWhichGoesWithTheWidget) {
    PlainAccessible::install();
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    auto* button = new QPushButton(QStringLiteral("Play"), window.get());
    auto* slider = new QSlider(Qt::Horizontal, window.get());
    slider->setRange(0, 100);
    slider->setValue(40);
    column->addWidget(button);
    column->addWidget(slider);
    window->resize(300, 120);
    window->show();

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(dynamic_cast<ButtonAccessible*>(face), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button), face) << "made once, then kept";
    EXPECT_EQ(face->text(QAccessible::Name), "Play");
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->rect(), QRect(button->mapToGlobal(QPoint()), button->size()));
    ASSERT_NE(face->actionInterface(), nullptr);

    QAccessibleInterface* windowFace = QAccessible::queryAccessibleInterface(window.get());
    EXPECT_EQ(face->parent(), windowFace);
    EXPECT_EQ(windowFace->child(windowFace->indexOfChild(face)), face);
    const QPoint onSlider = QRect(slider->mapToGlobal(QPoint()), slider->size()).center();
    QAccessibleInterface* under = windowFace->childAt(onSlider.x(), onSlider.y());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->object(), slider);
    ASSERT_NE(under->valueInterface(), nullptr);
    EXPECT_EQ(under->valueInterface()->currentValue().toInt(), 40);

    // The face goes with the widget: its id names nothing after, and a new widget gets its own.
    const QAccessible::Id id = QAccessible::uniqueId(face);
    delete button;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    auto* another = new QPushButton(QStringLiteral("Pause"), window.get());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(another)->text(QAccessible::Name), "Pause");
    window.reset();
}

// A child that asks for its parent's face as it goes, as a reader's bridge may while a window
// closes.
class AskingChild final : public QWidget {
public:
    AskingChild(QWidget* parent, QAccessibleInterface*& asked) : QWidget(parent), asked_(asked) {}
    ~AskingChild() override { asked_ = QAccessible::queryAccessibleInterface(parentWidget()); }

private:
    QAccessibleInterface*& asked_;
};

// Qt's cache lets a widget's faces go as the widget tells of its end, before its children go: a face
// made for it after would stay in the cache naming a widget long gone.
TEST(PlainAccessible, AWidgetBeingDestroyedGetsNoNewFaceAsItsChildrenGo) {
    PlainAccessible::install();
    QAccessibleInterface* asked = nullptr;
    auto* window = new QWidget;
    new AskingChild(window, asked);
    ASSERT_NE(QAccessible::queryAccessibleInterface(window), nullptr);
    delete window;
    EXPECT_EQ(asked, nullptr);
}

// A window's menu, open, is its child in the tree a reader walks, with the window as its parent,
// and holds the keys until one of its items does.
TEST(PlainAccessible, AWindowsOpenMenuIsItsChildAndReadsFocusedUntilAnItemIs) {
    // The menu's own face (MenuAccessible) reads it; the window's lists it.
    PlainAccessible::install();
    MenuAccessible::install();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Sort"), &window);
    window.resize(300, 120);
    window.show();
    auto* menu = new QMenu(button);
    QAction* first = menu->addAction(QStringLiteral("Title"));
    menu->addAction(QStringLiteral("Artist"));
    QAccessibleInterface* windowFace = QAccessible::queryAccessibleInterface(&window);
    const int own = windowFace->childCount();

    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(menu->isVisible());
    QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(menu);
    ASSERT_EQ(windowFace->childCount(), own + 1);
    EXPECT_EQ(windowFace->child(own), menuFace);
    EXPECT_EQ(windowFace->indexOfChild(menuFace), own);
    EXPECT_EQ(menuFace->parent(), windowFace);
    EXPECT_EQ(menuFace->childCount(), 2);
    EXPECT_TRUE(menuFace->state().focused) << "opened by a click, no item chosen";
    menu->setActiveAction(first);
    EXPECT_FALSE(menuFace->state().focused) << "the item chosen holds the keys";

    menu->hide();
    EXPECT_EQ(windowFace->childCount(), own) << "a closed menu is no child";
}

}  // namespace
}  // namespace screen_pixels_test
}  // namespace tamsel
