#pragma once
// The five theme room classes. Each only binds its theme record: everything a room does is
// ThemeRoom's. They stay five classes because other screens find the running room by testing
// its class (a result layer asks its parent in the order CasualView, BeachView, IndianView,
// GlamView, WesternView).
#include <memory>

#include "game/room/theme_room.h"

template <class Self, int ThemeId>
class ThemeRoomClass : public ThemeRoom {
public:
    static constexpr int kThemeId = ThemeId;
    ThemeRoomClass() : ThemeRoom(*room::FindTheme(ThemeId)) {}
    // The room with init() run; nullptr when init() fails.
    [[nodiscard]] static std::shared_ptr<Self> create() { return make<Self>(); }
    // What the scene switcher builds for this theme's SceneTargetId; nullptr when set-up fails.
    [[nodiscard]] static std::shared_ptr<eng::Scene> createScene() { return RoomSceneOf(create(), ThemeId); }
};

class IndianView final : public ThemeRoomClass<IndianView, 1> {};
class CasualView final : public ThemeRoomClass<CasualView, 2> {};
class GlamView final : public ThemeRoomClass<GlamView, 3> {};
class BeachView final : public ThemeRoomClass<BeachView, 4> {};
class WesternView final : public ThemeRoomClass<WesternView, 5> {};

// The running room of the scene (its first child when that is a theme room), else nullptr.
[[nodiscard]] ThemeRoom* RunningRoom(eng::Node* scene);
