// A fresh temporary directory per test, removed with everything in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tornavel::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's path, with a trailing '/'.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Whole-file helpers for assertions.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Deterministic, non-repeating-looking content of n bytes.
std::string PatternBytes(std::size_t n, std::uint32_t seed = 1);
bool Exists(const std::string& path);

}  // namespace tornavel::testing
