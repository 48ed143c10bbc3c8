// Reading every page of a MusicKit collection into one list, for reads that need the whole of it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Task.h"
#include "Platform/music/MusicItemCollection.h"

namespace lorvane {

// The items of page and of every batch after it, in order; batchLimit is the size asked of each
// further batch.
template <class Item>
async::Task<std::vector<Item>> allPages(std::optional<platform::MusicItemCollection<Item>> page, int batchLimit) {
    std::vector<Item> items;
    while (page) {
        async::checkCancellation();
        items.insert(items.end(), page->begin(), page->end());
        if (!page->hasNextBatch()) break;
        auto next = co_await page->nextBatch(batchLimit);
        page = std::move(next);
    }
    co_return items;
}

}  // namespace lorvane
