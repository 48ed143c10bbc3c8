// The universe sheet, drawn from the discovery controller.
#include "Lorvane/screens/DiscoveryUniverseSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/screens/DiscoverySheetFrame.h"
#include "Lorvane/screens/DiscoveryTexts.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/views/FontFollower.h"
#include "TamselUI/ScreenRoom.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// Gives `widget` a column whose margin is the same on all four sides. Margins and spacing are set
// even when zero, since a new layout otherwise takes the style's own defaults.
QVBoxLayout* sheetColumn(QWidget* widget, int spacing, int margin = 0) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* grey(DiscoveryTextKey key, tamsel::TextStyle style, QWidget* parent) {
    return PageText::label(discoveryString(key), style, QFont::Normal, SessionColors::mutedText, parent, true);
}

}  // namespace

// n rows of 40 with n - 1 gaps of 16 come to 56n - 16: one root gives 40, three give 152, four
// give 208. Five would need 264 and are held at 240, so the list scrolls from there on.
int DiscoveryUniverseSheet::rootListHeight(std::size_t roots) {
    // Without this, no roots would come out as a height of -16.
    if (roots == 0) return 0;
    return std::min(int(roots) * 56 - 16, 240);
}

// The scroll area and "Done" are made once here and kept, while what scrolls is rebuilt by
// `refresh()`. Both must exist before the first `refresh()`, which reads the scroll bar and walks
// the focus chain from `done_`.
DiscoveryUniverseSheet::DiscoveryUniverseSheet(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent)
    : QDialog(parent), parts_(parts), artwork_(artwork) {
    // `width` is this class's constant 544, which hides `QWidget::width()`. The same holds
    // wherever the name stands alone in this class.
    frameDiscoverySheet(*this, discoveryString(DiscoveryTextKey::yourUniverse), width);
    auto* layout = sheetColumn(this, 0);
    scroll_ = PageColumn::downwards(this);
    layout->addWidget(scroll_);
    // "Done" stands under what scrolls: in view however short the screen makes the sheet.
    doneRow_ = new QWidget(this);
    auto* doneLayout = new QHBoxLayout(doneRow_);
    doneLayout->setContentsMargins(24, 0, 24, 24);
    doneLayout->addStretch(1);
    done_ = new SessionButton(discoveryString(DiscoveryTextKey::doneButton), SessionButton::Style::action, {}, doneRow_);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    doneLayout->addWidget(done_);
    layout->addWidget(doneRow_);
    DiscoveryController& discoveries = parts_.discoveries;
    auto schedule = [this] { coalesced_.schedule(); };
    // The braced list compiles because the three signals share one signature. A signal with other
    // parameters needs a `connect` of its own.
    for (auto signal : {&DiscoveryController::rootsChanged, &DiscoveryController::configurationChanged,
                        &DiscoveryController::artistsChanged}) {
        connect(&discoveries, signal, this, schedule);
    }
    // The rows and the root list are measured at the sheet's text size.
    FontFollower::follow(this, schedule);
    // The first fill is a direct call, so the sheet has its content and size as soon as it is
    // constructed.
    refresh();
}

// The index follows the order of the controller's roots at the last refresh. The pointer is good
// until the next `refresh()`, which replaces the switches, so callers should ask again instead of
// keeping it.
tamsel::SwitchToggle* DiscoveryUniverseSheet::rootSwitch(int index) const {
    return index >= 0 && std::size_t(index) < rootSwitches_.size() ? rootSwitches_[std::size_t(index)] : nullptr;
}

void DiscoveryUniverseSheet::record(const DiscoveryChoice& choice) {
    if (choice.isValid() && parts_.discoveries.saveChoice) parts_.discoveries.saveChoice(choice);
    // The switches show what the controller republishes, not the click.
    coalesced_.schedule();
}

