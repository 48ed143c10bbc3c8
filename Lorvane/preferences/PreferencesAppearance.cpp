// The background choices and their miniatures.
#include "Lorvane/preferences/PreferencesAppearance.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/views/ListKeys.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/OneTabStop.h"
#include "Lorvane/views/SessionBackground.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QKeyEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace lorvane {
namespace {

// Draws the background choices and keeps them in step with the stored setting. The section builds
// a button for each choice; a click only asks the host for that theme, and refresh later reads the
// stored settings back into the buttons in the same order. Resizing picks a column count and lays
// the grid out again when it changes. An event filter on the buttons turns arrow keys into focus
// moves and keeps the group a single Tab stop.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

void bar(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

}  // namespace

AppearanceChoiceButton::AppearanceChoiceButton(AppearanceChoice choice, QWidget* parent)
    : tamsel::KitButton(parent), choice_(std::move(choice)) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(tamsel::textStyleFont(tamsel::TextStyle::title3));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    // The cast holds because this painter is installed only here, on a button of this very class.
    setPainter([](QPainter& painter, const tamsel::KitButton& button) {
        static_cast<const AppearanceChoiceButton&>(button).paintChoice(painter);
    });
    new tamsel::BrandFocusRing(this, tamsel::RingShape::roundedRectangle, 8);
    // setChoice takes its argument by value, so this hands over a copy and the move back into
    // choice_ does not read from itself. The call sets the name, description and check for the
    // first time.
    setChoice(choice_);
}

void AppearanceChoiceButton::setChoice(AppearanceChoice choice) {
    choice_ = std::move(choice);
    setObjectName(choice_.identifier);
    setAccessibleName(choice_.title);
    setAccessibleDescription(choice_.selected ? QStringLiteral("selected") : QString());
    // A click does not flip the check, since nextCheckState is empty; it follows the choice given
    // here.
    setChecked(choice_.selected);
    update();
}

QRect AppearanceChoiceButton::thumbnailRect() const { return QRect(0, 0, width(), thumbnailHeight); }

// The height is the miniature, a gap of 8 and the taller of the text line and the mark's 20: a
// 17-pixel line gives 72 + 8 + 20 = 100. The width is only a hint, as the policy lets the button
// expand.
QSize AppearanceChoiceButton::sizeHint() const {
    return QSize(100, thumbnailHeight + 8 + std::max(fontMetrics().height(), 20));
}

void AppearanceChoiceButton::paintThumbnail(QPainter& painter, const QRectF& rect, AppBackground theme) {
    painter.save();
    SessionBackground::paint(painter, rect, theme);
    painter.setPen(Qt::NoPen);
    const QColor secondary(SessionColors::mutedText);
    // Indexes the choices by the theme's enum value, so appearanceChoices must list them in enum
    // order; otherwise the miniature takes another theme's accent.
    const QColor accent = appearanceChoices(theme)[std::size_t(theme)].accent;
    // The title bar: a dot and the accent bar, on the window's near-black chrome.
    const QRectF titleBar(rect.left(), rect.top(), rect.width(), 3 + 16);
    painter.setBrush(QColor(10, 10, 12));
    painter.drawRect(titleBar);
    painter.setBrush(secondary);
    painter.drawEllipse(QRectF(rect.left() + 8, rect.top() + 8, 3, 3));
    bar(painter, QRectF(rect.left() + 8 + 3 + 4, rect.top() + 8, 24, 3), 1, accent);
    // The body: a sidebar of three lines and a content column of a heading and three cards.
    const QRectF body = QRectF(rect.left(), titleBar.bottom(), rect.width(), rect.bottom() - titleBar.bottom())
                            .adjusted(8, 8, -8, -8);
    for (int i = 0; i < 3; ++i) {
        // For a miniature starting at 0 the body begins at 19 + 8 = 27, so the three lines stand
        // at 29, 36 and 43.
        bar(painter, QRectF(body.left(), body.top() + 2 + i * (2 + 5), 16, 2), 1, withAlpha(secondary, 0.4));
    }
    const double contentLeft = body.left() + 16 + 8;
    const double contentWidth = body.right() - contentLeft;
    bar(painter, QRectF(contentLeft, body.top(), 35, 3), 1, withAlpha(QColor(SessionColors::brightText), 0.7));
    // Two gaps of 5 part the three cards. A miniature 200 wide has a body from 8 to 192 and
    // content from 32, so each card is (160 - 10) / 3 = 50 wide and the last ends at 192.
    const double cardWidth = (contentWidth - 2 * 5) / 3;
    for (int i = 0; i < 3; ++i) {
        bar(painter, QRectF(contentLeft + i * (cardWidth + 5), body.top() + 3 + 7, cardWidth, 21), 2, QColor(42, 44, 49));
    }
    painter.restore();
}

