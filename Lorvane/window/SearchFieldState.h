// What the catalog search field shows and how it answers its keys: the drop-down (suggestion rows
// and one status row), its height, the clear button, the busy indicator, and the submitted term.
#pragma once

#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"
#include "LorvaneCore/navigation/PageLoad.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lorvane {

struct SearchFieldState {
    // Fixed heights, so the drop-down's height is a plain count.
    static constexpr int fieldHeight = 32;
    static constexpr int rowHeight = 44;
    static constexpr int statusRowHeight = 32;
    static constexpr int inset = 8;
    // The drop-down starts this far below the field's bottom edge.
    static constexpr int dropdownGap = 12;

    enum class Status { none, loading, unavailable };
    enum class Key { down, up, escape, submit, other };
    enum class Effect { none, moveDown, moveUp, cancel, submit };

    struct Inputs {
        bool focused = false;
        std::string query{};
        std::vector<CatalogSearchSuggestion> suggestions{};
        bool isLoading = false;
        std::optional<std::int64_t> selectedIndex{};
        bool hasError = false;
        PageLoad pageLoad = PageLoad::ready();
        bool isResolvingCredit = false;
        bool isSyncing = false;
    };

    struct Row {
        QString displayTerm;
        std::string searchTerm;
        bool highlighted = false;
        bool operator==(const Row&) const = default;
    };

    bool showsDropdown = false;
    // The laid-out height of the drop-down while it shows, else 0.
    int dropdownHeight = 0;
    std::vector<Row> rows;
    Status status = Status::none;
    bool showsClear = false;
    bool busy = false;
    QString busyLabel;
    bool hasSuggestions = false;
    bool queryEmpty = true;

    static SearchFieldState of(const Inputs& inputs);

    // What a key typed into the field does; `none` leaves it to the field's own editing.
    Effect effect(Key key) const;

    // The term a submit searches for: the given text, else the highlighted suggestion's term, else
    // the query.
    static std::string submitTerm(const std::optional<std::string>& given,
                                  const std::optional<std::string>& highlighted, const std::string& query);
};

}  // namespace lorvane
