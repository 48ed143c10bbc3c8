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
        // What a killed holder said is not this program's.
        record({});
        return;
    }
    const platform::FileSystemError error = platform::FileSystemError::fromErrno(file);
    ::close(descriptor);
    if (error.errorCode() != std::errc::operation_would_block) throw error;
}

bool InstanceLock::record(std::string_view text) {
    if (descriptor_ < 0) return false;
    if (::ftruncate(descriptor_, 0) != 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::pwrite(descriptor_, text.data() + written, text.size() - written, off_t(written));
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += std::size_t(result);
    }
    return true;
}

std::string InstanceLock::recorded(const std::filesystem::path& container) {
    const std::filesystem::path file = container / std::string(fileName);
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return {};
    // A few names; anything longer is not what a holder writes.
    char buffer[1024];
    ssize_t result;
    do {
        result = ::pread(descriptor, buffer, sizeof buffer, 0);
    } while (result < 0 && errno == EINTR);
    ::close(descriptor);
    if (result <= 0 || std::size_t(result) == sizeof buffer) return {};
    return std::string(buffer, std::size_t(result));
}

InstanceLock::~InstanceLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace lorvane
