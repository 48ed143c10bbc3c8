// What a screen reader is given on a scaled screen: plain widgets of each kind, menu items, painted
// rows and buttons placed in the screen's pixels where they are drawn, a line edit's characters
// where they are drawn and edited as typed, no ring at a focused button's middle, chosen panes and
// disabled rows read as drawn, and news of each tick, choice and focus naming the object. The cases
// run in a process of their own at 2 and 1.5 pixels a point (QT_SCALE_FACTOR).
#include <gtest/gtest.h>

#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PreferencesPaneLayout.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <memory>
#include <vector>

// Qt tells no news while no reader listens, and the offscreen platform has none: the test turns
// its accessibility on as a reader's arrival does on a desktop (Qt's own accessibility tests reach
// it the same way, through Qt's private platform classes).
class QPlatformAccessibility {
public:
    // Declared here by hand, so the class name, the method name and the parameter type must match
    // Qt's own for the call in SetUp to link. No object of this class is made here; it is used
    // only through a pointer.
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    // Declared without virtual, so the call goes straight to this class's own definition in Qt's
    // library and needs no knowledge of the real class's layout.
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    // Qt fills this pointer while it builds the application object, so it can be read only once a
    // QApplication exists.
    static QPlatformIntegration* platform_integration;
};

namespace lorvane {
namespace reader_faces_test {
namespace {

// Works both as a switch and as a value. While it is empty the ReaderFaces cases skip themselves;
// once it is set the launching test skips itself, and SetUp compares its number with the screen's
// real ratio.
constexpr const char* ratioVariable = "LORVANE_READER_FACES_RATIO";

// What the reader was told: the event, the object's name and role, and the states that changed.
struct Told {
    QAccessible::Event type;
    QString name;
    QAccessible::Role role;
    // Stays all clear unless the event is a StateChanged. A set bit means that the state flipped,
    // in either direction.
    QAccessible::State changed;
};

// The update handler is a plain function pointer and can capture nothing, so the events gather in
// this one shared list. They stay after a Listening ends, until the next one starts.
std::vector<Told>& told() {
    static std::vector<Told> events;
    return events;
}

// Copies the name and role out while the event is being delivered, because the interface belongs
// to Qt and may go with its object. An event without an interface is still recorded, with an empty
// name and NoRole.
void listen(QAccessibleEvent* event) {
    QAccessibleInterface* face = event->accessibleInterface();
    Told news{event->type(), face != nullptr ? face->text(QAccessible::Name) : QString(),
              face != nullptr ? face->role() : QAccessible::NoRole, {}};
    // The cast is valid only for this event type, so the type is tested first.
    if (event->type() == QAccessible::StateChanged) news.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    told().push_back(news);
}

// Listens for the reader's news while it lives.
struct Listening {
    // Clears the list before the handler goes in, so a scope finds only the news of its own steps.
    Listening() {
        told().clear();
        // Installing returns the handler that was in place, which the destructor puts back.
        // Meanwhile listen() takes its place and passes nothing on to it.
        previous = QAccessible::installUpdateHandler(&listen);
    }
    ~Listening() { QAccessible::installUpdateHandler(previous); }
    QAccessible::UpdateHandler previous;
};

// `points` (global, in the window's units) in the screen's pixels, as a reader's magnifier or click
// takes them.
QRect pixels(const QRect& points, const QWidget& on) {
    // windowHandle() is null until the window has been created natively, so call this only after
    // showActive().
    const QScreen* screen = on.window()->windowHandle()->screen();
    const double ratio = screen->devicePixelRatio();
    // Only the distance from the screen's corner is scaled; the corner itself stays put.
    const QPoint origin = screen->geometry().topLeft();
    // Each edge is scaled and rounded by itself, not the size. At 1.5 from origin 0, a left of 11
    // and a width of 21 give edges 16.5, rounded to 17, and 48: 31 pixels wide.
    const auto at = [&](int v, int o) { return int(std::lround(o + (v - o) * ratio)); };
    // QRect's right() is left + width - 1, so the edge past the last point is scaled and one pixel
    // is then taken off. At 2, left 10 and width 20 give 10 + 20 = 30, then 60 - 1 = 59; scaling
    // right() directly would give 58.
    return QRect(QPoint(at(points.left(), origin.x()), at(points.top(), origin.y())),
                 QPoint(at(points.left() + points.width(), origin.x()) - 1, at(points.top() + points.height(), origin.y()) - 1));
}

// Allows one pixel at each edge, since a ratio such as 1.5 lets two correct calculations round a
// half differently. Comparing all four edges catches a wrong size as well as a wrong place.
bool near(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 && std::abs(a.right() - b.right()) <= 1 &&
           std::abs(a.bottom() - b.bottom()) <= 1;
}

// A list that paints three checkable rows, the last one disabled, the way the song picker does.
class RowsView final : public QWidget, public PaintedItems {
public:
    RowsView() {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Rows"));
        // Exactly three rows of 30 points, the same geometry that paintedItem() gives and the rows
        // test works out again. Change all three together.
        setFixedSize(200, 90);
    }
    QWidget& itemSurface() override { return *this; }
    std::vector<int> itemsInView() const override { return {0, 1, 2}; }
    // Builds the row afresh from ticked, current and the focus at each call, so a reader gets the
    // present state. Both selected and checked come from ticked, so one tick changes two states at
    // once.
    std::optional<PaintedItem> paintedItem(int index) const override {
        // Also guards the array lookups below, which have no check of their own.
        if (index < 0 || index > 2) return std::nullopt;
        return PaintedItem{.name = QStringLiteral("Row %1").arg(index),
                           .rect = QRect(0, index * 30, 200, 30),
                           .selected = ticked[std::size_t(index)],
                           .focused = hasFocus() && current == index,
                           .checkable = true,
                           .checked = ticked[std::size_t(index)],
                           .pressable = index != 2,
                           .available = index != 2};
    }
    void pressItem(int index, int part) override {
        // Only a press on the row as a whole, given as a negative part, ticks it. Row 2 refuses
        // even when asked directly, in keeping with its pressable and available being false.
        if (part >= 0 || index == 2) return;
        ticked[std::size_t(index)] = !ticked[std::size_t(index)];
        // Has to follow the flip, so that the row already reads its new state when the change is
        // announced.
        PaintedItemsAccessible::itemsChanged(this);
    }
    std::array<bool, 3> ticked{false, false, false};
    // Nothing here moves it. Being 1 and not 0, it lets the focus test tell the current row from
    // merely the first one.
    int current = 1;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The view is passed twice, once as the widget and once as its PaintedItems. By the time
        // this event arrives hasFocus() is true, so paintedItem() already marks the current row
        // focused.
        PaintedItemsAccessible::viewFocused(*this, *this);
    }
};

class ReaderFaces : public ::testing::Test {
protected:
    // Runs before each case, so install() and setActive() are called again and again within one
    // scaled process. A skip or a failed ASSERT here keeps the case's body from running.
    void SetUp() override {
        const QByteArray wanted = qgetenv(ratioVariable);
        if (wanted.isEmpty()) GTEST_SKIP() << "runs from ReaderFacesOnScaledScreens at a given ratio";
        // An exact comparison works because 2 and 1.5 have exact binary forms. A value that isn't
        // a number converts to 0 and fails here.
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), wanted.toDouble())
            << "the process runs at the ratio it was given";
        PaintedItemsAccessible::install();
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
    }

