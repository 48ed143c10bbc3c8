// The load-more button and its failure line.
#include "Lorvane/pages/LoadMoreControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"

namespace lorvane {

LoadMoreControl::LoadMoreControl(QString label, std::optional<QString> subject, Qt::Alignment alignment,
                                 PageClock clock, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), subject_(std::move(subject)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    message_ = PageText::label({}, tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, this, true);
    message_->setMaximumWidth(560);
    message_->setAlignment(alignment);
    layout->addWidget(message_, 0, alignment);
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
    state_ = LoadMoreState::of(load, label_, subject_);
    message_->setVisible(state_.message.has_value());
    message_->setText(state_.message.value_or(QString()));
    indicator_->setVisible(state_.busy);
    button_->setText(state_.title);
    button_->setEnabled(state_.enabled);
    button_->setAccessibleName(state_.accessibleName);
    button_->updateGeometry();
}

}  // namespace lorvane
