// The import screens' decorative art: wave bars that breathe while the import runs, beside a
// vinyl record that turns, grey once the import stopped, failed or found nothing, with the
// accent and a checkmark when it finished. The small tile holds bars only. Hidden from
// accessibility; everything stands still under reduce motion.
#pragma once

#include <QColor>
#include "Lorvane/pages/MotionClock.h"

#include "TamselUI/Environment.h"

namespace lorvane {

enum class ImportArtState { invitation, running, stopped, failed, empty, finished };

class ImportArtView : public tamsel::KitWidget {
    Q_OBJECT
public:
    // The bars' tone for a state and the window's accent.
    static QColor tone(ImportArtState state, const QColor& accent);
    // Bar i's height before breathing, at scale 1: between 18 and 92.
    static double barHeight(int index);
    // The fade of bar i of `count`.
    static double barOpacity(int index, int count);

    ImportArtState state() const { return state_; }
    void setState(ImportArtState state);
    // Whether the bars breathe (and the record turns) now.
    bool isMoving() const { return motion_.isRunning(); }
    void environmentChanged() override;

protected:
    ImportArtView(ImportArtState state, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The accent's tenth behind the art, in a rounded rectangle that clips what follows.
    void paintGround(QPainter& painter) const;
    // Bars centred vertically in `area` from its left edge.
    void paintBars(QPainter& painter, const QRectF& area, int count, double scale, bool fades) const;
    // Seconds since the motion started; 0 while standing still.
    double motionTime() const;
    QColor accent() const;

private:
    void updateMotion();

    ImportArtState state_;
    MotionClock motion_{*this};
};

class ImportMiniHero final : public ImportArtView {
    Q_OBJECT
public:
    ImportMiniHero(ImportArtState state, QSize size, QWidget* parent = nullptr);
    int barCount() const { return width() == 88 ? 9 : 5; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ImportHero final : public ImportArtView {
    Q_OBJECT
public:
    explicit ImportHero(ImportArtState state, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lorvane
