// The preferences window over the application model: opening on a pane, the appearance choice,
// the rating consent, the Storage pane and its reset sheet, the Data pane's counts, the notices
// above the pane, and the listening-history switch.
#include <gtest/gtest.h>

#include "preferences/PreferencesFixture.h"

#include "Lorvane/app/AppWindowModel.h"
#include "Lorvane/preferences/DataPane.h"
#include "Lorvane/preferences/GeneralPane.h"
#include "Lorvane/preferences/ListeningHistoryPreference.h"
#include "Lorvane/preferences/MusicPane.h"
#include "Lorvane/preferences/PreferencesAppearance.h"
#include "Lorvane/preferences/ResetDataSheet.h"
#include "Lorvane/preferences/StoragePane.h"
#include "Lorvane/storage/SettingsStore.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionSheet.h"
#include "TamselUI/Environment.h"
#include "TamselUI/InlineNotice.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesChrome.h"
#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/TextStyle.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>

#include <algorithm>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace lorvane::testing {
namespace preferences_view_test {
namespace {

class PreferencesViewTest : public PreferencesFixture {};

// The alert's button of that text, as the user finds it.
QAbstractButton* alertButton(QMessageBox& alert, const char* text) {
    for (QAbstractButton* button : alert.buttons()) {
        if (button->text() == QLatin1String(text)) return button;
    }
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

TEST_F(PreferencesViewTest, OneWindowReusedAndShownOnTheAskedPane) {
    PreferencesOpener& opener = preferences->opener();
    opener.open();
    QWidget* window = opener.window().window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Settings");
    EXPECT_NE(opener.view()->generalPane(), nullptr);

    opener.open(PreferencesPaneID::music);
    EXPECT_EQ(opener.window().window(), window);
    EXPECT_EQ(preferences->navigation().pane(), PreferencesPaneID::music);
    EXPECT_NE(opener.view()->musicPane(), nullptr);
    EXPECT_EQ(opener.view()->layout()->header()->text(), "Apple Music");

    // The user picks Storage; the menu's opening keeps it.
    opener.view()->layout()->rows()[3]->click();
    window->close();
    opener.open();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(preferences->navigation().pane(), PreferencesPaneID::storage);
    EXPECT_NE(opener.view()->storagePane(), nullptr);
}

// Reopened, the window starts as it first did: the keys on its first control, not on the one used
// last before it closed.
TEST_F(PreferencesViewTest, AReopenedWindowStartsOnItsFirstControl) {
    PreferencesOpener& opener = preferences->opener();
    opener.open();
    QWidget* window = opener.window().window();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    test::settle();
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr) << "the first opening gives the keys to no control";
    ASSERT_TRUE(window->isAncestorOf(first));
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), first);
    window->close();
    test::settle();

