// Space is the window's "Play or pause" shortcut, but it loses to what has the focus when that
// takes Space itself: a text field (it types a space), a button (it presses it) and a song row.
// A widget that is neither takes Space by setting the property `takesSpaceProperty` to true.
#pragma once

#include <QObject>
#include <QWidget>

namespace lorvane {

class SpaceKeyRule final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* takesSpaceProperty = "lorvaneTakesSpace";

    explicit SpaceKeyRule(QObject* parent = nullptr);
    ~SpaceKeyRule() override;

    static bool takesSpace(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lorvane
