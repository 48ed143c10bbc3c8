// Laying the journal text out in padded blocks, and patching the blocks a change touches.
#include "Lorvane/storage/StoredJournalLayout.h"

#include <algorithm>

namespace lorvane {

namespace {

// A block closes once its records reach this many bytes, and gets half as much again as spare
// room: enough for a few new or grown records before the text must be laid out anew.
constexpr std::size_t blockContent = 3072;
// Beyond this many changed records or a quarter of the blocks, writing the whole text is as cheap.
constexpr std::size_t mostChanges = 256;
// The widest run of blocks one outgrown block is laid out again with: a few hundred KiB.
constexpr std::size_t mostRegionBlocks = 64;

}  // namespace

std::string StoredJournalLayout::head(const UserCloudJournal& journal) {
    return R"({"replica":{"schemaVersion":)" + std::to_string(journal.replica.schemaVersion()) + R"(,"records":[)";
}

std::string StoredJournalLayout::tail(const UserCloudJournal& journal) {
    std::string text = R"(]},"deviceID":")" + journal.deviceID.uuidString() + '"';
    if (journal.accountID) text += R"(,"accountID":)" + json::dump(json::Json(*journal.accountID));
    if (journal.rebuilt) text += R"(,"rebuilt":true)";
    if (journal.formerDeviceID) text += R"(,"formerDeviceID":")" + journal.formerDeviceID->uuidString() + '"';
    if (!journal.notUploaded.empty()) text += R"(,"notUploaded":)" + json::encodeText(journal.notUploadedInOrder());
    text += '}';
    return text;
}

std::optional<std::string> StoredJournalLayout::blockText(const std::vector<UserCloudRecord>& records,
                                                          std::size_t first, std::size_t count,
                                                          std::size_t capacity, bool afresh) {
    std::string text;
    text.reserve(capacity);
    for (std::size_t index = first; index < first + count; ++index) {
        if (index != 0) text += ',';
        if (afresh) {
            UserCloudJournal::appendRecordJsonTextAfresh(text, records[index]);
        } else {
            UserCloudJournal::appendRecordJsonText(text, records[index]);
        }
        if (text.size() > capacity) return std::nullopt;
    }
    text.append(capacity - text.size(), ' ');
    return text;
}

std::pair<std::string, StoredJournalLayout> StoredJournalLayout::layOut(const UserCloudJournal& journal) {
    StoredJournalLayout layout;
    layout.head_ = head(journal);
    layout.tail_ = tail(journal);
    const auto& records = journal.replica.records();

    std::string text = layout.head_;
    Block block{text.size(), 0, 0, 0};
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index != 0) text += ',';
        UserCloudJournal::appendRecordJsonText(text, records[index]);
        ++block.count;
        const std::size_t content = text.size() - block.offset;
        if (content >= blockContent || index + 1 == records.size()) {
            block.capacity = content + std::max(content / 2, blockContent / 2);
            text.append(block.capacity - content, ' ');
            layout.blocks_.push_back(block);
            block = Block{text.size(), 0, index + 1, 0};
        }
    }
    text += layout.tail_;
    layout.size_ = text.size();
    return {std::move(text), std::move(layout)};
}

