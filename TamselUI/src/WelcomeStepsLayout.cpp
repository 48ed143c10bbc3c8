// Step-by-step welcome screen.
#include "TamselUI/WelcomeStepsLayout.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PanelCard.h"
#include "TamselUI/PreferencesChrome.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/PrivacyLine.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QEvent>
#include <QLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace tamsel {
namespace {

// The step number on a faint accent circle, or the green check once the step is done.
class StepBadge final : public KitWidget {
public:
    // The step and its done state are fixed here, so a change of either needs a new badge.
    StepBadge(int step, bool done, TamselBrand brand, QWidget* parent)
        : KitWidget(parent), step_(step), done_(done), brand_(std::move(brand)) {
        setFixedSize(24, 24);
        setFont(brandFont(TamselFont::supportSemibold));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ColorScheme scheme = environment().colorScheme;
        // The check replaces both circle and number, which is why this branch returns early.
        if (done_) {
            SymbolPainter::paint(painter, rect(), QStringLiteral("checkmark.circle.fill"), PrivacyGreen::color(scheme),
                                 PaintCache::of(this));
            return;
        }
        QColor fill = brand_.accent(scheme);
        // Only the local copy is made faint; the number is then drawn in the full label colour.
        fill.setAlphaF(0.25f);
        fillRounded(painter, rect(), capsule, fill);
        painter.setPen(systemColor(SystemColor::label, scheme));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(step_));
    }

private:
    int step_;
    bool done_;
    TamselBrand brand_;
};

// A row of small dots, one per entry, with the true entries in the accent colour.
class ProgressDots final : public KitWidget {
public:
    ProgressDots(std::vector<bool> dots, TamselBrand brand, QWidget* parent)
        : KitWidget(parent), dots_(std::move(dots)), brand_(std::move(brand)) {
        const int count = static_cast<int>(dots_.size());
        // Each dot is 8 wide with gaps of 8: three dots need 24 + 16 = 40. The list must not be
        // empty, or the width would be negative; progressDots() ensures at least one entry.
        setFixedSize(count * 8 + (count - 1) * 8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ColorScheme scheme = environment().colorScheme;
        for (std::size_t i = 0; i < dots_.size(); ++i) {
            // The step of 16 is a dot plus its gap, so three dots start at 0, 16 and 32 and the
            // last ends at 40, the width set above.
            fillRounded(painter, QRectF(static_cast<double>(i) * 16, 0, 8, 8), capsule,
                        dots_[i] ? brand_.accent(scheme) : BrandPalette::hoverFill(scheme));
        }
    }

private:
    std::vector<bool> dots_;
    TamselBrand brand_;
};

// The height a block needs at `width`.
int heightAt(const QWidget* block, int width) {
    // Wrapped text grows taller as it gets narrower, so the plain size hint could belong to
    // another width; it serves only blocks whose height does not depend on width.
    return block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
}

// Asks for the whole of its content, so it scrolls only when its window cannot be that tall.
class FittingScrollArea final : public QScrollArea {
public:
    FittingScrollArea(int width, QWidget* parent) : QScrollArea(parent), width_(width) {}

    QSize sizeHint() const override {
        return widget() != nullptr ? QSize(width_, neededHeight()) : QScrollArea::sizeHint();
    }

protected:
    // The bar shows only when the block really is taller than the room it got.
    void resizeEvent(QResizeEvent* event) override {
        // Switching the bar off when everything fits keeps it from taking width, which could wrap
        // text again and make the block taller.
        setVerticalScrollBarPolicy(widget() != nullptr && height() < neededHeight()
                                       ? Qt::ScrollBarAsNeeded
                                       : Qt::ScrollBarAlwaysOff);
        QScrollArea::resizeEvent(event);
    }

private:
    // Measures at the intended width rather than the current one, so the answer does not shift
    // when a bar appears. Callers check widget() first.
    int neededHeight() const { return heightAt(widget(), width_); }

