// The include arrows between layers run one way. Each row names a folder and the folders its
// sources must not include: the engine knows nothing of the game or the hosts, the engine's core
// nothing of the layers built on it, and inside the game each folder nothing of the folders
// above it: shell < progress < dialogs < contest < room, screens (siblings) < the game's top
// (game/scene_table.cpp, game/layer_openers.cpp), which alone includes every screen. The shell
// reaches the screens above it through the tables of game/scene_table.cpp. Two more rules keep a
// change in one folder: a class's methods are defined in the folder of its header, and no code
// casts to a concrete class of another folder (an opener is answered through an interface).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Calls `on_line(file, line)` for every line of the sources under `root`/`folder`, `file`
// relative to `root`.
template <class OnLine>
void each_source_line(const fs::path& root, const std::string& folder, OnLine on_line) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".in") continue;
        std::ifstream in(entry.path());
        const std::string file = fs::relative(entry.path(), root).string();
        for (std::string line; std::getline(in, line);) on_line(file, line);
    }
}

template <class OnLine>
void each_source_line(const std::string& folder, OnLine on_line) {
    each_source_line(fs::path(TEST_SOURCE_DIR), folder, on_line);
}

// Every `#include "..."` of the sources under `folder` that starts with one of `forbidden`,
// as "file: include".
std::vector<std::string> forbidden_includes(const std::string& folder, const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    each_source_line(folder, [&](const std::string& file, const std::string& line) {
        const auto q = line.find("#include \"");
        if (q == std::string::npos) return;
        const std::string target = line.substr(q + 10, line.find('"', q + 10) - (q + 10));
        for (const std::string& f : forbidden)
            if (target.starts_with(f)) found.push_back(file + ": " + target);
    });
    return found;
}

std::string folder_of(const std::string& file) { return fs::path(file).parent_path().string(); }

// A class a header under the scanned folder defines at file scope: the folders of its headers,
// and whether it declares a pure virtual method (an interface that classes elsewhere implement).
struct ClassInfo {
    std::set<std::string> folders;
    bool interface = false;
};

std::map<std::string, ClassInfo> classes_of(const fs::path& root, const std::string& folder) {
    static const std::regex class_head(R"(^(?:class|struct)\s+(\w+)(?:\s+final)?\s*[:{])");
    std::map<std::string, ClassInfo> classes;
    std::string in_file, in_class;  // the class whose body the lines are in, and its header
    each_source_line(root, folder, [&](const std::string& file, const std::string& line) {
        if (!file.ends_with(".h")) return;
        if (file != in_file) in_file = file, in_class.clear();
        std::smatch m;
        const bool head = std::regex_search(line, m, class_head);
        if (head) {
            in_class = m[1];
            classes[in_class].folders.insert(folder_of(file));
        }
        if (line.starts_with("};") || (head && line.ends_with("};"))) in_class.clear();
        else if (!in_class.empty() && line.find("virtual ") != std::string::npos && line.find("= 0;") != std::string::npos)
            classes[in_class].interface = true;
    });
    return classes;
}

// Every method (or static member) defined in a source under `root`/`folder` outside the folder of
// the header that declares its class, as "file: Class::member (class in folder)". A definition
// is a line that starts in the first column with `Class::member(` (or `=`), after nothing but
// its return type.
std::vector<std::string> methods_outside_their_folder(const fs::path& root, const std::string& folder) {
    static const std::regex definition(R"(^[^=(/#\s][^=(]*?\b(\w+)::(~?\w+)\s*[(=])");
    const auto classes = classes_of(root, folder);
    std::vector<std::string> found;
    each_source_line(root, folder, [&](const std::string& file, const std::string& line) {
        std::smatch m;
        if (file.ends_with(".in") || !std::regex_search(line, m, definition)) return;
        const auto known = classes.find(m[1]);
        if (known == classes.end() || known->second.folders.contains(folder_of(file))) return;
        found.push_back(file + ": " + m[1].str() + "::" + m[2].str() + " (class in " + *known->second.folders.begin() + ")");
    });
    return found;
}

// Every dynamic_cast under `root`/`folder` to a class of another folder that is no interface, as
// "file: dynamic_cast to Class (in folder)".
std::vector<std::string> casts_to_concrete_classes_elsewhere(const fs::path& root, const std::string& folder) {
    static const std::regex cast(R"(dynamic_cast<\s*(?:const\s+)?(?:\w+::)*(\w+)\s*\*)");
    const auto classes = classes_of(root, folder);
    std::vector<std::string> found;
    each_source_line(root, folder, [&](const std::string& file, const std::string& line) {
        for (std::sregex_iterator m(line.begin(), line.end(), cast), end; m != end; ++m) {
            const auto known = classes.find((*m)[1]);
            if (known == classes.end() || known->second.interface || known->second.folders.contains(folder_of(file)))
                continue;
            found.push_back(file + ": dynamic_cast to " + (*m)[1].str() + " (in " + *known->second.folders.begin() + ")");
        }
    });
    return found;
}

}  // namespace