std::optional<StoredJournalLayout> StoredJournalLayout::recover(std::string_view text, const UserCloudJournal& journal) {
    StoredJournalLayout layout;
    layout.head_ = head(journal);
    layout.tail_ = tail(journal);
    if (!text.starts_with(layout.head_) || !text.ends_with(layout.tail_)) return std::nullopt;
    const std::size_t end = text.size() - layout.tail_.size();
    const auto& records = journal.replica.records();
    std::size_t at = layout.head_.size();
    Block block{at, 0, 0, 0};
    // Spaces close the block they follow; the ones before the first record make an empty block.
    const auto closeAfterSpaces = [&](std::size_t next) {
        const std::size_t spaces = text.find_first_not_of(' ', at);
        const std::size_t stop = spaces == std::string_view::npos || spaces > end ? end : spaces;
        if (stop == at) return;
        at = stop;
        block.capacity = at - block.offset;
        layout.blocks_.push_back(block);
        block = Block{at, 0, next, 0};
    };
    closeAfterSpaces(0);
    std::string expected;
    for (std::size_t index = 0; index < records.size(); ++index) {
        expected.clear();
        if (index != 0) expected += ',';
        // Each record is read once here: its value's text is made again only for a block rewritten.
        UserCloudJournal::appendRecordJsonTextAfresh(expected, records[index]);
        if (text.compare(at, expected.size(), expected) != 0) return std::nullopt;
        at += expected.size();
        ++block.count;
        closeAfterSpaces(index + 1);
    }
    if (at != end) return std::nullopt;
    // Records that run into the tail without spare room still make a block, which a patch may fill.
    if (block.count > 0) {
        block.capacity = at - block.offset;
        layout.blocks_.push_back(block);
    }
    layout.size_ = text.size();
    return layout;
}

template <typename Mark>
std::optional<std::pair<std::vector<StoredJournalLayout::Patch>, StoredJournalLayout>> StoredJournalLayout::patchMarked(
    const UserCloudJournal& after, Mark mark) const {
    if (head(after) != head_ || tail(after) != tail_) return std::nullopt;
    if (blocks_.empty()) {
        if (!after.replica.records().empty()) return std::nullopt;
        return std::pair{std::vector<Patch>{}, *this};
    }
    StoredJournalLayout next = *this;
    std::vector<bool> dirty(blocks_.size(), false);
    if (!mark(next, dirty)) return std::nullopt;
    return rewrite(std::move(next), std::move(dirty), after);
}

std::optional<std::pair<std::vector<StoredJournalLayout::Patch>, StoredJournalLayout>> StoredJournalLayout::patch(
    const UserCloudJournal& before, const UserCloudJournal& after) const {
    return patchMarked(after, [&](StoredJournalLayout& next, std::vector<bool>& dirty) {
        const auto& old = before.replica.records();
        const auto& now = after.replica.records();
        std::size_t changes = 0;
        std::size_t i = 0;
        std::size_t j = 0;
        // Both lists are in replica order, so one walk pairs equal identities; the rest were added
        // (they go into the block of the record before them) or dropped.
        while (i < old.size() || j < now.size()) {
            if (i < old.size() && j < now.size() && old[i].identity == now[j].identity) {
                if (!(old[i] == now[j])) {
                    dirty[blockOf(i)] = true;
                    if (++changes > mostChanges) return false;
                }
                ++i;
                ++j;
                continue;
            }
            if (++changes > mostChanges) return false;
            const bool added =
                i == old.size() || (j < now.size() && now[j].identity.sortKey() < old[i].identity.sortKey());
            if (added) {
                const std::size_t block = i == 0 ? 0 : blockOf(i - 1);
                ++next.blocks_[block].count;
                dirty[block] = true;
                ++j;
            } else {
                const std::size_t block = blockOf(i);
                --next.blocks_[block].count;
                dirty[block] = true;
                ++i;
            }
        }
        return true;
    });
}

std::optional<std::pair<std::vector<StoredJournalLayout::Patch>, StoredJournalLayout>> StoredJournalLayout::patch(
    const UserCloudJournal& after, const std::vector<UserCloudReplica::Placement>& placements) const {
    if (placements.size() > mostChanges) return std::nullopt;
    return patchMarked(after, [&](StoredJournalLayout& next, std::vector<bool>& dirty) {
        const std::size_t records = after.replica.records().size();
        // Placements come in replica order: the ones before a record count the new records ahead of it.
        std::size_t added = 0;
        for (const auto& placement : placements) {
            if (placement.index < added || placement.index >= records) return false;
            // How many records of the laid-out journal come before this one.
            const std::size_t before = placement.index - added;
            if (!placement.added) {
                if (before >= blocks_.back().first + blocks_.back().count) return false;
                dirty[blockOf(before)] = true;
                continue;
            }
            // A new record goes into the block of the record before it.
            const std::size_t block = before == 0 ? 0 : blockOf(before - 1);
            ++next.blocks_[block].count;
            dirty[block] = true;
            ++added;
        }
        return true;
    });
}

