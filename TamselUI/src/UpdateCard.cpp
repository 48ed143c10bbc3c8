// Update card and its host.
#include "TamselUI/UpdateCard.h"

#include "TamselUI/KitPushButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/Palette.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tamsel {

// Shows an available update as a card with a download and a dismiss button, and keeps that card in
// step with a notifier. The host view listens for availableChanged and rebuilds: it reads the
// current offer, keeps a card that already shows it, and otherwise replaces or removes the card.
// Dismissing runs back through the callback to the notifier, not to the card, so the card goes
// only when the notifier's offer changes. Colours are applied apart from construction, whenever
// the environment changes.
QString UpdateCard::titleText(const QString& version) {
    return format(tr("Version %@ is here"), {version});
}

QString UpdateCard::instructionText() {
    // Packages here are installed, not dragged into an applications folder.
    return tr("Download it, quit the app and install the new version. Your settings stay.");
}

UpdateCard::UpdateCard(TamselBrand brand, AvailableUpdate update, std::function<void()> setAside,
                       QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), update_(std::move(update)) {
    const QFont heading = brandFont(TamselFont::detailSemibold);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    // The empty colour is a placeholder until environmentChanged() sets the accent at the end of
    // the constructor.
    symbol_ = new SymbolView(QStringLiteral("arrow.down.circle"), heading, QColor(), this);
    title_ = makeLabel(titleText(update_.version), heading, this);
    titleRow->addWidget(symbol_, 0, Qt::AlignTop);
    titleRow->addWidget(title_, 1, Qt::AlignTop);
    column->addLayout(titleRow);

    instruction_ = makeLabel(instructionText(), textStyleFont(TextStyle::callout), this);
    column->addWidget(instruction_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    download_ = new KitPushButton(tr("Download"), KitPushButton::Look::bordered,
                                  KitPushButton::Size::small, this);
    notNow_ = new KitPushButton(tr("Not now"), KitPushButton::Look::bordered,
                                KitPushButton::Size::small, this);
    buttons->addWidget(download_);
    buttons->addWidget(notNow_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The address is read from update_ at the click, and passing this as context ends the
    // connection with the card.
    QObject::connect(download_, &QAbstractButton::clicked, this,
                     [this] { openURL(environment(), update_.download); });
    QObject::connect(notNow_, &QAbstractButton::clicked, this, [setAside = std::move(setAside)] {
        // An empty callback is allowed; the button then does nothing.
        if (setAside) {
            setAside();
        }
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Has to come after the symbol and both labels exist, since it uses all three without a null
    // check.
    environmentChanged();
}

void UpdateCard::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    symbol_->setColor(brand_.accent(scheme));
    setLabelColor(title_, systemColor(SystemColor::label, scheme));
    setLabelColor(instruction_, BrandPalette::mutedText(scheme));
}

void UpdateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), 16, BrandPalette::faintFill(environment().colorScheme));
}

UpdateNotifierView::UpdateNotifierView(TamselBrand brand, UpdateNotifier* source, QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), source_(source) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (source_ != nullptr) {
        QObject::connect(source_, &UpdateNotifier::availableChanged, this,
                         &UpdateNotifierView::rebuild);
    }
    rebuild();
}

void UpdateNotifierView::rebuild() {
    // A null source counts as no offer, so the view just stays hidden.
    const std::optional<AvailableUpdate> offer =
        source_ != nullptr ? source_->available() : std::nullopt;
    // An unchanged offer keeps its card, so the widget and any focus inside it survive a repeated
    // signal.
    if (card_ != nullptr && offer && card_->update() == *offer) {
        return;
    }
    // Deleting a widget also takes it out of its parent and layout, so no separate removal is
    // needed; with no card this does nothing.
    delete card_;
    card_ = nullptr;
    if (offer) {
        // The guarded pointer turns null if the notifier is destroyed before the card, and the
        // click is then ignored.
        QPointer<UpdateNotifier> source = source_;
        card_ = new UpdateCard(brand_, *offer, [source] {
            if (source != nullptr) {
                source->setAside();
            }
        });
        layout()->addWidget(card_);
    }
    // Nothing offered takes no room in the host's stack.
    if (card_ == nullptr) {
        hide();
    } else if (parentWidget() != nullptr) {
        // Shown only inside a parent, because showing a parentless widget would open it as a
        // window of its own.
        show();
    }
    updateGeometry();
}

}  // namespace tamsel
