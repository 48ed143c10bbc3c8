// Rows packed into small batches as they are read, each batch decoded on a helper thread into its
// own slot; the slots are joined in read order and put in position order when the table was not.
#include "Lorvane/storage/StreamedLoad.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>

#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/BatchDecoder.h"
#include "Lorvane/storage/IdentityHashes.h"
#include "Lorvane/storage/LibraryCreditChecks.h"
#include "Lorvane/storage/SongRowDecoder.h"
#include "Lorvane/storage/StoreFailureLog.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"

namespace lorvane {

namespace {

// Small enough that a batch's bytes stay below the allocator's own mapping threshold, so each new
// batch reuses the memory a decoded one gave back instead of touching fresh pages.
constexpr std::size_t rowsPerBatch = 256;
constexpr std::size_t bytesPerBatch = 96 * 1024;
// The reading thread and five helpers: the decoding is five times the reading's work, so more
// would wait on the one reading thread.
constexpr std::size_t mostThreads = 6;

// Stops the pass: the rows need the exact read.
struct NeedsExactRead {};

struct PayloadBatch {
    std::string bytes;
    // Where each payload ends in `bytes`; each begins where the one before ended.
    std::vector<std::size_t> ends;
    // A hash of each row's identity, in the same order.
    std::vector<std::size_t> identityHashes;
};

class AreaRows {
public:
    virtual ~AreaRows() = default;
    virtual void add(std::int64_t position, std::string_view identity, std::string_view payload, BatchDecoder& decoder) = 0;
    virtual void flush(BatchDecoder& decoder) = 0;
};

template <class Element>
class StreamedArea final : public AreaRows {
public:
    // `expected`: the rows the area held when counted; only room is made for them.
    explicit StreamedArea(std::size_t expected) : identityHashes_(expected) {
        elements_.reserve(expected);
        positions_.reserve(expected);
    }

    void add(std::int64_t position, std::string_view identity, std::string_view payload, BatchDecoder& decoder) override {
        // Only a hash of each identity is kept: two equal hashes send the rows to the exact read,
        // which tells a real duplicate from a collision. They are looked up where the batch is
        // decoded: every row passes through this thread, and a table as large as the area misses
        // the caches at every look.
        batch_.identityHashes.push_back(std::hash<std::string_view>{}(identity));
        if (!positions_.empty() && position < positions_.back()) inPositionOrder_ = false;
        positions_.push_back(position);
        if (batch_.ends.empty()) batch_.bytes.reserve(bytesPerBatch + SongRowDecoder::padding);
        batch_.bytes.append(payload);
        batch_.ends.push_back(batch_.bytes.size());
        if (batch_.ends.size() >= rowsPerBatch || batch_.bytes.size() >= bytesPerBatch) flush(decoder);
    }

    void flush(BatchDecoder& decoder) override {
        if (batch_.ends.empty()) return;
        // Readable bytes after the last row, which the song rows' decoder reads ahead into.
        batch_.bytes.append(SongRowDecoder::padding, ' ');
        Part* into = nullptr;
        {
            // A deque: the slots already handed to helpers stay where they are as more are added.
            std::lock_guard lock(partsLock_);
            into = &parts_.emplace_back();
        }
        auto batch = std::make_shared<PayloadBatch>(std::move(batch_));
        batch_ = PayloadBatch();
        decoder.add([this, batch = std::move(batch), into] {
            {
                std::lock_guard lock(lookingUp_);
                for (std::size_t hash : batch->identityHashes) {
                    if (!identityHashes_.insert(hash)) throw NeedsExactRead{};
                }
            }
            decode(*batch, into->elements);
            {
                std::lock_guard lock(partsLock_);
                into->decoded = true;
            }
            // A helper joining already joins this batch too when it is next in order; else the
            // next join or the last one does.
            std::unique_lock joining(joining_, std::try_to_lock);
            if (joining) joinDecoded();
        });
    }

    // Every element in position order; rows of one position keep their order in the table.
    // Called once every batch is decoded.
    std::vector<Element> take() {
        std::lock_guard lock(joining_);
        joinDecoded();
        {
            std::lock_guard parts(partsLock_);
            parts_.clear();
        }
        if (inPositionOrder_) return std::move(elements_);
        std::vector<std::size_t> order(elements_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return positions_[a] < positions_[b]; });
        std::vector<Element> sorted;
        sorted.reserve(elements_.size());
        for (std::size_t index : order) sorted.push_back(std::move(elements_[index]));
        return sorted;
    }

private:
    struct Part {
        std::vector<Element> elements;
        bool decoded = false;
    };

