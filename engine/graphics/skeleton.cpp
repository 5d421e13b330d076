/*
 * Loads a skeleton file and an atlas file into one SkeletonData and derives poses from it on
 * demand. init hands the data over only when both files were read without an error, so data_ is
 * either complete or null. After that the data stays fixed: set_animation and update change only
 * the tracks, and pose works out the bone matrices from both at each call. draw and ink_bounds
 * pass such a pose to for_each_box, which joins slots, attachments and regions by name, so what is
 * drawn and what is reported as ink come from the same boxes.
 */
#include "engine/graphics/skeleton.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/data_numbers.h"
#include "engine/graphics/draw_context.h"
#include "engine/graphics/json.h"
#include "engine/graphics/plist.h"
#include "engine/graphics/texture.h"

namespace eng {

// One key frame. Translate keys hold offsets already multiplied by the skeleton's scale, scale
// keys hold plain factors.
struct Key {
    float time = 0;
    float x = 0, y = 0;  // angle in x for rotate keys
};

// The key lists are sorted by time. An empty list leaves that part of the bone's set-up pose
// alone; pose tests for it before sampling, since the zero key that sample returns for an empty
// list would shrink the bone to nothing as a scale.
struct BoneTimeline {
    std::vector<Key> rotate, translate, scale;
};

// duration is the latest key time over all the bones kept here, so a bone whose keys end earlier
// holds its last key until the animation ends or wraps.
struct Animation {
    float duration = 0;
    std::map<int, BoneTimeline> bones;  // by bone index
};

// parent is -1 for a root, otherwise the index of a bone earlier in the list. pose depends on that
// order.
struct Bone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1;
};

// Page pixels from the top-left corner. A width or height of 0 passes the atlas reader, and
// for_each_box then skips the region.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// region is a name that is looked up when the boxes are worked out, so an attachment may name a
// region the atlas lacks; it then shows nothing. Offsets and sizes already include the skeleton's
// scale.
struct Attachment {
    std::string region;
    float x = 0, y = 0, width = 0, height = 0, rotation = 0;
};

// bone is a valid index, as slots on unknown bones are dropped on reading. The order of the slots
// is the order of drawing, later ones on top.
struct Slot {
    int bone = 0;
    std::string attachment;
};

struct SkeletonData {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::map<std::string, Attachment, std::less<>> attachments;
    std::map<std::string, Animation, std::less<>> animations;
    std::string page;
    std::map<std::string, Region, std::less<>> regions;
};