    // A window shown and active, so that focus and popups behave as on a desktop.
    static void showActive(QWidget& window) {
        // Showing also creates the native window, which pixels() needs to find the screen.
        window.show();
        QApplication::setActiveWindow(&window);
        // A failed ASSERT in a helper returns from the helper only; the case that called it
        // carries on with its failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Each kind of plain widget the program shows is given where it is drawn, found at its middle, and
// read with its kind and state; a checkable button's toggle is the click its owner hears.
TEST_F(ReaderFaces, PlainWidgetsLieWhereTheyAreDrawnAndReadAsTheyAre) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* play = new QPushButton(QStringLiteral("Play"));
    auto* shuffle = new QPushButton(QStringLiteral("Shuffle"));
    // Being checkable changes what a reader is told: this push button is expected below as a
    // CheckBox, while the others read as Button.
    shuffle->setCheckable(true);
    auto* off = new QPushButton(QStringLiteral("Off"));
    off->setEnabled(false);
    // The markup must not reach the reader, so the expected name is the bare "Glass Lines".
    auto* label = new QLabel(QStringLiteral("<b>Glass</b> Lines"));
    auto* edit = new QLineEdit(QStringLiteral("Meadow"));
    auto* fixed = new QLineEdit(QStringLiteral("Kept"));
    fixed->setReadOnly(true);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 1000);
    slider->setValue(250);
    auto* bar = new QScrollBar(Qt::Horizontal);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    // The list's type is spelled out because the pointers have different types. Adding a widget to
    // the layout makes the window its parent, which owns it and is later expected as the parent of
    // its face.
    for (QWidget* each : std::initializer_list<QWidget*>{play, shuffle, off, label, edit, fixed, slider, bar, progress}) {
        column->addWidget(each);
    }
    window.resize(300, 400);
    showActive(window);
    QAccessibleInterface* windowFace = QAccessible::queryAccessibleInterface(&window);
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        // Empty where the name is not checked, as for the edits, the sliders and the progress bar.
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. QAccessible::State
        // holds one-bit integers, so a lambda returning a single field needs bool(...) to give the
        // return type this pointer asks for.
        bool (*holds)(const QAccessible::State&);
    };
    const Case cases[] = {
        {play, QAccessible::Button, "Play", [](const QAccessible::State& s) { return bool(s.focusable) && !s.disabled; }},
        {shuffle, QAccessible::CheckBox, "Shuffle", [](const QAccessible::State& s) { return s.checkable && !s.checked; }},
        {off, QAccessible::Button, "Off", [](const QAccessible::State& s) { return bool(s.disabled); }},
        {label, QAccessible::StaticText, "Glass Lines", [](const QAccessible::State& s) { return bool(s.readOnly); }},
        {edit, QAccessible::EditableText, "", [](const QAccessible::State& s) { return s.editable && !s.readOnly; }},
        {fixed, QAccessible::EditableText, "", [](const QAccessible::State& s) { return s.readOnly && !s.editable; }},
        {slider, QAccessible::Slider, "", [](const QAccessible::State& s) { return !s.disabled; }},
        {bar, QAccessible::ScrollBar, "", [](const QAccessible::State& s) { return !s.disabled; }},
        {progress, QAccessible::ProgressBar, "", [](const QAccessible::State& s) { return bool(s.readOnly); }},
    };
    for (const Case& c : cases) {
        const std::string what = c.widget->metaObject()->className() + std::string(" ") + c.name;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.widget);
        // Stops the whole case, since the lines after it use the pointer.
        ASSERT_NE(face, nullptr) << what;
        EXPECT_EQ(face->object(), c.widget) << what << ": one face, the object's own";
        EXPECT_EQ(face->role(), c.role) << what;
        if (*c.name != '\0') {
            EXPECT_EQ(face->text(QAccessible::Name), c.name) << what;
        }
        EXPECT_TRUE(c.holds(face->state())) << what;
        // mapToGlobal() answers in points while the faces answer in screen pixels, so the expected
        // place is worked out from the widget and then converted.
        const QRect drawn = pixels(QRect(c.widget->mapToGlobal(QPoint()), c.widget->size()), *c.widget);
        EXPECT_TRUE(near(face->rect(), drawn)) << what << " is given at " << face->rect().x() << "," << face->rect().y()
                                               << ", drawn at " << drawn.x() << "," << drawn.y();
        // Searches from the window downwards, as a reader does when it asks what lies under the
        // pointer. This catches a face with the right rectangle that another object covers.
        const QAccessibleInterface* under = windowFace->childAt(drawn.center().x(), drawn.center().y());
        ASSERT_NE(under, nullptr) << what;
        EXPECT_EQ(under->object(), c.widget) << what;
        EXPECT_EQ(face->parent(), windowFace) << what;
    }
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(slider)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 250);
    EXPECT_EQ(value->maximumValue().toInt(), 1000);

    // The spy must exist before the action runs, as it counts only signals sent after it is made.
    QSignalSpy clicked(shuffle, &QAbstractButton::clicked);
    QAccessibleInterface* shuffleFace = QAccessible::queryAccessibleInterface(shuffle);
    shuffleFace->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicked.count(), 1) << "the toggle is a click";
    EXPECT_TRUE(shuffleFace->state().checked);
    QSignalSpy pressed(play, &QAbstractButton::clicked);
    // No events are processed between the action and the count, so a press that waited for a timer
    // or a later event would count as 0.
    QAccessible::queryAccessibleInterface(play)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed.count(), 1) << "the press is a click, at once";
}

