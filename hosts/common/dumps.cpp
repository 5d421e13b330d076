/*
 * Turns a node tree, a key-value store and a tree's drawing order into plain data that can be
 * printed or compared. dump_tree recurses through dump_node, which asks shown_image whether a node
 * stands for a picture before falling back to its text. drawing_order flattens the tree with walk
 * and then sorts it by pass. The tree and the store are only read.
 */
#include "hosts/common/dumps.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/node.h"
#include "engine/graphics/label.h"
#include "engine/graphics/sprite.h"
#include "engine/services/key_value_store.h"

namespace hosts {
namespace {

// Nodes built of pictures (buttons, sliders, progress bars) describe themselves by an image
// file name.
bool names_image_file(std::string_view s) {
    // The name must be longer than the extension, so ".png" alone does not count. Only these
    // spellings match; mixed case such as ".Png" does not.
    for (const std::string_view ext : {".png", ".jpg", ".jpeg", ".PNG", ".JPG"})
        if (s.size() > ext.size() && s.ends_with(ext)) return true;
    return false;
}

// Quotes text for a one-line dump: backslash, quote and control characters are escaped.
std::string quote_text(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string num(float v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 stays 0.5, 100000 stays 100000
    // and 1000000 becomes 1e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}


// Writes a node before its children, two spaces deeper per level. A line has an image or a text
// field, never both, and neither when the node describes itself as empty.
void dump_node(const eng::Node& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.kind();
    out += " name=" + quote_text(node.name());
    out += " tag=" + std::to_string(node.tag());
    out += " z=" + std::to_string(node.local_z());
    out += " pos=(" + num(node.position().x) + "," + num(node.position().y) + ")";
    out += " scale=(" + num(node.scale_x()) + "," + num(node.scale_y()) + ")";
    out += " rot=" + num(node.rotation());
    out += " opacity=" + std::to_string(node.opacity());
    out += " visible=" + std::string(node.visible() ? "1" : "0");
    if (const auto image = shown_image(node)) out += " image=" + quote_text(*image);
    else if (const std::string shown = node.describe(); !shown.empty()) out += " text=" + quote_text(shown);
    out += '\n';
    for (const auto& child : node.children()) dump_node(*child, depth + 1, out);
}

}  // namespace

std::optional<std::string> shown_image(const eng::Node& node) {
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node))
        return sprite->file().empty() ? std::nullopt : std::optional(sprite->file());
    // Tested before the description, so a label that reads "a.png" is not taken for a picture.
    if (dynamic_cast<const eng::Label*>(&node)) return std::nullopt;  // text, whatever it says
    std::string described = node.describe();
    if (!names_image_file(described)) return std::nullopt;
    return described;
}


std::string dump_tree(const eng::Node& root) {
    std::string out;
    dump_node(root, 0, out);
    return out;
}

std::string dump_store(const eng::KeyValueStore& store) {
    std::string out;
    // One line per entry, in the order the store gives them: key, type name and value, separated
    // by tabs.
    for (const auto& [key, value] : store.entries()) {
        out += key;
        out += '\t';
        out += eng::store_type_name(value);
        out += '\t';
        out += eng::store_value_text(value);
        out += '\n';
    }
    return out;
}

namespace {
// Points into the tree without owning it, so the tree must outlive the list.
struct Drawn {
    const eng::Node* node;
    float pass;
};

void walk(const eng::Node& node, float parent_pass, std::vector<Drawn>& out) {
    // A global z of 0 means "as the parent": under a parent in pass 2, a child with 0 is drawn in
    // pass 2 and a child with -1 in pass -1.
    const float pass = node.global_z() != 0.0f ? node.global_z() : parent_pass;
    const auto& kids = node.children();
    std::size_t i = 0;
    // Relies on the children being sorted by local z, as it stops at the first one not below 0.
    // Children at -1, 0 and 5 give the order -1, the node itself, 0, 5.
    for (; i < kids.size() && kids[i]->local_z() < 0; ++i) walk(*kids[i], pass, out);
    out.push_back({&node, pass});
    for (; i < kids.size(); ++i) walk(*kids[i], pass, out);
}
}  // namespace

void drawing_order(const eng::Node& node, std::vector<const eng::Node*>& out) {
    // As the renderer draws: passes of global z in ascending order, each in walk order.
    std::vector<Drawn> drawn;
    walk(node, 0.0f, drawn);
    // The sort has to be stable to keep walk order within a pass: passes 0, 2, 0 come out as
    // first, third, second.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.pass < b.pass; });
    // Appends to `out`; what the caller already had there stays in front.
    for (const Drawn& d : drawn) out.push_back(d.node);
}

}  // namespace hosts
