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
