#pragma once
// A picture node. Its content size is its image's size in points (one image pixel = one
// design point); a sprite without an image (missing file, empty sprite) is 0 x 0, draws
// nothing and still moves, scales and runs actions like any node.
//
// The image is drawn over the content rectangle (stretched if the content size is changed by
// hand), upright: image rows are top-down, content space is y-up, the sprite flips between them.
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/graphics/scaled_copy.h"
#include "engine/graphics/texture.h"

namespace eng {

// Named frames. Nothing in the game loads sprite sheets, so this stays empty in practice; the
// lookup exists so callers keep their "frame cache, then file" path. A frame is a whole texture.
class SpriteFrameCache : public EngineModule {
public:
    explicit SpriteFrameCache(Engine&) {}
    [[nodiscard]] bool has(const std::string& name) const { return frames_.count(name) != 0; }
    // nullptr when no such frame.
    [[nodiscard]] std::shared_ptr<Texture> get(const std::string& name) const;
    void add(const std::string& name, std::shared_ptr<Texture> texture) { frames_[name] = std::move(texture); }
    void clear() { frames_.clear(); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> frames_;
};

class Sprite : public Node {
public:
    // A missing file gives an empty picture (0 x 0), never nullptr.
    [[nodiscard]] static std::shared_ptr<Sprite> create(const std::string& file);
    [[nodiscard]] static std::shared_ptr<Sprite> create_empty();
    // nullptr when the frame cache has no such frame.
    [[nodiscard]] static std::shared_ptr<Sprite> create_with_frame(const std::string& frame_name);

    // Runs init() and shows the file (empty when missing). False only when init() fails.
    virtual bool init_with_file(const std::string& file);

    // Shows another image; the content size follows (0 x 0 when the file is missing).
    void set_texture(const std::string& file);
    // Shows a texture under its own name (frames, pictures made in memory); nullptr empties.
    void set_texture(std::shared_ptr<Texture> texture);
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] bool has_texture() const { return texture_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }

    void set_flipped_x(bool v) { change(flipped_x_, v); }
    void set_flipped_y(bool v) { change(flipped_y_, v); }
    [[nodiscard]] bool flipped_x() const { return flipped_x_; }
    [[nodiscard]] bool flipped_y() const { return flipped_y_; }

    // A copy of the scaled or turned picture is kept while the sprite stays put (scaled_copy.h).
    [[nodiscard]] bool keeps_scaled_copy() const { return scaled_.holds_copy(); }

    void draw(DrawContext& ctx) const override;
    [[nodiscard]] Rect ink_bounds() const override { return {0, 0, content_size().width, content_size().height}; }
    [[nodiscard]] const char* kind() const override { return "Sprite"; }
    [[nodiscard]] std::string describe() const override { return file_; }

    // Paints `texture` over the rectangle (0, 0, size) of ctx's content space, with ctx's
    // opacity and tint. Shared with the nodes that show a sprite's picture (progress bars).
    // `keep`: where a node keeps its scaled or turned picture between frames (scaled_copy.h).
    static void paint_texture(DrawContext& ctx, Texture& texture, Size size, bool flip_x, bool flip_y,
                              ScaledCopy* keep = nullptr);

private:
    std::string file_;
    std::shared_ptr<Texture> texture_;
    bool flipped_x_ = false;
    bool flipped_y_ = false;
    mutable ScaledCopy scaled_;
};

}  // namespace eng
