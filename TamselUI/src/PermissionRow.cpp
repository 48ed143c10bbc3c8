// Permission row.
#include "TamselUI/PermissionRow.h"

#include "TamselUI/KitPushButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsel {

// Lays out one permission: a symbol, a title with an optional tag, a message and, until it is
// granted, a button that runs the caller's action. The constructor picks the parts from the grant
// state and sets no text colours itself. environmentChanged does that, and can run again for a new
// scheme without rebuilding the row.
QString PermissionRow::symbolName(int number, bool isGranted) {
    // Number 2 gives "2.circle" until granted; after that the number no longer shows.
    return isGranted ? QStringLiteral("checkmark.circle.fill")
                     : QString::number(number) + QStringLiteral(".circle");
}

PermissionRow::PermissionRow(int number, bool isGranted, bool isOptional, const QString& title,
                             const QString& message, const QString& action, QColor color,
                             std::function<void()> perform, QWidget* parent)
    : KitWidget(parent), isGranted_(isGranted), color_(std::move(color)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    symbol_ = new SymbolView(symbolName(number, isGranted), textStyleFont(TextStyle::title2),
                             QColor(), this);
    // Puts the grant state into words, which the picture and its colour alone would not tell a
    // screen reader.
    symbol_->setAccessibleName(isGranted ? tr("Allowed") : tr("Not allowed yet"));
    row->addWidget(symbol_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    title_ = makeLabel(title, brandFont(TamselFont::heading), this);
    titleRow->addWidget(title_, 0, Qt::AlignTop);
    if (isOptional) {
        optional_ = makeLabel(tr("Optional"), brandFont(TamselFont::detail), this, false);
        titleRow->addWidget(optional_, 0, Qt::AlignBottom);
    }
    // Takes the spare width, so the tag stays beside the title.
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    message_ = makeLabel(message, brandFont(TamselFont::detail), this);
    column->addWidget(message_);
    if (!isGranted) {
        button_ = new KitPushButton(action, KitPushButton::Look::bordered,
                                    KitPushButton::Size::small, this);
        // The connection owns the action from here on. It is tested at the click because calling
        // an empty std::function throws.
        QObject::connect(button_, &QAbstractButton::clicked, this, [perform = std::move(perform)] {
            if (perform) {
                perform();
            }
        });
        column->addSpacing(4);
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    // Has to follow the creation of the symbol, title and message, which it uses without a null
    // check; the optional tag is the one it tests.
    environmentChanged();
}

void PermissionRow::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    // Once granted, green replaces the colour the caller gave.
    symbol_->setColor(isGranted_ ? systemColor(SystemColor::green, scheme) : color_);
    setLabelColor(title_, systemColor(SystemColor::label, scheme));
    setLabelColor(message_, systemColor(SystemColor::secondaryLabel, scheme));
    if (optional_ != nullptr) {
        setLabelColor(optional_, systemColor(SystemColor::secondaryLabel, scheme));
    }
}

}  // namespace tamsel