    opener.open();
    QApplication::setActiveWindow(window);
    test::settle();
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(PreferencesViewTest, TheWindowIsAsWideAsItsChromeAndALongPaneScrollsBesideTheList) {
    PreferencesOpener& opener = preferences->opener();
    opener.open(PreferencesPaneID::music);
    QWidget* window = opener.window().window();
    ASSERT_NE(window, nullptr);
    test::settle();
    EXPECT_EQ(window->width(), tamsel::PreferencesPaneLayout::width);
    window->close();

    // A view shorter than its pane, as in a window on a short screen.
    PreferencesView view(parts(), PreferencesPaneID::music);
    const int height = 560;
    ASSERT_GT(view.sizeHint().height(), height);
    test::layOut(view, QSize(tamsel::PreferencesPaneLayout::width, height));
    EXPECT_EQ(view.height(), height);
    QScrollArea* pane = view.layout()->contentScroll();
    ASSERT_GT(pane->verticalScrollBar()->maximum(), 0);

    // Scrolling the pane leaves the list where it was.
    QWidget& list = *view.layout()->rows().front();
    const QPoint before = list.mapTo(&view, QPoint(0, 0));
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    test::settle();
    EXPECT_EQ(list.mapTo(&view, QPoint(0, 0)), before);
    EXPECT_GT(list.visibleRegion().boundingRect().height(), 0);
}

TEST_F(PreferencesViewTest, OneSpacingPerLevelWhateverRoomThePaneHas) {
    // No notice above the pane.
    model->state().setStatusMessage(std::nullopt);
    model->state().clearErrorMessage();
    deliver();
    PreferencesView view(parts());
    for (const PreferencesPaneID pane : allPreferencesPanes) {
        preferences->navigation().setPane(pane);
        view.refresh();
        for (const int height : {0, 2400}) {
            // Its own height, and far more than the pane needs.
            test::layOut(view, height == 0 ? QSize() : QSize(768, height));
            const std::string name = rawValue(pane).toStdString() + " at " + std::to_string(height);
            const auto in = [&view](const QWidget& widget) { return test::geometryIn(widget, view); };
            // Where a label's lines end: a label taller than its text shows a gap its frame hides.
            const auto textBottom = [&in](const QLabel& label) {
                return in(label).top() + label.heightForWidth(label.width()) - 1;
            };
            QList<tamsel::PreferencesGroup*> groups = view.findChildren<tamsel::PreferencesGroup*>();
            std::sort(groups.begin(), groups.end(), [&](auto* a, auto* b) { return in(*a).top() < in(*b).top(); });
            ASSERT_FALSE(groups.empty()) << name;
            EXPECT_EQ(in(*groups[0]).top() - in(*view.layout()->header()).bottom() - 1, 32) << name << ": header";
            for (qsizetype i = 0; i < groups.size(); ++i) {
                EXPECT_EQ(in(*groups[i]->card()).top() - textBottom(*groups[i]->titleLabel()) - 1, 8)
                    << name << ": " << groups[i]->titleLabel()->text().toStdString();
                if (i > 0) {
                    EXPECT_EQ(in(*groups[i]).top() - in(*groups[i - 1]->card()).bottom() - 1, 32)
                        << name << ": before " << groups[i]->titleLabel()->text().toStdString();
                }
            }
            std::vector<std::pair<QLabel*, QLabel*>> titled;
            for (auto* row : view.findChildren<tamsel::PreferencesToggleRow*>()) titled.emplace_back(row->titleLabel(), row->noteLabel());
            for (auto* row : view.findChildren<tamsel::PreferencesRow*>()) titled.emplace_back(row->titleLabel(), row->noteLabel());
            for (const auto& [title, note] : titled) {
                if (note == nullptr || !note->isVisibleTo(&view)) continue;
                EXPECT_EQ(in(*note).top() - textBottom(*title) - 1, 4) << name << ": " << title->text().toStdString();
            }
        }
    }
}

TEST_F(PreferencesViewTest, EveryPaneFitsItsWindowExactlyAndScrollsOnAShortScreenWithoutSqueezingARow) {
    // Each row keeps at least the height it needs at its least: a row whose text wraps its
    // height for its width, any other its minimum. Nothing is drawn over its neighbour or cut.
    const auto expectNoSqueeze = [](const PreferencesView& view, const std::string& name) {
        for (const tamsel::PreferencesGroup* group : view.findChildren<tamsel::PreferencesGroup*>()) {
            for (const QWidget* row : group->card()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!row->isVisibleTo(&view)) continue;
                const int needed = row->hasHeightForWidth() ? row->heightForWidth(row->width()) : row->minimumSizeHint().height();
                EXPECT_GE(row->height(), needed)
                    << name << ": " << row->metaObject()->className() << " in " << group->titleLabel()->text().toStdString();
            }
        }
    };
    model->state().setStatusMessage(std::nullopt);
    model->state().clearErrorMessage();
    deliver();
    for (const PreferencesPaneID pane : allPreferencesPanes) {
        for (const bool details : {false, true}) {
            if (details && pane != PreferencesPaneID::storage) continue;
            const std::string name = rawValue(pane).toStdString() + (details ? " with its details" : "");
            PreferencesView view(parts(), pane);
            test::layOut(view);
            if (details) view.storagePane()->disclosure()->click();
            deliver();
            test::layOut(view);
            const int natural = tamsel::PreferencesChrome::topInset + tamsel::PreferencesChrome::bottomInset +
                                view.layout()->naturalHeight();
            // The window asks for the whole pane; the screen decides how much of it it gets.
            EXPECT_EQ(view.sizeHint().height(), natural) << name;
            expectNoSqueeze(view, name + " in its window");
            // At the height the window takes: the whole pane, no scroll bar, and no room left
            // under its last group beyond the window's own margin.
            EXPECT_EQ(view.layout()->contentScroll()->verticalScrollBar()->maximum(), 0) << name;
            QList<tamsel::PreferencesGroup*> groups = view.findChildren<tamsel::PreferencesGroup*>();
            ASSERT_FALSE(groups.empty()) << name;
            int bottom = 0;
            for (const auto* group : groups) bottom = std::max(bottom, test::geometryIn(*group->card(), view).bottom());
            EXPECT_EQ(view.height() - 1 - bottom, tamsel::PreferencesChrome::bottomInset) << name;

            // A screen too short for the pane: it scrolls, and its rows keep their height.
            test::layOut(view, QSize(tamsel::PreferencesPaneLayout::width, 420));
            expectNoSqueeze(view, name + " at 420");
        }
    }
}

