// InstanceLock: one running program per data container, held as a lock on "instance.lock" in
// the container for as long as the lock lives. The system lets it go however the process ends,
// so a program killed, crashed or cut off by a power loss never leaves the container locked.
#pragma once

#include <filesystem>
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

private:
    int descriptor_ = -1;
};

}  // namespace lorvane
