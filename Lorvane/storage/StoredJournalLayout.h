// How the store lays out the journal's JSON text in the metadata row: records grouped in blocks of
// a few KiB, each with spare white space, so that a save which changes a few records rewrites only
// their blocks in place instead of the whole multi-megabyte text.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

class StoredJournalLayout {
public:
    // Bytes to write over the stored text, at `offset` from its start.
    struct Patch {
        std::size_t offset;
        std::string bytes;
    };

    // The whole text of `journal` (one JSON value that reads back as `journal`) and its layout.
    static std::pair<std::string, StoredJournalLayout> layOut(const UserCloudJournal& journal);

    // The blocks to rewrite so that the text laid out for `before` reads as `after`, with the
    // text's length unchanged, and the layout that results. A block the change outgrows is laid
    // out again with its neighbours, in the room they spare. Nothing when the change does not fit
    // there or touches much of the text: the caller then lays the text out again.
    std::optional<std::pair<std::vector<Patch>, StoredJournalLayout>> patch(const UserCloudJournal& before,
                                                                          const UserCloudJournal& after) const;

    // The same for a journal whose records, laid out here before, changed only where `placements`
    // say (as capture answers them): nothing but the changed records is looked at.
    std::optional<std::pair<std::vector<Patch>, StoredJournalLayout>> patch(
        const UserCloudJournal& after, const std::vector<UserCloudReplica::Placement>& placements) const;

    // The layout of `text`, a journal's text laid out here (and patched since) that reads as
    // `journal`: its blocks found again where spare white space closes them. Nothing when the text
    // was written otherwise; a block filled to the last byte reads as part of the next one.
    static std::optional<StoredJournalLayout> recover(std::string_view text, const UserCloudJournal& journal);

    // The text this layout stands for, made afresh from `journal` (the journal it was laid out,
    // patched or recovered for) and handed to `append` piece by piece in order, none longer than
    // a block: for a writer that must not hold the whole text at once. The values' texts are not
    // kept with the values: made for every record at once, they would stay beside the journal for
    // as long as it is held. False, after part of it, when the journal's frame, its number of
    // records or a block's records do not fit the layout.
    bool write(const UserCloudJournal& journal, const std::function<void(std::string_view)>& append) const;

    std::size_t size() const { return size_; }

private:
    struct Block {
        std::size_t offset;    // from the start of the text
        std::size_t capacity;  // bytes, spare white space included
        std::size_t first;     // index of its first record
        std::size_t count;
    };

    static std::string head(const UserCloudJournal& journal);
    static std::string tail(const UserCloudJournal& journal);
    // The records of one block, each but the very first of the array after a comma, padded with
    // spaces to `capacity`; nothing when they do not fit. `afresh`: the values' texts are made
    // for this call only, not kept with the values.
    static std::optional<std::string> blockText(const std::vector<UserCloudRecord>& records, std::size_t first,
                                                std::size_t count, std::size_t capacity, bool afresh = false);

    // A run of neighbouring blocks, `first` to `last` included.
    struct Region {
        std::size_t first;
        std::size_t last;
    };
    // The length of the records' text in a block, commas included, without its room.
    static std::size_t contentLength(const std::vector<UserCloudRecord>& records, std::size_t first, std::size_t count);
    // Widens `region` over its neighbours until its records fit its bytes with room to spare; false
    // when even the widest run cannot hold them.
    static bool widen(const std::vector<Block>& blocks, const std::vector<UserCloudRecord>& records, Region& region);
    // The records of `region` closed into blocks within the bytes it spans, its spare room shared
    // among them; the blocks go to `laidOut`, and the answer is the one patch of those bytes.
    static Patch layOutRegion(const std::vector<Block>& blocks, const std::vector<UserCloudRecord>& records,
                              const Region& region, std::vector<Block>& laidOut);

    // The block holding record `index` of the laid-out journal: the last one starting at or before it.
    std::size_t blockOf(std::size_t index) const;
    // What both patches share: `after` must keep the laid-out frame, and a layout of no blocks
    // stands only for an empty journal. `mark(next, dirty)` then changes the blocks' counts in
    // `next` and marks the blocks to rewrite; false when the change cannot be patched.
    template <typename Mark>
    std::optional<std::pair<std::vector<Patch>, StoredJournalLayout>> patchMarked(const UserCloudJournal& after,
                                                                                Mark mark) const;
    // The patches of the `dirty` blocks of `next` (this layout with the counts changed) for `after`.
    std::optional<std::pair<std::vector<Patch>, StoredJournalLayout>> rewrite(StoredJournalLayout next,
                                                                            std::vector<bool> dirty,
                                                                            const UserCloudJournal& after) const;

    std::string head_;
    std::string tail_;
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

}  // namespace lorvane
