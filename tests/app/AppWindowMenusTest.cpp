// Every menu the program opens, from the menu bar or from a page (a list's sort, a row's actions),
// is drawn on the window's dark backdrop whatever the desktop's scheme, with unavailable commands
// dimmed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>

#include "AppFixture.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/views/SessionBackground.h"
#include "support/WidgetRender.h"

namespace lorvane::testing {
namespace app_window_menus_test {
namespace {

// Renders each menu of a window to an image while the application palette is deliberately light,
// then compares a pixel and the text colours with the dark session backdrop. The palette is state
// of the whole process, so the test saves it first and puts it back only after the window, its
// content and the page menu have been destroyed.
class AppWindowMenusTest : public AppFixture {};

TEST_F(AppWindowMenusTest, EveryMenuOpensOnTheWindowsBackdropInEitherScheme) {
    const QPalette desktop = QApplication::palette();
    QPalette light = desktop;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    // Set before the model and window exist, so colours taken from the application palette during
    // construction are already the light ones.
    QApplication::setPalette(light);
    auto model = makeModel();
    {
        MainWindow window;
        AppWindow content(window, *model);
        test::layOut(window, MainWindow::defaultSize);
        // Declared after its parent window, so it is destroyed first and detaches itself; the
        // window then never tries to delete a menu that lives on the stack.
        QMenu pageMenu(&window);
        pageMenu.addAction(QStringLiteral("Title"));
        pageMenu.addAction(QStringLiteral("Artist"))->setEnabled(false);
        std::vector<QMenu*> menus{&pageMenu};
        for (QAction* title : window.menuBar()->actions()) menus.push_back(title->menu());
        const int backdrop = QColor(SessionBackground::base).lightness();
        for (QMenu* menu : menus) {
            menu->adjustSize();
            const QImage drawn = menu->grab().toImage();
            const QColor margin = test::colorAt(drawn, QPoint(drawn.width() - 3, drawn.height() / 2));
            // White has lightness 255, so a menu that followed the light palette would miss the
            // dark backdrop by far more than 4.
            EXPECT_LE(std::abs(margin.lightness() - backdrop), 4) << menu->title().toStdString();
            EXPECT_GT(menu->palette().color(QPalette::Active, QPalette::Text).lightness(), 200);
            EXPECT_LT(menu->palette().color(QPalette::Disabled, QPalette::Text).lightness(),
                      menu->palette().color(QPalette::Active, QPalette::Text).lightness());
        }
    }
    QApplication::setPalette(desktop);
}

}  // namespace
}  // namespace app_window_menus_test
}  // namespace lorvane::testing
