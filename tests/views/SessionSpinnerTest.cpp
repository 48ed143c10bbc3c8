// The spinner turns only while it shows: a hidden one wakes nothing.
#include <gtest/gtest.h>

#include "Lorvane/views/SessionSpinner.h"

namespace lorvane {
namespace session_spinner_test {
namespace {

TEST(SessionSpinner, TurnsOnlyWhileItShows) {
    QWidget window;
    auto* spinner = new SessionSpinner({.arc = Qt::white}, &window);
    EXPECT_FALSE(spinner->isTurning());
    window.show();
    EXPECT_TRUE(spinner->isTurning());
    spinner->hide();
    EXPECT_FALSE(spinner->isTurning());
    spinner->show();
    window.hide();
    EXPECT_FALSE(spinner->isTurning());
}

}  // namespace
}  // namespace session_spinner_test
}  // namespace lorvane
