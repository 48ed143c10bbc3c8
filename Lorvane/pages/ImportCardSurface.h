// The import card's surface: a column inset 24 on the card's rounded dark ground, at most 560
// wide, which holds the height its wrapped texts need at the width it gets.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace lorvane {

class ImportCardSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 560;

    explicit ImportCardSurface(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* column_;
};

}  // namespace lorvane
