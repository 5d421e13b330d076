#include "game/screens/level_screen.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/graphics/skeleton.h"
#include "engine/services/random.h"
#include "engine/widgets/scroll_view.h"
#include "game/screens/level_unlock_item_info.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/demo_class.h"
#include "game/shell/game_services.h"
#include "game/shell/globals.h"
#include "game/shell/store.h"
#include "game/shell/ui_helpers.h"

namespace {

namespace act = eng::act;

constexpr float kGround = 568;
constexpr float kMapHeight = 1136;

constexpr std::array<eng::Vec2, LevelScreen::kCountries> kBuildings = {{
    {366, 579}, {1164, 506}, {1712, 677}, {2364, 450}, {3105, 432}, {3762, 662},
    {4258, 632}, {4959, 528}, {5571, 734}, {6281, 651}, {6930, 477}}};
constexpr std::array<eng::Vec2, LevelScreen::kCountries> kFlagPoles = {{
    {542, 390}, {1135, 211}, {1533, 653}, {2216, 414}, {3227, 193}, {3920, 551},
    {4528, 629}, {4949, 140}, {5840, 752}, {5990, 530}, {6612, 677}}};
constexpr std::array<eng::Vec2, 17> kBambooTrees = {{
    {206, 302}, {93, 688}, {323, 1019}, {781, 502}, {993, 831}, {1283, 683}, {1892, 539}, {2164, 744}, {2819, 927},
    {5857, 940}, {6159, 866}, {7087, -208}, {7409, 838}, {7714, 697}, {7593, 168}, {8107, 123}, {8322, 3}}};
constexpr std::array<eng::Vec2, 22> kCoconutTrees = {{
    {2743, 113}, {2716, 395}, {3199, 519}, {3466, 387}, {3395, 102}, {3614, 102}, {3418, 1057}, {3882, 920},
    {3530, -124}, {3748, -127}, {4260, 172}, {4762, -5}, {5117, 102}, {5212, 521}, {5990, 661}, {6754, 603},
    {7110, 542}, {7146, 84}, {6852, -10}, {6698, -204}, {7450, 322}, {7751, -40}}};
constexpr std::array<eng::Vec2, 12> kStreetLights = {{
    {1130, -140}, {1447, 132}, {1765, 255}, {2073, 532}, {2737, 821}, {3072, 919},
    {6488, 987}, {6802, 864}, {7177, 851}, {7443, 566}, {7736, 393}, {7922, 70}}};
constexpr std::size_t kFirstMirroredLight = 6;  // lights 7 to 12 face the other way

std::shared_ptr<eng::Sprite> OnMap(eng::ScrollView& map, const std::string& file, eng::Vec2 at, int z,
                                   eng::Vec2 anchor = {0.5f, 0.5f}) {
    auto sprite = createSprite(nullptr, file, at, z);
    sprite->set_anchor(anchor);
    map.add_to_content(sprite, z);
    return sprite;
}

}  // namespace

bool LevelScreen::init() {
    if (!TouchLockLayer::init()) return false;
    // The ad request waits a second, and the screen counts as busy until then.
    run_action(act::seq(act::delay(1.0), act::call([] { demoClass::LoadBannerAndInterstitialInit(); })));
    for (std::size_t k = 0; k < names_.size(); ++k) names_[k] = CountryNames[k];

    home_ = createSprite(this, "HomeBtn.png", {51, 943 + mrYMaxGap}, 5);

    // The view is the design box; its inner width puts the left end of the scroll range at
    // kRightEnd exactly (640 - 8422.0908203125 is exact in single precision).
    const eng::Size design{640, kMapHeight};
    map_ = eng::ScrollView::create(design, eng::ScrollDirection::horizontal);
    map_->set_touch_enabled(false);
    map_->set_bounce_enabled(false);
    map_->set_clipping_enabled(false);  // the map fills the screen's side margins too
    map_->set_inner_size({design.width - kRightEnd, kMapHeight});
    map_->set_content_offset({kLeftEnd, 0});
    map_->content()->set_name("map");
    add_child(map_, 0);

    buildSegments();
    buildBuildingsAndFlags();
    buildTrees();
    buildLights();
    buildHelicopter();
    listen();
    return true;
}

float LevelScreen::MapX() const { return map_->content_offset().x; }

// Water and overlay segments side by side from x = 0, anchored at their left middle; each
// starts where the water before it ends, so the map is as long as the water pictures.
void LevelScreen::buildSegments() {
    float x = 0;
    for (int k = 1; k <= kCountries; ++k) {
        auto water = OnMap(*map_, StoreKey("Lvl_Water_%d.jpg", k), {x, kGround}, 1, {0, 0.5f});
        OnMap(*map_, StoreKey("Lvl_bg_%d.png", k), {x, kGround}, k == 1 ? 1 : 2, {0, 0.5f});
        x += water->content_size().width;
    }
}

