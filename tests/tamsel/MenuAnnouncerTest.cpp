// A menu opened by a key starts on an item a reader can name (its checked choice, else its first
// usable one); one opened by a click starts on none, as the pointer chooses.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/MenuAnnouncer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace tamsel {
namespace menu_announcer_test {
namespace {

// A button whose click opens a menu below it, as the pages' sort button does.
struct MenuWindow {
    QWidget window;
    QPushButton* button;
    QMenu* menu;

    MenuWindow() {
        button = new QPushButton(QStringLiteral("Sort"), &window);
        button->setGeometry(20, 20, 100, 30);
        menu = new QMenu(&window);
        QObject::connect(button, &QPushButton::clicked, menu,
                         [this] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
        window.resize(240, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }
};

struct Case {
    const char* name;
    bool checkSecond;     // the second item is the checked choice of a group
    bool disableFirst;    // the first item can't be used
    bool separatorFirst;  // the menu opens with a separator
    const char* expected;
};

TEST(MenuAnnouncer, AMenuOpenedByAKeyStartsOnItsChoiceOrItsFirstUsableItem) {
    const Case cases[] = {
        {"plain", false, false, false, "First"},
        {"a checked choice", true, false, false, "Second"},
        {"a disabled first item", false, true, false, "Second"},
        {"a separator first", false, false, true, "First"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuAnnouncer announcer;
        qApp->installEventFilter(&announcer);
        MenuWindow w;
        if (c.separatorFirst) w.menu->addSeparator();
        auto* group = new QActionGroup(w.menu);
        for (const char* title : {"First", "Second", "Third"}) {
            QAction* action = w.menu->addAction(QString::fromUtf8(title));
            action->setCheckable(c.checkSecond);
            group->addAction(action);
        }
        if (c.checkSecond) w.menu->actions().at(c.separatorFirst ? 2 : 1)->setChecked(true);
        if (c.disableFirst) w.menu->actions().at(0)->setEnabled(false);

        QTest::keyClick(w.button, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.menu->isVisible(); }));
        ASSERT_NE(w.menu->activeAction(), nullptr);
        EXPECT_EQ(w.menu->activeAction()->text().toStdString(), c.expected);
        w.menu->hide();
        qApp->removeEventFilter(&announcer);
    }
}

TEST(MenuAnnouncer, AMenuOpenedByAClickStartsOnNoItem) {
    MenuAnnouncer announcer;
    qApp->installEventFilter(&announcer);
    MenuWindow w;
    w.menu->addAction(QStringLiteral("First"));
    // A key pressed before the click does not make the click's menu a keyed one.
    QTest::keyClick(w.button, Qt::Key_Tab);
    QTest::mouseClick(w.button, Qt::LeftButton, {}, w.button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.menu->isVisible(); }));
    EXPECT_EQ(w.menu->activeAction(), nullptr);
    w.menu->hide();
    qApp->removeEventFilter(&announcer);
}

}  // namespace
}  // namespace menu_announcer_test
}  // namespace tamsel
