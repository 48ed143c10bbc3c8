// The playlist editor's refusal of a name it cannot store.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/model/PlaylistName.h"

namespace lorvane {

// Holds no state: the private constructor leaves the static maker as the way to build one, and
// each instance gives the same case, text, domain and code.
class CollectionsError final : public Error {
public:
    enum class Case { invalidPlaylistName };

    static CollectionsError invalidPlaylistName() { return CollectionsError(); }
    Case errorCase() const { return Case::invalidPlaylistName; }
    std::string description() const override { return std::string(PlaylistName::refusalDescription); }
    std::string domain() const override { return "lorvane.CollectionsError"; }
    // The single case is the first enumerator, so this is 0.
    int code() const override { return static_cast<int>(errorCase()); }

private:
    CollectionsError() = default;
};

}  // namespace lorvane