TEST_F(PreferencesViewTest, TheCommandReadsSettingsWithAnEllipsisOnCtrlComma) {
    QWidget window;
    preferences->attach(&window);
    QAction* command = preferences->command();
    EXPECT_EQ(command->text(), QString::fromUtf8("Settings…"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_TRUE(window.actions().contains(command));
    command->trigger();
    ASSERT_NE(preferences->opener().window().window(), nullptr);
    EXPECT_TRUE(preferences->opener().window().window()->isVisible());
}

TEST_F(PreferencesViewTest, ChoosingABackgroundStoresItAndRetintsTheWindowAndClickingTheCurrentOneSavesNothing) {
    PreferencesView view(parts());
    auto& buttons = view.generalPane()->appearance()->buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // At the window's width every name is whole at the same title 3 size ("No background" is
    // wider than a quarter of the pane: the four stand two to a line), each line's choices level.
    test::layOut(view);
    const QFont title3 = tamsel::textStyleFont(tamsel::TextStyle::title3);
    for (const AppearanceChoiceButton* button : buttons) {
        EXPECT_EQ(button->caption().font, title3) << button->choice().title.toStdString();
        EXPECT_EQ(button->caption().text, button->choice().title);
    }
    EXPECT_EQ(buttons[0]->y(), buttons[1]->y());
    EXPECT_EQ(buttons[2]->y(), buttons[3]->y());
    EXPECT_EQ(buttons[1]->caption().text, "Aurora");
    QSignalSpy saved(&model->userData(), &UserData::settingsChanged);
    buttons[0]->click();  // "No background", already chosen
    EXPECT_EQ(saved.count(), 0);

    buttons[3]->click();
    EXPECT_EQ(model->userData().settings().background, AppBackground::jade);
    deliver();
    EXPECT_TRUE(buttons[3]->choice().selected);
    EXPECT_FALSE(buttons[0]->choice().selected);
    EXPECT_EQ(view.layout()->accent(), QColor(143, 205, 161));
    EXPECT_EQ(view.layout()->rows()[1]->symbolColor(), QColor(143, 205, 161));
}

// A larger type size widens the list of panes and the window rather than cut a pane's name, and
// sets the backgrounds fewer to a line rather than cut theirs, at the default size as well.
TEST_F(PreferencesViewTest, NamesStayWholeAtEveryTypeSize) {
    const struct {
        double scale;
        bool widens;
    } cases[] = {{1.0, false}, {28.0 / 17, true}, {53.0 / 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        PreferencesView view(parts());
        tamsel::EnvironmentHost::change(&view, [&c](tamsel::Environment& values) { values.typeScale = c.scale; });
        auto& buttons = view.generalPane()->appearance()->buttons();
        for (AppearanceChoiceButton* button : buttons) {
            button->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3, c.scale));
        }
        // As its window does: the view shows, tells the width it can take at the type size, and
        // is given it.
        test::layOut(view);
        test::layOut(view, view.sizeHint());
        const int width = view.layout()->windowWidth();
        EXPECT_EQ(width > tamsel::PreferencesPaneLayout::width, c.widens);
        EXPECT_EQ(view.width(), width);
        for (const tamsel::PreferencesPaneRow* row : view.layout()->rows()) {
            EXPECT_EQ(row->titleLabel()->text(), row->pane().title);
            EXPECT_LE(row->naturalWidth(c.scale), row->width());
        }
        for (const AppearanceChoiceButton* button : buttons) {
            EXPECT_EQ(button->caption().text, button->choice().title);
        }
    }
}

TEST_F(PreferencesViewTest, RatingSyncWaitsForConsentAndChangesOnlyItsOwnSetting) {
    PreferencesView view(parts(), PreferencesPaneID::music);
    MusicPane* pane = view.musicPane();
    ASSERT_NE(pane, nullptr);
    const AppSettings before = model->userData().settings();

    pane->likesRow()->toggle()->click();
    EXPECT_EQ(view.enabling(), TrackAffinity::liked);
    EXPECT_EQ(model->userData().settings(), before);
    EXPECT_FALSE(pane->likesRow()->toggle()->isChecked());
    ASSERT_NE(view.consentAlert(), nullptr);
    alertButton(*view.consentAlert(), "Cancel")->click();
    EXPECT_EQ(view.enabling(), std::nullopt);
    EXPECT_EQ(model->userData().settings(), before);

    pane->dislikesRow()->toggle()->click();
    alertButton(*view.consentAlert(), "Enable future changes")->click();
    EXPECT_TRUE(model->userData().settings().syncDislikes);
    EXPECT_EQ(model->userData().settings().syncLikes, before.syncLikes);
    EXPECT_EQ(model->userData().settings().importLibrary, before.importLibrary);
    deliver();
    EXPECT_TRUE(pane->dislikesRow()->toggle()->isChecked());

    // Turning it off needs no consent.
    pane->dislikesRow()->toggle()->click();
    EXPECT_FALSE(model->userData().settings().syncDislikes);
    EXPECT_EQ(view.enabling(), std::nullopt);
}

// The consent alert is drawn as the window's other alerts are, and opens with the keys on its
// accepting button every time, a Cancel by the keyboard before included: Return then enables.
TEST_F(PreferencesViewTest, TheConsentAlertOpensOnItsAcceptingButtonEachTime) {
    PreferencesView view(parts(), PreferencesPaneID::music);
    view.show();
    MusicPane* pane = view.musicPane();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        pane->likesRow()->toggle()->click();
        QMessageBox* alert = view.consentAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->palette().color(QPalette::Window), SessionSheet::ground());
        EXPECT_TRUE(alert->autoFillBackground());
        QAbstractButton* enable = alertButton(*alert, "Enable future changes");
        QAbstractButton* cancel = alertButton(*alert, "Cancel");
        EXPECT_EQ(alert->defaultButton(), enable);
        ASSERT_EQ(alert->focusWidget(), enable);
        if (round == 2) {
            QTest::keyClick(alert->focusWidget(), Qt::Key_Return);
            break;
        }
        // Tab to Cancel and press it with Return.
        for (int tab = 0; tab < 4 && alert->focusWidget() != cancel; ++tab) QTest::keyClick(alert->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(alert->focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_FALSE(alert->isVisible());
        EXPECT_FALSE(model->userData().settings().syncLikes);
    }
    EXPECT_TRUE(model->userData().settings().syncLikes);
}

TEST_F(PreferencesViewTest, TheListeningHistorySwitchStoresTheChoiceAndDismissesTheNotice) {
    PreferencesView view(parts(), PreferencesPaneID::music);
    tamsel::PreferencesToggleRow* row = view.musicPane()->listeningHistory()->toggleRow();
    row->toggle()->click();
    EXPECT_TRUE(model->userData().settings().contributesToListeningHistory);
    EXPECT_TRUE(model->userData().settingsEnvelope().listeningHistoryNoticeDismissed);
    deliver();
    EXPECT_TRUE(row->toggle()->isChecked());
}

// A screen reader's toggle is a click: a background is a radio button checked once the model has
// stored and published it; a switch whose change waits for consent stays off, one that stores at
// once reads on once the settings are published.
TEST_F(PreferencesViewTest, AReadersToggleStoresWhatAClickStoresAndReadsTheStoredValue) {
    PaintedItemsAccessible::install();
    const auto toggle = [](QWidget* control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        EXPECT_NE(face, nullptr);
        if (face != nullptr) face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        return face;
    };
    {
        PreferencesView view(parts());
        auto& buttons = view.generalPane()->appearance()->buttons();
        for (AppearanceChoiceButton* button : buttons) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::RadioButton);
            EXPECT_EQ(face->state().checked, button->choice().theme == AppBackground::none) << button->choice().title.toStdString();
        }
        QAccessibleInterface* aurora = toggle(buttons[1]);
        EXPECT_EQ(model->userData().settings().background, AppBackground::aurora);
        deliver();
        EXPECT_TRUE(aurora->state().checked);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(buttons[0])->state().checked);
        QSignalSpy saved(&model->userData(), &UserData::settingsChanged);
        toggle(buttons[1]);
        EXPECT_EQ(saved.count(), 0) << "the stored choice again saves nothing";
        EXPECT_TRUE(aurora->state().checked);
    }
    PreferencesView view(parts(), PreferencesPaneID::music);
    const AppSettings before = model->userData().settings();
    QAccessibleInterface* likes = toggle(view.musicPane()->likesRow()->toggle());
    EXPECT_NE(view.consentAlert(), nullptr);
    EXPECT_EQ(model->userData().settings(), before);
    EXPECT_FALSE(likes->state().checked) << "consent not given yet";
    alertButton(*view.consentAlert(), "Cancel")->click();
    deliver();
    EXPECT_FALSE(likes->state().checked);

    QAccessibleInterface* history = toggle(view.musicPane()->listeningHistory()->toggleRow()->toggle());
    EXPECT_TRUE(model->userData().settings().contributesToListeningHistory);
    deliver();
    EXPECT_TRUE(history->state().checked);
}

