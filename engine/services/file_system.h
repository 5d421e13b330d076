#pragma once
// Where files are found and written. Assets are found by plain file name along an ordered
// search path; the game's own files (captured pictures, the store) go to the writable
// directory. Names that come from data must be plain file names: a name with a path
// separator, or "." / "..", is refused with a log line, so data can never reach outside
// the search path or the writable directory.
// Not thread-safe: set up and used from the engine thread.
//
// A name once found is remembered with its directory until the search path changes, so a
// lookup costs no file-system call after the first (a picture drawn every frame is looked up
// every frame). Misses are not remembered: a file written later is found. A remembered file
// that is deleted or shadowed later (a file of that name put in an earlier directory) is still
// answered with where it was; nothing in the game does either.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileSystem {
public:
    // $XDG_DATA_HOME/dressup, else ~/.local/share/dressup, else ./dressup-data.
    [[nodiscard]] static std::filesystem::path default_writable_dir();
    // True for a non-empty name without '/', '\\' or NUL that is not "." or "..". Does not log.
    [[nodiscard]] static bool is_plain_name(std::string_view name);

    explicit FileSystem(std::filesystem::path writable_dir = default_writable_dir());

    [[nodiscard]] const std::filesystem::path& writable_dir() const { return writable_dir_; }
    // Creates the directory if needed (a failure is logged; later writes there will fail).
    void set_writable_dir(std::filesystem::path dir);

    [[nodiscard]] const std::vector<std::filesystem::path>& search_path() const { return search_path_; }
    void append_search_path(std::filesystem::path dir);
    void prepend_search_path(std::filesystem::path dir);

    // The first directory on the search path holding a regular file of that name.
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const { return resolve(name).has_value(); }
    // The full path of a name in the writable directory; nothing for a refused name.
    [[nodiscard]] std::optional<std::filesystem::path> writable_path(std::string_view name) const;

private:
    [[nodiscard]] static bool check_name(std::string_view name);  // is_plain_name, logging a refusal

    std::filesystem::path writable_dir_;
    std::vector<std::filesystem::path> search_path_;
    mutable std::map<std::string, std::filesystem::path, std::less<>> found_;
};

}  // namespace eng
