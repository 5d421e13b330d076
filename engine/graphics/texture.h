#pragma once
// Images by file name. A Texture knows its size from the file header as soon as it exists and
// decodes its pixels on the first draw. The TextureCache (one per engine) maps plain file names,
// resolved through the FileSystem service's search path, to shared textures.
//
// Missing files are not cached: a file that appears later (the writable directory is on the
// search path) is found by the next lookup.
//
// Memory: decoded pixels are the big cost (a full-screen picture is 2.8 MB). The cache has a
// budget for them; after each rendered frame, past the budget, the pixels of the textures used
// longest ago are dropped (their size stays known; the next draw decodes them again).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/types.h"
#include "engine/graphics/bitmap.h"

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class Texture {
public:
    // `width` x `height` is what the header says; the pixels are read by surface().
    Texture(std::string name, std::filesystem::path path, int width, int height);
    // A texture over pixels already in memory (tests, generated pictures). `droppable`: its
    // owner can draw the pixels again when they are gone (a node's kept copy of a scaled
    // picture), so the cache's budget may let them go like a file's; otherwise they stay.
    Texture(std::string name, Bitmap pixels, bool droppable = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    [[nodiscard]] bool decoded() const { return surface_ != nullptr; }
    [[nodiscard]] std::size_t decoded_bytes() const;
    // Frees the decoded pixels of a texture read from a file or made droppable (one made in
    // memory otherwise keeps them).
    void release_pixels();
    [[nodiscard]] bool droppable() const { return droppable_ || !path_.empty(); }
    // Increases with every use of the pixels (least recently used first when trimming).
    [[nodiscard]] std::uint64_t last_use() const { return last_use_; }
    // Known once decoded: every pixel opaque (drawn as a copy, not a blend), and the smallest
    // rectangle of image pixels (x, y down) holding every pixel that is not fully transparent
    // (drawing is limited to it; art on large transparent canvases costs only its visible part).
    [[nodiscard]] bool opaque() const { return opaque_; }
    [[nodiscard]] const Rect& visible_bounds() const { return bounds_; }
    // Runs of one decoded row that are not fully transparent, left to right, each wholly
    // opaque or wholly translucent, for copying pictures without a blend where they are opaque.
    struct Span {
        int x = 0;
        int length = 0;
        bool opaque = false;
    };
    [[nodiscard]] std::span<const Span> row_spans(int y) const;
    // Translucent pixels / pixels that are not fully transparent (0 when none).
    [[nodiscard]] float translucent_share() const { return translucent_share_; }

    // The decoded picture as a Cairo image surface (premultiplied ARGB32, also when opaque: that
    // is the 2D library's fast format for scaled and rotated drawing), owned by the texture.
    // nullptr when the file turns out to be corrupt: logged once, the texture then draws nothing
    // but keeps the header's size.
    [[nodiscard]] cairo_surface_t* surface();
    // The picture with each pixel's colour multiplied by `tint` (white: surface() itself). The
    // last tint is kept, so a flash of one colour costs one conversion.
    [[nodiscard]] cairo_surface_t* tinted(Color3 tint);
    // For unscaled, unrotated drawing: an opaque picture's surface() or tinted() result seen as
    // RGB24 (the same memory), which Cairo copies rather than blends; anything else unchanged.
    [[nodiscard]] cairo_surface_t* copy_view(cairo_surface_t* pixels) const;

private:
    void adopt(Bitmap pixels);  // takes decoded pixels: bounds, opacity, surface
    void drop_surfaces();

    std::string name_;
    std::filesystem::path path_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    bool droppable_ = false;  // made in memory, but its owner draws it again when dropped
    bool opaque_ = false;
    Rect bounds_;
    float translucent_share_ = 0;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> row_first_span_;  // height + 1 entries into spans_
    Bitmap pixels_;
    cairo_surface_t* surface_ = nullptr;
    cairo_surface_t* copy_surface_ = nullptr;  // RGB24 view of pixels_ when opaque
    Bitmap tinted_pixels_;
    cairo_surface_t* tinted_surface_ = nullptr;
    cairo_surface_t* tinted_copy_surface_ = nullptr;
    Color3 tint_;
    std::uint64_t last_use_ = 0;
};

class TextureCache : public EngineModule {
public:
    explicit TextureCache(Engine& engine);

    // The texture of a plain file name found on the search path; nullptr when there is no file
    // system, the name is refused or missing, or the file is no image (logged once per name).
    [[nodiscard]] std::shared_ptr<Texture> get(const std::string& file);
    // Puts a texture under a name (tests; pictures made in memory). Replaces an older one.
    void add(std::shared_ptr<Texture> texture);
    [[nodiscard]] bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    void clear() {
        textures_.clear();
        copies_.clear();
    }
    // Counts a node's kept copy of a scaled picture (a droppable texture) in the budget: the
    // trims let it go like a file's pixels, least recently used first, and its node draws it
    // again when next shown. The cache only watches it; the node owns it.
    void keep_copy(const std::shared_ptr<Texture>& copy);
    // Whether nodes keep copies of their scaled pictures at all (on by default). Off, every
    // node draws directly every time: slower, but frames are the same whatever was drawn
    // before them (tests that compare two ways of drawing a frame).
    void set_scaled_copies(bool on) { scaled_copies_ = on; }
    [[nodiscard]] bool scaled_copies() const { return scaled_copies_; }

    static constexpr std::size_t kDefaultBudget = 256u << 20;
    void set_budget(std::size_t bytes) { budget_ = bytes; }
    [[nodiscard]] std::size_t budget() const { return budget_; }
    // Decoded pixels of the textures and of the kept copies still alive.
    [[nodiscard]] std::size_t decoded_bytes() const;
    [[nodiscard]] std::size_t copy_bytes() const;
    // Past the budget, drops the pixels of the least recently used textures until three
    // quarters of it are left. The renderer calls it after each frame.
    void trim();
    // After the first frame of a new scene: the old scene's pictures go first. Drops the pixels
    // of textures not used since `mark` (use_mark() before that frame), least recently used
    // first, until half the budget is left; what the new scene draws is kept, so coming back to
    // a recent screen often finds its pictures still decoded.
    void trim_for_new_scene(std::uint64_t mark);
    // The use clock now; textures used later have a greater last_use().
    [[nodiscard]] static std::uint64_t use_mark();

private:
    void drop_until(std::size_t target, std::uint64_t keep_since);

    Engine& engine_;
    std::size_t budget_ = kDefaultBudget;
    bool scaled_copies_ = true;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::vector<std::weak_ptr<Texture>> copies_;  // kept copies, owned by their nodes
    std::set<std::string, std::less<>> reported_;  // names already logged as unusable
};

}  // namespace eng
