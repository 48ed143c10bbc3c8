// The song picker sheet: its layout, the results as a virtual list with a painted row, and the
// refresh and add steps over the picker model.
#include "Lorvane/screens/PlaylistSongPickerSheet.h"

#include "Lorvane/views/KeyRegion.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/tracks/TrackDuration.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneCore/foundation/Text.h"
#include "TamselUI/Labels.h"
#include "TamselUI/ScreenRoom.h"
#include "TamselUI/TabularDigits.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// Row height in pixels at scale 1; sizeHint() multiplies it by the type scale and treats the
// result as a minimum.
constexpr int pickerRowHeight = 56;

// The roles start past Qt::UserRole so they can't collide with Qt's built-in ones. data() answers
// them, and the view and the row delegate read a song through them instead of touching the picker.
enum PickerRole { selectedRole = Qt::UserRole + 1, artistRole, durationRole, artworkRole };

}  // namespace

// The picker's results as an item model: it reads the model's list and keeps no copy; a list
// grown at its end (a further page) inserts rows, anything else resets.
class PlaylistPickerResults final : public QAbstractListModel {
public:
    explicit PlaylistPickerResults(PlaylistSongPickerModel& picker, QObject* parent)
        : QAbstractListModel(parent), picker_(picker) {}

    int rowCount(const QModelIndex& parent) const override {
        // A flat list: a valid parent is a row, and rows have no children. The count is the one
        // last announced by sync(), not the picker's live size, so songs the picker gains stay
        // unknown to the view until sync() has told it about them.
        return parent.isValid() ? 0 : shown_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= shown_) return {};
        const Track& track = picker_.results()[std::size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole: return QString::fromStdString(track.title);
            case Qt::AccessibleTextRole: return QString::fromStdString(track.title + ", " + track.artist);
            case artistRole: return QString::fromStdString(track.artist);
            case durationRole: return track.duration ? formatTrackDuration(*track.duration) : QString();
            case artworkRole:
                return track.artworkURL ? QString::fromStdString(track.artworkURL->absoluteString()) : QString();
            // Read from the picker at the moment of asking, so a tick needs no copy here, but the
            // view has to be told through dataChanged before it asks again.
            case selectedRole: return picker_.selectedIDs().contains(track.id);
            default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= shown_) return Qt::NoItemFlags;
        const Track& track = picker_.results()[std::size_t(index.row())];
        // A ticked row stays enabled even at the limit, since unticking it is the way to make room
        // for another song.
        const bool selected = picker_.selectedIDs().contains(track.id);
        // A full selection takes no more songs: every unselected row is disabled.
        if (!selected && picker_.selectedTracks().size() >= PlaylistSongPickerModel::maximumSelection) {
            return Qt::ItemNeverHasChildren;
        }
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    // Tells the view how the picker's list differs from what was last announced. The same first
    // song with a larger count is taken as a further page: going from 25 to 50 songs inserts rows
    // 25 to 49 and keeps the scroll position and current row. A different first song, or a smaller
    // count, resets. From an empty list the first page also resets, because no insert is made
    // while shown_ is 0.
    void sync() {
        const auto& results = picker_.results();
        const int count = int(results.size());
        const std::optional<ResourceID> first = results.empty() ? std::nullopt : std::optional(results.front().id);
        if (count > shown_ && shown_ > 0 && first == first_) {
            beginInsertRows({}, shown_, count - 1);
            // shown_ has to change between the begin and end calls, as Qt expects rowCount() to
            // give the new number by the time endInsertRows() runs. first_ needs no update here,
            // since this branch requires it to be equal.
            shown_ = count;
            endInsertRows();
        } else if (count != shown_ || first != first_) {
            beginResetModel();
            shown_ = count;
            first_ = first;
            endResetModel();
        } else if (count > 0) {
            // Same count and same first song: the rows are kept and re-read, which is how changed
            // ticks, and rows enabled or disabled by the selection limit, reach the screen.
            emit dataChanged(index(0), index(count - 1));
        }
    }

private:
    // Owned by the sheet's parts, not by this model, so it must outlive any view still reading
    // rows.
    PlaylistSongPickerModel& picker_;
    int shown_ = 0;
    // The first song's ID at the last reset, empty for an empty list. sync() compares against it
    // to tell a longer list from a new one.
    std::optional<ResourceID> first_{};
};

