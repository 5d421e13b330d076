#pragma once
// A small skeletal animation runtime: bones with key-framed rotation, translation and scale,
// carrying rectangular region attachments cut from one page image.
//
// Skeleton file (JSON; units are points, y up, angles in degrees counter-clockwise):
//   { "bones": [ {"name": "root"},
//                {"name": "b1", "parent": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1} ],
//     "slots": [ {"name": "s1", "bone": "b1", "attachment": "a1"} ],          -- draw order
//     "attachments": { "a1": {"region": "r1", "x": 0, "y": 0, "width": 40, "height": 60, "rotation": 0} },
//     "animations": { "wave": { "bones": { "b1": {
//         "rotate":    [ {"time": 0, "angle": 0}, {"time": 0.5, "angle": 10} ],
//         "translate": [ {"time": 0, "x": 0, "y": 0} ],
//         "scale":     [ {"time": 0, "x": 1, "y": 1} ] } } } } }
// Bones are listed parents first. Key frames are linear; the animation's length is its last
// key time. A rotate key adds to the bone's set-up rotation, translate adds, scale multiplies.
// An attachment is centred on (x, y) in its bone's space.
//
// Atlas file (text, one entry a line, '#' starts a comment):
//   page <image file> <width> <height>
//   region <name> <x> <y> <width> <height>      -- pixels, origin top-left of the page
//
// Numbers are range-checked (data_numbers.h): offsets and sizes within +-1e5 points (sizes
// not negative), angles +-1e6 degrees, scales +-1e3, key times 0..3600 s; an atlas line with a
// pixel value outside 0..16384 makes the atlas broken. A bone scaled to 0 or an attachment
// without a size draws nothing, like a node with a singular transform.
//
// Headless the node keeps its files, the tracks with their animation name, loop flag and time;
// its content size is 0 x 0. Drawing takes the page from the engine's texture cache; without it
// nothing is drawn. A missing or broken file leaves an empty skeleton and one log line.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace eng {

struct SkeletonData;

struct TrackEntry {
    std::string animation;
    bool loop = false;
    float time = 0;  // seconds since set_animation
};

class SkeletonAnimation : public Node {
public:
    [[nodiscard]] static std::shared_ptr<SkeletonAnimation> create(const std::string& json_file,
                                                                   const std::string& atlas_file, float scale = 1.0f);
    SkeletonAnimation(std::string json_file, std::string atlas_file, float scale);
    ~SkeletonAnimation() override;
    bool init() override;

    // Plays an animation on a track from its start. An unknown name is logged and still
    // recorded (it then poses nothing).
    void set_animation(int track, const std::string& name, bool loop);
    void clear_track(int track) {
        if (tracks_.erase(track) != 0) mark_changed();
    }

    [[nodiscard]] const std::string& json_file() const { return json_file_; }
    [[nodiscard]] const std::string& atlas_file() const { return atlas_file_; }
    [[nodiscard]] float skeleton_scale() const { return scale_; }
    [[nodiscard]] bool loaded() const { return data_ != nullptr; }
    [[nodiscard]] bool has_animation(const std::string& name) const;
    [[nodiscard]] float animation_duration(const std::string& name) const;  // 0 when unknown
    [[nodiscard]] int bone_count() const;
    // The most recently set track (-1 before any) and its entry.
    [[nodiscard]] int track() const { return last_track_; }
    [[nodiscard]] std::string animation_name() const { return entry() ? entry()->animation : std::string(); }
    [[nodiscard]] bool loop() const { return entry() && entry()->loop; }
    [[nodiscard]] float time() const { return entry() ? entry()->time : 0.0f; }
    [[nodiscard]] const TrackEntry* track_entry(int track) const;

    // World (skeleton space) origin of a bone at the current pose, for tests and attachments.
    [[nodiscard]] Vec2 bone_origin(const std::string& bone) const;

    void on_enter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx) const override;
    // Every attachment's box at the current pose.
    [[nodiscard]] Rect ink_bounds() const override;
    [[nodiscard]] const char* kind() const override { return "SkeletonAnimation"; }
    [[nodiscard]] std::string describe() const override { return json_file_; }

private:
    [[nodiscard]] const TrackEntry* entry() const { return track_entry(last_track_); }
    [[nodiscard]] std::vector<Affine> pose() const;
    // Calls `fn(box, region)` for each attachment drawn at `world` (a pose).
    template <class Fn>
    void for_each_box(const std::vector<Affine>& world, Fn&& fn) const;

    std::string json_file_, atlas_file_;
    float scale_;
    std::shared_ptr<const SkeletonData> data_;
    std::map<int, TrackEntry> tracks_;
    int last_track_ = -1;
};

}  // namespace eng