// Builds the row and also appends its switch to `rootSwitches_`. Rows must therefore be built in
// the order of the roots, or `rootSwitch(index)` would answer with another artist's switch.
QWidget* DiscoveryUniverseSheet::rootRow(const DiscoveryRoot& root, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* art = new ArtworkView(artwork_, 40, {.circular = true}, row);
    // The root carries the name, the controller's artist table the picture. An artist missing from
    // the table still gets a row, with its name and no artwork address.
    const auto artist = parts_.discoveries.artists().find(root.artist.id);
    art->setArtwork(artist != parts_.discoveries.artists().end() ? artist->second.artworkURL : std::nullopt,
                    QString::fromStdString(root.artist.name));
    layout->addWidget(art);
    auto* texts = new QWidget(row);
    auto* lines = sheetColumn(texts, 4);
    const QString name = QString::fromStdString(root.artist.name);
    lines->addWidget(
        PageText::label(name, tamsel::TextStyle::title3, QFont::Medium, SessionColors::brightText, texts, true));
    lines->addWidget(grey(root.origin == DiscoveryRoot::Origin::importedFavorite ? DiscoveryTextKey::favoriteRoot
                                                                                 : DiscoveryTextKey::pinnedRoot,
                          tamsel::TextStyle::callout, texts));
    layout->addWidget(texts, 1);
    layout->addSpacing(8);
    auto* toggle = new tamsel::SwitchToggle(name + QStringLiteral(": ") +
                                                discoveryString(DiscoveryTextKey::useInDiscoveries),
                                            SessionTheme::paletteOf(this).color(), tamsel::SwitchToggle::Size::regular, row);
    // Done in code, this emits no `clicked`, so drawing the sheet records no choice.
    toggle->setChecked(root.enabled);
    const ResourceID artistID{root.artist.id, ResourceKind::artist, ResourceOrigin::catalog};
    // The drawn state is captured by value, and a click asks for its opposite instead of reading
    // the button, which Qt may already have toggled. A root drawn as on records `false`, and a
    // second click before the redraw records `false` again.
    const bool enabled = root.enabled;
    connect(toggle, &QAbstractButton::clicked, this,
            [this, artistID, enabled] { record(DiscoveryChoice::artist(artistID, !enabled)); });
    rootSwitches_.push_back(toggle);
    layout->addWidget(toggle);
    // 40 points at the default text size; larger text makes the row taller, never cut.
    row->setMinimumHeight(40);
    return row;
}

QWidget* DiscoveryUniverseSheet::rootsSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* layout = sheetColumn(section, 16);
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::artistsThatOpenPaths),
                                      tamsel::TextStyle::title3, QFont::Medium, SessionColors::brightText, section,
                                      true));
    const auto& roots = parts_.discoveries.roots();
    // Cleared first, so that `rootList()` answers null when there are no roots instead of pointing
    // into the content being replaced.
    rootList_ = nullptr;
    if (!roots.empty()) {
        rootList_ = PageColumn::downwards(section);
        auto* rows = new QWidget;
        rows->setAutoFillBackground(false);
        auto* rowsLayout = sheetColumn(rows, 16);
        for (const DiscoveryRoot& root : roots) rowsLayout->addWidget(rootRow(root, rows));
        rowsLayout->addStretch(1);
        rootList_->setWidget(rows);
        // `QScrollArea::setWidget` turns the background fill on, so it has to be turned off again
        // after that call.
        rows->setAutoFillBackground(false);
        // Rows taller than 40 points (larger text) lengthen a short list up to where it scrolls.
        const int rowsHeight = rowsLayout->hasHeightForWidth() ? rowsLayout->heightForWidth(width - 48)
                                                               : rowsLayout->sizeHint().height();
        const int listHeight = rootListHeight(roots.size());
        if (TextScale::of(*this) > 1) {
            // Larger text: every row stands in the sheet, which scrolls as one, instead of a few
            // rows cut by a short list scrolling inside the sheet's own scrolling.
            rootList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The height of all rows together, so nothing is left to scroll inside the list and
            // the hidden scroll bar cuts nothing off.
            rootList_->setFixedHeight(rowsHeight);
        } else {
            // A list at the 240 cap keeps it and scrolls. A shorter one takes the larger of the
            // two heights: three roots plan for 152, but rows that measure 170 get 170.
            rootList_->setFixedHeight(listHeight == 240 ? listHeight : std::max(listHeight, rowsHeight));
        }
        rootList_->setAccessibleName(discoveryString(DiscoveryTextKey::artistsThatOpenPaths));
        layout->addWidget(rootList_);
    }
    choose_ = new SessionButton(discoveryString(DiscoveryTextKey::chooseArtists), SessionButton::Style::action, {},
                                section);
    connect(choose_, &QAbstractButton::clicked, this, [this] {
        // Set before `accept()`, which emits its signals while it runs, so whoever handles the
        // dismissal already finds the flag.
        parts_.discoveries.setPickerAfterDismiss(true);
        accept();
    });
    layout->addWidget(choose_, 0, Qt::AlignLeading);
    return section;
}

