// The preferences rows and their colours per scheme.
#include "TamselUI/PreferencesRows.h"

#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"
#include "TamselUI/TextStyle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tamsel {
namespace {

// Builds the parts a preferences page is stacked from: a titled group with a card, rows of text
// with a control, value and status rows, notes, gaps and buttons. The group, its rows and the note
// create their children in the constructor and end it with environmentChanged(), which reads the
// environment and colours the labels, so the children it touches must exist by then.
// PreferencesRowArrangement keeps the title, note and control layout apart from the widget that
// uses it, and turns it from side by side to stacked for accessibility type scales.
QFont preferenceFont() { return textStyleFont(TextStyle::title3); }

// The card behind a group's rows.
class GroupCard final : public KitWidget {
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The scheme is read at each paint, so the card stores no colour, and the group's
        // environmentChanged() has only its title to recolour.
        painter.setBrush(BrandPalette::faintFill(environment().colorScheme));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

}  // namespace

PreferencesGroup::PreferencesGroup(const QString& title, QWidget* parent) : KitWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    title_ = makeLabel(title, textStyleFont(TextStyle::title2, QFont::DemiBold), this);
    title_->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(title_);
    // The rows get a layout inside the card, not in the group's column: the card then takes its
    // height from them and paints behind them.
    card_ = new GroupCard(this);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(16, 8, 16, 8);
    // No spacing here, because the rows bring their own padding above and below.
    rows_->setSpacing(0);
    column->addWidget(card_);
    // Height beyond what the group needs stays under it: the title keeps its 8 above the card.
    column->addStretch(1);
    // In a constructor this call runs the group's own version, even if a subclass overrides it. It
    // needs title_ to be set.
    environmentChanged();
}

// Adding the row to the card's layout makes it a child of the card, which then deletes it. Rows
// stand in the order of the calls.
void PreferencesGroup::add(QWidget* row) { rows_->addWidget(row); }

void PreferencesGroup::environmentChanged() {
    setLabelColor(title_, systemColor(SystemColor::label, environment().colorScheme));
}

// The title must exist; note and control may be null, and each then leaves no gap in the layout.
PreferencesRowArrangement::PreferencesRowArrangement(QWidget* row, QLabel* title, QLabel* note, QWidget* control)
    : row_(new QBoxLayout(QBoxLayout::LeftToRight, row)), control_(control) {
    const int padding = note != nullptr ? 8 : 4;
    row_->setContentsMargins(0, padding, 0, padding);
    row_->setSpacing(12);
    // The stretches around the texts take what the row has beyond them, so title and note keep
    // their 4 apart and sit in the middle beside a taller control.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch(1);
    texts->addWidget(title);
    if (note != nullptr) texts->addWidget(note);
    texts->addStretch(1);
    // The texts have stretch 1 and the control 0, so spare width goes to the texts and the control
    // keeps to the right edge.
    row_->addLayout(texts, 1);
    if (control_ != nullptr) {
        control_->setParent(row);
        row_->addWidget(control_, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
    // A title alone, with just 4 above and below it, still gets a row 44 high.
    row->setMinimumHeight(44);
}

void PreferencesRowArrangement::apply(double typeScale) {
    const bool stacked = isAccessibilityTypeScale(typeScale);
    // The layout is touched only when the scale crosses the accessibility limit. Going from one
    // ordinary scale to another gives false on both sides and returns here.
    if (stacked == isStacked()) return;
    row_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row_->setSpacing(stacked ? 8 : 12);
    // In a column the control has a line to itself, so only the right alignment still matters;
    // side by side it is centred against the texts as well.
    if (control_ != nullptr) row_->setAlignment(control_, stacked ? Qt::AlignRight : Qt::AlignVCenter | Qt::AlignRight);
}

// The direction is the one record of the state. The constructor starts with LeftToRight, so a new
// row counts as not stacked until apply() turns it.
bool PreferencesRowArrangement::isStacked() const { return row_->direction() == QBoxLayout::TopToBottom; }

PreferencesRow::PreferencesRow(const QString& title, std::optional<QString> note, bool controlIsNamed,
                               QWidget* control, QWidget* parent)
    : KitWidget(parent), control_(control) {
    title_ = makeLabel(title, preferenceFont(), this);
    if (note) note_ = makeLabel(*note, preferenceFont(), this);
    // This has to come before environmentChanged(), which dereferences arrangement_, and after
    // both labels, which it places.
    arrangement_.emplace(this, title_, note_, control_);
    // A control that has its own name gets the note as its description, so that a screen reader
    // can give both when the control has the focus.
    if (control_ != nullptr && controlIsNamed && note) control_->setAccessibleDescription(*note);
    environmentChanged();
}

void PreferencesRow::setTitle(const QString& title) { title_->setText(title); }

void PreferencesRow::setNote(const QString& note) {
    // A row made without a note stays without one: its padding and its column of texts were
    // settled in the constructor.
    if (note_ != nullptr) note_->setText(note);
}

void PreferencesRow::environmentChanged() {
    arrangement_->apply(environment().typeScale);
    const ColorScheme scheme = environment().colorScheme;
    setLabelColor(title_, systemColor(SystemColor::label, scheme));
    if (note_ != nullptr) setLabelColor(note_, BrandPalette::mutedText(scheme));
}

PreferencesValueRow::PreferencesValueRow(const QString& title, const QString& value, QWidget* parent)
    : KitWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    title_ = makeLabel(title, preferenceFont(), this);
    value_ = makeLabel(value, brandFont(TamselFont::readout), this);
    value_->setFont(preferenceFont());
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(title_, 1);
    // This adds to the layout's spacing of 12, so title and value stay at least 20 apart.
    row->addSpacing(8);
    row->addWidget(value_, 0);
    setMinimumHeight(32);
    // The row carries both texts as one name: title "Size" and value "12" give "Size, 12".
    // setValue() must build it again, or the name would keep the old value.
    setAccessibleName(title + QStringLiteral(", ") + value);
    environmentChanged();
}

void PreferencesValueRow::setValue(const QString& value) {
    value_->setText(value);
    setAccessibleName(title_->text() + QStringLiteral(", ") + value);
}

void PreferencesValueRow::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    setLabelColor(title_, BrandPalette::mutedText(scheme));
    setLabelColor(value_, systemColor(SystemColor::label, scheme));
}

