#pragma once
// The name plate under an avatar picture on the match and versus screens: the text in
// "Alfredo_Heavy.ttf" size 30, white, tag 1, at (72, -23) in the avatar, in a 182 x 50 box
// that shrinks the text to fit, centred horizontally.
#include <memory>
#include <string>

namespace eng {
class Label;
class Node;
}  // namespace eng

std::shared_ptr<eng::Label> AddAvatarName(eng::Node* avatar, const std::string& name);

// "Avtar_Icon%d.png" for an avatar number; a number outside 1..12 shows avatar 1 (logged), so
// a damaged store value never names a picture the pack lacks.
[[nodiscard]] std::string AvatarIconFile(int avatar);
// The opponent's picture from the stored "OpponentAvtar". 0 is an opponent never drawn (the
// contest entered without the match screen): avatar 0, which has no picture, not the player's
// default; a number outside 0..12 shows avatar 0 too (logged).
[[nodiscard]] std::string OpponentAvatarFile(int avatar);
