// LeftoverSweep: the one walk that removes what interrupted writes left in a folder, judged by the
// names their owner gives them and by an age no write of the running program can show.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace lorvane::platform {

class LeftoverSweep {
public:
    LeftoverSweep() = delete;

    // Whether the walk goes into the subfolders of the folder it is given.
    enum class Reach { folderAlone, subfolders };
    // Whether a file, given by its whole path, is one its owner's interrupted writes leave.
    using Chosen = std::function<bool(const std::filesystem::path&)>;

    // How long before `before` a name must have been both last written and last linked to go.
    // File times come from the kernel's coarse clock, which lags the wall clock the start is read
    // from by up to a tick (a few milliseconds: every hard link made right after a clock reading
    // carries an earlier time), and a file server stamps them with its own clock. A name left by
    // a run killed within this margin before the start only waits for the next start, or for its
    // file's next write.
    static constexpr std::chrono::seconds clockMargin{60};

    // Removes the regular files of `folder` (and of its subfolders when `reach` says so) that
    // `chosen` accepts and whose later of last change of content (mtime) and last change of
    // the name itself (ctime) lies more than clockMargin before `before`. Symbolic links are
    // neither followed nor removed. Tidying only: what cannot be listed, read or removed stays
    // for the next time. Answers how many files went.
    static int remove(const std::filesystem::path& folder, std::chrono::system_clock::time_point before, Reach reach,
                      const Chosen& chosen);
};

}  // namespace lorvane::platform
