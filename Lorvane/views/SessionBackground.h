// The window's painted backdrop: a flat near-black base and, for the themed backgrounds, two
// soft glows from opposite corners. It takes no clicks and is not announced.
#pragma once

#include "LorvaneCore/model/AppBackground.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <utility>

namespace lorvane {

class SessionBackground final : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb base = 0x0A0A0C;

    explicit SessionBackground(AppBackground theme, QWidget* parent = nullptr);

    void setTheme(AppBackground theme);
    // The two glow colours (top trailing, bottom leading); absent for no background.
    static std::optional<std::pair<QColor, QColor>> glows(AppBackground theme);
    static void paint(QPainter& painter, const QRectF& rect, AppBackground theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppBackground theme_;
};

}  // namespace lorvane
