// The folder listings of the storage tests' program, seen at the system call: the program defines
// opendir and fdopendir itself, ahead of the C library's, so every listing opened in the process
// (the C++ library's directory iterators' too) is counted by folder and by thread.
#pragma once

#include <filesystem>
#include <thread>

namespace lorvane::test {

class FolderListings {
public:
    // Forgets the listings counted so far.
    static void reset();
    // How many times `folder` was opened for listing since the last reset.
    static int of(const std::filesystem::path& folder);
    // The same, counting only the listings opened on `thread`.
    static int of(const std::filesystem::path& folder, std::thread::id thread);
};

}  // namespace lorvane::test
