#pragma once
// The country map: a wide landscape with a building and a waving flag for each of the eleven
// countries, trees, blinking street lights and a hovering helicopter. The hub's country icon
// adds it to the hub at z 100; it swallows every touch.
//
// Scrolling. The map sits in the inner container of a horizontal scroll view that covers the
// screen; the container's x is the map's scroll position, -110 on opening. The view takes no
// touches itself: the screen moves the map by each move's horizontal delta, the view keeping
// it between kRightEnd and 0. A move that ends at or beyond an end (x >= -110, or
// x <= kRightEnd) snaps the map, on the next frame, to that end moved by the screen's side
// margin: -110 - mrXMaxGap, or kRightEnd + mrXMaxGap. The snap runs on the map, so the screen
// stays idle.
//
// Taps. The screen is busy for its first second (the ad-loading delay): drags and taps do
// nothing then. A touch that ends within 5 points of where it began is a tap: on the home
// button it closes the map 0.2 s later; on a building other than the first it opens the
// country information popup for it (one popup per building under the point).
#include <array>
#include <memory>
#include <string_view>

#include "game/shell/touch_lock.h"

namespace eng {
class ScrollView;
class Sprite;
}  // namespace eng

class LevelScreen : public TouchLockLayer {
public:
    static constexpr int kCountries = 11;
    static constexpr float kLeftEnd = -110.0f;
    static constexpr float kRightEnd = -7782.0908203125f;
    static constexpr float kTapDistance = 5.0f;

    [[nodiscard]] static std::shared_ptr<LevelScreen> create() { return make<LevelScreen>(); }
    bool init() override;
    [[nodiscard]] const char* kind() const override { return "LevelScreen"; }

    // The map's scroll position: the x of the inner container.
    [[nodiscard]] float MapX() const;
    [[nodiscard]] eng::ScrollView* Map() const { return map_.get(); }
    [[nodiscard]] eng::Sprite* HomeButton() const { return home_.get(); }
    [[nodiscard]] eng::Sprite* Building(int index) const { return buildings_.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] eng::Sprite* FlagPole(int index) const { return poles_.at(static_cast<std::size_t>(index)).get(); }

private:
    void buildSegments();
    void buildBuildingsAndFlags();
    void buildTrees();
    void buildLights();
    void buildHelicopter();
    void listen();
    void scrollBy(float dx);
    void snapTo(float x);
    void tapped(eng::Vec2 point);

    std::array<std::string_view, kCountries> names_{};
    std::shared_ptr<eng::Sprite> home_;
    std::shared_ptr<eng::ScrollView> map_;
    std::array<std::shared_ptr<eng::Sprite>, kCountries> buildings_;
    std::array<std::shared_ptr<eng::Sprite>, kCountries> poles_;
    eng::Vec2 touch_point_;        // the latest touch, in this layer's space
    eng::Vec2 touch_start_point_;  // where the last touch began while the screen was idle
};
