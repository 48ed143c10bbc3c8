// The container's lock as an exclusive flock on a file that stays in place: the lock, not the
// file, says who runs, so nothing is ever left to clean up after a killed program.
#include "Lorvane/app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Platform/FileSystemError.h"

namespace lorvane {

InstanceLock::InstanceLock(const std::filesystem::path& container) {
    const std::filesystem::path file = container / std::string(fileName);
    // Close-on-exec: a program this one starts must not keep the container locked after it ends.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) throw platform::FileSystemError::fromErrno(file);
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        descriptor_ = descriptor;
        return;
    }
    const platform::FileSystemError error = platform::FileSystemError::fromErrno(file);
    ::close(descriptor);
    if (error.errorCode() != std::errc::operation_would_block) throw error;
}

InstanceLock::~InstanceLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace lorvane
