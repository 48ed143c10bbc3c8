// The load-more button and its failure line.
#include "Lorvane/pages/LoadMoreControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/CappedBoxLayout.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"

namespace lorvane {

LoadMoreControl::LoadMoreControl(QString label, std::optional<QString> subject, Qt::Alignment alignment,
                                 PageClock clock, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), subject_(std::move(subject)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The message wraps at the width it is drawn at, never the column's whole width.
    messageBox_ = new QWidget(this);
    messageBox_->setMaximumWidth(560);
    auto* messageLayout = new CappedBoxLayout(QBoxLayout::TopToBottom, messageBox_);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    message_ = PageText::label({}, tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, messageBox_,
                               true);
    message_->setAlignment(alignment);
    messageLayout->addWidget(message_);
    layout->addWidget(messageBox_, 0, alignment);
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    indicator_ = new PageLoadIndicator(clock, row);
    button_ = new SessionButton(label_, SessionButton::Style::action, {}, row);
    rowLayout->addWidget(indicator_);
    rowLayout->addWidget(button_);
    layout->addWidget(row, 0, alignment);
    connect(button_, &QAbstractButton::clicked, this, &LoadMoreControl::requested);
    setLoad(PageLoad::ready());
}

void LoadMoreControl::setLoad(const PageLoad& load) {
    // A page refreshes its controls on every change of its models: an unchanged state leaves the
    // button's geometry, and so the page's layout, as they are.
    LoadMoreState state = LoadMoreState::of(load, label_, subject_);
    if (applied_ && state == state_) return;
    applied_ = true;
    state_ = std::move(state);
    messageBox_->setVisible(state_.message.has_value());
    message_->setText(state_.message.value_or(QString()));
    indicator_->setVisible(state_.busy);
    button_->setText(state_.title);
    button_->setEnabled(state_.enabled);
    button_->setAccessibleName(state_.accessibleName);
    button_->updateGeometry();
}

}  // namespace lorvane
