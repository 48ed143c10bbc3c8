// The search field's wiring: the text to the search's query, the keys and clicks to the
// autocomplete and the search, and one coalesced refresh of what it shows.
#include "Lorvane/window/CatalogSearchField.h"

#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionPointingCursor.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionSpinner.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/ShapedLineEdit.h"
#include "Lorvane/views/TextScale.h"
#include "Lorvane/window/SearchDismissMonitor.h"
#include "Lorvane/window/SearchSuggestionDropdown.h"

#include "TamselUI/KitButton.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lorvane {

namespace {


// An icon-only button of the field: a muted symbol in a 24 by 28 frame that is all hit area (at
// the default text size; the symbol grows with the text and the frame as much around it).
tamsel::KitButton* symbolButton(const QString& symbol, const QString& title, QWidget* parent) {
    auto* button = new tamsel::KitButton(parent);
    button->setFixedSize(24, 28);
    // A click must not take the keyboard focus from the line edit, since losing it cancels the
    // suggestions.
    button->setFocusPolicy(Qt::NoFocus);
    // A tool tip may read its text as rich text, so the title is escaped here; the accessible name
    // takes it as it is.
    button->setToolTip(title.toHtmlEscaped());
    button->setAccessibleName(title);
    button->setPainter([symbol](QPainter& painter, const tamsel::KitButton& self) {
        // The size is read at each paint, so resizing the button is enough to scale its symbol: a
        // width of 24 gives a 16 point symbol, 4 from the left and, in a height of 28, 6 from the
        // top.
        const double side = self.width() - 8;
        QColor color = QColor(SessionColors::mutedText);
        if (self.isDown()) color = color.darker(130);
        tamsel::SymbolPainter::paint(painter, QRectF((self.width() - side) / 2, (self.height() - side) / 2, side, side),
                                     symbol, color, tamsel::PaintCache::of(&self));
    });
    SessionPointingCursor::install(button);
    return button;
}

}  // namespace