// With the settings refusing writes, a switch pressed in Settings keeps its stored value, and the
// refusal is told over the Settings window, where the user acted, naming the setting and what was
// refused above the error's own message; the main window shows no alert for it. Once Settings is
// not on screen, a refusal is the main window's to tell.
TEST_F(PreferencesViewTest, ARefusedSwitchIsToldOverSettingsNamingTheSetting) {
    PaintedItemsAccessible::install();
    AppWindowModel mainWindow(AppWindowModel::Parts{.state = model->state(),
                                                    .userData = model->userData(),
                                                    .library = model->library(),
                                                    .navigation = model->navigation(),
                                                    .explore = model->explore(),
                                                    .executor = model->executor()});
    // A folder stands where the settings' suite file goes: every write of it fails.
    bool blocked = false;
    for (const auto& entry : std::filesystem::directory_iterator(model->container().preferences)) {
        if (!entry.is_regular_file() ||
            test::ScratchFolder::read(entry.path()).find(SettingsStore::defaultsKey) == std::string::npos) {
            continue;
        }
        std::filesystem::remove(entry.path());
        test::ScratchFolder::write(entry.path() / "blocker", "");
        blocked = true;
    }
    ASSERT_TRUE(blocked);
    PreferencesOpener& opener = preferences->opener();
    opener.open(PreferencesPaneID::music);
    PreferencesView& view = *opener.view();
    const AppSettings before = model->userData().settings();
    const auto written = [&] {
        executor.runUntilIdle();
        deliver();
    };
    const std::string refusal = "\n\nThe file couldn’t be read or written.";

    struct Case {
        const char* name;
        std::function<void()> press;
        std::string sentence;
    };
    const Case cases[] = {
        {"a click on the history switch",
         [&] { view.musicPane()->listeningHistory()->toggleRow()->toggle()->click(); },
         "“Contribute to Apple Music listening history” stays off: turning it on could not be saved."},
        {"a reader's Toggle on the import switch",
         [&] {
             QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.musicPane()->importRow()->toggle());
             ASSERT_NE(face, nullptr);
             face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         },
         before.importLibrary ? "“Import my Apple Music library” stays on: turning it off could not be saved."
                              : "“Import my Apple Music library” stays off: turning it on could not be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        written();
        EXPECT_EQ(model->userData().settings(), before);
        QMessageBox* alert = view.refusedSettingAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->parentWidget(), opener.window().window());
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), "Something went wrong");
        EXPECT_EQ(alert->informativeText().toStdString(), c.sentence + refusal);
        EXPECT_EQ(mainWindow.errorMessage(), std::nullopt);
        ASSERT_NE(alert->defaultButton(), nullptr);
        alert->defaultButton()->click();
        deliver();
        EXPECT_EQ(model->state().errorMessage(), std::nullopt);
        EXPECT_EQ(view.refusedSettingAlert(), nullptr);
    }

    opener.window().window()->close();
    view.musicPane()->listeningHistory()->toggleRow()->toggle()->click();
    written();
    EXPECT_EQ(view.refusedSettingAlert(), nullptr);
    EXPECT_EQ(mainWindow.errorMessage(), "The file couldn’t be read or written.");
}

