// Applies the arrow-key rule to one window: an application event filter that offers Tab and the
// arrows to a focused sidebar playlist row first and turns the arrows into Tab and Shift+Tab.
#pragma once

#include <QObject>

#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/window/ArrowFocusRule.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace lorvane {

// The move a focused sidebar playlist row publishes (backward: true), answering whether the focus
// moved; published under `ArrowFocusNavigation::playlistTabNavigation`.
using PlaylistTabNavigation = std::function<bool(bool)>;

class ArrowFocusNavigation final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* playlistTabNavigation = "playlistTabNavigation";
    // A text field that is no QLineEdit or QTextEdit publishes true under this name while focused.
    static constexpr const char* sessionTextInputFocus = "sessionTextInputFocus";

    // `isTextInputActive` adds the window's own knowledge (its search field has focus).
    ArrowFocusNavigation(QWidget* window, FocusedValues& focusedValues, std::function<bool()> isTextInputActive,
                         QObject* parent = nullptr);
    ~ArrowFocusNavigation() override;

    static ArrowFocusRule::Focus focusKind(const QWidget* focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ArrowFocusRule::Context context() const;

    QPointer<QWidget> window_;
    FocusedValues& focusedValues_;
    std::function<bool()> isTextInputActive_;
    bool converting_ = false;
};

}  // namespace lorvane

Q_DECLARE_METATYPE(lorvane::PlaylistTabNavigation)
