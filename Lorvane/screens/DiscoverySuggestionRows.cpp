// The discovery block's album and playlist rows.
#include "Lorvane/screens/DiscoverySuggestionRows.h"

#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"

#include <QContextMenuEvent>

#include <algorithm>
#include <cmath>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/screens/DiscoveryConnection.h"
#include "Lorvane/screens/SuggestionExposure.h"
#include "Lorvane/screens/DiscoveryTexts.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionPointingCursor.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneCore/model/PinList.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// Builds the album and playlist rows once and then refills them in place. `albums` and `playlists`
// each make a SuggestionRow with a heading and a layout for its items; its `fill` works out what
// each suggestion would show, keeps the widgets that already show exactly that, makes the others
// and deletes what is left over. Resources and artists are looked up in the controller during the
// fill, and a suggestion whose resource is not found there gets no item. Items keep a reference to
// the DiscoveryParts, which must therefore outlive the rows.
const MusicResource* resourceOf(const DiscoveryController& discoveries, const DiscoverySuggestion& suggestion) {
    const auto found = discoveries.resources().find(suggestion.candidate.identity());
    return found == discoveries.resources().end() ? nullptr : &found->second;
}

// Returns a copy because ItemSource stores it for comparison with the next fill. An artist that
// becomes known later turns nullopt into a value, so the item is made anew.
std::optional<MusicResource> artistOf(const DiscoveryController& discoveries, const DiscoverySuggestion& suggestion) {
    const auto found = discoveries.artists().find(suggestion.candidate.artist.id);
    if (found == discoveries.artists().end()) return std::nullopt;
    return found->second;
}

QLabel* heading(DiscoveryTextKey key, QWidget* parent) {
    QLabel* label = PageText::label(discoveryString(key), tamsel::TextStyle::title3, QFont::Medium,
                                    SessionColors::brightText, parent, true);
    label->setAccessibleDescription(QStringLiteral("heading"));
    return label;
}

// Opens the discovery menu instead of the card's own.
class SuggestionMenuFilter final : public QObject {
public:
    // The filter is a child of its target and goes away with it. It holds its own copies of the
    // suggestion and resource, since the menu can be asked for long after the fill that supplied
    // them.
    SuggestionMenuFilter(DiscoveryParts& parts, DiscoverySuggestion suggestion, MusicResource resource, QWidget& target)
        : QObject(&target), parts_(parts), suggestion_(std::move(suggestion)), resource_(std::move(resource)) {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // `popup` returns at once, so the menu lives on the heap and deletes itself when closed.
        DiscoverySuggestionRows::menu(parts_, suggestion_, resource_, widget)
            ->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Returning true ends the event here; otherwise the card would go on to open its own menu
        // as well.
        return true;
    }

private:
    DiscoveryParts& parts_;
    DiscoverySuggestion suggestion_;
    MusicResource resource_;
};

void watchExposure(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, QWidget& widget) {
    DiscoveryController* discoveries = &parts.discoveries;
    // The callback holds the controller's address and a copied identity, because the suggestion
    // reference need not outlast this call.
    new SuggestionExposure(widget, [discoveries, identity = suggestion.candidate.identity()] {
        discoveries->recordExposure(identity);
    });
}

QString modified(const Date& date, const QLocale& locale) {
    // The day is taken in UTC, so it reads the same in every time zone: 1704067200 seconds gives
    // Jan 1, 2024, where local time in New York would give Dec 31, 2023. Only the wording follows
    // the locale.
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(date.timeIntervalSince1970()), Qt::UTC).date();
    return format(tr("Modified %@"), {locale.toString(day, QStringLiteral("MMM d, yyyy"))});
}

// A playlist entry's artwork, its row's height and the connection's indent are sized at the default
// text size: they grow as its title does, and the row is as tall as its lines at the width they
// are given, so a title that wraps is not cut.
class PlaylistEntryFit final : public QObject {
public:
    static constexpr int artworkSize = 64;
    static constexpr int spacing = 16;