// The children, the drop-down and the monitor are made before the closing refresh(), which uses
// them all. The objects referred to in `parts` must outlive the field, as its handlers and
// refresh() keep reading them.
CatalogSearchField::CatalogSearchField(Parts parts, QWidget* dropdownHost, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      autocomplete_(suggestionDebounce, std::nullopt, parts.executor, parts.clock),
      host_(dropdownHost),
      wasAuthorized_(parts.model.isAuthorized()) {
    // At least the field's height; the line edit's own hint grows it with a larger text size.
    setMinimumHeight(SearchFieldState::fieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes Qt repaint the field as the pointer enters and leaves; paintEvent() picks the outline
    // by underMouse().
    setAttribute(Qt::WA_Hover);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    auto* search = symbolButton(QStringLiteral("magnifyingglass"), tr("Search"), this);
    searchButton_ = search;
    connect(search, &QAbstractButton::clicked, this, [this] { submit(); });
    layout->addWidget(search);

    edit_ = new ShapedLineEdit(this);
    edit_->setFrame(false);
    edit_->setPlaceholderText(tr("Search songs, artists and albums"));
    edit_->setAccessibleName(tr("Search Apple Music"));
    edit_->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Normal));
    QPalette palette = edit_->palette();
    // The capsule is painted by the field behind the line edit, so the edit's own background has
    // to let it show.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SessionColors::opaque(SessionColors::brightText));
    palette.setColor(QPalette::PlaceholderText, QColor(SessionColors::mutedText));
    edit_->setPalette(palette);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit_->installEventFilter(this);
    FontFollower::follow(edit_, [this] {
        // A larger text grows the field around its line instead of cutting it.
        setMinimumHeight(std::max(SearchFieldState::fieldHeight, edit_->sizeHint().height()));
        fitSymbolButtons();
    });
    layout->addWidget(edit_, 1);

    auto* clear = symbolButton(QStringLiteral("xmark.circle.fill"), tr("Clear search"), this);
    clearButton_ = clear;
    connect(clear, &QAbstractButton::clicked, this, [this] {
        parts_.search.setQuery("");
        // Cancelled after the query is emptied, so that a request made by the queryChanged handler
        // in between ends too.
        autocomplete_.cancel();
        focusField();
    });
    layout->addWidget(clear);

    busy_ = new SessionSpinner({.arc = QColor(SessionColors::mutedText), .diameter = 12}, this);
    busy_->setFixedSize(16, 16);
    layout->addWidget(busy_);

    // Command is Ctrl here, so the hint names the key the user presses.
    keyHint_ = new QLabel(QStringLiteral("Ctrl F"), this);
    keyHint_->setTextFormat(Qt::PlainText);
    keyHint_->setFont(SessionContentMetrics::plainCalloutFont());
    keyHint_->setContentsMargins(5, 3, 5, 3);
    QPalette hintPalette = keyHint_->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(SessionColors::mutedText));
    keyHint_->setPalette(hintPalette);
    layout->addWidget(keyHint_);

    // As a child of the host rather than of the field, the drop-down is not clipped to the field's
    // rectangle. It therefore needs placing by hand and deleting in the destructor.
    dropdown_ = new SearchSuggestionDropdown(host_);
    connect(dropdown_.data(), &SearchSuggestionDropdown::picked, this, [this](const std::string& term) { submit(term); });
    // Both rectangles are in the host's coordinates, and the second is absent while the drop-down
    // is hidden.
    monitor_ = new SearchDismissMonitor(
        host_, [this] { return SearchDismissRegion{fieldFrame(), dropdownFrame()}; },
        [this] { endSearchFocus(); }, this);

    // textEdited reports the user's edits but not setText(), so writing the query back into the
    // edit below does not loop.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { parts_.search.setQuery(text.toStdString()); });
    connect(&parts_.search, &Search::queryChanged, this, [this] {
        const QString query = QString::fromStdString(parts_.search.query());
        // After typing, the two already match and the text is left alone; setText() would move the
        // cursor to the end in the middle of an edit.
        if (edit_->text() != query) edit_->setText(query);
        parts_.search.requestSuggestions(autocomplete_, edit_->hasFocus());
        coalesced_.schedule();
    });
    connect(&parts_.search, &Search::searchTermChanged, this, [this] { endSearchFocus(); });
    connect(&parts_.search, &Search::isResolvingCreditChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.navigation.page(), &OpenPage::loadChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.model, &SessionWindowModel::changed, this, [this] {
        const bool authorized = parts_.model.isAuthorized();
        // The exchange stores the new value and yields the old one, so only the step from
        // authorized to not authorized cancels. A later change that finds it still unauthorized
        // does not.
        if (std::exchange(wasAuthorized_, authorized) && !authorized) autocomplete_.cancel();
        coalesced_.schedule();
    });
    // The loop works because the four signals have the same signature; one with other arguments
    // would need a connection of its own.
    for (auto signal : {&SearchAutocomplete::suggestionsChanged, &SearchAutocomplete::isLoadingChanged,
                        &SearchAutocomplete::selectedIndexChanged, &SearchAutocomplete::errorMessageChanged}) {
        connect(&autocomplete_, signal, this, [this] { coalesced_.schedule(); });
    }
    // In the background the suggestions go; the window keeps the field as its focus and the keys'
    // owner gives it the keys again when the window is activated.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) return;
        autocomplete_.cancel();
        coalesced_.schedule();
    });
    edit_->setText(QString::fromStdString(parts_.search.query()));
    // Called directly rather than scheduled, so state() is filled in by the time the constructor
    // returns.
    refresh();
}

// The pointer is null if the host has already deleted the drop-down, and deleting null does
// nothing. Members are destroyed after this body, so autocomplete_ is still alive for the cancel.
CatalogSearchField::~CatalogSearchField() {
    autocomplete_.cancel();
    delete dropdown_.data();
}

