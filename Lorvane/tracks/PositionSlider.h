// PositionSlider: the now-playing bar's position slider, where a press on the groove moves the knob
// to the point pressed and holds it there as a drag, so a click seeks where it lands.
#pragma once

#include <QSlider>

namespace lorvane {

// A press anywhere but on the knob first puts the knob's centre under the pointer and then starts
// a drag of it: sliderPressed, sliderMoved to the new value and, at the release, sliderReleased,
// exactly as a drag that began on the knob. The value a plain slider pages towards is never used.
class PositionSlider final : public QSlider {
    Q_OBJECT

public:
    explicit PositionSlider(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The value under a point of the widget, as the knob's centre standing there shows it.
    int valueAt(QPoint point) const;
};

}  // namespace lorvane