// A line edit's characters lie where they are drawn, the character under a point is the one drawn
// there, and a reader's edits are typing: heard by the owner, within the edit's rules.
TEST_F(ReaderFaces, ALineEditsTextIsReadWhereItIsDrawnAndEditedAsTyped) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(QStringLiteral("Glass Lines"));
    edit->setPlaceholderText(QStringLiteral("Search songs"));
    column->addWidget(edit);
    window.resize(300, 80);
    showActive(window);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(face->text(QAccessible::Description), "Search songs") << "what it asks for describes it";
    // "Glass Lines" is 5 + 1 + 5 characters. Ends are exclusive throughout this interface, so
    // text(0, 5) is the first word without its space.
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, 5), "Glass");
    edit->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 3);
    int wordStart = -1;
    int wordEnd = -1;
    // The offset -2 stands for the caret, here at 3 and so inside "Glass". The result is trimmed
    // because a word may come with the space after it.
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &wordStart, &wordEnd).trimmed(), "Glass") << "the word at the caret";
    EXPECT_EQ(wordStart, 0);
    // The first character, one inside a word, the first after the space and the last. Offset 11 is
    // the end of the text and has no character.
    for (int at : {0, 3, 6, 10}) {
        // Moving the real caret in front of the character makes Qt report where that character is
        // drawn, which gives a place to compare with that does not come from the face under test.
        edit->setCursorPosition(at);
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's rectangle is in the edit's own coordinates, so it is moved to global points
        // before it is turned into pixels.
        const QRect drawnCaret = pixels(caret.translated(edit->mapToGlobal(QPoint())), *edit);
        const QRect place = text->characterRect(at);
        // The caret has a width of its own, so its middle is compared with the character's left
        // edge, within two pixels.
        EXPECT_LE(std::abs(place.left() - drawnCaret.center().x()), 2) << "character " << at << " starts at the caret drawn before it";
        EXPECT_TRUE(face->rect().contains(place.center())) << "character " << at;
        // One pixel inside the left edge, so that rounding cannot land on the character before.
        // Asking for the place and then for the offset there must lead back to the same character.
        EXPECT_EQ(text->offsetAtPoint(QPoint(place.left() + 1, place.center().y())), at) << "the character under its own place";
    }
    // The first argument is the selection's number, as a line edit has just one. The selection is
    // then read back both through the face and from the edit itself, so the two cannot drift
    // apart.
    text->setSelection(0, 0, 5);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    EXPECT_EQ(edit->selectedText(), "Glass");

    // QLineEdit sends textEdited for a user's edits but not for setText(), so this spy tells
    // typing from a text that was merely replaced.
    QSignalSpy edited(edit, &QLineEdit::textEdited);
    QAccessibleEditableTextInterface* editable = face->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, 5, QStringLiteral("Paper"));
    EXPECT_EQ(edit->text(), "Paper Lines");
    // Position 11 is the end of "Paper Lines", which gives "Paper Lines!". Deleting from 5 up to
    // 11 then takes out " Lines" and leaves "Paper!".
    editable->insertText(11, QStringLiteral("!"));
    editable->deleteText(5, 11);
    EXPECT_EQ(edit->text(), "Paper!");
    // Replace, insert and delete make three. The replacement has to arrive as one edit, not as a
    // removal followed by an insertion.
    EXPECT_EQ(edited.count(), 3) << "each edit heard as typing";
    // Takes back only the last edit, the deletion, so the exclamation mark is still there.
    edit->undo();
    EXPECT_EQ(edit->text(), "Paper Lines!") << "and undone as typing";
    // The face reads the echo mode at each call: the same text object that answered above must now
    // give nothing, by range or by word.
    edit->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(text->text(0, 3), "") << "a password is not read";
    EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &wordStart, &wordEnd), "");
    edit->setEchoMode(QLineEdit::Normal);
    // Cuts the present "Paper Lines!" to its first six characters, "Paper " with the space. The
    // edit is then full, so the insertion has no room and must change nothing.
    edit->setMaxLength(6);
    editable->insertText(0, QStringLiteral("Too long"));
    EXPECT_EQ(edit->text(), QStringLiteral("Paper ")) << "no edit beyond the edit's length";
}

