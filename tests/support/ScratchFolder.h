// A fresh folder under the system's temporary folder, symbolic links resolved, removed with the test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace lorvane::test {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = std::filesystem::canonical(pattern);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every item below the folder with what it is: a folder, a link and its target, or a file's
    // bytes; two equal listings mean nothing was created, removed or changed.
    std::map<std::string, std::string> listing() const {
        std::map<std::string, std::string> items;
        for (auto it = std::filesystem::recursive_directory_iterator(path_); it != decltype(it)(); ++it) {
            const auto relative = std::filesystem::relative(it->path(), path_).string();
            if (it->is_symlink()) {
                items[relative] = "link:" + std::filesystem::read_symlink(it->path()).string();
            } else if (it->is_directory()) {
                items[relative] = "folder";
            } else {
                items[relative] = "file:" + read(it->path());
            }
        }
        return items;
    }

private:
    std::filesystem::path path_;
};

}  // namespace lorvane::test
