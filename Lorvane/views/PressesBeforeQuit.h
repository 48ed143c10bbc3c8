// PressesBeforeQuit: a quit lands the button presses under way before the windows close, so that
// a reader's Press of a button Qt's own face reads (an alert's: Qt shows it as a click a tenth of
// a second long) is not lost to it. The window's own buttons click at once.
#pragma once

#include <QObject>

namespace lorvane {

class PressesBeforeQuit final : public QObject {
    Q_OBJECT
public:
    // Watches the application's quit while it lives.
    explicit PressesBeforeQuit(QObject* parent = nullptr);
    ~PressesBeforeQuit() override;

    // Ends now every button's press that is only waiting out its shown click (a reader's Press, a
    // key that clicks in Qt's animated way): the button clicks as it would have a moment later, once. A press still held by the pointer or a key is left alone: its release decides.
    // Answers how many landed.
    static int landAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lorvane