PreferencesStatusRow::PreferencesStatusRow(PreferencesStatus status, const QString& title,
                                           std::optional<QString> detail, QWidget* action, QWidget* parent)
    : KitWidget(parent), status_(status), action_(action) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    // The symbol starts with an invalid colour; environmentChanged(), at the end of the
    // constructor, gives it the one for its status.
    symbol_ = new SymbolView(symbolName(status), preferenceFont(), QColor(), this);
    symbol_->setFrameWidth(20);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The title is semibold only when a detail follows, to set it off from the text below; alone
    // it has the regular support font.
    title_ = makeLabel(title, brandFont(detail ? TamselFont::supportSemibold : TamselFont::support), this);
    column->addWidget(title_);
    if (detail) {
        detail_ = makeLabel(*detail, preferenceFont(), this);
        column->addWidget(detail_);
    }
    if (action_ != nullptr) {
        action_->setParent(this);
        // With the column's spacing of 4 this puts the action 12 below the last text.
        column->addSpacing(8);
        column->addWidget(action_, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    environmentChanged();
}

QString PreferencesStatusRow::symbolName(PreferencesStatus status) {
    switch (status) {
    case PreferencesStatus::good: return QStringLiteral("checkmark.circle");
    case PreferencesStatus::info: return QStringLiteral("info.circle");
    case PreferencesStatus::warning: return QStringLiteral("exclamationmark.triangle");
    case PreferencesStatus::waiting: return QStringLiteral("clock");
    }
    // Reached only by a status that has no case above. Without a default, the compiler can warn
    // when a new status is missing here.
    return {};
}

QColor PreferencesStatusRow::symbolColor(PreferencesStatus status, const Environment& environment) {
    const ColorScheme scheme = environment.colorScheme;
    switch (status) {
    case PreferencesStatus::good:
        // An environment need not have a brand, so the system's accent stands in for the brand's.
        return environment.brand ? environment.brand->accent(scheme) : systemColor(SystemColor::accent, scheme);
    case PreferencesStatus::warning: return BrandPalette::warning(scheme);
    case PreferencesStatus::info:
    case PreferencesStatus::waiting: return BrandPalette::mutedText(scheme);
    }
    return {};
}

void PreferencesStatusRow::environmentChanged() {
    const Environment values = environment();
    symbol_->setColor(symbolColor(status_, values));
    setLabelColor(title_, systemColor(SystemColor::label, values.colorScheme));
    if (detail_ != nullptr) setLabelColor(detail_, BrandPalette::mutedText(values.colorScheme));
}

PreferencesNote::PreferencesNote(const QString& text, QWidget* parent) : KitWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    label_ = makeLabel(text, preferenceFont(), this);
    column->addWidget(label_);
    environmentChanged();
}

void PreferencesNote::resizeEvent(QResizeEvent* event) {
    KitWidget::resizeEvent(event);
    // A long note measured before its width was known keeps every line once the width is set.
    const int needed = label_->heightForWidth(label_->width());
    // A label that doesn't wrap answers -1 and is left alone. Setting the minimum can lead to
    // another resize; the comparison ends that round once the height fits. It also lets the
    // minimum fall: a note at 60 that needs 40 when wider goes down to 40.
    if (needed > 0 && label_->minimumHeight() != needed) label_->setMinimumHeight(needed);
}

void PreferencesNote::environmentChanged() { setLabelColor(label_, BrandPalette::mutedText(environment().colorScheme)); }

PreferencesGap::PreferencesGap(QWidget* parent) : QWidget(parent) {
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The button comes without a click handler, which the caller connects. With a null parent the
// caller also has to place or delete it.
KitPushButton* makePreferencesButton(const QString& title, QWidget* parent) {
    // The kit's button draws its title as plain text, so "&" needs no doubling here.
    auto* button = new KitPushButton(title, KitPushButton::Look::bordered, KitPushButton::Size::large, parent);
    button->setCapsule(true);
    button->setFont(brandFont(TamselFont::support));
    button->setAccessibleName(title);
    new BrandFocusRing(button, RingShape::capsule);
    return button;
}

QColor preferencesDestructiveColor(ColorScheme scheme) {
    // The dark scheme gets a light red and any other a deep one, so that the colour stands out
    // from its background.
    return scheme == ColorScheme::dark ? QColor(255, 170, 160) : QColor(152, 34, 27);
}

}  // namespace tamsel
