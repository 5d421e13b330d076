#pragma once
// Runs parsed script commands against a session. A command that cannot be carried out (an
// image no visible node shows, a file that cannot be written) stops the run like a parse
// error, with its line number.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/types.h"
#include "engine/graphics/bitmap.h"
#include "hosts/common/frame.h"
#include "hosts/common/script.h"

namespace eng {
class Node;
}

namespace hosts {

class Session;

class ScriptRunner {
public:
    // Relative names of the files a script writes (shots and dumps) go under `shots_dir`.
    // "-" writes a dump to standard output.
    ScriptRunner(Session& session, std::filesystem::path shots_dir);
    // How `shot` writes its picture; false when the file cannot be written. By default the
    // frame at the device's size with the simulated host's overlays and its banner strip below
    // (or over the frame's bottom with --banner overlay; write_screen_png); a
    // window writes what it shows instead.
    using ShotWriter = std::function<bool(const std::filesystem::path& file)>;
    void set_shot_writer(ShotWriter writer) { shot_writer_ = std::move(writer); }

    [[nodiscard]] std::optional<ScriptError> run(const std::vector<Command>& commands);
    [[nodiscard]] std::optional<ScriptError> run_one(const Command& command);

private:
    [[nodiscard]] std::optional<std::string> host_command(const Command& command);
    // The file a script names: a relative name goes under the shots folder, whose missing
    // folders are made; an absolute path (or a relative one leading out with "..") is used
    // only in a folder that exists, so a script makes no folders elsewhere. An error text
    // when that folder is missing.
    [[nodiscard]] std::variant<std::filesystem::path, std::string> output_file(const std::string& file) const;
    [[nodiscard]] std::optional<std::string> write_text(const std::string& file, const std::string& text);

    Session& session_;
    std::filesystem::path shots_dir_;
    ScreenPictures screen_;  // the shots' pictures, kept between shots
    ShotWriter shot_writer_;
};

// The first visible node showing `image` (its file, or a path ending in it; see shown_image:
// sprites, buttons and other widgets), topmost first: the scene in reverse drawing order.
[[nodiscard]] const eng::Node* find_image(const eng::Node& scene, std::string_view image);
// The first visible label whose text is exactly `text`, topmost first (buttons drawn as a
// picture with a caption on it, such as "No Thanks", are found by their caption).
[[nodiscard]] const eng::Node* find_text(const eng::Node& scene, std::string_view text);

// The nearest ancestor of `node` whose clip box (a scroll view's, see eng::ClipsChildren) leaves
// the world point out, nullptr when none does. `tap-image` and `tap-text` warn when they tap
// such a node.
[[nodiscard]] const eng::Node* clipped_by(const eng::Node& node, eng::Vec2 world);

}  // namespace hosts