// The vertical policy is Fixed, so a layout takes this height as it stands: the usual field
// height, or the row's own if larger text makes that taller. The width is just a preference, as
// the field may expand.
QSize CatalogSearchField::sizeHint() const {
    return {420, std::max(SearchFieldState::fieldHeight, layout()->sizeHint().height())};
}

void CatalogSearchField::focusField() { edit_->setFocus(Qt::OtherFocusReason); }

void CatalogSearchField::submit(const std::optional<std::string>& text) {
    // Worked out before cancel(), because it reads the highlighted suggestion that cancelling may
    // drop.
    const std::string term =
        SearchFieldState::submitTerm(text, autocomplete_.selectedSuggestion(), parts_.search.query());
    autocomplete_.cancel();
    // If the edit had the focus, this brings a FocusOut through eventFilter() at once, which
    // cancels again and schedules a refresh.
    edit_->clearFocus();
    // Emitted once the focus is released, so a receiver that takes the keys does not lose them to
    // the clearFocus() above.
    emit submitted();
    parts_.search.submit(term);
}

void CatalogSearchField::fitSymbolButtons() {
    const double scale = TextScale::of(edit_->font(), tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Normal));
    // The growth is that of the 16 point symbol and is added to both sides of the frame. At a
    // scale of 1.5 it is 8, giving a button of 32 by 36 whose painter draws a symbol of 24, which
    // is 16 times 1.5. A smaller text gives a negative growth.
    const int growth = int(std::lround(16 * (scale - 1)));
    for (QWidget* button : {searchButton_, clearButton_}) button->setFixedSize(24 + growth, 28 + growth);
}

// Shared by the dismiss monitor and a changed search term. It leaves the query alone and does not
// emit submitted(). The refresh is scheduled here as well because clearFocus() sends no FocusOut
// when the edit did not have the focus.
void CatalogSearchField::endSearchFocus() {
    autocomplete_.cancel();
    edit_->clearFocus();
    coalesced_.schedule();
}