// Takes the menu bar's items first, while no menu is open, then one open menu, whose items lie in
// a window of their own.
TEST_F(ReaderFaces, MenuItemsLieWhereTheyAreDrawnAndAPressRunsTheItemAndClosesTheMenu) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    column->setMenuBar(bar);
    // The ampersand only marks the shortcut letter; the name a reader gets is expected without it.
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    file->addAction(QStringLiteral("Rename playlist"));
    QAction* settings = edit->addAction(QStringLiteral("Settings…"));
    QAction* search = edit->addAction(QStringLiteral("Search"));
    column->addWidget(new QPushButton(QStringLiteral("Play")));
    window.resize(320, 200);
    showActive(window);

    QAccessibleInterface* barFace = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(barFace, nullptr);
    ASSERT_EQ(barFace->childCount(), 2);
    struct Case {
        const char* name;
        QAction* action;
    };
    for (const Case c : {Case{"File", file->menuAction()}, Case{"Edit", edit->menuAction()}}) {
        // The bar's faces are expected in the order of its actions, so the action's position
        // serves as the child's index.
        QAccessibleInterface* item = barFace->child(int(bar->actions().indexOf(c.action)));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->text(QAccessible::Name), c.name);
        // actionGeometry() is in the bar's coordinates, so its corner is mapped to global points
        // before the conversion.
        const QRect drawn = pixels(QRect(bar->mapToGlobal(bar->actionGeometry(c.action).topLeft()), bar->actionGeometry(c.action).size()), *bar);
        EXPECT_TRUE(near(item->rect(), drawn)) << c.name << " is given at " << item->rect().x() << "," << item->rect().y() << " "
                                               << item->rect().width() << "x" << item->rect().height() << ", drawn at "
                                               << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        // The reader's own search for the object at the item's middle finds the item.
        const QAccessibleInterface* under = barFace->childAt(item->rect().center().x(), item->rect().center().y());
        ASSERT_NE(under, nullptr) << c.name;
        EXPECT_EQ(under->text(QAccessible::Name), c.name);
    }

    // popup() returns at once, where exec() would hold the case until the menu closed.
    edit->popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(menuFace, nullptr);
    ASSERT_EQ(menuFace->childCount(), 2);
    QAccessibleInterface* searchItem = menuFace->child(1);
    ASSERT_NE(searchItem, nullptr);
    EXPECT_EQ(searchItem->text(QAccessible::Name), "Search");
    // The menu is passed to pixels() and not the window, because the menu has its own native
    // window, and its screen is the one that counts.
    const QRect drawn = pixels(QRect(edit->mapToGlobal(edit->actionGeometry(search).topLeft()), edit->actionGeometry(search).size()), *edit);
    EXPECT_TRUE(near(searchItem->rect(), drawn)) << "the menu's item is given where it is drawn";
    QAccessibleInterface* windowFace = QAccessible::queryAccessibleInterface(&window);
    // indexOfChild() gives -1 for a face that is not a child.
    EXPECT_GE(windowFace->indexOfChild(menuFace), 0) << "the open menu lies in the window's tree";

    QSignalSpy ran(search, &QAction::triggered);
    // Watches the neighbouring item, so a press that ran the wrong entry would show.
    QSignalSpy other(settings, &QAction::triggered);
    ASSERT_NE(searchItem->actionInterface(), nullptr);
    searchItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Lets queued work finish before the counts are read and the menu is expected to be gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.count(), 1) << "the press runs the item";
    EXPECT_EQ(other.count(), 0);
    EXPECT_FALSE(edit->isVisible()) << "and closes its menu";
}

