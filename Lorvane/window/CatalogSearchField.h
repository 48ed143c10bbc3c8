// The one search box of the main window: a magnifying glass, the text, a clear button, a busy
// indicator and the key hint in a capsule; the suggestions under it in a drop-down raised over the
// window; the keys and clicks that move through, pick and dismiss them.
#pragma once

#include <QObject>

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/navigation/SearchAutocomplete.h"
#include "Lorvane/window/SearchFieldState.h"
#include "Lorvane/window/SearchSuggestionDropdown.h"
#include "Lorvane/window/SessionWindowModel.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace lorvane {

class SearchDismissMonitor;
class SourceNavigationButton;

class CatalogSearchField final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds suggestionDebounce{250};

    struct Parts {
        Search& search;
        Navigation& navigation;
        SessionWindowModel& model;
        async::Executor& executor;
        async::ContinuousClock& clock;
    };

    // The drop-down becomes a child of `dropdownHost` (the window's content), raised over it.
    CatalogSearchField(Parts parts, QWidget* dropdownHost, QWidget* parent = nullptr);
    ~CatalogSearchField() override;

    QLineEdit& edit() { return *edit_; }
    SearchSuggestionDropdown& dropdown() { return *dropdown_; }
    SearchAutocomplete& autocomplete() { return autocomplete_; }
    const SearchFieldState& state() const { return state_; }
    bool isFocused() const { return edit_->hasFocus(); }
    // The field's frame and the drop-down's panel frame in the host's coordinates.
    QRect fieldFrame() const;
    std::optional<QRect> dropdownFrame() const;

    void focusField();
    // The one submit path: the given text, else the highlighted suggestion, else the query.
    void submit(const std::optional<std::string>& text = std::nullopt);
    // Applies the models now instead of at the end of this event-loop turn.
    void refresh();

    // The field's height at the default text size, taller when its text is.
    QSize sizeHint() const override;

signals:
    // A search was asked for and the field let the keys go: whoever shows the results takes them.
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fitSymbolButtons();
    void endSearchFocus();
    void placeDropdown();

    Parts parts_;
    SearchAutocomplete autocomplete_;
    QWidget* host_;
    QLineEdit* edit_;
    QWidget* searchButton_;
    QWidget* clearButton_;
    QWidget* busy_;
    QLabel* keyHint_;
    // A child of the host, which may delete it before the field or outlive the field.
    QPointer<SearchSuggestionDropdown> dropdown_;
    SearchDismissMonitor* monitor_;
    SearchFieldState state_;
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
    bool wasAuthorized_ = false;
    // A reader was last told of a suggestion, not of the field.
    bool readerOnSuggestion_ = false;
};

}  // namespace lorvane
