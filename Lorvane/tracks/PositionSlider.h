// PositionSlider: the now-playing bar's position slider, where a press on the groove moves the knob
// to the point pressed and holds it there as a drag, so a click seeks where it lands, and whose
// keys ask for a step from where the song is rather than from the value last shown.
#pragma once

#include <QSlider>

#include "Lorvane/tracks/NowPlayingState.h"

namespace lorvane {

// A press anywhere but on the knob first puts the knob's centre under the pointer and then starts
// a drag of it: sliderPressed, sliderMoved to the new value and, at the release, sliderReleased,
// exactly as a drag that began on the knob. The value a plain slider pages towards is never used.
//
// The arrows, Page Up and Down, Home and End move nothing themselves: the value shown is the
// position at the bar's last refresh, up to a second behind the song, so they only say which step
// was asked for (`stepped`) and the bar seeks from the song's position now.
class PositionSlider final : public QSlider {
    Q_OBJECT

public:
    explicit PositionSlider(QWidget* parent = nullptr);

signals:
    void stepped(lorvane::PositionStep step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The value under a point of the widget, as the knob's centre standing there shows it.
    int valueAt(QPoint point) const;
};

}  // namespace lorvane