// On the smallest screen at twice the pixels (683x384 points) and at 960x540 every pane is laid
// out inside its window: no text runs past its edge, and the pane's scroll bar stands in it.
TEST_F(PreferencesViewTest, EveryPaneLiesInsideAWindowTheScreenHoldsNarrowerThanItWants) {
    struct Room {
        const char* what;
        QSize window;
    };
    const Room rooms[] = {
        {"the least room", {683, 384}},
        {"960x540", {std::min(960, tamsel::PreferencesPaneLayout::width), 540}},
    };
    for (const Room& room : rooms) {
        for (const PreferencesPaneID pane : allPreferencesPanes) {
            const std::string name = rawValue(pane).toStdString() + " at " + room.what;
            PreferencesView view(parts(), pane);
            test::layOut(view, room.window);
            EXPECT_EQ(view.width(), room.window.width()) << name;
            const QRect inside = view.rect();
            QScrollBar* bar = view.layout()->contentScroll()->verticalScrollBar();
            EXPECT_GT(bar->maximum(), 0) << name << ": a pane taller than the window scrolls";
            EXPECT_TRUE(inside.contains(test::geometryIn(*bar, view))) << name << ": its scroll bar";
            for (const QWidget* shown : view.layout()->content()->findChildren<QWidget*>()) {
                if (!shown->isVisibleTo(&view) || !(qobject_cast<const QLabel*>(shown) || qobject_cast<const QAbstractButton*>(shown))) {
                    continue;
                }
                const QRect at = test::geometryIn(*shown, view);
                EXPECT_LE(at.right(), inside.right()) << name << ": " << shown->metaObject()->className() << " "
                                                      << shown->accessibleName().toStdString();
                // A line that does not wrap is as wide as its text: none cut mid-word.
                if (const auto* label = qobject_cast<const QLabel*>(shown); label != nullptr && !label->wordWrap()) {
                    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << name << ": " << label->text().toStdString();
                }
            }
        }
    }
}

