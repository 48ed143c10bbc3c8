// A switch shows the value its owner keeps: a click, the space key and a screen reader's toggle
// all ask the owner once, and what the switch shows and a reader hears is the value kept, whether
// the owner took the change or refused it. Kit windows read as windows; a disclosure button reads
// whether its part is expanded.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/FixedWindow.h"
#include "TamselUI/KitAccessible.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/SwitchToggle.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QTest>

#include <vector>

namespace tamsel {
namespace stored_toggle_test {
namespace {

enum class Gesture { click, key, reader };

void perform(Gesture gesture, QAbstractButton& button) {
    switch (gesture) {
        case Gesture::click: QTest::mouseClick(&button, Qt::LeftButton); break;
        case Gesture::key: QTest::keyClick(&button, Qt::Key_Space); break;
        case Gesture::reader: {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
            ASSERT_NE(face, nullptr);
            ASSERT_NE(face->actionInterface(), nullptr);
            ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            break;
        }
    }
}

TEST(StoredToggle, EveryGestureAsksOnceAndTheSwitchShowsTheValueKept) {
    KitAccessible::install();
    const struct {
        Gesture gesture;
        bool takes;
    } cases[] = {{Gesture::click, true},  {Gesture::key, true},  {Gesture::reader, true},
                 {Gesture::click, false}, {Gesture::key, false}, {Gesture::reader, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gesture " << int(c.gesture) << (c.takes ? ", taken" : ", refused"));
        bool kept = false;
        std::vector<bool> asked;
        test::Hosted hosted;
        auto* row = hosted.add(new PreferencesToggleRow(
            QStringLiteral("Sync likes"), std::nullopt,
            Binding<bool>{[&kept] { return kept; }, [&kept, &asked, takes = c.takes](const bool& value) {
                              asked.push_back(value);
                              if (takes) kept = value;
                          }}));
        SwitchToggle* toggle = row->toggle();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::CheckBox);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Sync likes"));
        EXPECT_TRUE(face->state().checkable);
        EXPECT_FALSE(face->state().checked);

        perform(c.gesture, *toggle);
        EXPECT_EQ(asked, std::vector<bool>{true});
        EXPECT_EQ(kept, c.takes);
        EXPECT_EQ(toggle->isChecked(), c.takes);
        EXPECT_EQ(face->state().checked, c.takes);

        // And back: the next gesture asks for the other value of what is kept.
        asked.clear();
        perform(c.gesture, *toggle);
        EXPECT_EQ(asked, std::vector<bool>{!c.takes});
        EXPECT_FALSE(kept);
        EXPECT_EQ(face->state().checked, false);
    }
}

TEST(StoredToggle, ADisabledSwitchOffersNoActionAndIgnoresOne) {
    KitAccessible::install();
    int asks = 0;
    test::Hosted hosted;
    auto* row = hosted.add(new PreferencesToggleRow(QStringLiteral("Import"), std::nullopt,
                                                    Binding<bool>{[] { return false; }, [&asks](const bool&) { ++asks; }}));
    row->toggle()->setEnabled(false);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row->toggle());
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(asks, 0);
}

TEST(KitAccessible, AKitWindowReadsAsAWindowWithItsTitle) {
    KitAccessible::install();
    FixedWindow host(true, true, true);
    FixedNativeWindow* window =
        host.makeWindow(QStringLiteral("Settings"), [] {}, [] { return new QLabel(QStringLiteral("pane")); }, 300);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Settings"));
}

// A reader hears a disclosure as expandable, expanded or collapsed as its part shows, and presses it
// as a click; a name given before it was marked (which made Qt read it as a plain button) changes
// nothing of that.
TEST(Disclosure, ReadsWhetherItsPartIsExpanded) {
    KitAccessible::install();
    KitButton button;
    button.setAccessibleName(QStringLiteral("Cache details"));
    KitAccessible::setExpanded(button, false);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Cache details"));
    EXPECT_TRUE(face->state().expandable);
    EXPECT_TRUE(face->state().collapsed);
    EXPECT_FALSE(face->state().expanded);
    KitAccessible::setExpanded(button, true);
    EXPECT_TRUE(face->state().expanded);
    EXPECT_FALSE(face->state().collapsed);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace stored_toggle_test
}  // namespace tamsel
