// The contest side of the theme room: the opponent's model and the score calls.
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "game/progress/contest_random.h"
#include "game/contest/opponent_outfit.h"
#include "game/contest/score_rule.h"
#include "game/room/theme_room.h"
#include "game/shell/globals.h"
#include "game/shell/ui_helpers.h"

// Hands the outfit draw the theme's item counts, the level locks, a random source and the model,
// then turns each layer it returns into a sprite on the node, in the order returned.
void ThemeRoom::CreateOpponentCharacter() {
    if (!OpponentCharacterNode) {
        ENG_WARN("Contest", "%s: no opponent character node to dress", kind());
        return;
    }
    const room::ThemeRecord& theme = Theme();
    contest::OutfitSources sources;
    sources.item_count = [&theme](int id) {
        const room::CategoryRecord* category = theme.category(id);
        return category ? category->item_count : 0;
    };
    // Reads the stored flags that setMainPanelLockIndex wrote at room entry, so it must have run
    // first.
    sources.unlocked = [this](int id) { return isMainPanelUnlocked(id); };
    sources.random = &contest::ContestRandom;
    sources.model = WhichModel;

    eng::Layer& node = *OpponentCharacterNode;
    for (const contest::OpponentLayer& layer : contest::DrawOpponentOutfit(theme.theme_id, sources)) {
        auto sprite = createSprite(&node, layer.file, layer.position, 1);
        sprite->set_anchor(layer.anchor);
        sprite->set_scale(layer.scale);
        sprite->set_tag(layer.tag);
        sprite->set_name(layer.name);
        // Keeps the first sprite alone, so the order of the drawn layers matters; a member already
        // set is not replaced.
        if (!OpponentLowerBody) OpponentLowerBody = sprite;
    }
    node.set_opacity(0);
    // A later reveal has to raise the children's opacity as well as the node's.
    for (const auto& child : node.children()) child->set_opacity(0);
}

void ThemeRoom::CountPlayerResult(int side, const eng::NodeRef<eng::Node>& layer) {
    eng::Node* character = side == contest::kPlayerSide     ? CharacterNode.get()
                           : side == contest::kOpponentSide ? OpponentCharacterNode.get()
                                                            : nullptr;
    // Side 3, say, would pick the opponent's label here, but its character is null and the next
    // check returns.
    eng::Label* label = side == contest::kPlayerSide ? PlayerScoreLabel.get() : OpponentScoreLabel.get();
    if (!character) return;
    // A handle of the other side's model is a caller's fault: no score for it.
    if (eng::Node* l = layer.get(); l && l->parent() != character) {
        ENG_WARN("Contest", "%s: side %d scored a layer of another model", kind(), side);
        return;
    }
    // A handle whose node is gone skips the parent test and still arrives here.
    contest::ScoreLayer(*this, layer, label);
}