bool StoredJournalLayout::write(const UserCloudJournal& journal,
                                const std::function<void(std::string_view)>& append) const {
    const auto& records = journal.replica.records();
    const std::size_t laidOut = blocks_.empty() ? 0 : blocks_.back().first + blocks_.back().count;
    if (laidOut != records.size() || head(journal) != head_ || tail(journal) != tail_) return false;
    // The blocks follow one another from the head to the tail, each filled to its room.
    append(head_);
    for (const Block& block : blocks_) {
        const auto text = blockText(records, block.first, block.count, block.capacity, true);
        if (!text) return false;
        append(*text);
    }
    append(tail_);
    return true;
}

std::size_t StoredJournalLayout::blockOf(std::size_t index) const {
    const auto found = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                        [](std::size_t at, const Block& block) { return at < block.first; });
    return static_cast<std::size_t>(found - blocks_.begin()) - 1;
}

std::optional<std::pair<std::vector<StoredJournalLayout::Patch>, StoredJournalLayout>> StoredJournalLayout::rewrite(
    StoredJournalLayout next, std::vector<bool> dirty, const UserCloudJournal& after) const {
    const auto& now = after.replica.records();
    std::size_t first = 0;
    for (auto& block : next.blocks_) {
        block.first = first;
        first += block.count;
    }
    // Placements that do not describe this layout's journal would name other records than the text holds.
    if (first != now.size()) return std::nullopt;
    // The array's first record is the one written without a comma before it.
    const auto holdsFirst = [](const std::vector<Block>& blocks) {
        return static_cast<std::size_t>(
            std::find_if(blocks.begin(), blocks.end(), [](const Block& block) { return block.count > 0; }) -
            blocks.begin());
    };
    const std::size_t firstBefore = holdsFirst(blocks_);
    const std::size_t firstAfter = holdsFirst(next.blocks_);
    if (firstBefore != firstAfter) {
        if (firstBefore < dirty.size()) dirty[firstBefore] = true;
        if (firstAfter < dirty.size()) dirty[firstAfter] = true;
    }

    const auto dirtyBlocks = static_cast<std::size_t>(std::count(dirty.begin(), dirty.end(), true));
    if (dirtyBlocks * 4 > blocks_.size() + 4) return std::nullopt;
    // A block its records outgrow takes the spare room of its neighbours: the run of blocks
    // around it is laid out again within the bytes it already spans.
    std::vector<Region> regions;
    for (std::size_t index = 0; index < dirty.size(); ++index) {
        if (!dirty[index] || (!regions.empty() && index <= regions.back().last)) continue;
        const Block& block = next.blocks_[index];
        if (block.capacity >= contentLength(now, block.first, block.count)) continue;
        Region region{index, index};
        // Runs that meet are one: the bytes of both are laid out together.
        while (!regions.empty() && regions.back().last + 1 >= region.first) {
            region.first = regions.back().first;
            regions.pop_back();
        }
        if (!widen(next.blocks_, now, region)) return std::nullopt;
        while (!regions.empty() && regions.back().last + 1 >= region.first) {
            region.first = regions.back().first;
            regions.pop_back();
            if (!widen(next.blocks_, now, region)) return std::nullopt;
        }
        regions.push_back(region);
    }
    std::size_t rewritten = dirtyBlocks;
    for (const Region& region : regions) rewritten += region.last - region.first + 1;
    if (rewritten * 4 > blocks_.size() + 4 && !regions.empty()) return std::nullopt;

    std::vector<Patch> patches;
    std::vector<Block> blocks;
    blocks.reserve(next.blocks_.size());
    auto region = regions.begin();
    for (std::size_t index = 0; index < next.blocks_.size(); ++index) {
        if (region != regions.end() && index == region->first) {
            patches.push_back(layOutRegion(next.blocks_, now, *region, blocks));
            index = region->last;
            ++region;
            continue;
        }
        const Block& block = next.blocks_[index];
        blocks.push_back(block);
        if (!dirty[index]) continue;
        auto text = blockText(now, block.first, block.count, block.capacity);
        if (!text) return std::nullopt;
        patches.push_back({block.offset, std::move(*text)});
    }
    next.blocks_ = std::move(blocks);
    return std::pair{std::move(patches), std::move(next)};
}

