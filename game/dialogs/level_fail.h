#pragma once
// The loss result: the win result's shape without cup, bar, level-up or key. One box of 25
// diamonds, the same 500-diamond video; it counts the finished contest and breaks the win
// streak, and changes neither level nor country.
#include <memory>

#include "game/dialogs/contest_result.h"

class LevelFail : public ContestResult {
public:
    LevelFail();
    [[nodiscard]] static std::shared_ptr<LevelFail> create() { return make<LevelFail>(); }
    void CompleteAction() override;
};