TEST_F(ReaderFaces, TheObjectAtAFocusedButtonsMiddleIsTheButtonNotItsRing) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* done = new QPushButton(QStringLiteral("Done"));
    column->addWidget(cancel);
    column->addWidget(done);
    // The case keeps no pointer to the rings and finds them later through the window's children.
    new tamsel::BrandFocusRing(cancel, tamsel::RingShape::capsule);
    new tamsel::BrandFocusRing(done, tamsel::RingShape::roundedRectangle, 6);
    window.resize(240, 120);
    showActive(window);
    QAccessibleInterface* windowFace = QAccessible::queryAccessibleInterface(&window);
    for (QPushButton* button : {cancel, done}) {
        button->setFocus(Qt::TabFocusReason);
        // Shift alone neither presses the button nor moves the focus, so this button still holds
        // it when the tree is read.
        QTest::keyClick(button, Qt::Key_Shift);
        QCoreApplication::processEvents();
        // Makes sure a ring really is in the window. Without one, the checks below would pass with
        // nothing to hide.
        ASSERT_NE(window.findChild<tamsel::BrandFocusRing*>(), nullptr);
        const QRect place = QAccessible::queryAccessibleInterface(button)->rect();
        EXPECT_TRUE(near(place, pixels(QRect(button->mapToGlobal(QPoint()), button->size()), *button))) << button->text().toStdString();
        const QAccessibleInterface* under = windowFace->childAt(place.center().x(), place.center().y());
        ASSERT_NE(under, nullptr) << button->text().toStdString();
        EXPECT_EQ(under->object(), button) << "at " << button->text().toStdString() << "'s middle lies " << under->role();
        // Walks the window's direct children. qobject_cast gives null for an object of another
        // class, so null is the wanted answer for each child.
        for (int i = 0; i < windowFace->childCount(); ++i) {
            EXPECT_EQ(qobject_cast<tamsel::BrandFocusRing*>(windowFace->child(i)->object()), nullptr) << "no ring in the tree";
        }
    }
}

