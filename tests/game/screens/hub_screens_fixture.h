#pragma once
// The hub's screens on a launched game: the hub is the running scene, and a screen is opened on
// it as `open NAME` (and the hub's buttons) open it, through the game's opener table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/label.h"
#include "game/layer_openers.h"
#include "game/shell/store.h"
#include "tests/game/screens/game_fixture.h"

class HubScreensTest : public GameFixture {
protected:
    // A new process on the same store, on the hub. The hub's own arrival decisions are taken
    // out of the way ("Startfirst" true: no daily tasks open over the screen under test).
    void to_hub(int width_px = 640, int height_px = 1136) {
        launch(width_px, height_px);
        setUDbool("Startfirst", true);
        LoadingScreen::RedirectView(SceneTarget::Hub, false);
        run(0.5);
        ASSERT_EQ(root_kind(), "StartScreen");
    }
    // Opens the layer of that class on the hub and gives it back (nullptr when it did not open).
    template <class L>
    L* open(const char* name) {
        EXPECT_EQ(OpenLayerByName(scene(), name), "");
        return newest_child<L>(root());
    }
    template <class L>
    static L* newest_child(eng::Node* parent) {
        if (!parent) return nullptr;
        const auto& children = parent->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* layer = dynamic_cast<L*>(it->get())) return layer;
        return nullptr;
    }
    // Every label text under the node, in tree order.
    static void texts(const eng::Node& node, std::vector<std::string>& out) {
        if (const auto* label = dynamic_cast<const eng::Label*>(&node)) out.push_back(label->text());
        for (const auto& child : node.children()) texts(*child, out);
    }
    static std::vector<std::string> texts(const eng::Node& node) {
        std::vector<std::string> out;
        texts(node, out);
        return out;
    }
};