    // Sizes the entry once right away and again on each font change. The filter on the button
    // covers the remaining case, a new width that wraps the texts differently.
    PlaylistEntryFit(QWidget* entry, QWidget* button, ArtworkView* art, QWidget* texts, QLabel* title,
                     QBoxLayout* indent)
        : QObject(entry), button_(button), art_(art), texts_(texts), title_(title), indent_(indent) {
        button->installEventFilter(this);
        follow();
        FontFollower::follow(entry, [this] { follow(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // `fitHeight` can itself resize the button and so come back here. The second pass computes
        // the same height and changes nothing, which ends the loop.
        if (watched == button_ && event->type() == QEvent::Resize) fitHeight();
        return false;
    }

private:
    void follow() {
        // The scale compares the title's present font with the default title3 font. At a scale of
        // 1.25 the artwork becomes 80, the spacing 20 and the indent 100.
        const double scale =
            TextScale::of(title_->font(), tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium));
        const double side = std::round(artworkSize * scale);
        if (art_->pointSize() != side) art_->setPointSize(side);
        // At most two title lines.
        title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2 + 2);
        const int row = int(std::lround(spacing * scale));
        if (auto* line = qobject_cast<QBoxLayout*>(button_->layout())) line->setSpacing(row);
        // Artwork side plus spacing puts the connection label under the left edge of the texts.
        // There is no indent for a suggestion without `relatedTo`.
        if (indent_ != nullptr) indent_->setContentsMargins(int(side) + row, 0, 0, 0);
        fitHeight();
    }

    void fitHeight() {
        // Needs the artwork size and spacing already set, which is why `follow` calls it last.
        const int side = int(art_->pointSize());
        const QBoxLayout* line = qobject_cast<QBoxLayout*>(button_->layout());
        // What is left for the texts: a button 400 wide with artwork of 64 and spacing of 16
        // leaves 320.
        const int textsWidth = button_->width() - side - (line != nullptr ? line->spacing() : 0);
        // Before the first layout the button may be too narrow to leave the texts a width, so
        // their size hint stands in until a resize brings a real one.
        const int lines = textsWidth > 0 && texts_->hasHeightForWidth() ? texts_->heightForWidth(textsWidth)
                                                                       : texts_->sizeHint().height();
        // Short texts never make the row lower than its artwork.
        const int height = std::max(side, lines);
        // Both limits are checked because a fixed height sets both; skipping an equal height
        // avoids needless layout passes.
        if (button_->minimumHeight() != height || button_->maximumHeight() != height) button_->setFixedHeight(height);
    }

    QWidget* button_;
    ArtworkView* art_;
    QWidget* texts_;
    QLabel* title_;
    // Null when the entry has no connection label.
    QBoxLayout* indent_;
};

// Makes one entry: a button holding artwork and texts, with the connection label below it. The
// label stands outside the button, so a click on it is not a click on the row.
QWidget* playlistEntry(DiscoveryParts& parts, ArtworkLoader* artwork, const DiscoverySuggestion& suggestion,
                       const MusicResource& resource, QWidget* parent) {
    auto* entry = new QWidget(parent);
    QVBoxLayout* layout = PageColumn::on(entry, 4);
    auto* button = new SessionButton({}, SessionButton::Style::quiet, {.row = true}, entry);
    // The button has no text of its own, only child widgets, so the title must be given as its
    // accessible name.
    button->setAccessibleName(QString::fromStdString(resource.title));
    KeyRegion::identify(*button, ItemIdentity::of(resource.id));
    SessionPointingCursor::install(button);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PlaylistEntryFit::spacing);
    auto* art = new ArtworkView(artwork, PlaylistEntryFit::artworkSize, {}, button);
    art->setArtwork(resource.artworkURL, QString::fromStdString(resource.title));
    // The artwork, like the texts below, lets mouse events through; without this the child widgets
    // would receive them before the button that opens the page.
    art->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(art);
    auto* texts = new QWidget(button);
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    QVBoxLayout* lines = PageColumn::on(texts, 4);
    QLabel* title = PageText::label(QString::fromStdString(resource.title), tamsel::TextStyle::title3, QFont::Medium,
                                    SessionColors::brightText, texts, true);
    lines->addWidget(title);
    QLabel* subtitle = PageText::label(QString::fromStdString(resource.subtitle), tamsel::TextStyle::body,
                                       QFont::Normal, SessionColors::mutedText, texts);
    subtitle->setMinimumWidth(0);
    // An ignored width hint keeps a long subtitle from widening the row: the label takes whatever
    // width there is.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(subtitle);
    if (suggestion.candidate.contentDate) {
        lines->addWidget(PageText::label(modified(*suggestion.candidate.contentDate, entry->locale()),
                                         tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, texts));
    }
    row->addWidget(texts, 1);
    // The entry's whole row takes clicks, as wide as the row it stands in.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(0);
    // The resource is copied into the handler because the reference points into a list local to
    // the fill. `parts` stays a reference.
    QObject::connect(button, &QAbstractButton::clicked, button, [&parts, resource] { openResourcePage(parts, resource); });
    new SuggestionMenuFilter(parts, suggestion, resource, *button);
    watchExposure(parts, suggestion, *button);
    layout->addWidget(button);
    QHBoxLayout* indent = nullptr;
    if (suggestion.candidate.relatedTo) {
        indent = new QHBoxLayout;
        indent->addWidget(new DiscoveryConnectionLabel(parts, suggestion, artistOf(parts.discoveries, suggestion), entry));
        indent->addStretch(1);
        layout->addLayout(indent);
    }
    // Comes last because its constructor measures at once and needs the texts, the row layout and
    // the indent in place.
    new PlaylistEntryFit(entry, button, art, texts, title, indent);
    return entry;
}

