// Panel command row.
#include "TamselUI/PanelActionRow.h"

#include "TamselUI/ClampedText.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/PanelActionRowStyle.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TabularDigits.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>

namespace tamsel {

// Lays out a row with a symbol, a title, an optional badge and an optional trailing widget, and
// makes the main area a button only when the options carry a perform callback. The button's
// painter asks background() for its fill, environmentChanged() recolours the parts, and after
// setOnLayout() the event filter reports the rectangles of the parts when they move or resize.
PanelActionRow::PanelActionRow(QString title, QString symbol, TamselBrand brand, Options options,
                               QWidget* trailing, QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), options_(std::move(options)),
      trailing_(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    if (options_.perform) {
        button_ = new KitButton(this);
        button_->setEnabled(!options_.isDisabled);
        button_->setAccessibleName(title);
        button_->setAccessibleDescription(options_.hint.value_or(QString()));
        button_->setProperty("accessibleValue", options_.value.value_or(QString()));
        button_->setPainter([this](QPainter& painter, const KitButton& button) {
            fillRounded(painter, button.rect(), 8, background());
        });
        QObject::connect(button_, &QAbstractButton::clicked, this,
                         [perform = options_.perform] { perform(); });
        main_ = button_;
    } else {
        // A row without perform gets a plain widget; button_ stays null, and the code below checks
        // for that.
        main_ = new QWidget(this);
    }
    auto* label = new QHBoxLayout(main_);
    label->setContentsMargins(8, 8, 8, 8);
    label->setSpacing(12);
    const QFont callout = textStyleFont(TextStyle::callout);
    symbol_ = new SymbolView(symbol, callout, QColor(), main_);
    // With the 8 margin before it and the 12 spacing after it, a width of 20 starts the text 40
    // from the left edge of main_.
    symbol_->setFrameWidth(20);
    label->addWidget(symbol_, 0, Qt::AlignVCenter);

    textStack_ = new QWidget(main_);
    // The text lies on top of the button, so mouse events must pass through it for clicks and
    // hover to reach the button.
    textStack_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* text = new QHBoxLayout(textStack_);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(4);
    title_ = new ClampedText(title, callout, 2, textStack_);
    text->addWidget(title_, 0, Qt::AlignVCenter);
    if (options_.badge) {
        badge_ = new TabularLabel(*options_.badge, callout, textStack_);
        text->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    text->addStretch(1);
    label->addWidget(textStack_, 1);
    main_->setMinimumHeight(36);
    row->addWidget(main_, 1);

    if (trailing_ != nullptr) {
        trailing_->setParent(this);
        // The trailing content keeps its ideal width; the title gives way first.
        trailing_->setSizePolicy(QSizePolicy::Fixed, trailing_->sizePolicy().verticalPolicy());
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    if (button_ != nullptr) {
        // background() depends on the hover state, so a change needs a repaint.
        QObject::connect(button_, &KitButton::hoveredChanged, this, [this] { update(); });
    }
    // Runs last because it needs symbol_, title_ and, where present, badge_.
    environmentChanged();
}

QColor PanelActionRow::background() const {
    // A set options_.hovered overrides the real pointer state, whether it is true or false.
    const bool hovered = options_.hovered.value_or(button_ != nullptr && button_->isHovered());
    if (button_ == nullptr) {
        return Qt::transparent;
    }
    return PanelActionRowStyle::background(hovered, options_.isDisabled, options_.isSuggested,
                                           brand_, environment().colorScheme);
}

void PanelActionRow::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    symbol_->setColor(brand_.accent(scheme));
    title_->setColor(systemColor(SystemColor::label, scheme));
    if (badge_ != nullptr) {
        badge_->setColor(systemColor(SystemColor::secondaryLabel, scheme));
    }
}

void PanelActionRow::setOnLayout(LayoutReport report) {
    onLayout_ = std::move(report);
    // The cast gives the list one element type, QWidget*. Installing the filter again on a later
    // call does not double the reports, as Qt keeps one entry per filter object.
    for (QWidget* part : {main_, static_cast<QWidget*>(symbol_), textStack_, trailing_}) {
        if (part != nullptr) {
            part->installEventFilter(this);
        }
    }
    // Gives the new callback the current rectangles at once instead of waiting for the next move
    // or resize.
    reportAll();
}

void PanelActionRow::reportAll() {
    report(PanelActionRowPart::action, main_);
    report(PanelActionRowPart::icon, symbol_);
    report(PanelActionRowPart::text, textStack_);
    report(PanelActionRowPart::shortcut, trailing_);
}

void PanelActionRow::report(PanelActionRowPart part, const QWidget* widget) {
    if (!onLayout_ || widget == nullptr) {
        return;
    }
    // symbol_ and textStack_ are children of main_, so their own positions are relative to it;
    // mapTo() turns them into row coordinates, the same system as for main_ and trailing_.
    onLayout_(part, QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}

bool PanelActionRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == main_) {
            reportAll();  // the inner parts move with the main area
        } else if (watched == trailing_) {
            report(PanelActionRowPart::shortcut, trailing_);
        } else if (watched == symbol_) {
            report(PanelActionRowPart::icon, symbol_);
        } else if (watched == textStack_) {
            report(PanelActionRowPart::text, textStack_);
        }
    }
    return KitWidget::eventFilter(watched, event);
}

}  // namespace tamsel
