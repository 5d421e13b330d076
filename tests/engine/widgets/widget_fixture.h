#pragma once
// Widgets on a running scene whose search path holds small pictures of known sizes.
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/button.h"
#include "tests/engine/graphics/image_fixture.h"

struct WidgetFixture : ImageFixture {
    // (action tag, phase) of every button event, in order.
    std::vector<std::pair<int, eng::TouchPhase>> events;

    // A button of `file` at `at` in `parent` whose events land in `events`.
    std::shared_ptr<eng::Button> add_button(eng::Node* parent, const std::string& file, eng::Vec2 at, int action_tag) {
        auto b = eng::Button::create(file, file, file);
        b->set_action_tag(action_tag);
        b->set_position(at);
        b->set_touch_callback([this](eng::Button* sender, eng::TouchPhase phase) {
            events.emplace_back(sender->action_tag(), phase);
        });
        parent->add_child(b);
        return b;
    }

    void drag(std::initializer_list<eng::Vec2> points, int id = 0) {
        auto it = points.begin();
        engine.touch_down(id, *it);
        for (++it; it != points.end(); ++it) engine.touch_move(id, *it);
    }
};