namespace {

// The results as a screen reader reads them: each row in view a child named after the song and
// its artist, ticked (checked and selected) as drawn, focused only while the keys are in the list,
// and pressed as a click ticks it.
class PickerResultsView final : public QListView, public PaintedItems {
public:
    PickerResultsView(std::function<void(const QModelIndex&)> toggle, QWidget* parent)
        : QListView(parent), toggle_(std::move(toggle)) {}

    QWidget& itemSurface() override { return *viewport(); }
    // Walks down from the row at the viewport's top left corner and stops at the first row that no
    // longer touches the viewport, so the cost follows the rows on screen and not the length of
    // the list. With 56-pixel rows and a 260-pixel viewport scrolled to the top, this gives rows 0
    // to 4, the last one cut off. A hidden view or an empty list gives none.
    std::vector<int> itemsInView() const override {
        std::vector<int> rows;
        if (model() == nullptr || !isVisible()) return rows;
        const QRect area = viewport()->rect();
        const QModelIndex first = indexAt(area.topLeft());
        if (!first.isValid()) return rows;
        for (int row = first.row(); row < model()->rowCount(); ++row) {
            if (!visualRect(model()->index(row, 0)).intersects(area)) break;
            rows.push_back(row);
        }
        return rows;
    }
    // Answers for a row of the whole list, in view or not, and gives nothing for an index out of
    // range. Ticked comes from the picker through selectedRole, because the view's own selection
    // is switched off; a row disabled by the selection limit is reported as neither pressable nor
    // available.
    std::optional<PaintedItem> paintedItem(int index) const override {
        if (model() == nullptr || index < 0 || index >= model()->rowCount()) return std::nullopt;
        const QModelIndex at = model()->index(index, 0);
        const bool ticked = at.data(selectedRole).toBool();
        return PaintedItem{.name = at.data(Qt::AccessibleTextRole).toString(),
                           .value = at.data(durationRole).toString(),
                           .help = at.data(Qt::DisplayRole).toString(),
                           .rect = visualRect(at),
                           .role = QAccessible::ListItem,
                           .selected = ticked,
                           .focused = hasFocus() && currentIndex() == at,
                           .checkable = true,
                           .checked = ticked,
                           .pressable = (at.flags() & Qt::ItemIsEnabled) != 0,
                           .available = (at.flags() & Qt::ItemIsEnabled) != 0};
    }
    // sync() announces a change in one of three ways, a reset, inserted rows or changed data. This
    // override and the two for dataChanged and rowsInserted make each of them reach the screen
    // reader, after the view has updated its own state.
    void reset() override {
        QListView::reset();
        PaintedItemsAccessible::itemsChanged(this);
    }
    std::optional<QRect> currentItemRect() const override {
        if (!currentIndex().isValid()) return std::nullopt;
        return visualRect(currentIndex());
    }
    // A negative part means the row itself; presses on a part are ignored. An index out of range
    // becomes an invalid model index, which the sheet's toggle() turns away.
    void pressItem(int index, int part) override {
        if (part < 0 && model() != nullptr) toggle_(model()->index(index, 0));
    }

protected:
    // The reader hears the row the keys move to among the rows in view, as the window's own
    // painted lists tell it; the list view's own news numbers the row in the whole list.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // Calls past QListView's own override on purpose: going through it would add the list
        // view's announcement to the one made below.
        QAbstractItemView::currentChanged(current, previous);
        if (current.isValid()) PaintedItemsAccessible::itemFocused(*this, *this, current.row());
    }
    void focusInEvent(QFocusEvent* event) override {
        // The base handler goes first because it may choose a current row when there is none, and
        // that row is then the one to announce.
        QListView::focusInEvent(event);
        if (currentIndex().isValid()) PaintedItemsAccessible::itemFocused(*this, *this, currentIndex().row());
    }
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
        QListView::dataChanged(topLeft, bottomRight, roles);
        PaintedItemsAccessible::itemsChanged(this);
    }
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QListView::rowsInserted(parent, start, end);
        PaintedItemsAccessible::itemsChanged(this);
    }

private:
    std::function<void(const QModelIndex&)> toggle_;
};

// Paints one result row: the tick, cover, title over artist, and duration. Positions come from
// RowGeometry::of() and the song's data from the model's roles, so it holds no state for a row.
// Both the size and the painting take their scale from the option's font, which keeps them in step
// when the text size changes.
class PickerRowDelegate final : public QStyledItemDelegate {
public:
    PickerRowDelegate(QWidget* sheet, PaintedArtwork& covers) : QStyledItemDelegate(sheet), sheet_(sheet), covers_(covers) {}