bool CatalogSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            parts_.search.requestSuggestions(autocomplete_, true);
            coalesced_.schedule();
            // The outline depends on the focus, and refresh() does not repaint the field itself.
            update();
            break;
        case QEvent::FocusOut:
            autocomplete_.cancel();
            coalesced_.schedule();
            update();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            SearchFieldState::Key which = SearchFieldState::Key::other;
            switch (key->key()) {
                case Qt::Key_Down: which = SearchFieldState::Key::down; break;
                case Qt::Key_Up: which = SearchFieldState::Key::up; break;
                case Qt::Key_Escape: which = SearchFieldState::Key::escape; break;
                case Qt::Key_Return:
                case Qt::Key_Enter: which = SearchFieldState::Key::submit; break;
                default: break;
            }
            // The state of this moment, not the one painted last.
            refresh();
            // A key with an effect is swallowed, so the line edit does not also act on it. One
            // without, such as a letter, falls through and is typed as usual.
            switch (state_.effect(which)) {
                case SearchFieldState::Effect::moveDown: autocomplete_.moveSelection(1); return true;
                case SearchFieldState::Effect::moveUp: autocomplete_.moveSelection(-1); return true;
                case SearchFieldState::Effect::cancel: autocomplete_.cancel(); return true;
                case SearchFieldState::Effect::submit: submit(); return true;
                case SearchFieldState::Effect::none: break;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Rebuilds the whole state from the models instead of patching it, so it does not matter which
// signal asked for it, and several signals in one turn need one call.
void CatalogSearchField::refresh() {
    // Told on every run, because refresh() is also called directly, by the constructor and before
    // each key press, and not just through the schedule.
    coalesced_.done();
    const bool focused = edit_->hasFocus();
    state_ = SearchFieldState::of({.focused = focused,
                                   .query = parts_.search.query(),
                                   .suggestions = autocomplete_.suggestions(),
                                   .isLoading = autocomplete_.isLoading(),
                                   .selectedIndex = autocomplete_.selectedIndex(),
                                   .hasError = autocomplete_.errorMessage().has_value(),
                                   .pageLoad = parts_.navigation.page().load(),
                                   .isResolvingCredit = parts_.search.isResolvingCredit(),
                                   .isSyncing = parts_.model.isSyncing()});
    clearButton_->setVisible(state_.showsClear);
    busy_->setVisible(state_.busy);
    busy_->setAccessibleName(state_.busyLabel);
    // The state goes in before placeDropdown(), which then shows the panel with its new rows and
    // takes its height from the same state_.
    if (dropdown_ != nullptr) dropdown_->setState(state_);
    placeDropdown();
    monitor_->setActive(focused);
    // A reader told of a suggestion the keys stood on hears the field again once none is current
    // (Escape, or the suggestions gone): the keys never left it.
    const bool onSuggestion = focused && state_.showsDropdown &&
                              std::any_of(state_.rows.begin(), state_.rows.end(),
                                          [](const SearchFieldState::Row& row) { return row.highlighted; });
    // The exchange comes first in the condition so that the flag is updated on every refresh.
    // Going from a highlighted row to none sends the event if the field still has the focus; if
    // the focus was lost, the flag is cleared silently.
    if (std::exchange(readerOnSuggestion_, onSuggestion) && !onSuggestion && focused) {
        QAccessibleEvent back(edit_, QAccessible::Focus);
        QAccessible::updateAccessibility(&back);
    }
}

// mapTo() requires the host to be an ancestor of this field.
QRect CatalogSearchField::fieldFrame() const {
    return QRect(mapTo(host_, QPoint(0, 0)), size());
}

std::optional<QRect> CatalogSearchField::dropdownFrame() const {
    if (dropdown_ == nullptr || !dropdown_->isVisible()) return std::nullopt;
    // panelRect() is relative to the drop-down, and pos() is relative to the host, its parent; the
    // sum is comparable with fieldFrame().
    return dropdown_->panelRect().translated(dropdown_->pos());
}

void CatalogSearchField::placeDropdown() {
    if (dropdown_ == nullptr) return;
    // A hidden field hides its drop-down too, which as a child of the host would otherwise stay on
    // screen.
    if (!state_.showsDropdown || !isVisible()) {
        dropdown_->hide();
        return;
    }
    const QPoint origin = mapTo(host_, QPoint(0, 0));
    const int margin = SearchSuggestionDropdown::shadowMargin;
    // The widget is larger than its panel by the shadow margin on each side, so the panel lines up
    // with the field. With a margin of 20, a field at x 100 and 420 wide gives a widget at x 80
    // and 460 wide, with its panel again from 100 to 520.
    dropdown_->setGeometry(origin.x() - margin,
                           origin.y() + height() + SearchFieldState::dropdownGap - margin,
                           width() + 2 * margin, state_.dropdownHeight + 2 * margin);
    dropdown_->show();
    // Siblings in the host may lie above it in the stacking order, so it is raised each time it is
    // placed.
    dropdown_->raise();
}

void CatalogSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    tamsel::fillRounded(painter, rect(), tamsel::capsule, SessionColors::white(0.07));
    const SessionBorder edge =
        SessionStyles::fieldOutline(edit_->hasFocus(), underMouse(), SessionTheme::paletteOf(this));
    // Drawn after the fill and inside the rectangle, so the widget's edge does not cut the line.
    tamsel::strokeRoundedInside(painter, rect(), tamsel::capsule, edge.color, edge.width);
}

// The drop-down does not follow the field by itself, being placed in the host's coordinates, so
// each change of size or position places it again.
void CatalogSearchField::resizeEvent(QResizeEvent*) { placeDropdown(); }

void CatalogSearchField::moveEvent(QMoveEvent*) { placeDropdown(); }

}  // namespace lorvane
