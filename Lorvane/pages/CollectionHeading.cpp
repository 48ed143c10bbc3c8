// The heading's title row and filter bar.
#include "Lorvane/pages/CollectionHeading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"

namespace lorvane {

// Stacks a title row over a filter bar that has its sort menu, and passes the button's click on as
// a signal. The setters compare with what is already shown before touching a widget, so the owner
// can send the same values repeatedly. The button starts hidden to agree with the empty stored
// count; the two must change together, or the first call with no count would return early and
// leave the button showing.
CollectionHeading::CollectionHeading(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    title_ = PageText::pageTitle({}, this);
    titleRow->addWidget(title_, 0, Qt::AlignBottom);
    titleRow->addStretch(1);
    unidentified_ = new SessionButton({}, SessionButton::Style::action,
                                      {.symbol = QStringLiteral("questionmark.circle")}, this);
    unidentified_->hide();
    connect(unidentified_, &QAbstractButton::clicked, this, &CollectionHeading::unidentifiedRequested);
    titleRow->addWidget(unidentified_, 0, Qt::AlignBottom);
    layout->addLayout(titleRow);
    filters_ = new CollectionFilterBar(true, this);
    layout->addWidget(filters_);
}

void CollectionHeading::setTitle(const QString& title) {
    if (title_->text() != title) title_->setText(title);
}

void CollectionHeading::setUnidentifiedSongs(std::optional<std::size_t> count) {
    if (count == count_) return;
    count_ = count;
    // Without a count the old text stays on the hidden button; a new count replaces it before the
    // button shows again.
    if (count) {
        unidentified_->setText(lorvane::counted(std::int64_t(*count), "%lld song without identified artists",
                                                "%lld songs without identified artists", locale()));
    }
    // Visibility follows the presence of a count, not its size: a count of 0 still shows the
    // button.
    unidentified_->setVisible(count.has_value());
}

}  // namespace lorvane