    // The larger of the scaled row height and what two lines of text need with 16 scaled pixels to
    // spare. At scale 1.5 the first is 84, and fonts with tall lines can push the row beyond it.
    // The index is ignored, so all rows get the same height, which the list's uniform item sizes
    // depend on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const double k = scaleOf(option);
        const QFontMetrics title(tamsel::textStyleFont(tamsel::TextStyle::title3, k));
        const QFontMetrics body(tamsel::textStyleFont(tamsel::TextStyle::body, k));
        return {option.rect.width(),
                std::max(int(std::lround(pickerRowHeight * k)), title.height() + body.height() + int(std::lround(16 * k)))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        const bool selected = index.data(selectedRole).toBool();
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        // The current row of a list that holds the keys is drawn as the pointer's row is, with the
        // accent's outline: a keyboard user sees which row Space ticks.
        const bool current = (option.state & QStyle::State_HasFocus) != 0;
        // A ticked row gets its fill whatever the pointer does. The hover fill is kept from
        // disabled rows, so a full selection doesn't suggest that they can be clicked.
        if (selected || ((option.state & QStyle::State_MouseOver || current) && enabled)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(selected ? SessionColors::selectionGrey : SessionColors::hoverGrey));
            painter->drawRoundedRect(row.adjusted(0, 1, 0, -1), 8, 8);
        }
        if (current) {
            painter->setPen(QPen(SessionTheme::paletteOf(sheet_).color(), 2));
            painter->setBrush(Qt::NoBrush);
            // The pen is 2 wide and straddles its path, so a path inset by 2 at top and bottom
            // paints up to 1 pixel from the row's edges, the same edge the fill above has.
            painter->drawRoundedRect(QRectF(row).adjusted(1, 2, -1, -2), 8, 8);
        }
        // Set after the fill and the outline, so a disabled row fades its tick, cover and text
        // while the keyboard outline stays at full strength.
        painter->setOpacity(enabled ? 1.0 : 0.4);
        // The tick: a ring, or a filled accent disc with a check mark.
        const QColor accent = SessionTheme::paletteOf(sheet_).color();
        // The row's sizes are at the default text size and grow with the list's type size.
        const double k = scaleOf(option);
        const QFont titleFont = tamsel::textStyleFont(tamsel::TextStyle::title3, k);
        const QFont bodyFont = tamsel::textStyleFont(tamsel::TextStyle::body, k);
        const QString duration = index.data(durationRole).toString();
        // The duration is measured with the same tabular digits it is drawn with further down, so
        // the title and artist end 16 scaled pixels before it. A song without a duration passes 0
        // and its text runs on to the right inset.
        const auto geometry = PlaylistSongPickerSheet::RowGeometry::of(
            row, k, duration.isEmpty() ? 0 : tamsel::TabularDigits::width(bodyFont, duration));
        const QRectF mark = geometry.mark;
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
            painter->drawEllipse(mark);
            // At scale 1 the mark is 18 pixels square, and the check runs from (5, 9) down to (8,
            // 12.5) and up to (13.5, 5.5) inside it. It is drawn in the sheet's ground colour, so
            // it looks cut out of the disc.
            QPainterPath check;
            check.moveTo(mark.left() + 5 * k, mark.center().y());
            check.lineTo(mark.left() + 8 * k, mark.center().y() + 3.5 * k);
            check.lineTo(mark.right() - 4.5 * k, mark.top() + 5.5 * k);
            painter->setPen(QPen(SessionSheet::ground(), 2 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(check);
        } else {
            painter->setPen(QPen(SessionColors::opaque(SessionColors::mutedText), 1.5 * k));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(mark);
        }
        const QFontMetrics bodyMetrics(bodyFont);
        if (!duration.isEmpty()) {
            painter->setFont(bodyFont);
            painter->setPen(SessionColors::opaque(SessionColors::mutedText));
            const int width = tamsel::TabularDigits::width(bodyFont, duration);
            const int end = row.right() - int(std::lround(8 * k));
            tamsel::TabularDigits::draw(*painter, QRect(end - width, row.top(), width, row.height()), duration);
        }
        const QString url = index.data(artworkRole).toString();
        // The picture is asked for at the width the cover is drawn at, 36 at scale 1. A song
        // without an artwork address asks for nothing and hands the painter a null cover.
        const QImage* cover =
            url.isEmpty() ? nullptr : covers_.picture(URL::make(url.toStdString()), int(std::lround(geometry.artwork.width())));
        ArtworkPainter::paint(*painter, nullptr, geometry.artwork, cover, index.data().toString(), {});
        const int left = geometry.text.left();
        const int right = geometry.text.right();
        const QFontMetrics titleMetrics(titleFont);
        const int textHeight = titleMetrics.height() + bodyMetrics.height();
        // Centres the two lines as one block: in a 56-pixel row with line heights of 20 and 18,
        // the title starts 9 pixels down and the artist 29.
        const int top = row.top() + (row.height() - textHeight) / 2;
        painter->setFont(titleFont);
        painter->setPen(SessionColors::opaque(SessionColors::brightText));
        painter->drawText(QRect(left, top, right - left, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, right - left));
        painter->setFont(bodyFont);
        painter->setPen(SessionColors::opaque(SessionColors::mutedText));
        painter->drawText(
            QRect(left, top + titleMetrics.height(), right - left, bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            bodyMetrics.elidedText(index.data(artistRole).toString(), Qt::ElideRight, right - left));
        // Back to full opacity first, or the separators under disabled rows would look fainter
        // than the others.
        painter->setOpacity(1.0);
        painter->setPen(QColor(SessionColors::separatorGrey));
        // QRect::bottom() is the last pixel row inside the rectangle, so adding 0.5 puts the line
        // through that pixel's middle. With antialiasing on, a whole coordinate would smear it
        // over two pixel rows.
        painter->drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
        painter->restore();
    }

private:
    static double scaleOf(const QStyleOptionViewItem& option) {
        return TextScale::of(option.font);
    }

    QWidget* sheet_;
    // Owned by the sheet, which has to create it before this delegate.
    PaintedArtwork& covers_;
};

QLabel* pickerLabel(const QString& text, tamsel::TextStyle style, QFont::Weight weight, const QColor& color,
                    QWidget* parent) {
    auto* label = tamsel::makeLabel(text, tamsel::textStyleFont(style, weight), parent);
    // Playlist names and error messages come through here, and plain text makes markup in them
    // show as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    tamsel::setLabelColor(label, color);
    return label;
}

}  // namespace

