/*
 * Plays a list of image files on a sprite as a timed action. The interval base turns the total
 * duration into a progress value, start() binds the sprite, and update() maps progress to a file
 * and changes the texture when the index moves.
 */
#include "engine/graphics/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/sprite.h"

namespace eng::act {

namespace {

class Animate final : public IntervalAction {
public:
    Animate(std::vector<std::string> files, double per_frame)
        : IntervalAction(per_frame * static_cast<double>(files.size())), files_(std::move(files)) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        // No index equals -1, so the first update after a restart sets its texture again.
        shown_ = -1;
    }

    // Frame i covers [i, i + 1) / count of the time; t = 1 shows the last frame.
    void update(double t) override {
        if (!sprite_ || files_.empty()) return;
        const auto count = static_cast<double>(files_.size());
        // With 4 files, t = 0.6 gives floor(2.4) = 2, while t = 1 gives 4 and is clamped to 3.
        const int index = std::clamp(static_cast<int>(std::floor(t * count)), 0, static_cast<int>(files_.size()) - 1);
        if (index == shown_) return;
        shown_ = index;
        sprite_->set_texture(files_[static_cast<std::size_t>(index)]);
    }

private:
    std::vector<std::string> files_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace

IntervalPtr animate(std::vector<std::string> files, double per_frame) {
    return std::make_unique<Animate>(std::move(files), std::max(per_frame, 0.0));
}

}  // namespace eng::act
