// Where the keys go when the control holding them goes: hidden, disabled, deleted and rebuilt,
// its whole block hidden until another shows, handed into a region whose control shows later, and
// all of it while the window is inactive. Never to the control before the region in the window's
// chain, where Qt's own hand-over wraps to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/KeyRegion.h"
#include "support/WidgetRender.h"

namespace lorvane {
namespace key_keeper_test {
namespace {

struct Window {
    QWidget window;
    KeyKeeper keeper{&window};
    QPushButton* bar = button(QStringLiteral("bar"), &window);
    QWidget* region = new QWidget(&window);
    QWidget* row = new QWidget(region);
    QPushButton* a = button(QStringLiteral("A"), row);
    QPushButton* b = button(QStringLiteral("B"), row);
    QPushButton* c = button(QStringLiteral("C"), row);

    Window() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(bar);
        column->addWidget(region, 1);
        auto* inRegion = new QVBoxLayout(region);
        inRegion->addWidget(row);
        inRegion->addStretch(1);
        auto* inRow = new QVBoxLayout(row);
        inRow->setSpacing(0);
        inRow->addWidget(a);
        // A is far from B: the nearest control to B is C.
        inRow->addSpacing(200);
        inRow->addWidget(b);
        inRow->addWidget(c);
        KeyRegion::mark(*region);
        region->setObjectName(QStringLiteral("region"));
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(400, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        test::settle();
    }