// A building per country, and a pole whose flag (the country's skeleton, mirrored and small)
// waves behind it.
void LevelScreen::buildBuildingsAndFlags() {
    for (std::size_t k = 0; k < buildings_.size(); ++k) {
        buildings_[k] = OnMap(*map_, StoreKey("Lvl_Building_%d.png", static_cast<int>(k) + 1), kBuildings[k], 3);
        poles_[k] = OnMap(*map_, "Lvl_Flag_Dandi.png", kFlagPoles[k], 3);
        const std::string name(names_[k]);
        auto flag = eng::SkeletonAnimation::create(name + ".json", name + ".atlas", 1.0f);
        if (!flag) continue;
        flag->set_position(25, 134);
        flag->set_scale(-0.25f, 0.25f);
        flag->set_animation(1, "animation", true);
        poles_[k]->add_child(flag, -1);
    }
}

void LevelScreen::buildTrees() {
    for (eng::Vec2 at : kBambooTrees) OnMap(*map_, "Lvl_BanboTree.png", at, 3, {0.5f, 0});
    for (eng::Vec2 at : kCoconutTrees) OnMap(*map_, "Lvl_CoconutTree.png", at, 2, {0.5f, 0});
}

// Each light's glow blinks after its own wait of 2 to 5 s, drawn once here.
void LevelScreen::buildLights() {
    for (std::size_t k = 0; k < kStreetLights.size(); ++k) {
        auto light = OnMap(*map_, "Lvl_Light_1.png", kStreetLights[k], 3, {0.5f, 0});
        if (k >= kFirstMirroredLight) light->set_scale_x(-1);
        const eng::Size size = light->content_size();
        auto glow = createSprite(light.get(), "Lvl_Light_2.png", {size.width - 60, size.height - 10}, -1);
        glow->set_anchor({0, 1});
        glow->set_opacity(0);
        const double wait = 2 + (GameRandom().crand().next() & 3);
        glow->run_action(act::repeat_forever(act::seq(act::delay(wait), act::fade_in(0.2), act::fade_out(0.2))));
    }
}

// The helicopter hovers up and down; its fan node is invisible and flattened, and carries two
// crossed blades that turn once a second.
void LevelScreen::buildHelicopter() {
    auto helicopter = OnMap(*map_, "Lvl_Helicopter.png", {4509, 227}, 5);
    helicopter->run_action(act::repeat_forever(act::seq(act::move_by(5, {0, 50}), act::move_by(5, {0, -50}))));
    auto fan = createSprite(helicopter.get(), "Lvl_HelicopterFan.png", {187, 133}, 2);
    fan->set_opacity(0);
    fan->set_scale_y(0.4f);
    const eng::Size size = fan->content_size();
    for (float turn : {0.0f, 90.0f}) {
        auto blade = createSprite(fan.get(), "Lvl_HelicopterFan.png", {size.width / 2, size.height / 2}, 2);
        blade->set_scale_y(2.6f);
        blade->set_rotation(turn);
        blade->run_action(act::repeat_forever(act::rotate_by(1, 360)));
    }
}

void LevelScreen::listen() {
    eng::TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const eng::Touch& t) {
        touch_point_ = to_node_space(t.location);
        if (!IsTouchLocked()) touch_start_point_ = touch_point_;
        return true;
    };
    listener.on_moved = [this](const eng::Touch& t) {
        const eng::Vec2 point = to_node_space(t.location);
        const float dx = point.x - touch_point_.x;
        touch_point_ = point;
        if (!IsTouchLocked()) scrollBy(dx);
    };
    listener.on_ended = [this](const eng::Touch& t) {
        touch_point_ = to_node_space(t.location);
        ENG_LOG("LevelScreen", "LevelScreen - Vec2(%.0f,%.0f);", static_cast<double>(touch_point_.x),
                static_cast<double>(touch_point_.y));
        if (!IsTouchLocked()) tapped(touch_point_);
    };
    listener.on_cancelled = [this](const eng::Touch& t) { touch_point_ = to_node_space(t.location); };
    add_touch_listener(std::move(listener));
}

void LevelScreen::scrollBy(float dx) {
    const float x = MapX() + dx;
    map_->set_content_offset({x, 0});
    ENG_LOG("LevelScreen", "LayerPos = %f", static_cast<double>(MapX()));
    if (x >= kLeftEnd) snapTo(kLeftEnd - mrXMaxGap);
    if (x <= kRightEnd) snapTo(kRightEnd + mrXMaxGap);
}

// A zero-length move: it lands on the next frame, after the drag's own offset.
void LevelScreen::snapTo(float x) {
    eng::Node* content = map_->content();
    content->run_action(act::ease_elastic_in(act::move_to(0, {x, content->position().y}), 0.3));
}

void LevelScreen::tapped(eng::Vec2 point) {
    const eng::Vec2 d = point - touch_start_point_;
    const bool tap = std::sqrt(d.x * d.x + d.y * d.y) <= kTapDistance;
    if (!tap) return;
    if (IsTapped(home_.get(), this, point)) {
        TapEffect(home_.get(), true);
        Disable_Touch();
        home_->run_action(act::seq(act::delay(0.2), act::call([this] { remove_from_parent(); })));
        return;
    }
    // Building 0 (the first country) has nothing before it to show.
    for (std::size_t k = 1; k < buildings_.size(); ++k) {
        if (!IsTapped(buildings_[k].get(), this, point)) continue;
        if (auto info = LevelUnlockItemInfo::create()) {
            add_child(info, 100);
            info->ShowItemUnlockPopup(static_cast<int>(k));
        }
    }
}
