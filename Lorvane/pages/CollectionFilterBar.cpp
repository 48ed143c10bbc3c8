// The filter field, the count and the sort menu, in their full or short form.
#include "Lorvane/pages/CollectionFilterBar.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <cmath>

#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneCore/foundation/CountedKey.h"

namespace lorvane {

namespace {

// The field's widths at the default text size.
constexpr double minimumFieldWidth = 120;
// Scaled with the text in applyForm: at a scale of 1.25 the field may grow to 400.
constexpr double maximumFieldWidth = 320;

}  // namespace

QString CollectionFilterBar::sortTitle(BrowseSort sort) {
    switch (sort) {
        case BrowseSort::original: return lorvane::tr("Original order");
        case BrowseSort::title: return lorvane::tr("Title");
        case BrowseSort::artist: return lorvane::tr("Artist");
        case BrowseSort::duration: return lorvane::tr("Duration");
    }
    // Reached only by a value outside the listed orders, which gets an empty title.
    return {};
}

// Builds the children once; later changes go through applyForm, which rewrites their texts and
// widths from the stored values. Without `sorts`, both the button and the menu stay null.
CollectionFilterBar::CollectionFilterBar(bool sorts, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    field_ = new SessionField(12, this);
    field_->setPlaceholderText(lorvane::tr("Filter this collection"));
    field_->setAccessibleName(lorvane::tr("Filter this collection"));
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A font change alters the text scale, and with it the field's limits and possibly the short
    // form, so the form is worked out again.
    FontFollower::follow(field_, [this] { applyForm(); });
    // textEdited fires for the user's typing but not for setText, so setFilter does not send the
    // owner its own text back.
    connect(field_, &QLineEdit::textEdited, this, &CollectionFilterBar::filterEdited);
    layout->addWidget(field_, 1);
    count_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, this);
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(count_);
    layout->addStretch(0);
    if (sorts) {
        sortButton_ = new SessionButton(sortTitle(sort_), SessionButton::Style::action, {}, this);
        sortButton_->setAccessibleName(lorvane::tr("Sort"));
        menu_ = new QMenu(this);
        // An action group is exclusive by default, so checking one order unchecks the previous
        // one.
        auto* group = new QActionGroup(menu_);
        for (BrowseSort sort : {BrowseSort::original, BrowseSort::title, BrowseSort::artist, BrowseSort::duration}) {
            QAction* action = menu_->addAction(sortTitle(sort));
            action->setCheckable(true);
            action->setData(int(sort));
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, sort] { emit sortChosen(sort); });
        }
        connect(sortButton_, &QAbstractButton::clicked, this, [this] {
            // Opens at the button's lower left corner, in the global coordinates popup expects.
            menu_->popup(sortButton_->mapToGlobal(QPoint(0, sortButton_->height())));
        });
        layout->addWidget(sortButton_);
    }
    // Must come after the children are made, since it reads the field, the count and, if present,
    // the button and menu.
    applyForm();
}

void CollectionFilterBar::setFilter(const QString& text) {
    if (field_->text() != text) field_->setText(text);
}

// A count replaces any status line. The empty-text test lets equal numbers through when the label
// is blank, so the text is written again.
void CollectionFilterBar::setCounts(std::int64_t visible, std::int64_t total) {
    if (counted_ && visible == visible_ && total == total_ && !count_->text().isEmpty()) return;
    counted_ = true;
    status_.clear();
    visible_ = visible;
    total_ = total;
    applyForm();
}

// With neither count nor status left, applyForm writes an empty text into the label.
void CollectionFilterBar::clearCounts() {
    if (!counted_ && status_.isEmpty()) return;
    counted_ = false;
    status_.clear();
    applyForm();
}

// The last visible and total numbers are kept but no longer drawn, because applyForm looks at
// `counted_` first.
void CollectionFilterBar::showStatus(const QString& text) {
    if (!counted_ && status_ == text) return;
    counted_ = false;
    status_ = text;
    applyForm();
}