void AppearanceChoiceButton::paintChoice(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF thumbnail = thumbnailRect();
    QPainterPath clip;
    clip.addRoundedRect(thumbnail, 8, 8);
    // The rounded clip must end with this restore pair, or it would also cut away the caption
    // drawn below the miniature.
    painter.save();
    painter.setClipPath(clip);
    paintThumbnail(painter, thumbnail, choice_.theme);
    painter.restore();
    if (choice_.selected) {
        painter.setPen(QPen(choice_.accent, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide straddles its path by 1 on each side, so the inset of 1 keeps the whole
        // ring within the miniature.
        painter.drawRoundedRect(thumbnail.adjusted(1, 1, -1, -1), 8, 8);
    }
    const tamsel::ColorScheme scheme = environment().colorScheme;
    // The bottom of a QRectF is top plus height, 72 here, where a QRect would say 71; the caption
    // therefore starts at exactly 80.
    const QRectF caption(0, thumbnail.bottom() + 8, width(), height() - thumbnail.bottom() - 8);
    const double side = 16;
    // Centres the 16-wide mark in a column of 20 at the right edge: a button 200 wide has it from
    // 182 to 198.
    const QRectF mark(caption.right() - 20 + (20 - side) / 2, caption.center().y() - side / 2, side, side);
    tamsel::SymbolPainter::paint(painter, mark, choice_.mark,
                                 choice_.selected ? choice_.accent : tamsel::BrandPalette::mutedText(scheme),
                                 tamsel::PaintCache::of(this));
    painter.setPen(tamsel::systemColor(tamsel::SystemColor::label, scheme));
    const Caption title = this->caption();
    painter.setFont(title.font);
    // The 24 must match captionInset, by which caption() has already shortened the title, so the
    // text ends before the mark.
    painter.drawText(caption.adjusted(0, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter, title.text);
}

AppearanceChoiceButton::Caption AppearanceChoiceButton::caption() const {
    // The title's room: the button less the mark's 20 and the 4 before it.
    const int room = width() - captionInset;
    return {font(), fontMetrics().elidedText(choice_.title, Qt::ElideRight, room)};
}

PreferencesAppearance::PreferencesAppearance(PreferencesHost& host, UserData& userData, QWidget* parent)
    : tamsel::KitWidget(parent), host_(host), userData_(userData) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = tamsel::makeLabel(tr("App background"), tamsel::textStyleFont(tamsel::TextStyle::title3), this);
    title_->setContentsMargins(0, 8, 0, 0);
    column->addWidget(title_);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 8, 0, 8);
    grid_->setSpacing(12);
    for (const AppearanceChoice& choice : appearanceChoices(userData_.settings().background)) {
        auto* button = new AppearanceChoiceButton(choice, this);
        // Reads the choice at click time rather than capturing it, so the handler follows what
        // refresh last put into the button.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, button] {
            // The stored choice is already shown: clicking it again has nothing to save.
            if (!button->choice().selected) host_.setBackground(button->choice().theme);
        });
        button->installEventFilter(this);
        buttons_.push_back(button);
    }
    keepOneTabStop();
    // Starts with all the choices on one line, as no real width is known yet; resizeEvent corrects
    // it.
    placeButtons(int(buttons_.size()));
    column->addLayout(grid_);
    caption_ = tamsel::makeLabel(tr("Choose a background. Your choice is saved on this computer."),
                                 tamsel::textStyleFont(tamsel::TextStyle::title3), this);
    column->addWidget(caption_);
    // Colours the two labels, so it has to come after both are made.
    environmentChanged();
}

