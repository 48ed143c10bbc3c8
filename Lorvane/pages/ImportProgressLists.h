// Where a running import stands: the five stages, each done (a check), running (a turning arc)
// or waiting (a ring), with the items read so far and, while artists are identified against a
// total, a progress bar; and beside them the items that have just arrived, newest first.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

#include "Lorvane/pages/MotionClock.h"
#include "LorvaneCore/library/LibraryImportRun.h"
#include "TamselUI/Environment.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace lorvane {

// One stage's row: indicator, title, count, the progress bar and the line to the next row.
class ImportStepRow final : public tamsel::KitWidget {
    Q_OBJECT
public:
    ImportStepRow(LibraryImportStage stage, QWidget* parent);

    void setRun(const LibraryImportRun& run);
    LibraryImportStage stage() const { return stage_; }
    LibraryImportStageStatus status() const { return status_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* countLabel() const { return count_; }
    // The share of the identification done, while its bar shows.
    std::optional<double> progress() const { return progress_; }
    bool isTurning() const { return motion_.isRunning(); }
    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTurning();
    // How much larger than the default the row's type stands; its painted metrics follow it.
    double scale() const;
    void applyMetrics();

    LibraryImportStage stage_;
    LibraryImportStageStatus status_ = LibraryImportStageStatus::waiting;
    std::optional<double> progress_{};
    QHBoxLayout* row_;
    QLabel* title_;
    QLabel* count_;
    MotionClock motion_{*this};
};

class ImportStepList final : public QWidget {
    Q_OBJECT
public:
    explicit ImportStepList(QWidget* parent = nullptr);
    void setRun(const LibraryImportRun& run);
    ImportStepRow* row(LibraryImportStage stage) const { return rows_[std::size_t(stage)]; }

private:
    std::array<ImportStepRow*, 5> rows_{};
};

class ImportArrivalList final : public QWidget {
    Q_OBJECT
public:
    explicit ImportArrivalList(QWidget* parent = nullptr);
    void setArrivals(const std::vector<LibraryImportRunArrival>& arrivals);
    // The labels shown, newest first.
    std::vector<QLabel*> rows() const { return rows_; }

private:
    QVBoxLayout* column_;
    std::vector<QLabel*> rows_;
    std::vector<LibraryImportRunArrival> shown_;
};

}  // namespace lorvane