    QPushButton* button(const QString& text, QWidget* parent) {
        auto* made = new QPushButton(text, parent);
        made->setObjectName(text);
        return made;
    }
    // A new button of that text where `old` stood, as a rebuild makes it, or `by` places later
    // in the row.
    QPushButton* rebuild(QPushButton* old, int by = 0) {
        auto* layout = static_cast<QVBoxLayout*>(row->layout());
        const int at = layout->indexOf(old);
        const QString text = old->text();
        delete old;
        QPushButton* made = button(text, row);
        layout->insertWidget(at + by, made);
        made->show();
        return made;
    }
    QString holder() const {
        QWidget* focus = window.focusWidget();
        return focus == nullptr ? QStringLiteral("nothing") : focus->objectName();
    }
};

struct Case {
    const char* name;
    std::function<void(Window&)> step;
    QString expected;
};

TEST(KeyKeeper, TheKeysStayInTheRegionOfTheControlThatGoes) {
    const Case cases[] = {
        {"hidden and shown again in the same turn", [](Window& w) { w.b->hide(); w.b->show(); }, "B"},
        {"hidden: the nearest control", [](Window& w) { w.b->hide(); }, "C"},
        {"disabled: the nearest control", [](Window& w) { w.b->setEnabled(false); }, "C"},
        // The last control of the region: Qt's chain would wrap to the window's first control.
        {"the last one hidden: the nearest control before it",
         [](Window& w) {
             w.c->setFocus(Qt::TabFocusReason);
             test::settle();
             w.c->hide();
         },
         "B"},
        {"the last one disabled: the nearest control before it",
         [](Window& w) {
             w.c->setFocus(Qt::TabFocusReason);
             test::settle();
             w.c->setEnabled(false);
         },
         "B"},
        {"hidden beside a text field: the nearest control that types no text",
         [](Window& w) {
             auto* field = new QLineEdit(w.row);
             field->setObjectName(QStringLiteral("field"));
             static_cast<QVBoxLayout*>(w.row->layout())->insertWidget(3, field);
             field->show();
             test::settle();
             w.b->hide();
         },
         "C"},
        // The region is no control: a reader would hear nothing there.
        {"cleared on purpose while the window is active: where they were",
         [](Window& w) { w.b->clearFocus(); }, "B"},
        {"disabled during its load and enabled again: the same control",
         [](Window& w) {
             w.b->setEnabled(false);
             test::settle();
             test::settle();
             EXPECT_EQ(w.holder(), QStringLiteral("C")) << "a named control meanwhile";
             w.b->setEnabled(true);
         },
         "B"},
        {"the last one disabled and enabled again: the same control",
         [](Window& w) {
             w.c->setFocus(Qt::TabFocusReason);
             test::settle();
             w.c->setEnabled(false);
             test::settle();
             test::settle();
             w.c->setEnabled(true);
         },
         "C"},
        {"deleted and rebuilt: the same item", [](Window& w) { w.rebuild(w.b); }, "B"},
        {"deleted and rebuilt after the next one: the same item, not the nearest",
         [](Window& w) {
             // A far from the others: the rebuilt B stands lower, where C stood nearer B's place.
             w.rebuild(w.b, 1);
         },
         "B"},
        {"its block hidden until another control shows",
         [](Window& w) {
             w.row->hide();
             test::settle();
             EXPECT_EQ(w.window.focusWidget(), w.region) << "the region holds the keys meanwhile";
             QPushButton* later = w.button(QStringLiteral("D"), w.region);
             w.region->layout()->addWidget(later);
             later->show();
         },
         "D"},
        {"handed into the region for a control that shows later",
         [](Window& w) {
             QPushButton* later = w.button(QStringLiteral("D"), w.region);
             later->hide();
             w.region->layout()->addWidget(later);
             KeyRegion::handTo(*w.region, later);
             test::settle();
             EXPECT_EQ(w.holder(), QStringLiteral("A")) << "the region's first control meanwhile";
             later->show();
         },
         "D"},
        {"rebuilt while the window is inactive",
         [](Window& w) {
             QApplication::setActiveWindow(nullptr);
             test::settle();
             w.rebuild(w.b);
             test::settle();
             QApplication::setActiveWindow(&w.window);
         },
         "B"},
        {"hidden while the window is inactive",
         [](Window& w) {
             QApplication::setActiveWindow(nullptr);
             test::settle();
             w.b->hide();
             test::settle();
             QApplication::setActiveWindow(&w.window);
         },
         "C"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Window w;
        w.b->setFocus(Qt::TabFocusReason);
        test::settle();
        ASSERT_TRUE(w.b->hasFocus());
        each.step(w);
        test::settle();
        test::settle();
        EXPECT_EQ(w.holder(), each.expected);
        EXPECT_FALSE(w.bar->hasFocus()) << "the keys wrapped to the window's first control";
    }
}

// A search field under a header that lets the keys go at any press elsewhere, as the window's
// search does, and a label above the region's controls.
struct SearchAbove : Window {
    QWidget* header = new QWidget(&window);
    QLineEdit* field = new QLineEdit(header);
    QPushButton* settings = button(QStringLiteral("settings"), header);
    QLabel* label = new QLabel(QStringLiteral("Heading"), region);

    SearchAbove() {
        field->setObjectName(QStringLiteral("field"));
        header->setObjectName(QStringLiteral("header"));
        header->setFixedHeight(60);
        field->setGeometry(10, 10, 200, 30);
        settings->setGeometry(300, 10, 60, 30);
        static_cast<QVBoxLayout*>(window.layout())->insertWidget(0, header);
        static_cast<QVBoxLayout*>(region->layout())->insertWidget(0, label);
        KeyRegion::mark(*header);
        qApp->installEventFilter(&dismiss);
        test::settle();
    }
    ~SearchAbove() { qApp->removeEventFilter(&dismiss); }

    struct Dismiss : QObject {
        QLineEdit* field = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress && watched != field && field->hasFocus()) field->clearFocus();
            return false;
        }
    } dismiss;
};

// A click from the search field on a place that takes no keys leaves them on a named control, never
// on a nameless region: the control nearest the place pressed.
TEST(KeyKeeper, AClickBesideTheSearchFieldLeavesTheKeysOnANamedControl) {
    const struct {
        const char* name;
        std::function<std::pair<QWidget*, QPoint>(SearchAbove&)> place;
        QString expected;
    } cases[] = {
        {"a label above the region's first control",
         [](SearchAbove& w) { return std::pair<QWidget*, QPoint>(w.label, w.label->rect().center()); }, "A"},
        {"the region's ground under its last control",
         [](SearchAbove& w) {
             return std::pair<QWidget*, QPoint>(w.region, QPoint(w.c->geometry().center().x(), w.region->height() - 5));
         },
         "C"},
        {"the header's ground beside the field",
         [](SearchAbove& w) { return std::pair<QWidget*, QPoint>(w.header, QPoint(300, 50)); }, "settings"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SearchAbove w;
        w.dismiss.field = w.field;
        w.field->setFocus(Qt::ShortcutFocusReason);
        test::settle();
        ASSERT_TRUE(w.field->hasFocus());
        const auto [widget, at] = each.place(w);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        test::settle();
        test::settle();
        EXPECT_EQ(w.holder(), each.expected);
    }
}

// Keys the user moves elsewhere while a hand-over waits stay where the user put them.
TEST(KeyKeeper, AMoveMadeMeanwhileEndsTheHandOver) {
    Window w;
    w.b->setFocus(Qt::TabFocusReason);
    test::settle();
    w.row->hide();
    test::settle();
    w.bar->setFocus(Qt::TabFocusReason);
    test::settle();
    ASSERT_EQ(w.holder(), QStringLiteral("bar"));
    QPushButton* later = w.button(QStringLiteral("D"), w.region);
    w.region->layout()->addWidget(later);
    later->show();
    test::settle();
    test::settle();
    EXPECT_EQ(w.holder(), QStringLiteral("bar"));
}

}  // namespace
}  // namespace key_keeper_test
}  // namespace lorvane
