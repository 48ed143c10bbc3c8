// Menu panel layout and behaviour.
#include "TamselUI/TamselPanel.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/BrandBackground.h"
#include "TamselUI/ClampedText.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PanelFooterButton.h"
#include "TamselUI/PrivacyLine.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"
#include "TamselUI/UpdateCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace tamsel {
namespace {

// Builds a menu panel as a column of header, optional content, update card and footer, and
// connects its controls to callbacks supplied by the host. The kind of value in parts_.dot selects
// the form: a status gives a backdrop and a tint, a plain colour gives neither and drops the
// preferences. Construction settles these choices first, then makes the widgets, then colours them
// through environmentChanged, which runs again as the environment changes. Showing the panel
// refreshes the login item where asked and lets the update source check.
class DotView final : public QWidget {
public:
    explicit DotView(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        fillRounded(painter, rect(), capsule, color);
    }
};

}  // namespace

// An empty version is shown as a question mark in the brackets.
QString TamselPanel::versionLine(const QString& version) {
    return QStringLiteral("Dunmerrow (") + (version.isEmpty() ? QStringLiteral("?") : version) +
           QStringLiteral(")");
}

TamselPanel::TamselPanel(Parts parts, Host host, QWidget* content, QWidget* parent)
    : KitWidget(parent), parts_(std::move(parts)), host_(std::move(host)) {
    // Must run before the header and footer are made, because they read these fields: clearing
    // showPreferences is what keeps the button and its shortcut out of the footer.
    if (std::holds_alternative<QColor>(parts_.dot)) {
        parts_.showPreferences = {};
        parts_.preferencesFocusChanged = {};
        parts_.refreshLoginItemOnAppear = true;
        parts_.isSwitchEnabled = true;
    }
    // Set before the update card is built, since updateSource prefers the sample over the
    // environment's notifier.
    if (host_.launchArguments.contains(QStringLiteral("--snapshot-update"))) {
        sampleUpdate_ = new SampleUpdateNotifier(this);
    }
    setFixedWidth(368);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(makeHeader());
    if (content != nullptr) {
        content->setParent(this);
        column->addWidget(content);
    }
    updateView_ = new UpdateNotifierView(parts_.brand, updateSource(), this);
    column->addWidget(updateView_);
    column->addWidget(makeFooter());
    // Comes last because it colours widgets made by both makeHeader and makeFooter.
    environmentChanged();
}

// May return null when the environment has no notifier, so showEvent tests the result before using
// it.
UpdateNotifier* TamselPanel::updateSource() const {
    if (sampleUpdate_ != nullptr) {
        return sampleUpdate_;
    }
    return environment().updateNotifier.data();
}

QWidget* TamselPanel::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIcon(40, header), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    name_ = makeLabel(parts_.brand.name, textStyleFont(TextStyle::headline), header, false);
    texts->addWidget(name_);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    dot_ = new DotView(header);
    status_ = new ClampedText(parts_.status, textStyleFont(TextStyle::callout), 2, header);
    statusRow->addWidget(dot_, 0, Qt::AlignVCenter);
    statusRow->addWidget(status_, 1, Qt::AlignVCenter);
    texts->addLayout(statusRow);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    switch_ = new SwitchToggle(parts_.brand.name, parts_.brand.color, SwitchToggle::Size::regular,
                               header);
    // Enlarges the area that can be clicked; the switch still draws its 40 by 22 track in the
    // middle.
    switch_->setMinimumSize(44, 44);
    switch_->setEnabled(parts_.isSwitchEnabled);
    // The switch still shows the stored state: the click asks for the other one.
    QObject::connect(switch_, &QAbstractButton::clicked, this, [this] {
        if (parts_.isOn.set) {
            parts_.isOn.set(!switch_->isChecked());
        }
        // Reads the state back, so the switch shows what the host really stored, even if it did
        // not take the change.
        syncSwitch();
    });
    syncSwitch();
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    return header;
}

// Takes the state from the host's getter, or off when there is none. setChecked does not emit
// clicked, so this cannot set off the click handler again.
void TamselPanel::syncSwitch() {
    const bool on = parts_.isOn.get ? parts_.isOn.get() : false;
    switch_->setChecked(on);
    switch_->setToolTip(on ? tr("Turn off") : tr("Turn on"));
}

