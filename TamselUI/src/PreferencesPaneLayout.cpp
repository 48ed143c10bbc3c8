// The pane list and the content column of the preferences layout.
#include "TamselUI/PreferencesPaneLayout.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/KitAccessible.h"
#include "TamselUI/Labels.h"
#include "TamselUI/ScreenRoom.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"
#include "TamselUI/TextStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace tamsel {
namespace {

// Scrolls the selected pane; it asks for the pane's whole height, so a window with room shows
// the pane without a scroll bar, and it shrinks as far as the window needs. The pane is given the
// height its text needs at the width it has, never less, so a scroll bar never squeezes it.
class PaneScrollArea final : public QScrollArea {
public:
    // `column`: the content column's width the layout gave it.
    PaneScrollArea(std::function<int()> column, QWidget* parent) : QScrollArea(parent), column_(std::move(column)) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Tab goes to the pane's controls, and the area shows each one as it gets the focus.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }
    int contentHeight(int width) const {
        const QWidget* pane = widget();
        if (pane == nullptr) return 0;
        // Its height for the width: a pane's least size counts a wrapped text by its own hint,
        // often more lines than the width needs, which would leave room under the last group.
        const int forWidth = pane->hasHeightForWidth() ? pane->heightForWidth(width) : -1;
        return forWidth > 0 ? forWidth : pane->sizeHint().height();
    }
    // At the column's whole width: the height that shows the pane without a bar.
    int contentHeight() const { return contentHeight(column_()); }
    void fitPane() {
        QWidget* pane = widget();
        if (pane == nullptr) return;
        // The bar is decided by the pane's height at the whole width, so a window that holds it
        // shows none, and a bar once shown goes again when the window grows.
        const bool fits = contentHeight(width()) <= height();
        setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        const int width = viewport()->width();
        pane->resize(width, std::max(viewport()->height(), contentHeight(width)));
    }
    QSize sizeHint() const override { return {column_(), contentHeight()}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitPane();
    }
    // A pane that grows or shrinks changes what the window asks for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            fitPane();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    std::function<int()> column_;
};

}  // namespace

PreferencesPaneRow::PreferencesPaneRow(PreferencesPane pane, QWidget* parent)
    : KitButton(parent), pane_(std::move(pane)) {
    setFixedHeight(baseHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(pane_.title);
    KitAccessible::setSelected(*this, false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(spacing);
    symbol_ = new SymbolView(pane_.symbol, brandFont(TamselFont::text), QColor(), this);
    symbol_->setFrameWidth(symbolWidth);
    row->addWidget(symbol_);
    title_ = makeLabel(pane_.title, brandFont(TamselFont::text), this, false);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 1);
    setPainter([](QPainter& painter, const KitButton& button) {
        const auto& self = static_cast<const PreferencesPaneRow&>(button);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(self.fillColor());
        painter.drawRoundedRect(QRectF(self.rect()), 12, 12);
    });
    new BrandFocusRing(this, RingShape::roundedRectangle, 16);
    restyle();
}

void PreferencesPaneRow::setAccent(const QColor& accent) {
    if (accent_ == accent) return;
    accent_ = accent;
    restyle();
}

void PreferencesPaneRow::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    KitAccessible::setSelected(*this, selected);
    restyle();
}

QColor PreferencesPaneRow::symbolColor() const {
    if (pane_.tint) return *pane_.tint;
    if (selected_) return systemColor(SystemColor::label, environment().colorScheme);
    return accent_;
}

QColor PreferencesPaneRow::fillColor() const {
    if (!selected_) return Qt::transparent;
    QColor fill = accent_;
    fill.setAlphaF(0.25f);
    return fill;
}

void PreferencesPaneRow::restyle() {
    symbol_->setColor(symbolColor());
    // The symbol grows with the title beside it, in the same text size. Both setters ask the
    // parent to lay out again, so they run here, on a style change, and never from a resize.
    const double typeScale = environment().typeScale;
    symbol_->setSymbolFont(brandFont(TamselFont::text, typeScale));
    symbol_->setFrameWidth(symbolFrameWidth(typeScale));
    fitTitle();
    setLabelColor(title_, systemColor(SystemColor::label, environment().colorScheme));
    setAccessibleDescription(selected_ ? QStringLiteral("selected") : QString());
    update();
}

void PreferencesPaneRow::fitTitle() {
    const double typeScale = environment().typeScale;
    QFont font = brandFont(selected_ ? TamselFont::textSemibold : TamselFont::text, typeScale);
    const int symbolFrame = symbolFrameWidth(typeScale);
    // The title's room: the row less its insets, the symbol and the space after it; unbounded
    // until a layout gave the row its width.
    const int room = testAttribute(Qt::WA_Resized) ? width() - 2 * inset - symbolFrame - spacing
                                                   : std::numeric_limits<int>::max();
    const int full = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    QString text = pane_.title;
    for (int size = full; size >= int(std::ceil(full * 0.8)); --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    if (QFontMetrics(font).horizontalAdvance(text) > room) text = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    title_->setFont(font);
    title_->setText(text);
    // The row is 40 high until its line needs more: a large type size grows it rather than cut
    // the text through.
    setFixedHeight(std::max(baseHeight, QFontMetrics(font).height() + 2 * 8));
}

int PreferencesPaneRow::naturalWidth(double typeScale) const {
    const QFont font = brandFont(TamselFont::textSemibold, typeScale);
    return 2 * inset + symbolFrameWidth(typeScale) + spacing +
           static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(pane_.title)));
}