// Lays the pieces out from the left and cuts the text off from the right. For a row 500 wide and
// 56 high at the origin, scale 1 and a duration 30 wide: the tick spans x 8 to 26, the cover 42 to
// 78, and the text 86 to 445. Without a duration the text reaches 491.
PlaylistSongPickerSheet::RowGeometry PlaylistSongPickerSheet::RowGeometry::of(const QRect& row, double k,
                                                                              int durationWidth) {
    const int gap = int(std::lround(16 * k));
    RowGeometry geometry;
    geometry.mark = QRectF(row.left() + 8 * k, row.center().y() - 9 * k, 18 * k, 18 * k);
    const double side = std::round(36 * k);
    // The side, left and top are all rounded, so the cover lands on whole pixels and isn't blurred
    // by a fractional offset.
    geometry.artwork = QRectF(std::round(geometry.mark.right()) + gap, row.top() + std::round((row.height() - side) / 2),
                              side, side);
    int right = row.right() - int(std::lround(8 * k));
    // The gap belongs to the duration column, so it is taken off only when there is one.
    if (durationWidth > 0) right -= durationWidth + gap;
    const int left = int(geometry.artwork.right()) + int(std::lround(8 * k));
    geometry.text = QRect(QPoint(left, row.top()), QPoint(right, row.bottom()));
    return geometry;
}