QWidget* TamselPanel::makeFooter() {
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* divider = new QFrame(footer);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    const QFont callout = textStyleFont(TextStyle::callout);
    auto* privacy = new QVBoxLayout;
    privacy->setSpacing(4);
    privacy->addWidget(PrivacyLine::standard(parts_.brand, callout, footer));
    privacy->addWidget(new PrivacyLine(parts_.privacy, parts_.privacySymbol, callout, footer));
    column->addLayout(privacy);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    version_ = makeLabel(versionLine(host_.version), textStyleFont(TextStyle::caption), footer, false);
    buttons->addWidget(version_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    // The accent handed to the footer buttons. It hides the method of the same name, which gives
    // the colour of the header's dot.
    const QColor dotColor = systemColor(SystemColor::accent, environment().colorScheme);
    // Button and shortcut exist only when there is a callback, which is why their handlers call it
    // without a test.
    if (parts_.showPreferences) {
        preferences_ = new PanelFooterButton(tr("Preferences"), QStringLiteral("gearshape"), false,
                                             dotColor, parts_.preferencesFocusChanged, footer);
        QObject::connect(preferences_, &QAbstractButton::clicked, this,
                         [this] { parts_.showPreferences(); });
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
        // The shortcut works while the focus is in the panel or one of its children, and leaves
        // the keys alone elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, [this] { parts_.showPreferences(); });
        buttons->addWidget(preferences_);
    }
    guide_ = new PanelFooterButton(tr("Getting Started"), QStringLiteral("questionmark.circle"),
                                   false, dotColor, {}, footer);
    QObject::connect(guide_, &QAbstractButton::clicked, this, [this] {
        if (parts_.showGuide) {
            parts_.showGuide();
        }
    });
    buttons->addWidget(guide_);
    quit_ = new PanelFooterButton(tr("Quit"), QStringLiteral("power"), false, dotColor, {}, footer);
    // Shared by the button and the shortcut, so both do the same, and nothing when the host gave
    // no quit callback.
    const auto quit = [this] {
        if (host_.quit) {
            host_.quit();
        }
    };
    QObject::connect(quit_, &QAbstractButton::clicked, this, quit);
    auto* quitShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quitShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(quitShortcut, &QShortcut::activated, this, quit);
    buttons->addWidget(quit_);
    column->addLayout(buttons);
    return footer;
}

// A status is turned into a colour for the current scheme, so it has to be asked for again when
// the scheme changes; a plain colour is used as it is.
QColor TamselPanel::dotColor() const {
    if (const auto* status = std::get_if<PanelStatus>(&parts_.dot)) {
        return panelStatusColor(*status, environment().colorScheme);
    }
    return std::get<QColor>(parts_.dot);
}

bool TamselPanel::hasBackdrop() const { return std::holds_alternative<PanelStatus>(parts_.dot); }

// Without a backdrop there is no tint, and environmentChanged then leaves the palette alone.
std::optional<QColor> TamselPanel::tint() const {
    if (!hasBackdrop()) {
        return std::nullopt;
    }
    return parts_.brand.accent(environment().colorScheme);
}

void TamselPanel::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    if (dot_ != nullptr) {
        static_cast<DotView*>(dot_)->color = dotColor();
        dot_->update();
    }
    if (status_ != nullptr) {
        status_->setColor(BrandPalette::mutedText(scheme));
        setLabelColor(name_, systemColor(SystemColor::label, scheme));
        setLabelColor(version_, BrandPalette::mutedText(scheme));
        switch_->setTint(parts_.brand.accent(scheme));
    }
    // The host's source is known only once the panel sits under the host's environment.
    if (updateView_ != nullptr && updateSource() != updateView_->source()) {
        auto* replacement = new UpdateNotifierView(parts_.brand, updateSource(), this);
        // replaceWidget hands back the old layout item, which the caller must delete. It does not
        // delete the widget, so that is done separately on the next line.
        delete layout()->replaceWidget(updateView_, replacement);
        delete updateView_;
        updateView_ = replacement;
    }
    if (const auto accent = tint()) {
        // Changes the highlight on a copy of the current palette, so the other roles keep their
        // colours.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Highlight, *accent);
        setPalette(palette);
    }
}

// Runs at each showing, so a login item changed elsewhere is read again; whether an update check
// is due is left to the source.
void TamselPanel::showEvent(QShowEvent* event) {
    KitWidget::showEvent(event);
    if (parts_.refreshLoginItemOnAppear && host_.loginItem != nullptr) {
        host_.loginItem->refresh();
    }
    if (UpdateNotifier* source = updateSource()) {
        source->checkIfDue();
    }
}

void TamselPanel::paintEvent(QPaintEvent*) {
    // The plain form paints nothing of its own here.
    if (hasBackdrop()) {
        QPainter painter(this);
        BrandBackground::paint(painter, rect(), environment().colorScheme, parts_.brand.color);
    }
}

}  // namespace tamsel
