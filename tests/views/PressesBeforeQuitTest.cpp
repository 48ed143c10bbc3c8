// A quit lands a press that only waits out its shown click (a reader's Press of a button Qt's own
// face reads, an alert's) once, before the windows close, and leaves a press held by the pointer
// or a key to its release; the window's own buttons, whose face clicks at once, leave it nothing.
#include <gtest/gtest.h>

#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/PressesBeforeQuit.h"
#include "Lorvane/views/SessionAlertButton.h"
#include "Lorvane/views/SessionButton.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <functional>
#include <string>

namespace lorvane {
namespace presses_before_quit_test {
namespace {

struct Case {
    std::string name;
    // The window's own button (a sheet's), else an alert's.
    bool windowButton;
    std::function<void(QAbstractButton&)> press;
    int clicksBeforeQuit;
    int clicksAtQuit;
};

void readerAction(QAbstractButton& button, const QString& action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(action);
}

TEST(PressesBeforeQuit, AQuitLandsAShownClickOnceAndLeavesAHeldPressToItsRelease) {
    // The faces the program reads its buttons with.
    PaintedItemsAccessible::install();
    const auto readerPress = [](QAbstractButton& b) { readerAction(b, QAccessibleActionInterface::pressAction()); };
    const Case cases[] = {
        {"a reader's Press of an alert's button", false, readerPress, 0, 1},
        {"a reader's Press of the window's own button", true, readerPress, 1, 0},
        {"the pointer held down", false, [](QAbstractButton& b) { QTest::mousePress(&b, Qt::LeftButton, {}, b.rect().center()); }, 0, 0},
        {"Space held down", false, [](QAbstractButton& b) { QTest::keyPress(&b, Qt::Key_Space); }, 0, 0},
        {"nothing pressed", false, [](QAbstractButton&) {}, 0, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PressesBeforeQuit presses;
        // A sheet a click confirms and a quit closes: the click must come while it is open.
        QDialog sheet;
        auto* layout = new QVBoxLayout(&sheet);
        QAbstractButton* button = nullptr;
        if (each.windowButton) {
            button = new SessionButton(QStringLiteral("Delete Lorvane data"), SessionButton::Style::action, {}, &sheet);
        } else {
            button = new SessionAlertButton(QStringLiteral("Delete"), true, &sheet);
        }
        layout->addWidget(button);
        sheet.show();
        button->setFocus();
        int clicks = 0;
        bool openAtClick = false;
        QObject::connect(button, &QAbstractButton::clicked, &sheet, [&] {
            ++clicks;
            openAtClick = sheet.isVisible();
        });
        each.press(*button);
        EXPECT_EQ(clicks, each.clicksBeforeQuit) << "clicks before the quit";
        // The quit as QCoreApplication::quit sends it: the windows close in its handling.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        EXPECT_EQ(clicks, each.clicksBeforeQuit + each.clicksAtQuit);
        if (clicks > 0) {
            EXPECT_TRUE(openAtClick) << "the click came after the sheet was closed";
            // No shown click is left to come a second time.
            EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(button).isEmpty());
            EXPECT_FALSE(button->isDown());
        }
    }
}

}  // namespace
}  // namespace presses_before_quit_test
}  // namespace lorvane
