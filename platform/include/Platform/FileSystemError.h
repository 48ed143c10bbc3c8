// A failed file-system call (create, read attributes, write, rename), with its errno and path.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane::platform {

class FileSystemError final : public Error {
public:
    FileSystemError(std::error_code code, std::filesystem::path path);
    // From the errno of the call that just failed.
    static FileSystemError fromErrno(const std::filesystem::path& path);

    const std::error_code& errorCode() const { return code_; }
    const std::filesystem::path& path() const { return path_; }
    bool isNoSuchFile() const { return code_ == std::errc::no_such_file_or_directory; }

    std::string description() const override;
    // The errno of the failed call is the code.
    std::string domain() const override { return "lorvane.platform.FileSystemError"; }
    int code() const override { return code_.value(); }

private:
    std::error_code code_;
    std::filesystem::path path_;
};

}  // namespace lorvane::platform