// Updates the button and the menu's check mark without emitting sortChosen, so the owner can call
// it in answer to that signal.
void CollectionFilterBar::setSort(BrowseSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    applyForm();
}

void CollectionFilterBar::setSharedDensity(std::optional<CollectionBarDensity> density) {
    if (density == shared_) return;
    shared_ = density;
    applyForm();
}

double CollectionFilterBar::textScale() const {
    return TextScale::of(field_->font(), SessionContentMetrics::bodyFont());
}

// Dividing by the scale compares the width as it would be at the default size: 600 at a scale of
// 1.5 counts as 400 and is short, provided no shared class decides.
bool CollectionFilterBar::isShort() const {
    return CollectionBarDensities::filterIsShort(shared_, width() / textScale());
}

// The one place that turns the stored state into what is drawn. It can run again at any time,
// since it derives everything from the current state, width and font.
void CollectionFilterBar::applyForm() {
    const double scale = textScale();
    field_->setMaximumWidth(int(std::lround(maximumFieldWidth * scale)));
    const QLocale locale = this->locale();
    const QStringList counts{locale.toString(qlonglong(visible_)), locale.toString(qlonglong(total_))};
    // The total picks the singular or plural text, not the visible number: 1 of 5 goes with the
    // total of 5.
    const QString full =
        counted_ ? format(lorvane::tr(countedKey(std::int64_t(total_), "Showing %lld of %lld item", "Showing %lld of %lld items")),
                          counts)
                 : status_;
    const bool isShortForm = isShort();
    // Only a count has a short text; a status line stays whole even in the short form. The tooltip
    // and accessible name keep the full text either way.
    count_->setText(isShortForm && counted_ ? format(lorvane::tr("%lld of %lld"), counts) : full);
    count_->setAccessibleName(full);
    count_->setToolTip(full);
    if (sortButton_) {
        const QString title = sortTitle(sort_);
        sortButton_->setText(isShortForm ? QString() : title);
        // Short: the arrows alone; full: the order's title, then the chevron.
        sortButton_->setSymbol(isShortForm ? QStringLiteral("arrow.up.arrow.down") : QString());
        sortButton_->setTrailingSymbol(isShortForm ? QString() : QStringLiteral("chevron.down"));
        sortButton_->setAccessibleDescription(title);
        sortButton_->setToolTip(lorvane::tr("Sort") + QStringLiteral(": ") + title);
        // setChecked does not emit triggered, so marking the current order here does not report a
        // choice by the user.
        for (QAction* action : menu_->actions()) action->setChecked(action->data().toInt() == int(sort_));
        sortButton_->updateGeometry();
    }
    // The field's least width grows with the text, but never past what the count and the sort
    // button leave of the bar: a bar too narrow for all three would draw them over each other.
    int others = count_->sizeHint().width() + layout()->spacing();
    if (sortButton_) others += sortButton_->sizeHint().width() + layout()->spacing();
    const int grown = int(std::lround(minimumFieldWidth * scale));
    const int room = width() > 0 ? width() - others : grown;
    // At a scale of 1.5 the field wants 180. In a bar of 400 whose other pieces take 250 it gets
    // the remaining 150; in a bar of 300 the remaining 50 is raised to 120. Before the bar has a
    // width, the grown value is used.
    field_->setMinimumWidth(std::max(int(minimumFieldWidth), std::min(grown, room)));
}

QSize CollectionFilterBar::minimumSizeHint() const {
    QSize hint = QWidget::minimumSizeHint();
    // The field gives way down to its default-size least width when the bar is narrow, so the bar
    // asks for no more than that: a bar kept wider would run its count and button off the page.
    if (hint.width() > 0) hint.setWidth(hint.width() - field_->minimumWidth() + int(minimumFieldWidth));
    return hint;
}

// The width decides both the short form of a bar standing alone and the room left for the field,
// so each resize runs the form again.
void CollectionFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyForm();
}

}  // namespace lorvane
