// The title line above a sidebar list: a title and its count (with the locale's grouping), or the
// endless mark in place of the count; a top-level title on one line, a group title that wraps.
#pragma once

#include <QWidget>

#include <cstdint>

#include "Lorvane/sidebar/SidebarRowLayout.h"

namespace lorvane {

class SidebarHeading final : public QWidget {
    Q_OBJECT

public:
    enum class Level { section, group };

    explicit SidebarHeading(Level level, QWidget* parent = nullptr);

    void setContent(const QString& title, std::int64_t count, bool isEndless);
    const QString& title() const { return title_; }
    // The count as shown; empty while the endless mark stands in its place.
    QString countText() const;
    bool isEndless() const { return endless_; }

    QSize sizeHint() const override;
    // The width that shows `title` on its one line beside a count of `countDigits` digits.
    double naturalWidth(const QString& title, int countDigits) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The row metrics at the heading's own type size: a larger text grows the heading with it.
    SidebarRowMetrics metrics() const;

    Level level_;
    QString title_;
    std::int64_t count_ = 0;
    bool endless_ = false;
};

}  // namespace lorvane
