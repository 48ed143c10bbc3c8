// Keeps a heading's action beside its title while the title's one line and the action fit the
// width, and sets it under the title when not.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QObject>

namespace lorvane {

// At a larger type size in a narrow window the title would otherwise break at every word and the
// action run off the page. The row is a box layout holding the title and the action; `box` is the
// widget whose width the row is given.
class ActionBesideTitle final : public QObject {
public:
    ActionBesideTitle(QWidget* box, QBoxLayout* row, QLabel* title, QWidget* action, int spacing);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the action stands beside the title at `width`.
    bool besideAt(int width) const;
    // Sets the row again; the owner calls it when the action changes (shown, hidden, retitled).
    void fit();

private:

    QWidget* box_;
    QBoxLayout* row_;
    QLabel* title_;
    QWidget* action_;
    int spacing_;
};

}  // namespace lorvane
