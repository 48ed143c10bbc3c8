// The import card's surface: a column inset 24 on the card's rounded dark ground, at most 560
// wide at the default text size (wider as the text grows), whose height is that of its wrapped
// texts at the width it is drawn at.
#pragma once

#include <QBoxLayout>
#include <QWidget>

namespace lorvane {

class ImportCardSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 560;

    explicit ImportCardSurface(QWidget* parent = nullptr);
    QBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Fits what the card sizes by its text, once built and after each change of its font; a card
    // with more to fit does it after the surface.
    virtual void fitToText();

private:
    QBoxLayout* column_;
};

}  // namespace lorvane