TEST_F(ReaderFaces, TheChosenPaneReadsSelectedAndAChangeOfPaneIsTold) {
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The choice lives in this string alone. The layout reaches it through the getter and setter
    // of the binding below, both of which capture it by reference.
    QString selected = QStringLiteral("general");
    auto* layout = new tamsel::PreferencesPaneLayout(
        tamsel::TamselBrand{QStringLiteral("Lorvane"), QColor(244, 119, 53), tamsel::TamselBrand::Connection::online,
                            QColor(244, 119, 53), std::nullopt},
        {{QStringLiteral("general"), QStringLiteral("General"), QStringLiteral("gearshape")},
         {QStringLiteral("data"), QStringLiteral("Data"), QStringLiteral("externaldrive")}},
        tamsel::Binding<QString>{[&] { return selected; }, [&](const QString& id) { selected = id; }},
        [](const QString&) { return new QWidget; });
    column->addWidget(layout);
    host.resize(tamsel::PreferencesPaneLayout::width, 500);
    showActive(host);
    layout->refresh();
    const auto rows = layout->rows();
    ASSERT_EQ(rows.size(), 2u);
    // Asks for the state anew at each call. A QAccessible::State is a copy, so one fetched before
    // the click would not show the change.
    const auto reads = [](tamsel::PreferencesPaneRow* row) { return QAccessible::queryAccessibleInterface(row)->state(); };
    EXPECT_TRUE(reads(rows[0]).selected) << "General is drawn chosen";
    EXPECT_FALSE(reads(rows[1]).selected);

    // Starts after the first refresh, so only news caused by the click is gathered. It stays in
    // place until the case ends.
    Listening listening;
    // The position is in the row's own points, not in screen pixels.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    layout->refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reads(rows[1]).selected) << "Data is drawn chosen now";
    EXPECT_FALSE(reads(rows[0]).selected);
    // Looks for a flipped selected bit, not for its new value. That is why the same test serves
    // both the pane that gained the choice and the one that lost it.
    const auto heard = [](const QString& name) {
        return std::any_of(told().begin(), told().end(), [&](const Told& news) {
            return news.type == QAccessible::StateChanged && news.changed.selected && news.name == name;
        });
    };
    EXPECT_TRUE(heard(QStringLiteral("Data"))) << "the reader hears the chosen pane";
    EXPECT_TRUE(heard(QStringLiteral("General"))) << "and the pane that was";
}