int AppearanceChoiceButton::naturalWidth() const {
    return captionInset + static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(choice_.title)));
}

int PreferencesAppearance::columnsFor(int width) const {
    // The four share the row while every name fits beside its mark; otherwise they stand fewer to
    // a line rather than cut a name ("No background" is wider than a quarter of the pane).
    int widest = 0;
    for (const AppearanceChoiceButton* button : buttons_) widest = std::max(widest, button->naturalWidth());
    const int count = int(buttons_.size());
    // Halving goes from 4 to 2 and so never leaves three above one. With a widest name of 115 and
    // gaps of 12, a width of 500 gives (500 - 36) / 4 = 116 and keeps four; 480 gives 111 and
    // falls to two.
    for (int columns = count; columns > 1; columns /= 2) {
        if ((width - (columns - 1) * grid_->horizontalSpacing()) / columns >= widest) return columns;
    }
    // One column is the last resort even if the name does not fit; caption() then elides it.
    return 1;
}

void PreferencesAppearance::placeButtons(int columns) {
    if (columns == columns_) return;
    columns_ = columns;
    // Takes the buttons out of the layout without deleting them, so that each holds one cell when
    // added again.
    for (AppearanceChoiceButton* button : buttons_) grid_->removeWidget(button);
    for (int i = 0; i < int(buttons_.size()); ++i) grid_->addWidget(buttons_[i], i / columns, i % columns, Qt::AlignTop);
    // The grid remembers old stretches, so going from 4 columns to 2 must reset columns 2 and 3 to
    // 0, or they would keep taking width while empty.
    for (int c = 0; c < int(buttons_.size()); ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
}

void PreferencesAppearance::resizeEvent(QResizeEvent* event) {
    tamsel::KitWidget::resizeEvent(event);
    placeButtons(columnsFor(width()));
}

// Matches buttons and choices by position, so appearanceChoices must return at least as many
// entries as at construction, in the same order.
void PreferencesAppearance::refresh() {
    const std::vector<AppearanceChoice> choices = appearanceChoices(userData_.settings().background);
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setChoice(choices[i]);
    keepOneTabStop();
}

void PreferencesAppearance::keepOneTabStop() {
    OneTabStop::keep(buttons_, [](const AppearanceChoiceButton* button) { return button->choice().selected; });
}

// Returns true when the key was a walking key, even if focus stays put at the edge, and false to
// let the event go on. Only focus moves; the background changes on a click.
bool PreferencesAppearance::step(int from, int key) {
    // The grid walks as a list's items do; at its edge the keys stay on the choice.
    const int count = int(buttons_.size());
    const std::optional<int> to = ListKeys::target(
        key, Qt::NoModifier, {.count = count, .current = from, .perRow = std::max(1, columns_), .perPage = count});
    if (!to) return false;
    // The reason tells the button which way focus came, as Tab and Shift+Tab would.
    if (*to != from) buttons_[std::size_t(*to)]->setFocus(*to < from ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool PreferencesAppearance::eventFilter(QObject* watched, QEvent* event) {
    const auto at = std::ranges::find(buttons_, watched);
    if (at == buttons_.end()) return tamsel::KitWidget::eventFilter(watched, event);
    // Focus events update the Tab stop but are still passed on, so the button can react to them
    // itself.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        keepOneTabStop();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys may carry the keypad modifier, so it is ignored; with Shift, Ctrl or Alt held
        // the key is left to others.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && step(int(at - buttons_.begin()), key->key())) {
            return true;
        }
    }
    return tamsel::KitWidget::eventFilter(watched, event);
}

void PreferencesAppearance::environmentChanged() {
    const auto label = tamsel::systemColor(tamsel::SystemColor::label, environment().colorScheme);
    tamsel::setLabelColor(title_, label);
    tamsel::setLabelColor(caption_, label);
}

}  // namespace lorvane
