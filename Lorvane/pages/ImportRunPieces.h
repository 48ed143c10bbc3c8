// Three small pieces of the import screens: "Stop", which cancels the running import; the time
// it has been running, on a 2-second grid from its start; and what a finished import brought in.
#pragma once

#include <QWidget>

#include <functional>

#include "Lorvane/pages/PageClock.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibraryImportTotals.h"

class QLabel;

namespace lorvane {

class SessionButton;

struct ImportStopButton {
    // "Stop" ("Stop import" to assistive technologies); `stop` cancels the import's task when
    // there is one.
    static SessionButton* make(std::function<void()> stop, QWidget* parent);
};

class ImportElapsed final : public QWidget {
    Q_OBJECT
public:
    ImportElapsed(Date startedAt, const WallClock& wallClock, PageClock clock, QWidget* parent = nullptr);
    ~ImportElapsed() override;

    void setStartedAt(Date startedAt);
    QLabel* label() const { return label_; }
    // Shows the time at the last grid point.
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double secondsSinceStart() const;
    // Shows the time now and at every later grid point.
    void start();

    Date startedAt_;
    const WallClock& wallClock_;
    PageClock clock_;
    QLabel* label_;
    async::TaskHandle<void> wait_{};
};

class ImportTotalsRow final : public QWidget {
    Q_OBJECT
public:
    explicit ImportTotalsRow(const LibraryImportTotals& totals, QWidget* parent = nullptr);
    void setTotals(const LibraryImportTotals& totals);
    // The four items, songs first; in a row when they fit, else in a column.
    const std::vector<QWidget*>& items() const { return items_; }
    bool isStacked() const { return stacked_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    int rowWidth() const;

    std::vector<QWidget*> items_;
    std::vector<QLabel*> values_;
    std::vector<QLabel*> words_;
    bool stacked_ = false;
};

}  // namespace lorvane