TEST_F(ReaderFaces, RowsLieWhereTheyArePaintedReadAsDrawnAndTellEachTickAndTheFocus) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* view = new RowsView;
    column->addWidget(before);
    column->addWidget(view);
    showActive(window);
    // Puts the focus elsewhere first. If the list already had it, setting it again below would
    // send no focus event and there would be no news to hear.
    before->setFocus();

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Works the row's place out from the view's position, apart from what the face says. At
        // 1.5 each row comes to 300 by 45 pixels.
        const QRect painted = pixels(QRect(view->mapToGlobal(QPoint(0, i * 30)), QSize(200, 30)), *view);
        EXPECT_TRUE(near(list->child(i)->rect(), painted)) << "row " << i;
        const QAccessibleInterface* under = list->childAt(painted.center().x(), painted.center().y());
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->text(QAccessible::Name), QStringLiteral("Row %1").arg(i));
    }
    EXPECT_FALSE(list->child(0)->state().disabled);
    EXPECT_TRUE(list->child(2)->state().disabled) << "the row drawn disabled reads unavailable";

    {
        Listening listening;
        view->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Searches from the back because the list itself may be announced before its row; what
        // counts is where the reader ends.
        const auto lastFocus = std::find_if(told().rbegin(), told().rend(), [](const Told& news) { return news.type == QAccessible::Focus; });
        ASSERT_NE(lastFocus, told().rend()) << "entering the list is told";
        EXPECT_EQ(lastFocus->name, "Row 1") << "the reader ends on the current row, not on the list";
    }
    {
        Listening listening;
        // Only pressItem() changes ticked, so the checked state expected below shows that the
        // reader's action went through it.
        list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::processEvents();
        const bool heard = std::any_of(told().begin(), told().end(), [](const Told& news) {
            // One event has to carry both bits, since ticked feeds checked and selected alike. Two
            // separate events would not satisfy this.
            return news.type == QAccessible::StateChanged && news.changed.checked && news.changed.selected && news.name == "Row 0";
        });
        EXPECT_TRUE(heard) << "a tick is told, naming the row";
        EXPECT_TRUE(list->child(0)->state().checked);
    }
}

// Runs the cases above in a process of their own at each ratio: the ratio is fixed as the
// application starts.
TEST(ReaderFacesOnScaledScreens, HoldAtTwoAndAtOneAndAHalfPixelsAPoint) {
    // Keeps a scaled process from starting further ones. The filter below already leaves this
    // suite out, as "ReaderFaces.*" needs the dot right after the name.
    if (!qEnvironmentVariableIsEmpty(ratioVariable)) GTEST_SKIP() << "the scaled run itself";
    for (const char* ratio : {"2", "1.5"}) {
        QProcess run;
        // Starts from this process's own variables, so library paths and the like reach the child.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio));
        environment.insert(QString::fromLatin1(ratioVariable), QString::fromLatin1(ratio));
        // Needs no display, so the scaled runs also work on a machine without a desktop.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(environment);
        // Joins errors to the normal output, so the failure message below carries everything the
        // child printed.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReaderFaces.*")});
        // Two minutes for each ratio, in milliseconds. It also gives false when the process could
        // not be started.
        ASSERT_TRUE(run.waitForFinished(120000)) << "at " << ratio;
        EXPECT_EQ(run.exitCode(), 0) << "at " << ratio << ":\n" << run.readAll().toStdString();
    }
}

}  // namespace
}  // namespace reader_faces_test
}  // namespace lorvane
