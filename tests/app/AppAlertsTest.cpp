// Every alert of the program answered as a user answers it, in the real window over the launched
// demo model: a button clicked with the mouse, Return, Escape and a screen reader's Press, and the
// stored outcome read afterwards (a setting on, a playlist gone, the error cleared).
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>

#include <algorithm>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/preferences/MusicPane.h"
#include "Lorvane/preferences/PreferencesOpener.h"
#include "Lorvane/preferences/PreferencesView.h"
#include "Lorvane/sidebar/SessionSidebar.h"
#include "Lorvane/window/SessionWindow.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/SwitchToggle.h"
#include "support/WidgetRender.h"

namespace lorvane::testing {
namespace app_alerts_test {
namespace {

// How the user answers: the mouse on a button, a key on the alert, or a reader's Press on a button.
enum class Way { click, returnKey, escape, press };

const char* nameOf(Way way) {
    switch (way) {
        case Way::click: return "a click on";
        case Way::returnKey: return "Return, the default being";
        case Way::escape: return "Escape, the escape button being";
        case Way::press: return "a reader's Press on";
    }
    return "";
}

QAbstractButton* buttonNamed(QMessageBox& alert, const QString& text) {
    const QList<QAbstractButton*> buttons = alert.buttons();
    const auto found = std::find_if(buttons.begin(), buttons.end(),
                                    [&](QAbstractButton* button) { return button->text() == text; });
    return found == buttons.end() ? nullptr : *found;
}

// Qt's accessible button presses as a click shown for a moment, which ends on the button's own
// timer; the test ends it at once rather than wait for it.
void pressAsAReader(QAbstractButton& button) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    for (const QAbstractEventDispatcher::TimerInfo& timer : QAbstractEventDispatcher::instance()->registeredTimers(&button)) {
        QTimerEvent ended(timer.timerId);
        QCoreApplication::sendEvent(&button, &ended);
    }
}

class AppAlertsTest : public AppFixture {
protected:
    // The queued events, and the alerts closed and deleted later.
    static void events() {
        test::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(AppAlertsTest, EachAnswerDoesWhatItsButtonSaysHoweverItIsGiven) {
    auto model = makeModel();
    launch(*model);
    MainWindow window;
    AppWindow content(window, *model);
    window.show();
    test::layOut(window, MainWindow::defaultSize);
    events();
    auto* sidebar = window.findChild<SessionSidebar*>();
    auto* session = window.findChild<SessionWindow*>();
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(session, nullptr);
    AppPreferences preferences(*model);
    preferences.opener().open(PreferencesPaneID::music);
    PreferencesView* settings = preferences.opener().view();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->musicPane(), nullptr);

    // Each alert: how it is brought up over a fresh state, its action's button, whether the
    // stored state is the action's outcome, and what the control that asked shows of it.
    struct Alert {
        const char* name;
        QString action;
        std::function<QMessageBox*()> open;
        std::function<bool()> acted;
        std::function<bool()> shown = nullptr;
    };
    const auto sharing = [&](bool likes) {
        return Alert{
            likes ? "the likes consent" : "the dislikes consent", QStringLiteral("Enable future changes"),
            [&, likes]() -> QMessageBox* {
                AppSettings off = model->userData().settings();
                off.syncLikes = off.syncDislikes = false;
                preferences.host().changeSettings(off);
                events();
                MusicPane& pane = *settings->musicPane();
                (likes ? pane.likesRow() : pane.dislikesRow())->toggle()->click();
                return settings->consentAlert();
            },
            [&, likes] {
                const AppSettings stored = model->userData().settings();
                // Only the asked setting turns on.
                return likes ? stored.syncLikes && !stored.syncDislikes : stored.syncDislikes && !stored.syncLikes;
            },
            [&, likes] {
                MusicPane& pane = *settings->musicPane();
                return (likes ? pane.likesRow() : pane.dislikesRow())->toggle()->isChecked();
            }};
    };
    std::string playlist;
    const Alert deletion{
        "the playlist's delete confirmation", QStringLiteral("Delete"),
        [&]() -> QMessageBox* {
            playlist = "Road " + std::to_string(model->userData().snapshot().playlists.size());
            if (!model->collections().createPlaylist(playlist)) return nullptr;
            events();
            for (const LocalPlaylist& made : model->userData().snapshot().playlists) {
                if (made.name == playlist) sidebar->confirmDelete(made);
            }
            return sidebar->deleteConfirmation();
        },
        [&] {
            flushWrites();
            const auto& stored = storedSnapshot(model->container()).playlists;
            return std::none_of(stored.begin(), stored.end(), [&](const LocalPlaylist& kept) { return kept.name == playlist; });
        }};
    const Alert error{
        "the window's error alert", QStringLiteral("OK"),
        [&]() -> QMessageBox* {
            model->state().setErrorMessage("The store could not be opened.");
            events();
            return session->alert();
        },
        [&] { return !model->state().errorMessage().has_value(); }};
    const Alert likes = sharing(true);
    const Alert dislikes = sharing(false);

    const struct {
        const Alert& alert;
        Way way;
        // The button clicked or pressed; none for a key.
        QString button;
        bool acts;
    } cases[] = {
        {likes, Way::click, "Enable future changes", true},
        {likes, Way::returnKey, {}, true},
        {likes, Way::press, "Enable future changes", true},
        {likes, Way::click, "Cancel", false},
        {likes, Way::press, "Cancel", false},
        {likes, Way::escape, {}, false},
        {dislikes, Way::click, "Enable future changes", true},
        {dislikes, Way::returnKey, {}, true},
        {dislikes, Way::press, "Enable future changes", true},
        {dislikes, Way::escape, {}, false},
        {deletion, Way::click, "Delete", true},
        {deletion, Way::press, "Delete", true},
        // Deleting takes a deliberate choice of "Delete": Return keeps the playlist.
        {deletion, Way::returnKey, {}, false},
        {deletion, Way::click, "Cancel", false},
        {deletion, Way::escape, {}, false},
        {error, Way::click, "OK", true},
        {error, Way::returnKey, {}, true},
        {error, Way::press, "OK", true},
        {error, Way::escape, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.alert.name) + ": " + nameOf(c.way) + " " +
                     (c.button.isEmpty() ? std::string("its button") : c.button.toStdString()));
        QPointer<QMessageBox> alert = c.alert.open();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->isVisible());
        ASSERT_NE(buttonNamed(*alert, c.alert.action), nullptr);
        ASSERT_FALSE(c.alert.acted()) << "before the answer";
        switch (c.way) {
            case Way::click: {
                QAbstractButton* button = buttonNamed(*alert, c.button);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
            case Way::returnKey:
                QTest::keyClick(alert, Qt::Key_Return);
                break;
            case Way::escape:
                QTest::keyClick(alert, Qt::Key_Escape);
                break;
            case Way::press: {
                QAbstractButton* button = buttonNamed(*alert, c.button);
                ASSERT_NE(button, nullptr);
                pressAsAReader(*button);
                break;
            }
        }
        events();
        EXPECT_TRUE(alert.isNull() || !alert->isVisible()) << "the alert closes";
        EXPECT_EQ(c.alert.acted(), c.acts);
        if (c.alert.shown) {
            EXPECT_EQ(c.alert.shown(), c.acts) << "the switch reads the stored value";
        }
    }
    EXPECT_EQ(settings->enabling(), std::nullopt) << "no request outlives its alert";
}

}  // namespace
}  // namespace app_alerts_test
}  // namespace lorvane::testing