namespace {

// Ranges of the numbers a skeleton file gives (data_numbers.h): beyond them a pose would
// overflow or mean nothing on a screen of a few thousand points.
constexpr float kMaxOffset = 1e5f, kMaxAngle = 1e6f, kMaxScale = 1e3f, kMaxTime = 3600;
// Atlas coordinates are pixels of one page picture, which is at most this wide and high.
constexpr int kMaxPagePixels = 16384;

// Scales first, then turns, then moves. With 90 degrees and sx = 2 the point (1, 0) goes to (2,
// 0), then to about (0, 2), and then x and y are added.
Affine local_transform(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// Linear interpolation of key frames at time t (the first or last key outside their span).
Key sample(const std::vector<Key>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The strict comparison sends a time equal to a key's own on to the next pair. Two inner
        // keys at the same time thus make a jump: up to that time the first is approached, from it
        // on the second applies.
        if (t < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // t is at or after a and before b here. Keys of angle 0 at 0 s and 10 at 0.5 s give u
            // = 0.4 and an angle of 4 at t = 0.2.
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            return {t, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
        }
    }
    return keys.back();
}

// duration is only ever raised, so one variable passed through all the lists of an animation ends
// up as its length. Without a y_key, as for rotation, y stays 0.
std::vector<Key> read_keys(const DataNumbers& n, const JsonValue& list, const char* x_key, const char* y_key,
                           float fallback, float limit, float scale, float& duration) {
    std::vector<Key> keys;
    for (const auto& k : list.array()) {
        Key key{n.real(k, "time", 0, 0, kMaxTime), n.real(k, x_key, fallback, -limit, limit) * scale,
                y_key ? n.real(k, y_key, fallback, -limit, limit) * scale : 0.0f};
        duration = std::max(duration, key.time);
        keys.push_back(key);
    }
    // sample needs ascending times, and the file may list keys in another order. The sort is
    // stable, so keys of equal time keep their file order, which decides the side of a jump each
    // one is on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Fills the skeleton part; false with a reason for a file that is not a skeleton.
bool read_skeleton(const DataNumbers& n, const JsonValue& root, float scale, SkeletonData& d, std::string& why) {
    auto offset = [&](const JsonValue& v, const char* key) { return n.real(v, key, 0, -kMaxOffset, kMaxOffset) * scale; };
    // Angles are not multiplied by scale: sizing the skeleton evenly does not turn anything.
    auto angle = [&](const JsonValue& v, const char* key) { return n.real(v, key, 0, -kMaxAngle, kMaxAngle); };
    if (!root.is_object() || !root["bones"].is_array()) {
        why = "no bone list";
        return false;
    }
    std::map<std::string, int, std::less<>> index;
    for (const auto& b : root["bones"].array()) {
        Bone bone;
        bone.name = b["name"].string();
        const std::string parent = b["parent"].string();
        // The index holds only the bones read so far, so a bone that names itself or a later one
        // as parent is refused. This rules out cycles and keeps each parent's index below its
        // child's.
        if (!parent.empty()) {
            auto it = index.find(parent);
            if (it == index.end()) {
                why = "bone \"" + bone.name + "\" names an unknown parent (parents come first)";
                return false;
            }
            bone.parent = it->second;
        }
        bone.x = offset(b, "x");
        bone.y = offset(b, "y");
        bone.rotation = angle(b, "rotation");
        bone.scale_x = n.real(b, "scaleX", 1, -kMaxScale, kMaxScale);
        bone.scale_y = n.real(b, "scaleY", 1, -kMaxScale, kMaxScale);
        // Taken before the push, the size is the index this bone is about to get. After a repeated
        // name, later lookups here find the later bone.
        index[bone.name] = static_cast<int>(d.bones.size());
        d.bones.push_back(std::move(bone));
    }
    for (const auto& s : root["slots"].array()) {
        auto it = index.find(s["bone"].string());
        if (it == index.end()) continue;  // a slot on no known bone shows nothing
        d.slots.push_back({it->second, s["attachment"].string()});
    }
    for (const auto& [name, a] : root["attachments"].object()) {
        d.attachments[name] = {a["region"].string(name), offset(a, "x"), offset(a, "y"),
                               n.real(a, "width", 0, 0, kMaxOffset) * scale, n.real(a, "height", 0, 0, kMaxOffset) * scale,
                               angle(a, "rotation")};
    }
    for (const auto& [name, anim] : root["animations"].object()) {
        Animation out;
        for (const auto& [bone, tl] : anim["bones"].object()) {
            auto it = index.find(bone);
            // Skipped before its keys are read, so a timeline for an unknown bone does not
            // lengthen the animation.
            if (it == index.end()) continue;
            BoneTimeline t;
            t.rotate = read_keys(n, tl["rotate"], "angle", nullptr, 0, kMaxAngle, 1, out.duration);
            t.translate = read_keys(n, tl["translate"], "x", "y", 0, kMaxOffset, scale, out.duration);
            // The fallback is 1 here, not 0, because these values multiply: a key that gives only
            // x = 2 leaves the height as it is.
            t.scale = read_keys(n, tl["scale"], "x", "y", 1, kMaxScale, 1, out.duration);
            out.bones[it->second] = std::move(t);
        }
        d.animations[name] = std::move(out);
    }
    return true;
}

// Reads the atlas line by line into the page and region fields. Entries may come in any order, and
// a repeated page line or region name replaces the earlier one. Names are split at white space, so
// they cannot contain any.
bool read_atlas(const std::string& text, SkeletonData& d, std::string& why) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        // Blank lines and pure comments are passed over but already counted, so the numbers in the
        // messages match the file.
        if (!(words >> word)) continue;
        if (word == "page") {
            int w = 0, h = 0;
            // The page size has to be there for the line to be accepted, but it is not stored.
            if (!(words >> d.page >> w >> h)) {
                why = "bad page line " + std::to_string(number);
                return false;
            }
        } else if (word == "region") {
            std::string name;
            Region r;
            const auto in_page = [](int v) { return v >= 0 && v <= kMaxPagePixels; };
            if (!(words >> name >> r.x >> r.y >> r.width >> r.height) || !in_page(r.x) || !in_page(r.y) ||
                !in_page(r.width) || !in_page(r.height)) {
                why = "bad region line " + std::to_string(number);
                return false;
            }
            d.regions[name] = r;
        } else {
            why = "unknown entry \"" + word + "\" on line " + std::to_string(number);
            return false;
        }
    }
    if (d.page.empty()) {
        why = "no page";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::create(const std::string& json_file,
                                                             const std::string& atlas_file, float scale) {
    return make<SkeletonAnimation>(json_file, atlas_file, scale);
}

SkeletonAnimation::SkeletonAnimation(std::string json_file, std::string atlas_file, float scale)
    : json_file_(std::move(json_file)), atlas_file_(std::move(atlas_file)), scale_(scale) {}

SkeletonAnimation::~SkeletonAnimation() = default;

// Tries the steps in order and keeps the first reason for failure; data_ is set only in the last
// branch. The result is true even then, so a broken file still gives a usable node, one that
// answers 0 bones and draws nothing.
bool SkeletonAnimation::init() {
    auto data = std::make_shared<SkeletonData>();
    std::string why;
    auto json_text = read_asset_text(json_file_);
    auto atlas_text = read_asset_text(atlas_file_);
    JsonError error;
    std::optional<JsonValue> root = json_text ? parse_json(*json_text, &error) : std::nullopt;
    if (!json_text) why = "\"" + json_file_ + "\" not found";
    else if (!root) why = "\"" + json_file_ + "\": " + error.message + " at byte " + std::to_string(error.offset);
    else if (!read_skeleton(DataNumbers("skeleton", json_file_), *root, scale_, *data, why))
        why = "\"" + json_file_ + "\": " + why;
    else if (!atlas_text) why = "\"" + atlas_file_ + "\" not found";
    else if (!read_atlas(*atlas_text, *data, why)) why = "\"" + atlas_file_ + "\": " + why;
    else data_ = std::move(data);
    if (!data_) ENG_WARN("skeleton", "skeleton not loaded (%s): it shows nothing", why.c_str());
    return true;
}

void SkeletonAnimation::set_animation(int track, const std::string& name, bool loop) {
    if (data_ && !has_animation(name))
        ENG_WARN("skeleton", "\"%s\" has no animation \"%s\"", json_file_.c_str(), name.c_str());
    // Replaces the whole entry, so setting the name that is already playing starts it again from
    // 0. The change is marked for an unknown name too, since it ends whatever the track was posing
    // before.
    tracks_[track] = {name, loop, 0.0f};
    mark_changed();
    last_track_ = track;
}

bool SkeletonAnimation::has_animation(const std::string& name) const {
    return data_ && data_->animations.count(name) != 0;
}

float SkeletonAnimation::animation_duration(const std::string& name) const {
    if (!data_) return 0;
    auto it = data_->animations.find(name);
    return it == data_->animations.end() ? 0.0f : it->second.duration;
}

int SkeletonAnimation::bone_count() const { return data_ ? static_cast<int>(data_->bones.size()) : 0; }

const TrackEntry* SkeletonAnimation::track_entry(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::on_enter() {
    Node::on_enter();
    schedule_update();
}

void SkeletonAnimation::update(float dt) {
    bool moving = false;  // a looping track, or one not yet at its end, poses anew
    for (auto& [track, entry] : tracks_) {
        const float duration = animation_duration(entry.animation);
        // The time is tested before it is advanced, so the step that passes the end still counts.
        // With a duration of 1, a time of 0.9 and a dt of 0.2 the node is marked once more and
        // shows its final pose; the next update, at 1.1, marks nothing.
        if (dt > 0 && duration > 0 && (entry.loop || entry.time < duration)) moving = true;
        // A negative dt counts as 0. The time runs on past the end without a limit; pose wraps or
        // clamps it.
        entry.time += std::max(0.0f, dt);
    }
    if (moving) mark_changed();
}

// Returns one matrix per bone, from bone space to skeleton space, in the order of the bone list,
// or an empty list without data. Nothing is cached, so each call samples all the tracks again.
std::vector<Affine> SkeletonAnimation::pose() const {
    std::vector<Affine> world;
    if (!data_) return world;
    world.reserve(data_->bones.size());
    for (std::size_t i = 0; i < data_->bones.size(); ++i) {
        const Bone& b = data_->bones[i];
        float x = b.x, y = b.y, rot = b.rotation, sx = b.scale_x, sy = b.scale_y;
        // Tracks stack in track order: offsets add, scales multiply.
        for (const auto& [track, entry] : tracks_) {
            auto anim = data_->animations.find(entry.animation);
            // A track with an unknown animation, or one that does not move this bone, adds
            // nothing.
            if (anim == data_->animations.end()) continue;
            auto tl = anim->second.bones.find(static_cast<int>(i));
            if (tl == anim->second.bones.end()) continue;
            const float dur = anim->second.duration;
            // With a duration of 2 and a time of 5 a looping track is sampled at 1, any other at
            // 2. A duration of 0 is caught first, because fmod by 0 would give NaN.
            const float t = dur <= 0 ? 0 : entry.loop ? std::fmod(entry.time, dur) : std::min(entry.time, dur);
            if (!tl->second.rotate.empty()) rot += sample(tl->second.rotate, t).x;
            if (!tl->second.translate.empty()) {
                const Key k = sample(tl->second.translate, t);
                x += k.x;
                y += k.y;
            }
            if (!tl->second.scale.empty()) {
                const Key k = sample(tl->second.scale, t);
                sx *= k.x;
                sy *= k.y;
            }
        }
        const Affine local = local_transform(x, y, rot, sx, sy);
        // The parent's matrix is already in the list, as parents have lower indices. The bone's
        // own transform applies first, then the parent's.
        world.push_back(b.parent >= 0 ? world[static_cast<std::size_t>(b.parent)] * local : local);
    }
    return world;
}

// Gives the origin of the first bone with this name. An unknown name gives (0, 0), just as a bone
// lying at the origin does. The whole pose is worked out for each call.
Vec2 SkeletonAnimation::bone_origin(const std::string& bone) const {
    if (!data_) return {};
    const auto world = pose();
    for (std::size_t i = 0; i < data_->bones.size(); ++i)
        if (data_->bones[i].name == bone) return world[i].apply({0, 0});
    return {};
}

// Callers check data_ first and pass a world from pose(), which has an entry for each bone index a
// slot can hold.
template <class Fn>
void SkeletonAnimation::for_each_box(const std::vector<Affine>& world, Fn&& fn) const {
    for (const Slot& slot : data_->slots) {
        auto a = data_->attachments.find(slot.attachment);
        if (a == data_->attachments.end()) continue;
        auto r = data_->regions.find(a->second.region);
        // Besides having nothing to show, an empty region would make the divisions below divide by
        // 0.
        if (r == data_->regions.end() || r->second.width <= 0 || r->second.height <= 0) continue;
        const Attachment& at = a->second;
        const Region& rg = r->second;
        // Region pixels run top-down; the attachment box is centred and y up.
        const Affine box = world[static_cast<std::size_t>(slot.bone)] * local_transform(at.x, at.y, at.rotation, 1, 1) *
                           Affine{at.width / static_cast<float>(rg.width), 0, 0, -at.height / static_cast<float>(rg.height),
                                  -at.width / 2, at.height / 2};
        // For a 40 x 60 attachment with an 80 x 120 region the last matrix scales by 0.5 and -0.5
        // and moves by (-20, 30): pixel (0, 0) lands on the top-left corner (-20, 30), pixel (80,
        // 120) on (20, -30).
        fn(box, rg);
    }
}

Rect SkeletonAnimation::ink_bounds() const {
    if (!data_) return {};
    Rect all;
    for_each_box(pose(), [&](const Affine& box, const Region& rg) {
        const Rect r = box.apply(Rect{0, 0, static_cast<float>(rg.width), static_cast<float>(rg.height)});
        // The first box replaces the empty start rectangle instead of being united with it, so the
        // origin does not count as ink.
        all = all.empty() ? r : united(all, r);
    });
    return all;
}

void SkeletonAnimation::draw(DrawContext& ctx) const {
    if (!data_ || !ctx.engine) return;
    auto texture = ctx.engine->module<TextureCache>().get(data_->page);
    cairo_surface_t* page = texture ? texture->tinted(ctx.color) : nullptr;
    if (!page) return;
    const auto world = pose();
    for_each_box(world, [&](const Affine& box, const Region& rg) {
        // A bone scaled to 0 or an attachment without a size has no area: it is skipped, as a
        // node with a singular transform is, before its matrix could reach Cairo.
        if (!drawable_transform(ctx.world * box)) return;
        cairo_save(ctx.cr);
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, box.a, box.b, box.c, box.d, box.tx, box.ty);
        cairo_transform(ctx.cr, &cm);
        cairo_rectangle(ctx.cr, 0, 0, rg.width, rg.height);
        // The source is the whole page, so the clip is what keeps the neighbouring regions out.
        cairo_clip(ctx.cr);
        // For a region at (100, 50) the page is shifted by (-100, -50), which puts that pixel at
        // the box's (0, 0).
        cairo_set_source_surface(ctx.cr, page, -rg.x, -rg.y);
        // Opacity applies to each attachment separately, so overlapping parts show through one
        // another when it is below 1.
        cairo_paint_with_alpha(ctx.cr, ctx.opacity);
        // Drops this box's matrix and clip; otherwise the next box would be transformed and
        // clipped by them as well.
        cairo_restore(ctx.cr);
    });
}

}  // namespace eng