int PreferencesPaneRow::symbolFrameWidth(double typeScale) {
    return static_cast<int>(std::lround(symbolWidth * std::max(1.0, typeScale)));
}

void PreferencesPaneRow::resizeEvent(QResizeEvent* event) {
    KitButton::resizeEvent(event);
    fitTitle();
}

PreferencesPaneLayout::PreferencesPaneLayout(TamselBrand brand, std::vector<PreferencesPane> panes,
                                             Binding<QString> selection, ContentBuilder content, QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), panes_(std::move(panes)), selection_(std::move(selection)),
      build_(std::move(content)) {
    setFixedWidth(listWidth + columnSpacing + columnWidth_);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(columnSpacing);

    auto* left = new QWidget(this);
    left_ = left;
    left->setFixedWidth(listWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(32);
    leftColumn->addWidget(new AppIcon(48, left), 0, Qt::AlignLeft);
    auto* list = new QVBoxLayout;
    list->setSpacing(4);
    for (const PreferencesPane& pane : panes_) {
        if (pane.section) {
            auto* section = makeLabel(*pane.section, brandFont(TamselFont::support), left);
            section->setContentsMargins(12, 8, 12, 0);
            sections_.push_back(section);
            list->addWidget(section);
        }
        auto* row = new PreferencesPaneRow(pane, left);
        QObject::connect(row, &QAbstractButton::clicked, this, [this, id = pane.id] {
            if (selection_.set) selection_.set(id);
            refresh();
        });
        rows_.push_back(row);
        list->addWidget(row);
    }
    leftColumn->addLayout(list);
    leftColumn->addStretch(1);
    columns->addWidget(left, 0, Qt::AlignTop);

    auto* right = new QWidget(this);
    rightColumn_ = right;
    right->setFixedWidth(columnWidth_);
    right_ = new QVBoxLayout(right);
    right_->setContentsMargins(0, 0, 0, 0);
    right_->setSpacing(32);
    header_ = makeLabel(QString(), brandFont(TamselFont::title), right);
    header_->setMinimumHeight(48);
    header_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setAccessibleDescription(QStringLiteral("heading"));
    right_->addWidget(header_);
    scroll_ = new PaneScrollArea([this] { return columnWidth_; }, right);
    right_->addWidget(scroll_, 1);
    columns->addWidget(right, 0);

    environmentChanged();
    refresh(true);
}

QColor PreferencesPaneLayout::accent() const { return brand_.accent(environment().colorScheme); }

void PreferencesPaneLayout::setBrand(TamselBrand brand) {
    if (brand_ == brand) return;
    brand_ = std::move(brand);
    environmentChanged();
}

void PreferencesPaneLayout::refresh(bool rebuild) {
    const QString selected = selection_.get ? selection_.get() : QString();
    QString title;
    for (PreferencesPaneRow* row : rows_) {
        row->setSelected(row->pane().id == selected);
        if (row->pane().id == selected && title.isEmpty()) title = row->pane().title;
    }
    header_->setText(title);
    if (!rebuild && shown_ == selected) return;
    shown_ = selected;
    if (content_ != nullptr) {
        scroll_->takeWidget();
        content_->deleteLater();
        content_->hide();
    }
    content_ = build_ ? build_(selected) : nullptr;
    if (content_ != nullptr) {
        scroll_->setWidget(content_);
        // The chrome's backdrop shows through the pane, as it does beside it.
        content_->setAutoFillBackground(false);
        static_cast<PaneScrollArea*>(scroll_)->fitPane();
        scroll_->verticalScrollBar()->setValue(0);
        content_->show();
    }
    scroll_->updateGeometry();
}

int PreferencesPaneLayout::naturalHeight() const {
    const int right = header_->sizeHint().height() + right_->spacing() + static_cast<PaneScrollArea*>(scroll_)->contentHeight();
    return std::max(left_->sizeHint().height(), right);
}

void PreferencesPaneLayout::fitListColumn() {
    int widest = listWidth;
    for (const PreferencesPaneRow* row : rows_) widest = std::max(widest, row->naturalWidth(environment().typeScale));
    if (left_->minimumWidth() == widest && left_->maximumWidth() == widest) return;
    left_->setFixedWidth(widest);
    setFixedWidth(widest + columnSpacing + columnWidth_);
}

void PreferencesPaneLayout::fitWidth(int width) {
    // The pane's column gives way to the list of panes, whose names stay whole, down to its least.
    const int column = ScreenRoom::givingWay(contentWidth, leastContentWidth, listColumnWidth() + columnSpacing, width);
    if (column == columnWidth_) return;
    columnWidth_ = column;
    rightColumn_->setFixedWidth(column);
    setFixedWidth(listColumnWidth() + columnSpacing + column);
    static_cast<PaneScrollArea*>(scroll_)->fitPane();
    scroll_->updateGeometry();
}

void PreferencesPaneLayout::environmentChanged() {
    fitListColumn();
    const ColorScheme scheme = environment().colorScheme;
    setLabelColor(header_, systemColor(SystemColor::label, scheme));
    for (QLabel* section : sections_) setLabelColor(section, systemColor(SystemColor::secondaryLabel, scheme));
    for (PreferencesPaneRow* row : rows_) {
        row->setAccent(accent());
        row->restyle();
    }
}

}  // namespace tamsel