TEST(Layering, NoFolderIncludesALayerAboveIt) {
    struct Row {
        const char* folder;
        std::vector<std::string> forbidden;
    };
    // The game's top: the tables that know every screen, included by the hosts only.
    const std::string top = "game/layer_openers.h";
    const std::vector<Row> rows = {
        {"engine", {"game/", "hosts/"}},
        {"engine/core", {"engine/services/", "engine/host/", "engine/graphics/", "engine/widgets/"}},
        {"game/shell", {"game/progress/", "game/dialogs/", "game/contest/", "game/room/", "game/screens/", top}},
        // The rules and tables draw nothing.
        {"game/progress",
         {"game/dialogs/", "game/contest/", "game/room/", "game/screens/", top, "engine/graphics/", "engine/widgets/",
          "game/shell/ui_helpers.h", "game/shell/touch_lock.h"}},
        {"game/dialogs", {"game/contest/", "game/room/", "game/screens/", top}},
        {"game/contest", {"game/room/", "game/screens/", top}},
        {"game/room", {"game/screens/", top}},
        {"game/screens", {"game/room/", top}},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(fs::is_directory(fs::path(TEST_SOURCE_DIR) / row.folder)) << row.folder;
        for (const std::string& hit : forbidden_includes(row.folder, row.forbidden)) ADD_FAILURE() << hit;
    }
    // A new game folder gets its place in the order: a row of its own.
    for (const auto& entry : fs::directory_iterator(fs::path(TEST_SOURCE_DIR) / "game")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "game/" + entry.path().filename().string();
        bool has_row = false;
        for (const auto& row : rows) has_row = has_row || folder == row.folder;
        EXPECT_TRUE(has_row) << folder << " has no row";
    }
}

// The game reaches the audio player and the random sources through GameAudio and GameRandom
// only, so there is one fallback for each (game/shell/game_services.cpp).
TEST(Layering, GameCodeReachesAudioAndRandomThroughItsOneAccessor) {
    each_source_line("game", [](const std::string& file, const std::string& line) {
        if (file == "game/shell/game_services.cpp") return;
        for (const char* by_hand : {"services().audio", "services().random"})
            if (line.find(by_hand) != std::string::npos) ADD_FAILURE() << file << ": " << line;
    });
}

// A class's methods are defined in the folder of its header, so the folder a change belongs in
// is the folder of the class it changes, and a folder's files never add to a class of another.
TEST(Layering, EveryMethodIsDefinedInTheFolderOfItsClass) {
    for (const char* folder : {"game", "engine", "hosts"})
        for (const std::string& hit : methods_outside_their_folder(TEST_SOURCE_DIR, folder)) ADD_FAILURE() << hit;
}

// A screen or dialog answers the one that opened it through an interface (or a callback) and
// never through the opener's class, unless both live in the same folder.
TEST(Layering, NoDynamicCastToAConcreteClassOfAnotherFolder) {
    for (const std::string& hit : casts_to_concrete_classes_elsewhere(TEST_SOURCE_DIR, "game")) ADD_FAILURE() << hit;
}

// The checks above find a method defined in a folder other than its class's, whatever its
// return type, and a cast to a concrete class of another folder; they pass a method defined
// beside its header, a cast to an interface and a cast within the class's folder.
TEST(Layering, ChecksFindAMethodAndACastOutsideTheirClassesFolder) {
    const fs::path root = fs::path(TEST_BINARY_DIR) / "layering-fixture";
    fs::remove_all(root);
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("game/low/room.h",
          "#pragma once\nstruct Hold { int seconds; };\nclass Holder {\npublic:\n    virtual void Hold(float t) = 0;\n};\n"
          "class Room : public Base, public Holder {\npublic:\n    void Enter();\n    void Hold(float t) override;\n};\n");
    write("game/low/room.cpp",
          "#include \"game/low/room.h\"\n\nvoid Room::Enter() { dynamic_cast<Room*>(parent())->Hold(1); }\n");
    write("game/high/contest.cpp",
          "#include \"game/low/room.h\"\n\nnamespace {\nint n = 0;\n}\n\nstd::string Room::Score(int side) const {\n"
          "    if (auto* h = dynamic_cast<Holder*>(parent())) h->Hold(2);\n"
          "    return dynamic_cast<const low::Room*>(parent())->Name();\n}\nint total = Room::Count();\n");
    EXPECT_EQ(methods_outside_their_folder(root, "game"),
              std::vector<std::string>{"game/high/contest.cpp: Room::Score (class in game/low)"});
    EXPECT_EQ(casts_to_concrete_classes_elsewhere(root, "game"),
              std::vector<std::string>{"game/high/contest.cpp: dynamic_cast to Room (in game/low)"});
    fs::remove_all(root);
}
