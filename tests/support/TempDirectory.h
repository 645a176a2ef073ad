/*
 * Gives a test a directory of its own for the lifetime of one object, and helpers that write and
 * read whole files as bytes. Paths from PathOf are meant for the two helpers and are of use only
 * while the TempDirectory lives.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fake {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDirectory {
  public:
    explicit TempDirectory(const std::string& prefix) {
        std::random_device random;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // The clock stamp and the random number together keep runs that share a prefix from
        // picking the same name.
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(stamp) + "-" + std::to_string(random()));
        std::filesystem::create_directory(path_);
    }
    ~TempDirectory() {
        // The error-code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Existing content is replaced, and binary mode keeps newline bytes unchanged on every
    // platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
}

}  // namespace fake
