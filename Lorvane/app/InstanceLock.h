// InstanceLock: one running program per data container, held as a lock on "instance.lock" in
// the container for as long as the lock lives. The system lets it go however the process ends,
// so a program killed, crashed or cut off by a power loss never leaves the container locked.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lorvane {

class InstanceLock {
public:
    static constexpr std::string_view fileName = "instance.lock";

    // Tries the lock in the container folder, which must exist; isHeld tells whether this
    // program got it. A lock file that cannot be opened or locked throws FileSystemError.
    explicit InstanceLock(const std::filesystem::path& container);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False: another program holds the container.
    bool isHeld() const { return descriptor_ >= 0; }

    // Replaces what the lock file says of the program that holds it (a held lock only; a taken
    // lock starts with nothing said); false when it cannot be written.
    bool record(std::string_view text);
    // What the holder said in the container's lock file; empty when nothing is said or it cannot
    // be read.
    static std::string recorded(const std::filesystem::path& container);

private:
    int descriptor_ = -1;
};

}  // namespace lorvane
