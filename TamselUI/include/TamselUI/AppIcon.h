// The running application's own icon, stretched into a square of a given size; an empty square
// when the application has none.
#pragma once

#include <QWidget>

namespace tamsel {

class AppIcon final : public QWidget {
    Q_OBJECT
public:
    explicit AppIcon(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tamsel
