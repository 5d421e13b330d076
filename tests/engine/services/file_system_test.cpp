/*
 * Checks how plain file names become paths, using real files in a temporary directory. Names are
 * looked up through an ordered search path, and found ones are remembered until that path changes.
 * Names for saving map into one writable directory, which is searched only once it has been
 * appended. Both directions refuse anything that is not a plain file name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/services/file_system.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories must exist first, as an ofstream creates a file but not its parent
        // directory.
        for (const char* d : {"first", "second"}) std::filesystem::create_directory(dir_ / d);
        std::ofstream(dir_ / "first" / "both.png") << "first";
        std::ofstream(dir_ / "second" / "both.png") << "second";
        std::ofstream(dir_ / "second" / "only.mp3") << "x";
        std::filesystem::create_directory(dir_ / "first" / "folder.png");
        files_.append_search_path(dir_ / "first");
        files_.append_search_path(dir_ / "second");
    }
    // Declared before files_, whose initialiser uses it. Members are destroyed in reverse order,
    // so the directory also outlives the file system.
    testing::TempDir dir_;
    FileSystem files_{dir_ / "writable" / "nested"};
};

TEST_F(FileSystemTest, NamesResolveAlongTheSearchPathInOrder) {
    EXPECT_EQ(files_.resolve("both.png"), dir_ / "first" / "both.png");
    EXPECT_EQ(files_.resolve("only.mp3"), dir_ / "second" / "only.mp3");
    EXPECT_FALSE(files_.exists("absent.png"));
    EXPECT_FALSE(files_.exists("folder.png"));  // directories are not files
    files_.prepend_search_path(dir_ / "second");
    EXPECT_EQ(files_.resolve("both.png"), dir_ / "second" / "both.png");
    // The second directory is now listed twice, at the front and at the back: adding a path again
    // does not remove the earlier entry.
    EXPECT_EQ(files_.search_path().size(), 3u);
}

TEST_F(FileSystemTest, AFoundNameIsRememberedUntilTheSearchPathChangesAndAMissIsNot) {
    EXPECT_FALSE(files_.exists("later.png"));
    std::ofstream(dir_ / "second" / "later.png") << "x";
    EXPECT_EQ(files_.resolve("later.png"), dir_ / "second" / "later.png");  // a miss was not remembered
    // Remembered: the directories are not looked at again (a file put earlier is not seen) ...
    std::ofstream(dir_ / "first" / "later.png") << "y";
    EXPECT_EQ(files_.resolve("later.png"), dir_ / "second" / "later.png");
    // ... until the search path changes.
    files_.append_search_path(dir_ / "third");
    // Appending a directory that was never created is enough to drop the remembered names. The new
    // lookup then finds the later file in "first", which precedes "second".
    EXPECT_EQ(files_.resolve("later.png"), dir_ / "first" / "later.png");
    files_.prepend_search_path(dir_ / "second");
    EXPECT_EQ(files_.resolve("later.png"), dir_ / "second" / "later.png");
}

TEST_F(FileSystemTest, TheWritableDirectoryIsCreatedAndNamesMapIntoIt) {
    // The constructor makes both missing levels, "writable" and "nested".
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "writable" / "nested"));
    EXPECT_EQ(files_.writable_path("Image_Save1.png"), dir_ / "writable" / "nested" / "Image_Save1.png");
    files_.append_search_path(files_.writable_dir());
    std::ofstream(*files_.writable_path("Image_Save1.png")) << "png";
    EXPECT_TRUE(files_.exists("Image_Save1.png"));
}

TEST_F(FileSystemTest, NamesThatAreNotPlainFileNamesAreRefusedWithALogLine) {
    // The explicit length 13 keeps the zero byte inside the last name (8 + 1 + 4 characters).
    // Built without it, the string would end at "both.png", which is a valid name.
    const std::string refused[] = {"", ".", "..", "../both.png", "first/both.png", "/etc/passwd", "a\\b.png",
                                   std::string("both.png\0.txt", 13)};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(files_.resolve(name));
        EXPECT_FALSE(files_.writable_path(name));
        // One line comes from each of the two calls above.
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(log.contains("refused file name"));
    }
    EXPECT_TRUE(FileSystem::is_plain_name("pop up open.mp3"));
    // Only the exact names "." and ".." are refused for their dots; a longer name may begin with
    // them.
    EXPECT_TRUE(FileSystem::is_plain_name("..hidden"));
}

TEST(FileSystemDefaults, TheDefaultWritableDirectoryIsThePerUserDataFolder) {
    // Both variables are put back, so later tests in this process see the real ones.
    struct SavedVariable {
        const char* name;
        // Empty means the variable was not set, which differs from being set to an empty string.
        // The text is copied because a later setenv may invalidate what getenv returned.
        std::optional<std::string> value;
        explicit SavedVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedVariable() {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    } saved_xdg("XDG_DATA_HOME"), saved_home("HOME");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(FileSystem::default_writable_dir(), "/data/home/dressup");
    // An empty XDG_DATA_HOME counts as unset, so the folder is derived from HOME instead.
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FileSystem::default_writable_dir(), "/home/player/.local/share/dressup");
}

}  // namespace
}  // namespace eng
