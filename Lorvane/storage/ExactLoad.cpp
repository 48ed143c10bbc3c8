// The exact read: rows fetched in position order, then decoded in a few stretches at once, the
// first failing row in list order reporting.
#include "Lorvane/storage/ExactLoad.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/LibraryCreditChecks.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"

namespace lorvane {

namespace {

// Decodes the half-open range from `begin` to `end` in order; a row that fails throws, and the
// rows after it are not tried.
template <class Element>
void decodeStretch(const std::vector<LoadedRow>& rows, std::size_t begin, std::size_t end, std::vector<Element>& into) {
    into.reserve(into.size() + (end - begin));
    for (std::size_t index = begin; index < end; ++index) into.push_back(json::decodeText<Element>(rows[index].payload));
}

// A long list (the library, the history) is decoded in a few stretches at once: at start the
// user waits for it. The error reported is still the first failing row's in list order.
template <class Element>
std::vector<Element> decodeRows(const std::vector<LoadedRow>& rows) {
    constexpr std::size_t rowsPerStretch = 4096;
    constexpr std::size_t mostStretches = 4;
    // hardware_concurrency may answer 0 when the count is unknown, so at least one core is
    // assumed.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Rounds up: 4096 rows make one stretch, 4097 two and 10000 three, if there are that many
    // cores. No rows give zero, which takes the plain path below.
    const std::size_t stretches = std::min({(rows.size() + rowsPerStretch - 1) / rowsPerStretch, cores, mostStretches});
    std::vector<Element> elements;
    if (stretches <= 1) {
        decodeStretch(rows, 0, rows.size(), elements);
        return elements;
    }
    // Each stretch writes only its own slot in these two lists, so no lock is needed.
    std::vector<std::vector<Element>> parts(stretches);
    std::vector<std::exception_ptr> failures(stretches);
    const auto decodePart = [&](std::size_t part) {
        try {
            // Neighbouring stretches share a bound, so no row is lost or doubled: 10000 rows in
            // three give 0 to 3333, 3333 to 6666 and 6666 to 10000.
            decodeStretch(rows, rows.size() * part / stretches, rows.size() * (part + 1) / stretches, parts[part]);
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is kept for
            // the caller's thread.
            failures[part] = std::current_exception();
        }
    };
    {
        // The inner block joins the helpers at its end, before their results are read.
        std::vector<std::jthread> helpers;
        helpers.reserve(stretches - 1);
        for (std::size_t part = 1; part < stretches; ++part) helpers.emplace_back(decodePart, part);
        decodePart(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    elements.reserve(rows.size());
    for (auto& part : parts) std::move(part.begin(), part.end(), std::back_inserter(elements));
    return elements;
}

// Identities are checked before decoding: three rows with two distinct identities throw
// duplicateSnapshots.
template <class Element>
std::vector<Element> loadArea(const std::vector<LoadedRow>& rows) {
    std::unordered_set<std::string_view> identities;
    identities.reserve(rows.size());
    for (const auto& row : rows) identities.insert(row.identity);
    if (identities.size() < rows.size()) throw LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots);
    return decodeRows<Element>(rows);
}

}  // namespace

std::vector<LoadedRow> ExactLoad::read(StoreContext& context, UserSnapshot& snapshot) {
    std::vector<std::string_view> areas;
    forEachStorageArea([&](StorageArea area, auto) { areas.push_back(rawValue(area)); });
    // Added last, so its rows are the final list and are returned undecoded.
    areas.push_back(LibraryCreditChecks::areaText);
    auto rows = context.fetchLoadedRows(areas);
    std::size_t next = 0;
    forEachStorageArea([&](StorageArea, auto member) {
        using List = std::remove_reference_t<decltype(snapshot.*member)>;
        // `next` relies on this pass visiting the areas in the same order as the one that built
        // `areas`. A throw leaves the lists already assigned in `snapshot`.
        snapshot.*member = loadArea<typename List::value_type>(rows[next++]);
    });
    return std::move(rows.back());
}

}  // namespace lorvane
