// Where the focus goes, the scroll areas around it follow: a button in the page's footer under a
// list of 300,000 songs (parked out of view while the list fills it), one in the header scrolled
// far above, and one under a plain scroll area's view each come whole into their view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/FocusInView.h"
#include "pages/LongSongList.h"
#include "support/WidgetRender.h"

namespace lorvane {
namespace focus_in_view_test {
namespace {

// A block of the given height with one button at its bottom.
QWidget* block(int height, const QString& name, QPushButton*& button) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    button = new QPushButton(name, widget);
    column->addWidget(button);
    return widget;
}

bool wholeIn(const QWidget& control, const QAbstractScrollArea& area) {
    const QRect shown(control.mapTo(area.viewport(), QPoint(0, 0)), control.size());
    return area.viewport()->rect().contains(shown);
}

TEST(FocusInView, WhatTheFocusReachesScrollsWholeIntoView) {
    test::LongSongList songs;
    TrackListView* list = songs.list;
    TrackListBody& body = songs.body;

    QWidget window;
    FocusInView follow(&window);
    auto* column = new QVBoxLayout(&window);
    auto* page = new PageScrollArea;
    QPushButton* top = nullptr;
    QPushButton* loadMore = nullptr;
    page->setPage(block(400, QStringLiteral("Top"), top), &body, block(60, QStringLiteral("Load more"), loadMore),
                  true);
    column->addWidget(page, 1);
    auto* plain = new QScrollArea;
    plain->setFixedHeight(150);
    QPushButton* below = nullptr;
    plain->setWidget(block(1200, QStringLiteral("Below"), below));
    column->addWidget(plain);
    window.resize(900, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* name;
        QPushButton* control;
        QAbstractScrollArea* area;
    } cases[] = {
        {"the footer under the whole list", loadMore, page},
        {"the header from the list's end", top, page},
        {"a plain scroll area's last control", below, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->setFocus(Qt::TabFocusReason);
        test::settle();
        EXPECT_EQ(QApplication::focusWidget(), c.control);
        EXPECT_TRUE(wholeIn(*c.control, *c.area));
    }
    page->setPage(nullptr, nullptr, nullptr, true);
    delete list;
}

}  // namespace
}  // namespace focus_in_view_test
}  // namespace lorvane
