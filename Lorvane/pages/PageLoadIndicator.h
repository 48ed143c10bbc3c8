// The busy glyph of the load notices: a small turning arc, or the still hourglass when the user
// asked for reduced motion.
#pragma once

#include <QWidget>

namespace lorvane {

class PageLoadIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit PageLoadIndicator(QWidget* parent = nullptr);
    bool isStill() const { return still_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    bool still_ = false;
    QWidget* glyph_ = nullptr;
};

}  // namespace lorvane