// The album row at the card width of its type size: each item as wide as its card, the row as tall
// as its tallest item there (a wrapped connection label is taller than its hint says). It fits
// again when the text size changes.
void fitAlbumRow(QWidget* box, QWidget* strip, QScrollArea* area) {
    const ResourceCardLayout layout = ResourceCardLayout::of(*box);
    const int width = layout.cardWidth();
    if (strip->layout() != nullptr) strip->layout()->setSpacing(layout.gap());
    int height = 0;
    // Direct children are the items themselves; searching deeper would force the card width on
    // labels and artwork inside them.
    for (QWidget* item : strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The width is fixed before the height is asked for, since wrapped text gets taller as it
        // gets narrower.
        item->setFixedWidth(width);
        const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        height = std::max(height, itemHeight);
    }
    // With items of 220 and 260 the strip becomes 260, unless its own hint is larger. With no
    // items only the hint counts.
    strip->setFixedHeight(std::max(height, strip->sizeHint().height()));
    strip->adjustSize();
    // The area copies the strip's height, so the strip has to be settled first.
    area->setFixedHeight(strip->height());
}

}  // namespace

// The choice concerns the suggestion's artist, not the album or playlist, and is stamped with the
// wall clock's present time.
bool DiscoverySuggestionRows::saveDirection(DiscoveryParts& parts, const DiscoverySuggestion& suggestion, bool more) {
    const DiscoveryChoice choice = DiscoveryChoice::direction(
        ResourceID{suggestion.candidate.artist.id, ResourceKind::artist, ResourceOrigin::catalog}, more, parts.now.now());
    // Nothing is saved when the choice is invalid or no save function is set. A true result says
    // that the choice was handed over, not that it was stored.
    if (!choice.isValid() || !parts.discoveries.saveChoice) return false;
    parts.discoveries.saveChoice(choice);
    return true;
}

QMenu* DiscoverySuggestionRows::menu(DiscoveryParts& parts, const DiscoverySuggestion& suggestion,
                                     const MusicResource& resource, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The menu frees itself on closing, so a caller shows it and must not keep the pointer
    // afterwards.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The wording is fixed from the pins as they stand when the menu is built; the action itself
    // toggles.
    const bool pinned = PinList::isPinned(resource.id, parts.userData.snapshot().pins);
    QAction* pin = menu->addAction(pinned ? tr("Unpin") : tr("Pin"));
    QObject::connect(pin, &QAction::triggered, menu, [&parts, resource] { parts.collections.togglePin(resource); });
    menu->addSeparator();
    QAction* more = menu->addAction(discoveryString(DiscoveryTextKey::moreFromArtist));
    // The handlers copy the suggestion, since they run after this call has returned. The result is
    // dropped, so a choice that could not be saved passes silently.
    QObject::connect(more, &QAction::triggered, menu, [&parts, suggestion] { saveDirection(parts, suggestion, true); });
    QAction* less = menu->addAction(discoveryString(DiscoveryTextKey::lessFromArtist));
    QObject::connect(less, &QAction::triggered, menu, [&parts, suggestion] { saveDirection(parts, suggestion, false); });
    return menu;
}