// Builds the whole scrolling content anew from the controller's present values, then swaps it in.
// Switches and buttons obtained before the call, apart from "Done", are gone after it.
void DiscoveryUniverseSheet::refresh() {
    // The position is read before the swap and put back at the end, so a click on a switch far
    // down does not throw the sheet back to its top.
    const int scrolled = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // These pointers belong to the content about to be deleted. `rootRow` fills the list again
    // while the new rows are built.
    rootSwitches_.clear();
    // Made in the sheet, so its rows are measured in the sheet's own font.
    content_ = new QWidget(this);
    content_->setAutoFillBackground(false);
    // The margin of 24 on both sides leaves 544 - 48 = 496 for the sections, the width at which
    // `rootsSection` measures its rows.
    auto* layout = sheetColumn(content_, 24, 24);
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::yourUniverse), tamsel::TextStyle::largeTitle,
                                      QFont::DemiBold, SessionColors::brightText, content_, true));
    layout->addWidget(rootsSection(content_));

    auto* learningBox = new QWidget(content_);
    auto* learningColumn = sheetColumn(learningBox, 8);
    auto* learningRow = new QHBoxLayout;
    learningRow->setSpacing(16);
    learningRow->addWidget(PageText::label(discoveryString(DiscoveryTextKey::learnFromListening),
                                           tamsel::TextStyle::title3, QFont::Normal, SessionColors::brightText,
                                           learningBox, true),
                           1);
    learningRow->addSpacing(8);
    learning_ = new tamsel::SwitchToggle(discoveryString(DiscoveryTextKey::learnFromListening), SessionTheme::paletteOf(this).color(),
                                         tamsel::SwitchToggle::Size::regular, learningBox);
    const bool learns = parts_.discoveries.configuration().learns;
    learning_->setChecked(learns);
    // As with the root switches, the click records the opposite of the state drawn, whatever the
    // button shows by then.
    connect(learning_, &QAbstractButton::clicked, this, [this, learns] { record(DiscoveryChoice::learning(!learns)); });
    learningRow->addWidget(learning_);
    learningColumn->addLayout(learningRow);
    learningColumn->addWidget(grey(DiscoveryTextKey::learningExplanation, tamsel::TextStyle::body, learningBox));
    layout->addWidget(learningBox);

    auto* startBox = new QWidget(content_);
    auto* startColumn = sheetColumn(startBox, 8);
    startOver_ = new SessionButton(discoveryString(DiscoveryTextKey::startOver), SessionButton::Style::action, {},
                                   startBox);
    connect(startOver_, &QAbstractButton::clicked, this, [this] { parts_.discoveries.resetLearning(); });
    startColumn->addWidget(startOver_, 0, Qt::AlignLeading);
    startColumn->addWidget(grey(DiscoveryTextKey::startOverExplanation, tamsel::TextStyle::body, startBox));
    layout->addWidget(startBox);
    layout->addWidget(grey(DiscoveryTextKey::learningPrivacy, tamsel::TextStyle::callout, content_));

    // The scroll area takes ownership of the new content and deletes the one it held, with all
    // rows and buttons in it.
    scroll_->setWidget(content_);
    content_->setAutoFillBackground(false);
    // "Done", made before this content, still comes after it for the keys.
    QWidget* last = nullptr;
    // The focus chain is a ring through the window's widgets, so the walk starts after "Done" and
    // ends on coming back to it. The last tab stop found inside the content is the one "Done" has
    // to follow. With none found, the order is left alone.
    for (QWidget* next = done_->nextInFocusChain(); next != done_; next = next->nextInFocusChain()) {
        if (content_->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus)) last = next;
    }
    if (last != nullptr) QWidget::setTabOrder(last, done_);
    scroll_->verticalScrollBar()->setValue(scrolled);
    resize(sizeHint());
}

// Reached for keys that the focused control did not take itself. Return stops here, so the
// dialog's own default-button handling does not act on it a second time.
void DiscoveryUniverseSheet::keyPressEvent(QKeyEvent* event) {
    // "Done" answers Return; Escape dismisses as the dialog does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// `heightForWidth` gives -1 when no item's height depends on its width, and then the plain size
// hint is used. Content of 500 over a "Done" row of 60 asks for 560, while 900 over 60 is held at
// 720. The null checks let the hint be asked for before the first refresh has made any content.
QSize DiscoveryUniverseSheet::sizeHint() const {
    const int content = content_ ? content_->layout()->heightForWidth(width) : 0;
    const int height = (content > 0 ? content : (content_ ? content_->sizeHint().height() : 0)) +
                       (doneRow_ ? doneRow_->sizeHint().height() : 0);
    // Never taller than the screen it opens on: the sheet scrolls as one beyond that.
    return tamsel::ScreenRoom::bounded(*this, {width, std::min(height, maximumHeight)});
}

void DiscoveryUniverseSheet::showEvent(QShowEvent* event) {
    // Measured where it opens: the window it stands over may have moved or been framed since.
    resize(sizeHint());
    QDialog::showEvent(event);
}

}  // namespace lorvane
