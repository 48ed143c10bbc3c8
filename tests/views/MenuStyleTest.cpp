// The menus' style: the item under the keys is filled with the accent of the window the menu opens
// over, not the platform's blue, and an item that cannot be chosen is drawn flat and dimmed, with
// no light shadow under its text that would make it look usable.
#include <gtest/gtest.h>

#include <QMenu>
#include <QStyleFactory>

#include "Lorvane/views/MenuStyle.h"
#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionMenuPalette.h"
#include "Lorvane/views/SessionTheme.h"

namespace lorvane {
namespace menu_style_test {
namespace {

TEST(MenuStyle, FillsTheHighlightWithTheAccentAndDrawsADisabledItemFlat) {
    MenuStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    SessionTheme::apply(&window, AppBackground::aurora);
    QMenu menu(&window);
    menu.setStyle(&style);
    menu.setPalette(SessionMenuPalette::over(menu.palette()));
    QAction* highlighted = menu.addAction(QStringLiteral("Play next"));
    QAction* disabled = menu.addAction(QStringLiteral("Add to playlist"));
    disabled->setEnabled(false);
    menu.setActiveAction(highlighted);
    menu.adjustSize();
    const QImage image = menu.grab().toImage();

    const QRect row = menu.actionGeometry(highlighted);
    EXPECT_EQ(image.pixelColor(row.right() - 4, row.center().y()).rgb(),
              SessionAccentPalette{AppBackground::aurora}.color().rgb());

    // The dimmed text is the lightest thing drawn in its row.
    const QRect dimmed = menu.actionGeometry(disabled);
    int light = 0;
    for (int y = dimmed.top(); y <= dimmed.bottom(); ++y) {
        for (int x = dimmed.left(); x <= dimmed.right(); ++x) light += qGray(image.pixel(x, y)) > 0xA0 ? 1 : 0;
    }
    EXPECT_EQ(light, 0) << "light pixels under the disabled item's text";
}

}  // namespace
}  // namespace menu_style_test
}  // namespace lorvane