namespace {

// What an item shows of its suggestion: another value makes the item anew.
struct ItemSource {
    std::string identity;
    DiscoveryArtist artist;
    std::optional<std::string> relatedTo;
    std::optional<Date> contentDate;
    DiscoveryArtist root;
    MusicResource resource;
    std::optional<MusicResource> artistResource;
    // All seven fields take part, so the same identity with a new content date or a newly found
    // artist counts as a different item.
    bool operator==(const ItemSource&) const = default;
};

QWidget* albumItem(DiscoveryParts& parts, ResourceCardActions& cards, ArtworkLoader* artwork,
                   const DiscoverySuggestion& suggestion, const MusicResource& resource, QWidget* parent) {
    auto* item = new QWidget(parent);
    QVBoxLayout* itemColumn = PageColumn::on(item, 8);
    auto* card = new ResourceCard(resource, cards, artwork, item);
    new SuggestionMenuFilter(parts, suggestion, resource, *card);
    watchExposure(parts, suggestion, *card);
    itemColumn->addWidget(card);
    if (suggestion.candidate.relatedTo) {
        itemColumn->addWidget(new DiscoveryConnectionLabel(parts, suggestion, artistOf(parts.discoveries, suggestion), item));
    }
    // Takes up the spare height, so a card without a connection label stays at the top of its
    // item.
    itemColumn->addStretch(1);
    return item;
}

// A row of either kind: its items keyed by what they show, in the column (playlists, under the
// heading) or the sideways strip (albums) that holds them.
class SuggestionRow final : public QWidget {
public:
    SuggestionRow(DiscoveryParts& parts, ResourceCardActions* cards, ArtworkLoader* artwork, QWidget* parent)
        : QWidget(parent), parts_(parts), cards_(cards), artwork_(artwork) {}

    // Set by `albums` or `playlists` after construction, and required before the first `fill`.
    QBoxLayout* itemsLayout{};
    // Items stand in `itemsLayout` from this index on.
    int firstItem = 0;
    // The strip and area are set for albums only. Elsewhere in the class, null means a playlist
    // row.
    QWidget* strip{};
    QScrollArea* area{};

    std::vector<QWidget*> items() const {
        std::vector<QWidget*> shown;
        for (const auto& [item, source] : items_) shown.push_back(item);
        return shown;
    }

    // Works in a fixed order: collect what is wanted, note the focused item, match old items to
    // new, lay them out, move the focus, and only then delete. An empty list removes all items and
    // leaves the heading.
    void fill(const std::vector<DiscoverySuggestion>& suggestions) {
        // The pointers refer into the caller's list and are used only during this call.
        std::vector<std::pair<const DiscoverySuggestion*, ItemSource>> wanted;
        for (const DiscoverySuggestion& suggestion : suggestions) {
            const MusicResource* resource = resourceOf(parts_.discoveries, suggestion);
            if (!resource) continue;
            wanted.emplace_back(&suggestion, ItemSource{.identity = suggestion.candidate.identity(),
                                                        .artist = suggestion.candidate.artist,
                                                        .relatedTo = suggestion.candidate.relatedTo,
                                                        .contentDate = suggestion.candidate.contentDate,
                                                        .root = suggestion.root.artist,
                                                        .resource = *resource,
                                                        .artistResource = artistOf(parts_.discoveries, suggestion)});
        }
        // The window's own: while another window is active the item still holds the keys it gets back.
        const QWidget* focused = window()->focusWidget();
        QWidget* focusedItem = nullptr;
        std::size_t focusedAt = 0;
        std::string focusedIdentity;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            QWidget* item = items_[i].first;
            // Focus usually sits on a button or card inside the item, so ancestors count too.
            if (focused && (item == focused || item->isAncestorOf(focused))) {
                focusedItem = item;
                focusedAt = i;
                focusedIdentity = items_[i].second.identity;
            }
        }
        std::vector<std::pair<QWidget*, ItemSource>> next;
        for (const auto& [suggestion, source] : wanted) {
            const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& each) {
                // A null pointer marks an item already taken, so two equal suggestions cannot end
                // up sharing one widget.
                return each.first != nullptr && each.second == source;
            });
            if (found != items_.end()) {
                next.emplace_back(found->first, source);
                // Marks the item as kept; whatever still has its pointer after this loop is shown
                // no longer.
                found->first = nullptr;
            } else {
                next.emplace_back(make(*suggestion, source.resource), source);
            }
        }
        std::vector<QWidget*> gone;
        for (const auto& [item, source] : items_) {
            if (item != nullptr) gone.push_back(item);
        }
        for (int i = 0; i < int(next.size()); ++i) {
            QWidget* item = next[std::size_t(i)].first;
            // Taking the item out first makes the index exact. After step i the first i + 1 places
            // are right, and items about to go, as well as the albums' trailing stretch, are
            // pushed behind them. For playlists the heading keeps index 0, so the third item lands
            // at index 3.
            itemsLayout->removeWidget(item);
            itemsLayout->insertWidget(firstItem + i, item, 0, area ? Qt::AlignTop : Qt::Alignment());
            // A widget added to an already visible parent starts hidden; showing it now has it
            // ready for the focus step.
            item->show();
        }
        // The keys of an item that goes: to the item of the same suggestion made anew, else to
        // the item now in its place, else to the last one.
        if (focusedItem && std::find(gone.begin(), gone.end(), focusedItem) != gone.end() && !next.empty()) {
            const auto same = std::find_if(next.begin(), next.end(),
                                           [&](const auto& each) { return each.second.identity == focusedIdentity; });
            // The index is clamped to the new list: focus at 3 with two items left goes to index
            // 1.
            QWidget* target = same != next.end() ? same->first : next[std::min(focusedAt, next.size() - 1)].first;
            focusOn(*target);
        }
        // Deleting comes after the focus has moved, since Qt would otherwise choose the next focus
        // widget itself. A deleted widget also leaves its layout.
        for (QWidget* item : gone) delete item;
        items_ = std::move(next);
        if (area) {
            // The albums are one Tab stop walked by the arrows, as every shelf's cards are.
            ResourceCard::keepOneTabStop(*strip);
            // Must follow the deletion: the fit measures every direct child of the strip, and a
            // tall item on its way out would still set the height.
            fitAlbumRow(this, strip, area);
        }
    }