PlaylistSongPickerSheet::PlaylistSongPickerSheet(Parts parts, QWidget* parent)
    : SessionSheet(parent), parts_(std::move(parts)) {
    setWindowTitle(lorvane::tr("Add to playlist"));
    // The pieces above the footer stand on a page that scrolls only where the screen is shorter
    // than they are with the result list at its least height: the list gives way first. The
    // footer with the sheet's buttons stays under the page, always in view.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    page_ = new QScrollArea(this);
    page_->setFrameShape(QFrame::NoFrame);
    // Lets the page stretch its content to the viewport, so the list, which has the column's
    // stretch, takes the spare height.
    page_->setWidgetResizable(true);
    // Keeps the page out of the Tab order; the keys go to the controls on it.
    page_->setFocusPolicy(Qt::NoFocus);
    page_->setAutoFillBackground(false);
    page_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget(page_);
    frame->addWidget(page_);
    // The pieces below are created with the sheet as parent, and being put in this column moves
    // them to content_, so they scroll with the page. Those put in the footer's layout move to
    // footer_ instead.
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(32, 32, 32, 0);
    column->setSpacing(16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(pickerLabel(lorvane::tr("Add to playlist"), tamsel::TextStyle::title2, QFont::DemiBold, SessionColors::opaque(SessionColors::brightText), this));
    heading->addWidget(pickerLabel(parts_.title, tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), this));
    column->addLayout(heading);

    auto* sources = new QHBoxLayout;
    sources->setSpacing(4);
    library_ = new SessionButton(lorvane::tr("Your library"), SessionButton::Style::category, {}, this);
    appleMusic_ = new SessionButton(lorvane::tr("Apple Music"), SessionButton::Style::category, {}, this);
    KeyRegion::identify(*library_, QStringLiteral("source/library"));
    KeyRegion::identify(*appleMusic_, QStringLiteral("source/appleMusic"));
    for (SessionButton* button : {library_, appleMusic_}) {
        button->setAccessibleDescription(lorvane::tr("Music source"));
        sources->addWidget(button);
    }
    sources->addStretch(1);
    column->addLayout(sources);
    connect(library_, &QAbstractButton::clicked, this,
            [this] { setSource(PlaylistSongPickerModel::Source::library); });
    connect(appleMusic_, &QAbstractButton::clicked, this,
            [this] { setSource(PlaylistSongPickerModel::Source::appleMusic); });

    search_ = new SessionField(12, this);
    search_->setPlaceholderText(lorvane::tr("Search songs"));
    search_->setAccessibleName(lorvane::tr("Search songs"));
    column->addWidget(search_);
    // Each edit of the text searches at once, with no delay added here.
    connect(search_, &QLineEdit::textChanged, this, [this] { search(); });

    loading_ = pickerLabel(lorvane::tr("Loading"), tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), this);
    column->addWidget(loading_);

    SessionButton::Options secondary;
    secondary.contentInset = 12;
    errorRow_ = new QWidget(this);
    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(8);
    errorText_ = pickerLabel({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), errorRow_);
    errorLayout->addWidget(errorText_, 1);
    auto* retry = new SessionButton(lorvane::tr("Retry"), SessionButton::Style::action, secondary, errorRow_);
    errorLayout->addWidget(retry);
    column->addWidget(errorRow_);
    connect(retry, &QAbstractButton::clicked, this, [this] { search(); });

    // The model keeps a reference to the picker, so it is taken from parts_, where the picker now
    // lives, and the picker mustn't be replaced while the sheet stands.
    model_ = new PlaylistPickerResults(*parts_.picker, this);
    list_ = new PickerResultsView([this](const QModelIndex& index) { toggle(index); }, this);
    list_->setModel(model_);
    // Made before the delegate, which keeps a reference to it.
    covers_ = std::make_unique<PaintedArtwork>(parts_.artwork, *list_->viewport(), 64);
    list_->setItemDelegate(new PickerRowDelegate(this, *covers_));
    // Lets the view measure one row and use that for all of them, so a long list stays cheap to
    // lay out. It holds because the delegate's size doesn't depend on the row.
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMinimumHeight(260);
    // Ticks live in the picker, not in the view's selection model. The view still has a current
    // row, and that is what the keys act on.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // The bar takes its room even beside a short list, so the rows don't change width when more
    // results arrive.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Named apart from the field above it: a reader tells the results from the search.
    list_->setAccessibleName(lorvane::tr("Search results"));
    // Space and Return tick the current row, as a click on it does.
    list_->installEventFilter(this);
    QPalette listPalette = list_->palette();
    listPalette.setColor(QPalette::Base, SessionSheet::ground());
    list_->setPalette(listPalette);
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(list_, 1);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { toggle(index); });
    loadMore_ = new SessionButton(lorvane::tr("Load more"), SessionButton::Style::action, secondary, this);
    column->addWidget(loadMore_, 0, Qt::AlignHCenter);
    connect(loadMore_, &QAbstractButton::clicked, this, [this] { parts_.picker->loadMore(); });
    empty_ = pickerLabel({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(32, 32, 32, 32);
    column->addWidget(empty_);
    saveError_ = pickerLabel({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), this);
    column->addWidget(saveError_);

    footer_ = new QWidget(this);
    auto* footer = new QHBoxLayout(footer_);
    footer->setContentsMargins(32, 16, 32, 32);
    footer->setSpacing(8);
    count_ = pickerLabel({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::opaque(SessionColors::mutedText), this);
    footer->addWidget(count_);
    footer->addStretch(1);
    cancel_ = makeCancelButton(secondary);
    footer->addWidget(cancel_);
    SessionButton::Options primary = secondary;
    primary.emphasis = SessionStyles::Emphasis::primary;
    add_ = new SessionButton(lorvane::tr("Add selected songs"), SessionButton::Style::action, primary, this);
    footer->addWidget(add_);
    frame->addWidget(footer_);
    connect(add_, &QAbstractButton::clicked, this, &PlaylistSongPickerSheet::addSelected);
    // Return in the search field has no action of its own, and never adds.
    connect(search_, &QLineEdit::returnPressed, this, [] {});

    // Connected before the first search() below, so a change the picker reports while that runs is
    // already heard.
    connect(parts_.picker.get(), &PlaylistSongPickerModel::changed, this, &PlaylistSongPickerSheet::apply);
    page_->setWidget(content_);
    // Taking the page, the scroll area makes it fill with the platform's light window colour;
    // the sheet's own ground must show through it, under text drawn bright for that ground.
    content_->setAutoFillBackground(false);
    search();
    apply();
    fitSize();
    FontFollower::follow(this, [this] { fitSize(); });
}

// The sheet's size, and with larger text as wide as its footer's buttons need and as tall as
// its pieces need with the list at its least height; never larger than the screen it opens on,
// where the list gives way and then the page scrolls.
void PlaylistSongPickerSheet::fitSize() {
    QLayout* column = content_->layout();
    QLayout* footerRow = footer_->layout();
    // Only the footer's side margins are used below; its top and bottom margins are counted by the
    // layout's own height.
    const QMargins margins = footerRow->contentsMargins();
    // The count may wrap beside the buttons; the buttons never.
    const int footer = count_->minimumSizeHint().width() + 8 + cancel_->sizeHint().width() + 8 + add_->sizeHint().width();
    // Drops the layouts' cached sizes, so that a changed text size is measured afresh.
    column->invalidate();
    footerRow->invalidate();
    // The default side is the least width. A footer needing 500 plus its two margins of 32 fits in
    // 620, while one needing 700 widens the sheet to 764 if the column doesn't ask for more.
    const int width = std::max({side, footer + margins.left() + margins.right(), column->totalMinimumSize().width()});
    // Wrapped labels count at the height they take at this width.
    const auto heightOf = [width](QLayout* layout) {
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
    };
    const int needed = heightOf(column) + heightOf(footerRow);
    const int height = std::max(side, needed);
    // A fixed size, so the user can't resize the sheet; it changes when this runs again, on
    // showing or when the followed font changes.
    setFixedSize(tamsel::ScreenRoom::bounded(*this, QSize(width, height)));
}

// The picker goes with parts_, a member, while the list and its item model are child widgets and
// objects that QWidget and QObject delete later. Detaching the model here keeps the view from
// asking for rows of a picker that is already gone.
PlaylistSongPickerSheet::~PlaylistSongPickerSheet() {
    // The view reads the model's list while it goes.
    list_->setModel(nullptr);
}

SessionButton* PlaylistSongPickerSheet::sourceButton(PlaylistSongPickerModel::Source source) const {
    return source == PlaylistSongPickerModel::Source::library ? library_ : appleMusic_;
}

// With Apple Music and a blank query, such as two spaces, nothing has been looked for yet, so the
// text invites a search instead of reporting no results. The library with a blank query does
// report none.
QString PlaylistSongPickerSheet::emptyTextOf(PlaylistSongPickerModel::Source source, const QString& query) {
    if (source == PlaylistSongPickerModel::Source::appleMusic &&
        text::trimmingWhitespaceAndNewlines(query.toStdString()).empty()) {
        return lorvane::tr("Search songs");
    }
    return lorvane::tr("No results in this category");
}

void PlaylistSongPickerSheet::setSource(PlaylistSongPickerModel::Source source) {
    // Clicking the source already chosen must not start its search again.
    if (source_ == source) return;
    source_ = source;
    search();
}

void PlaylistSongPickerSheet::search() {
    // The library is read afresh on each call, so songs added to it since the last search are
    // included. The apply() after it shows the picker's state straight away, without waiting for
    // its changed signal.
    parts_.picker->search(search_->text().toStdString(), source_, parts_.userData.snapshot().library.items());
    apply();
}

void PlaylistSongPickerSheet::addSelected() {
    // A copy, so the list being added doesn't depend on what the picker does meanwhile. On success
    // accept() leads to done(), which cancels the picker; on failure the sheet stays open with the
    // ticks as they were.
    const std::vector<Track> chosen = parts_.picker->selectedTracks();
    if (chosen.empty()) return;
    if (parts_.collections.addTracks(chosen, parts_.playlistID)) {
        accept();
        return;
    }
    // The failure shows here, not as the window's alert.
    const std::optional<std::string> message = parts_.state ? parts_.state->errorMessage() : std::nullopt;
    saveErrorText_ = message ? QString::fromStdString(*message) : lorvane::tr("Something went wrong");
    // Cleared after the message has been copied, so that it isn't shown a second time outside the
    // sheet.
    if (parts_.state) parts_.state->clearErrorMessage();
    apply();
}

// Brings every control in line with the picker, the chosen source and the last failed add. It
// keeps no state of its own and can run at any time, which is why the searches, a failed add and
// the picker's changed signal all end here.
void PlaylistSongPickerSheet::apply() {
    const PlaylistSongPickerModel& picker = *parts_.picker;
    library_->setSelected(source_ == PlaylistSongPickerModel::Source::library);
    appleMusic_->setSelected(source_ == PlaylistSongPickerModel::Source::appleMusic);
    loading_->setVisible(picker.isLoading());
    errorRow_->setVisible(picker.errorMessage().has_value());
    errorText_->setText(QString::fromStdString(picker.errorMessage().value_or(std::string())));
    model_->sync();
    loadMore_->setVisible(picker.hasMore());
    loadMore_->setEnabled(!picker.isLoading());
    // No results counts as empty only once loading has ended without an error; until then the
    // loading or error line speaks for the list. The list and the empty text are then shown in
    // turn, not together.
    const bool empty = picker.results().empty() && !picker.isLoading() && !picker.errorMessage();
    empty_->setVisible(empty);
    empty_->setText(emptyTextOf(source_, search_->text()));
    list_->setVisible(!empty);
    saveError_->setVisible(saveErrorText_.has_value());
    saveError_->setText(saveErrorText_.value_or(QString()));
    count_->setText(lorvane::tr("Selected songs: ") + QLocale().toString(qlonglong(picker.selectedTracks().size())));
    add_->setEnabled(!picker.selectedTracks().empty());
}

// Clicks, keys and a screen reader's press all come through here, so this is where a row disabled
// by the selection limit is refused. Nothing is redrawn directly: the new tick shows when the
// picker's changed signal runs apply().
void PlaylistSongPickerSheet::toggle(const QModelIndex& index) {
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled)) return;
    // Copied out of the results, so the picker isn't handed a reference into its own list while it
    // changes state.
    const Track track = parts_.picker->results()[std::size_t(index.row())];
    parts_.picker->toggle(track);
}

bool PlaylistSongPickerSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out so that the keypad's Enter counts as plain; with Shift,
        // Ctrl or another modifier the key goes on to the base class.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            list_->currentIndex().isValid()) {
            // Ours before any shortcut (the window's Space, the sheet's default button).
            key->accept();
            // Qt sends ShortcutOverride first and, once it is accepted, delivers the same key as a
            // KeyPress. Ticking on both would undo the tick at once.
            if (event->type() == QEvent::KeyPress) toggle(list_->currentIndex());
            return true;
        }
    }
    return SessionSheet::eventFilter(watched, event);
}

void PlaylistSongPickerSheet::showEvent(QShowEvent* event) {
    // Measured again where it opens: the window it stands over may have moved to another screen,
    // or been framed, since the sheet was made.
    fitSize();
    QDialog::showEvent(event);
    // Focus goes to the search field, so the user can type as soon as the sheet opens.
    search_->setFocus();
}

// QDialog's accept() and reject() both end here, so adding, cancelling and closing the sheet all
// stop the picker in one place.
void PlaylistSongPickerSheet::done(int result) {
    // A pending catalog read ends with the sheet and shows nothing afterwards.
    parts_.picker->cancel();
    QDialog::done(result);
}

}  // namespace lorvane