    int width_;
};

// Makes the owner's layout with no margins, so spacing comes only from the value passed and from
// the blocks themselves.
QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// Marks only the current step: step 2 of 3 gives false, true, false. A count below 1 still yields
// one dot, and a step outside the range leaves all of them unmarked.
std::vector<bool> WelcomeStepsLayout::progressDots(int step, int stepCount) {
    const int count = std::max(1, stepCount);
    std::vector<bool> dots;
    for (int number = 1; number <= count; ++number) {
        dots.push_back(number == step);
    }
    return dots;
}

// Both heights must be positive; otherwise there is no result and measure() reports nothing.
// Example: a step of 400 and a footer of 60 give 400 + 80 + 32 + 60 = 572.
std::optional<double> WelcomeStepsLayout::requiredHeight(double stepHeight, double footerHeight) {
    if (stepHeight <= 0 || footerHeight <= 0) {
        return std::nullopt;
    }
    return stepHeight + 80 + 32 + footerHeight;
}

// Puts the main block in a scroll area with the footer below it, then wraps both in the chrome.
// From then on, layout requests from either block lead to a new measurement, which is reported
// through the environment.
WelcomeStepsLayout::WelcomeStepsLayout(Parts parts, QWidget* card, QWidget* parent)
    : KitWidget(parent), parts_(std::move(parts)) {
    auto* inner = new QWidget;
    inner->setFixedWidth(blockWidth);
    auto* innerColumn = column(inner, 32);
    scroll_ = new FittingScrollArea(blockWidth, inner);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the block follow the viewport's size, so its trailing stretch can take up spare height.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    main_ = makeMainBlock(card);
    scroll_->setWidget(main_);
    main_->setAutoFillBackground(false);  // the scroll area turns it on; the backdrop shows through
    // Only the scroll area stretches. The footer keeps its height, so the buttons stay in view
    // when the window is short.
    innerColumn->addWidget(scroll_, 1);
    footer_ = makeFooter();
    innerColumn->addWidget(footer_, 0);

    chrome_ = new PreferencesChrome(parts_.brand, windowWidth, inner, this);
    auto* outer = column(this, 0);
    outer->addWidget(chrome_);
    // The filters go on the two blocks themselves because that is where Qt delivers LayoutRequest
    // when their contents change size.
    main_->installEventFilter(this);
    footer_->installEventFilter(this);
    environmentChanged();
}

// Builds the scrolling part: title and lead, the step with its card, and the privacy lines. The
// card may be null, which leaves an empty frame.
QWidget* WelcomeStepsLayout::makeMainBlock(QWidget* card) {
    auto* block = new QWidget;
    block->setAutoFillBackground(false);
    auto* blockColumn = column(block, 32);

    auto* header = new QWidget(block);
    auto* headerColumn = column(header, 8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new AppIcon(48, header), 0, Qt::AlignVCenter);
    title_ = makeLabel(parts_.title, brandFont(TamselFont::title), header);
    title_->setAccessibleDescription(QStringLiteral("heading"));
    titleRow->addWidget(title_, 1, Qt::AlignVCenter);
    headerColumn->addLayout(titleRow);
    lead_ = makeLabel(parts_.lead, brandFont(TamselFont::support), header);
    headerColumn->addWidget(lead_);
    blockColumn->addWidget(header);

    auto* stepBlock = new QWidget(block);
    auto* stepColumn = column(stepBlock, 8);
    stepColumn->addWidget(makeStepHeader());
    auto* cardFrame = new PanelCard(0, card != nullptr ? QList<QWidget*>{card} : QList<QWidget*>{},
                                    stepBlock);
    cardFrame->contentLayout()->setContentsMargins(16, 8, 16, 8);
    if (card != nullptr) {
        // Clears any alignment the frame gave the card, so the card fills the full width instead
        // of shrinking to its hint.
        cardFrame->contentLayout()->setAlignment(card, Qt::Alignment());
    }
    stepColumn->addWidget(cardFrame);
    blockColumn->addWidget(stepBlock);

    auto* privacy = new QWidget(block);
    auto* privacyColumn = column(privacy, 4);
    const QFont support = brandFont(TamselFont::support);
    privacyColumn->addWidget(PrivacyLine::standard(parts_.brand, support, privacy));
    privacyColumn->addWidget(new PrivacyLine(parts_.privacy, parts_.privacySymbol, support, privacy));
    blockColumn->addWidget(privacy);
    // Spare height collects below the last block, which keeps the others together at the top.
    blockColumn->addStretch(1);
    return block;
}

QWidget* WelcomeStepsLayout::makeStepHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    badge_ = new StepBadge(parts_.step, parts_.isStepDone, parts_.brand, header);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    stepTitle_ = makeLabel(parts_.stepTitle, brandFont(TamselFont::textSemibold), header);
    stepTitle_->setAccessibleDescription(QStringLiteral("heading"));
    row->addWidget(stepTitle_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    // The label and the dots come as a pair; without a label neither is made, however many steps
    // there are.
    if (parts_.stepLabel) {
        stepLabel_ = makeLabel(*parts_.stepLabel, brandFont(TamselFont::support), header, false);
        row->addWidget(stepLabel_, 0, Qt::AlignVCenter);
        progress_ = new ProgressDots(progressDots(parts_.step, parts_.stepCount), parts_.brand, header);
        row->addWidget(progress_, 0, Qt::AlignVCenter);
    }
    return header;
}

// Builds the part that does not scroll. Skip sits on the leading side, back and primary on the
// trailing side; skip, back and the note are left out when not given.
QWidget* WelcomeStepsLayout::makeFooter() {
    auto* footer = new QWidget;
    auto* footerColumn = column(footer, 16);
    loginRow_ = new PreferencesToggleRow(tr("Open at Login"), std::nullopt, parts_.opensAtLogin, footer);
    footerColumn->addWidget(loginRow_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    if (parts_.skip) {
        skip_ = new WelcomeButton(*parts_.skip, parts_.brand, false, footer);
        buttons->addWidget(skip_);
    }
    // Added even without a skip button, so the remaining buttons stay at the trailing edge.
    buttons->addStretch(1);
    if (parts_.back) {
        back_ = new WelcomeButton(*parts_.back, parts_.brand, false, footer);
        buttons->addWidget(back_);
    }
    primary_ = new WelcomeButton(parts_.primary, parts_.brand, true, footer);
    buttons->addWidget(primary_);
    footerColumn->addLayout(buttons);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Owned by the whole layout rather than the footer, so Return also works while focus is in
        // the step's card.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, [this] {
            // A disabled primary button makes the keys do nothing.
            if (primary_->isEnabled()) {
                primary_->click();
            }
        });
    }
    if (parts_.note) {
        note_ = makeLabel(*parts_.note, brandFont(TamselFont::support), footer);
        footerColumn->addWidget(note_);
    }
    return footer;
}

