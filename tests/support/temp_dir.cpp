/*
 * Creates a uniquely named directory under the system temp path for each TempDir and deletes it,
 * contents included, on destruction, after first granting the owner full permissions so that
 * read-only entries can be removed. The file helpers read and write whole files in binary and
 * throw on failure, and PatternBytes fills a buffer from a seeded xorshift sequence.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tornavel::testing {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tornavel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place, so tmpl then holds the created path.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    // The error_code overloads keep the destructor from throwing.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string PatternBytes(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    // The +1 keeps seed 0 from giving state 0, on which xorshift would emit only zero bytes.
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = static_cast<char>(x & 0xFF);
    }
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace tornavel::testing