// At a window shorter than the pane, only the pane scrolls: the window's own scroll area has no
// range, so the icon, the title and the pane list stay in view whatever the wheel does.
TEST_F(PreferencesViewTest, AShortWindowScrollsThePaneAloneNeverTheWholeWindow) {
    PreferencesOpener& opener = preferences->opener();
    opener.open(PreferencesPaneID::music);
    QWidget* window = opener.window().window();
    ASSERT_NE(window, nullptr);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    deliver();
    const int natural = opener.view()->sizeHint().height();
    for (const int height : {natural - 100, natural / 2, opener.view()->minimumSizeHint().height() + 8}) {
        SCOPED_TRACE(height);
        window->resize(window->width(), height);
        deliver();
        auto* outer = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->verticalScrollBar()->maximum(), 0);
        EXPECT_GT(opener.view()->layout()->contentScroll()->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(PreferencesViewTest, StorageButtonsAreDisabledWhileBusyAndTheDetailsSurviveAPaneSwitch) {
    PreferencesView view(parts(), PreferencesPaneID::storage);
    StoragePane* pane = view.storagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->details()->isVisibleTo(pane));
    pane->disclosure()->click();
    EXPECT_TRUE(pane->details()->isVisibleTo(pane));
    EXPECT_EQ(pane->state().disclosureSymbol, "chevron.down");

    model->library().setIsSyncing(true);
    deliver();
    for (auto* button : {pane->clearAllButton(), pane->clearImageButton(), pane->clearCatalogButton(), pane->startOverButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    EXPECT_TRUE(pane->disclosure()->isEnabled());
    model->library().setIsSyncing(false);

    preferences->navigation().setPane(PreferencesPaneID::data);
    deliver();
    preferences->navigation().setPane(PreferencesPaneID::storage);
    deliver();
    ASSERT_NE(view.storagePane(), nullptr);
    EXPECT_TRUE(view.storagePane()->details()->isVisibleTo(view.storagePane()));
    EXPECT_TRUE(view.storagePane()->clearAllButton()->isEnabled());
}

TEST_F(PreferencesViewTest, StartOverAsksForTheWordTypedExactly) {
    PreferencesView view(parts(), PreferencesPaneID::storage);
    const std::size_t songs = model->userData().snapshot().library.size();
    view.storagePane()->startOverButton()->click();
    EXPECT_TRUE(view.showsReset());
    ResetDataSheet* sheet = view.resetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(model->userData().snapshot().library.size(), songs);
    for (const char* typed : {"reset", "RESET ", "RESETS"}) {
        sheet->field()->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(sheet->deleteButton()->isEnabled()) << typed;
    }
    sheet->field()->setText("RESET");
    EXPECT_TRUE(sheet->deleteButton()->isEnabled());
    sheet->cancelButton()->click();
    EXPECT_FALSE(view.showsReset());
    EXPECT_TRUE(sheet->field()->text().isEmpty());

    view.storagePane()->startOverButton()->click();
    sheet->field()->setText("RESET");
    sheet->deleteButton()->click();
    EXPECT_FALSE(view.showsReset());
    EXPECT_TRUE(model->userData().snapshot().library.empty());
}

// Every pane and the reset sheet: no word of the other desktop, and, as the demo never syncs, no
// deletion said to sync anywhere.
TEST_F(PreferencesViewTest, NoTextNamesTheOtherDesktop) {
    PreferencesView view(parts());
    ASSERT_FALSE(preferences->host().syncs());
    const auto check = [](const QWidget& shown, const std::string& where) {
        QStringList texts;
        for (const QLabel* label : shown.findChildren<QLabel*>()) texts << label->text();
        for (const QAbstractButton* button : shown.findChildren<QAbstractButton*>()) texts << button->text();
        for (const QString& text : texts) {
            for (const char* word : {"Mac", "Finder", "System Settings", "Command", "Option", "iCloud", "devices?"}) {
                EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)))))
                    << where << ": " << text.toStdString();
            }
            EXPECT_FALSE(text.contains(QStringLiteral("deletions"))) << where << ": " << text.toStdString();
        }
    };
    for (const PreferencesPaneID pane : allPreferencesPanes) {
        preferences->navigation().setPane(pane);
        view.refresh();
        check(view, rawValue(pane).toStdString());
    }
    preferences->navigation().setPane(PreferencesPaneID::storage);
    view.refresh();
    view.storagePane()->startOverButton()->click();
    ASSERT_NE(view.resetSheet(), nullptr);
    check(*view.resetSheet(), "the reset sheet");
    view.resetSheet()->cancelButton()->click();
}

