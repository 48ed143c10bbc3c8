// Welcome layout.
#include "TamselUI/WelcomeLayout.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/OpenAtLoginRow.h"
#include "TamselUI/PanelCard.h"
#include "TamselUI/PrivacyLine.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace tamsel {

// Builds a welcome screen of fixed width as one column: icon, heading, an optional extra block,
// the permissions card, privacy lines and a row of actions. Each block is also appended to blocks_
// in the same order from top to bottom, so a new block must be added to both the list and the
// column. The start callback is reached through the start button alone, whether by click or by
// key. Label colours follow the environment, and the login item is refreshed whenever the screen
// is shown.
WelcomeLayout::WelcomeLayout(TamselBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol,
                             std::function<void()> start, QWidget* extra,
                             QList<QWidget*> permissions, LoginItem& login, QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), login_(login) {
    // With margins of 24 on either side, 432 of the 480 remain for the blocks.
    setFixedWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    auto* icon = new AppIcon(88, this);
    blocks_.append(icon);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* heading = new QWidget(this);
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(8);
    title_ = makeLabel(title, brandFont(TamselFont::welcomeTitle), heading);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle_ = makeLabel(subtitle, textStyleFont(TextStyle::body), heading);
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    headingColumn->addWidget(title_);
    headingColumn->addWidget(subtitle_);
    blocks_.append(heading);
    column->addWidget(heading);

    // A null extra leaves no gap, as nothing is added to the column; otherwise the layout becomes
    // its parent and deletes it with itself.
    if (extra != nullptr) {
        extra->setParent(this);
        blocks_.append(extra);
        column->addWidget(extra);
    }

    auto* card = new GlassCard(16, permissions, this);
    blocks_.append(card);
    column->addWidget(card);

    auto* privacyBlock = new QWidget(this);
    auto* privacyColumn = new QVBoxLayout(privacyBlock);
    privacyColumn->setContentsMargins(0, 0, 0, 0);
    privacyColumn->setSpacing(4);
    const QFont detail = brandFont(TamselFont::detail);
    privacyColumn->addWidget(PrivacyLine::standard(brand_, detail, privacyBlock));
    privacyColumn->addWidget(new PrivacyLine(privacy, privacySymbol, detail, privacyBlock));
    blocks_.append(privacyBlock);
    column->addWidget(privacyBlock);

    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(16);
    switch_ = new SwitchToggle(tr("Open at Login"), brand_.color, SwitchToggle::Size::small, actions);
    // Ties the switch to the login item, so nothing else here has to pass changes between them.
    OpenAtLoginRow::bind(switch_, login_);
    auto* switchLabel = makeLabel(tr("Open at Login"), textStyleFont(TextStyle::body), actions, false);
    switchLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    actionRow->addWidget(switch_, 0, Qt::AlignVCenter);
    actionRow->addWidget(switchLabel, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and pushes the start button to the trailing edge.
    actionRow->addStretch(1);
    start_ = new KitPushButton(tr("Get Started"), KitPushButton::Look::prominent,
                               KitPushButton::Size::large, actions);
    start_->setTint(brand_.color);
    start_->setLabelColor(brand_.contrastingForeground());
    start_->setCapsule(true);
    QObject::connect(start_, &QAbstractButton::clicked, this, [start = std::move(start)] {
        // An empty callback is allowed and makes the click do nothing.
        if (start) {
            start();
        }
    });
    // Qt treats the main Return key and the keypad's Enter as different keys, so each needs its
    // own shortcut.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Limits the keys to times when focus is on this widget or a descendant, so other parts of
        // the same window keep their own Return.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through click() gives keys and mouse one path, and a disabled button ignores both.
        QObject::connect(shortcut, &QShortcut::activated, start_, &QAbstractButton::click);
    }
    actionRow->addWidget(start_);
    blocks_.append(actions);
    column->addWidget(actions);
    // Runs last because it colours title_ and subtitle_, which must exist by then.
    environmentChanged();
}

void WelcomeLayout::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    setLabelColor(title_, systemColor(SystemColor::label, scheme));
    setLabelColor(subtitle_, systemColor(SystemColor::secondaryLabel, scheme));
}

void WelcomeLayout::showEvent(QShowEvent* event) {
    KitWidget::showEvent(event);
    // Repeated at every show, not just once at construction, so a state that changed while the
    // screen was hidden can be picked up.
    login_.refresh();
}

}  // namespace tamsel
