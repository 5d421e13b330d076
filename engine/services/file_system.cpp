/*
 * Turns plain file names into full paths, for reading along the ordered search path or for writing
 * in one directory. Both lookups pass check_name first, so a refused name reaches neither the
 * cache nor the disk. resolve fills found_ although it is const, and a change of the search path
 * empties it again.
 */
#include "engine/services/file_system.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace eng {

std::filesystem::path FileSystem::default_writable_dir() {
    // A relative or empty value is skipped: XDG_DATA_HOME="data" falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "dressup";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "dressup";
    return "dressup-data";
}

bool FileSystem::is_plain_name(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool FileSystem::check_name(std::string_view name) {
    if (is_plain_name(name)) return true;
    logf(LogLevel::warn, "files", "refused file name \"%.*s\": not a plain file name",
         static_cast<int>(std::min<std::size_t>(name.size(), 256)), name.data());
    return false;
}

FileSystem::FileSystem(std::filesystem::path writable_dir) { set_writable_dir(std::move(writable_dir)); }

void FileSystem::set_writable_dir(std::filesystem::path dir) {
    writable_dir_ = std::move(dir);
    std::error_code ec;
    std::filesystem::create_directories(writable_dir_, ec);
    if (ec) logf(LogLevel::error, "files", "cannot create writable directory %s: %s", writable_dir_.c_str(), ec.message().c_str());
}

void FileSystem::append_search_path(std::filesystem::path dir) {
    search_path_.push_back(std::move(dir));
    found_.clear();
}

void FileSystem::prepend_search_path(std::filesystem::path dir) {
    search_path_.insert(search_path_.begin(), std::move(dir));
    // A remembered hit from a later directory must not win over a file in the new first one.
    found_.clear();
}

std::optional<std::filesystem::path> FileSystem::resolve(std::string_view name) const {
    if (!check_name(name)) return std::nullopt;
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    std::error_code ec;
    for (const auto& dir : search_path_) {
        std::filesystem::path candidate = dir / name;
        // With ec, a missing directory gives false instead of throwing, and the search goes on.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            found_.emplace(std::string(name), candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FileSystem::writable_path(std::string_view name) const {
    if (!check_name(name)) return std::nullopt;
    return writable_dir_ / name;
}

}  // namespace eng