private:
    // Albums are created inside the strip, where `fitAlbumRow` looks for them; playlist entries
    // are children of the row itself.
    QWidget* make(const DiscoverySuggestion& suggestion, const MusicResource& resource) {
        QWidget* parent = strip ? strip : this;
        return cards_ ? albumItem(parts_, *cards_, artwork_, suggestion, resource, parent)
                      : playlistEntry(parts_, artwork_, suggestion, resource, parent);
    }
    static void focusOn(QWidget& item) {
        // An album's card, though another card of the row may hold the row's Tab stop.
        if (auto* card = item.findChild<ResourceCard*>()) {
            card->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (QWidget* each : item.findChildren<QWidget*>()) {
            // A bit test, so StrongFocus, which includes TabFocus, matches as well. If no child
            // takes Tab focus, the focus stays where it was.
            if (each->focusPolicy() & Qt::TabFocus) {
                each->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    DiscoveryParts& parts_;
    // Null for a playlist row; `make` chooses the kind of item by it.
    ResourceCardActions* cards_;
    ArtworkLoader* artwork_;
    // In display order, each widget with the values it was made from. During a fill some pointers
    // are null, until the new list replaces this one.
    std::vector<std::pair<QWidget*, ItemSource>> items_{};
};

}  // namespace

// The row class is local to this file, so callers hold a plain QWidget. Null or any other widget
// is ignored.
void DiscoverySuggestionRows::fill(QWidget* row, const std::vector<DiscoverySuggestion>& suggestions) {
    if (auto* rows = dynamic_cast<SuggestionRow*>(row)) rows->fill(suggestions);
}

// Gives the items in display order, or an empty list for a widget that is not a suggestion row.
std::vector<QWidget*> DiscoverySuggestionRows::items(QWidget* row) {
    auto* rows = dynamic_cast<SuggestionRow*>(row);
    return rows ? rows->items() : std::vector<QWidget*>{};
}

QWidget* DiscoverySuggestionRows::albums(DiscoveryParts& parts, ResourceCardActions& cards, ArtworkLoader* artwork,
                                         QWidget* parent) {
    auto* box = new SuggestionRow(parts, &cards, artwork, parent);
    QVBoxLayout* layout = PageColumn::on(box, 16);
    layout->addWidget(heading(DiscoveryTextKey::albumsForYou, box));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch stays behind the items, which are inserted from index 0, and so keeps a few
    // albums to the left.
    row->addStretch(1);
    QScrollArea* area = PageColumn::sideways(strip, box);
    box->itemsLayout = row;
    box->strip = strip;
    box->area = area;
    // Gives the still empty row its spacing and height; each later fill fits it again.
    fitAlbumRow(box, strip, area);
    FontFollower::follow(box, [box, strip, area] { fitAlbumRow(box, strip, area); });
    area->setAccessibleName(discoveryString(DiscoveryTextKey::albumsForYou));
    layout->addWidget(area);
    return box;
}

QWidget* DiscoverySuggestionRows::playlists(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent) {
    // No card actions are passed, which makes this a playlist row. It needs no font follower
    // either, as each entry follows the font through its own PlaylistEntryFit.
    auto* box = new SuggestionRow(parts, nullptr, artwork, parent);
    QVBoxLayout* layout = PageColumn::on(box, 16);
    layout->addWidget(heading(DiscoveryTextKey::playlistsInMotion, box));
    box->itemsLayout = layout;
    box->firstItem = 1;
    box->setAccessibleName(discoveryString(DiscoveryTextKey::playlistsInMotion));
    return box;
}

}  // namespace lorvane