    static void decode(const PayloadBatch& batch, std::vector<Element>& into) {
        into.reserve(batch.ends.size());
        std::size_t begin = 0;
        if constexpr (std::is_same_v<Element, Track>) {
            // A library holds far more songs than anything else: they take the fast decoder.
            SongRowDecoder songs;
            for (std::size_t end : batch.ends) {
                into.push_back(songs.decode(std::string_view(batch.bytes).substr(begin, end - begin), batch.bytes.size() - begin));
                begin = end;
            }
            return;
        }
        for (std::size_t end : batch.ends) {
            into.push_back(json::decodeText<Element>(std::string_view(batch.bytes).substr(begin, end - begin)));
            begin = end;
        }
    }

    // Moves the decoded batches, in read order, into the one list, on a helper that decoded one
    // of them, while the read goes on; each batch's memory is then free for the next ones. Called
    // with `joining_` held; the parts' lock is held only to look at the next part, so the reading
    // thread, which adds parts, never waits for a join.
    void joinDecoded() {
        while (true) {
            Part* next = nullptr;
            {
                std::lock_guard lock(partsLock_);
                if (joined_ == parts_.size() || !parts_[joined_].decoded) return;
                next = &parts_[joined_];
            }
            std::vector<Element>& part = next->elements;
            std::move(part.begin(), part.end(), std::back_inserter(elements_));
            std::vector<Element>().swap(part);
            ++joined_;
        }
    }

    PayloadBatch batch_;
    // Guards the list of parts and their flags, which helpers and the reader share.
    std::mutex partsLock_;
    std::deque<Part> parts_;
    // Held by the one helper joining: guards the joined list and how many parts it holds.
    std::mutex joining_;
    std::size_t joined_ = 0;
    std::vector<Element> elements_;
    std::vector<std::int64_t> positions_;
    // Guards the hashes, which the helpers share.
    std::mutex lookingUp_;
    IdentityHashes identityHashes_;
    bool inPositionOrder_ = true;
};

// The cores this process may run on: a program pinned to two of a machine's cores decodes on two.
std::size_t usableCores() {
    cpu_set_t usable;
    if (::sched_getaffinity(0, sizeof(usable), &usable) == 0) return std::max(1, CPU_COUNT(&usable));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Helpers beside the reading thread, with one core left over for the main thread, which builds
// the window while the store is read. Of two cores both work: a single thread read far slower.
std::size_t helperThreads() {
    const std::size_t cores = usableCores();
    if (cores < 2) return 0;
    return std::clamp(cores - 2, std::size_t{1}, mostThreads - 1);
}

}  // namespace

bool StreamedLoad::read(StoreContext& context, UserSnapshot& snapshot, std::vector<LoadedRow>& creditRows, const Log& log,
                        std::optional<std::size_t> helpers) {
    std::vector<std::string_view> areas;
    forEachStorageArea([&](StorageArea area, auto) { areas.push_back(rawValue(area)); });
    areas.push_back(LibraryCreditChecks::areaText);
    const std::size_t creditArea = areas.size() - 1;
    std::vector<std::unique_ptr<AreaRows>> lists;
    try {
        // Each list is made room for once, so joining the decoded batches never moves it again.
        const std::vector<std::size_t> counts = context.countLoadedRows(areas);
        forEachStorageArea([&](StorageArea, auto member) {
            using List = std::remove_reference_t<decltype(snapshot.*member)>;
            lists.push_back(std::make_unique<StreamedArea<typename List::value_type>>(counts[lists.size()]));
        });
        // Destroyed before the lists: its helpers write into them.
        BatchDecoder decoder(helpers ? *helpers : helperThreads());
        context.visitLoadedRows(areas, [&](std::size_t area, std::int64_t position, std::string_view identity,
                                           std::string_view payload) {
            if (area == creditArea) {
                creditRows.push_back({position, std::string(identity), std::string(payload)});
            } else {
                lists[area]->add(position, identity, payload, decoder);
            }
        });
        for (const auto& list : lists) list->flush(decoder);
        decoder.finish();
    } catch (const NeedsExactRead&) {
        log.notice("Store read again row by row: two rows of an area may share an identity");
        return false;
    } catch (const Error&) {
        // A row that does not decode or a failing read: the exact read that follows meets the
        // same fault and reports it in list order.
        log.notice("Store read again row by row: error=%{public}s", StoreFailureLog::errorText(std::current_exception()));
        return false;
    } catch (const json::Json::exception& fault) {
        log.notice("Store read again row by row: error=%{public}s", fault.what());
        return false;
    }
    std::size_t next = 0;
    forEachStorageArea([&](StorageArea, auto member) {
        using Element = typename std::remove_reference_t<decltype(snapshot.*member)>::value_type;
        snapshot.*member = static_cast<StreamedArea<Element>&>(*lists[next++]).take();
    });
    const auto byPosition = [](const LoadedRow& a, const LoadedRow& b) { return a.position < b.position; };
    std::stable_sort(creditRows.begin(), creditRows.end(), byPosition);
    return true;
}

}  // namespace lorvane