std::size_t StoredJournalLayout::contentLength(const std::vector<UserCloudRecord>& records, std::size_t first,
                                               std::size_t count) {
    std::string text;
    std::size_t length = 0;
    for (std::size_t index = first; index < first + count; ++index) {
        text.clear();
        if (index != 0) text += ',';
        UserCloudJournal::appendRecordJsonText(text, records[index]);
        length += text.size();
    }
    return length;
}

bool StoredJournalLayout::widen(const std::vector<Block>& blocks, const std::vector<UserCloudRecord>& records,
                                Region& region) {
    const auto spanOf = [&](std::size_t index) { return std::pair{blocks[index].capacity, contentLength(records, blocks[index].first, blocks[index].count)}; };
    std::size_t capacity = 0;
    std::size_t content = 0;
    for (std::size_t index = region.first; index <= region.last; ++index) {
        const auto [room, used] = spanOf(index);
        capacity += room;
        content += used;
    }
    // Room to spare for the next changes nearby, as a fresh layout leaves; a run as wide as a
    // rewrite may grow takes what fits.
    bool right = true;
    while (capacity < content + content / 4) {
        const bool canRight = region.last + 1 < blocks.size();
        const bool canLeft = region.first > 0;
        if (region.last - region.first + 1 >= mostRegionBlocks || (!canRight && !canLeft)) return capacity >= content;
        const std::size_t index = (right && canRight) || !canLeft ? ++region.last : --region.first;
        right = !right;
        const auto [room, used] = spanOf(index);
        capacity += room;
        content += used;
    }
    return true;
}

StoredJournalLayout::Patch StoredJournalLayout::layOutRegion(const std::vector<Block>& blocks,
                                                             const std::vector<UserCloudRecord>& records,
                                                             const Region& region, std::vector<Block>& laidOut) {
    const std::size_t offset = blocks[region.first].offset;
    const std::size_t end = blocks[region.last].offset + blocks[region.last].capacity;
    const std::size_t firstRecord = blocks[region.first].first;
    const std::size_t endRecord = blocks[region.last].first + blocks[region.last].count;
    // The records closed into blocks as layOut closes them, each block's text without its room.
    std::vector<std::string> texts;
    std::vector<Block> placed;
    std::string text;
    Block block{0, 0, firstRecord, 0};
    for (std::size_t index = firstRecord; index < endRecord; ++index) {
        if (index != 0) text += ',';
        UserCloudJournal::appendRecordJsonText(text, records[index]);
        ++block.count;
        if (text.size() >= blockContent || index + 1 == endRecord) {
            placed.push_back(block);
            texts.push_back(std::move(text));
            text.clear();
            block = Block{0, 0, index + 1, 0};
        }
    }
    if (placed.empty()) {
        placed.push_back(block);
        texts.emplace_back();
    }
    std::size_t content = 0;
    for (const std::string& piece : texts) content += piece.size();
    // The spare room shared by content, the last block taking what the shares leave.
    const std::size_t spare = end - offset - content;
    std::string bytes;
    bytes.reserve(end - offset);
    std::size_t given = 0;
    for (std::size_t index = 0; index < placed.size(); ++index) {
        const std::size_t share = index + 1 == placed.size()
                                      ? spare - given
                                      : (content == 0 ? 0 : static_cast<std::size_t>(
                                                                static_cast<double>(spare) * double(texts[index].size()) / double(content)));
        given += share;
        placed[index].offset = offset + bytes.size();
        placed[index].capacity = texts[index].size() + share;
        bytes += texts[index];
        bytes.append(share, ' ');
        laidOut.push_back(placed[index]);
    }
    return Patch{offset, std::move(bytes)};
}

}  // namespace lorvane