TEST_F(PreferencesViewTest, RestingCountsOnlyRestsThatEndInTheFuture) {
    UserSnapshot snapshot = model->userData().snapshot();
    ASSERT_GE(snapshot.library.size(), 2u);
    const Date now = wallClock.now();
    const TrackPreference ended{snapshot.library[0], TrackAffinity::neutral, std::nullopt, std::nullopt,
                                now.addingTimeInterval(-1)};
    const TrackPreference resting{snapshot.library[1], TrackAffinity::neutral, std::nullopt, std::nullopt,
                                  now.addingTimeInterval(3600)};
    snapshot.preferences = {ended, resting};
    model->userData().assignSnapshot(snapshot);
    PreferencesView view(parts(), PreferencesPaneID::data);
    tamsel::PreferencesValueRow* row = view.dataPane()->countRow(4, 0);
    EXPECT_EQ(row->titleLabel()->text(), "Resting");
    EXPECT_EQ(row->valueLabel()->text(), "1");

    // The rest ends while the pane is open: a timer armed for its end counts again then, with
    // nothing else changing.
    QTimer& timer = view.dataPane()->restTimer();
    ASSERT_TRUE(timer.isActive());
    EXPECT_GT(timer.remainingTime(), 3'590'000);
    EXPECT_LE(timer.remainingTime(), 3'601'000);
    wallClock.advance(3601);
    deliver();
    EXPECT_EQ(row->valueLabel()->text(), "1") << "nothing signals the end";
    // The timer fires now instead of in an hour of real time.
    timer.start(0);
    EXPECT_TRUE(spinUntil([&] { return row->valueLabel()->text() == "0"; }));
    EXPECT_FALSE(timer.isActive()) << "no rest left to wait for";
}

TEST_F(PreferencesViewTest, TheErrorStandsAboveTheStatusAndDismissRemovesOnlyTheError) {
    PreferencesView view(parts(), PreferencesPaneID::general);
    model->state().setStatusMessage(std::string("Image cache cleared."));
    model->state().presentError(std::runtime_error("The disk is full."));
    deliver();
    ASSERT_NE(view.errorNotice(), nullptr);
    ASSERT_NE(view.statusNotice(), nullptr);
    EXPECT_EQ(view.errorNotice()->textLabel()->text(), QString::fromStdString(*model->state().errorMessage()));
    EXPECT_LT(view.errorNotice()->y(), view.statusNotice()->y() + 1);
    auto* dismiss = qobject_cast<QAbstractButton*>(view.errorNotice()->trailing());
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    deliver();
    EXPECT_EQ(view.errorNotice(), nullptr);
    EXPECT_NE(view.statusNotice(), nullptr);
}

}  // namespace
}  // namespace preferences_view_test
}  // namespace lorvane::testing