void WelcomeStepsLayout::measure() {
    // Cleared before any early return; otherwise the event filter would never queue another
    // measurement.
    measurePending_ = false;
    const std::optional<double> height = requiredHeight(heightAt(main_, blockWidth), heightAt(footer_, blockWidth));
    scroll_->updateGeometry();
    // An unchanged height ends here. This breaks the circle in which a report resizes the window,
    // the resize requests a layout, and the layout asks for a measurement.
    if (!height || height == reported_) {
        return;
    }
    const Environment values = environment();
    // With nobody to report to, the height is not recorded, so a later measurement can still
    // report it.
    if (!values.fixedWindowSizeReport) {
        return;
    }
    // Recorded before the call, so a measurement set off from inside the report finds the same
    // height and stops.
    reported_ = height;
    values.fixedWindowSizeReport(QSizeF(windowWidth, *height));
}

bool WelcomeStepsLayout::eventFilter(QObject* watched, QEvent* event) {
    // Measured once the layouts have taken the change in, which happens after this request.
    if ((watched == main_ || watched == footer_) && event->type() == QEvent::LayoutRequest &&
        !measurePending_) {
        // Several requests in one go share a single queued measurement, since the flag stays set
        // until measure() runs.
        measurePending_ = true;
        QMetaObject::invokeMethod(this, &WelcomeStepsLayout::measure, Qt::QueuedConnection);
    }
    // The request is only observed and passed on, so the blocks still lay themselves out.
    return KitWidget::eventFilter(watched, event);
}

void WelcomeStepsLayout::showEvent(QShowEvent* event) {
    KitWidget::showEvent(event);
    // Measured directly, so the first height is reported on showing even if no layout request
    // follows.
    measure();
}

void WelcomeStepsLayout::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    // Colours wait until both blocks are built. title_ comes from the main block and loginRow_
    // from the footer, so with both present stepTitle_ exists too.
    if (title_ == nullptr || loginRow_ == nullptr) {
        return;
    }
    loginRow_->setTint(parts_.brand.accent(scheme));
    for (QLabel* label : {title_, stepTitle_}) {
        setLabelColor(label, systemColor(SystemColor::label, scheme));
    }
    for (QLabel* label : {lead_, stepLabel_, note_}) {
        // The step label and the note are optional and may be null.
        if (label != nullptr) {
            setLabelColor(label, BrandPalette::mutedText(scheme));
        }
    }
}

}  // namespace tamsel
