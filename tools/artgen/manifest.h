#pragma once
// The placeholder art manifest: what images exist, how big, in which colour, drawn how.
//
// Format (the same text is documented at the top of assets/manifest.txt):
//   <name> [<first>..<last>] <width> <height> <#rrggbb | #rrggbbaa> [<look>]
// A name holding one "%d" needs a range and stands for one image per integer first..last
// (inclusive); a name without "%d" takes no range. No picture shows its name.
//
// The look word is a shape or a kind:
// - A shape ("hair", "top", "dress", ... kShapes) is that silhouette, filling the picture and
//   transparent around it: the character layers of the rooms are drawn this way, so that a
//   dressed model reads as dressed. The integer of a range picks the item's look: garments and
//   accessories shift the colour's hue and take a pattern (plain, stripes, dots, checks) by it,
//   skin (body, arms, hand, face) only its shade. A shape word may end in "@DX" or "@DX,DY": the
//   silhouette is drawn moved by that many pixels (x right, y up), for a layer whose position is
//   off the body's centre line.
// - A kind (kKinds), alone or as "kind:ARG": "plain" (the default without a look word: a soft
//   shaded box, for art the game writes its own text on), "button" / "button:Caption" (rounded
//   and shaded, with its word), "icon:NAME" (a round button with an icon of kIcons), "glyph:NAME"
//   (the icon alone, transparent around it), "panel" / "panel:Title" (a framed panel),
//   "title:Caption" (a headline word), "backdrop" / "backdrop:PATTERN" (a soft gradient filling
//   the picture, with a pattern of kPatterns), "flag:h-RRGGBB-RRGGBB..." or "flag:v-..." (stripes,
//   across or upright, in those colours), "glow", "rays", "bar", "knob", "dim" (flat, for a
//   dimming sheet), "door", "figure", "avatar", "wheel", "landmark", "tree" and "palm". In a
//   caption "_" stands for a blank.
// Names are plain file names without spaces; ".jpg" names are written as JPEG, all others as
// PNG. '#' at the start of a line (after blanks) makes it a comment. Sizes are 1..4096 pixels. A
// later line for a name already given replaces the earlier one (reported as a warning).
//
// Header-only so the generator and the tests read the manifest with the same code.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace artgen {

struct ManifestImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    int line = 0;  // where it was declared
    std::string shape;  // a silhouette of kShapes; empty: a kind's look
    std::string kind = "plain";  // of kKinds, when there is no shape
    std::string arg;             // the kind's caption (blanks restored), icon, pattern or stripes
    int shape_dx = 0, shape_dy = 0;  // pixels, x right, y up
    int index = 0;      // the integer of a range, 0 without one
    [[nodiscard]] bool jpeg() const { return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0; }
};

struct Manifest {
    std::vector<ManifestImage> images;  // in declaration order, names unique
    std::vector<std::string> errors;    // lines that were refused
    std::vector<std::string> warnings;  // names given twice
};

// The silhouettes the generator can draw (tools/artgen/shapes.h), by the layer they dress.
inline constexpr const char* kShapes[] = {
    "body", "arms", "hand", "face",                                     // skin
    "hair", "top", "skirt", "dress", "trousers", "shoes", "scarf",      // hair and garments
    "necklace", "earrings", "bangles", "purse", "goggles", "watch", "bouquet", "crown", "tikka", "bindi",
    "lips", "eyes", "brows", "lashes", "shadow", "blush",               // makeup
};

// The kinds of picture that are no silhouette, and what their argument names.
inline constexpr const char* kKinds[] = {
    "plain", "button", "icon", "glyph", "panel", "title", "backdrop", "flag", "glow", "rays",
    "bar", "knob", "dim", "door", "figure", "avatar", "wheel", "landmark", "tree", "palm",
};
inline constexpr const char* kIcons[] = {
    "gear", "diamond", "key", "close", "lock", "camera", "share", "home", "left", "right", "plus",
    "trophy", "chest", "wheel", "video", "clock", "gift", "star", "check", "heart", "hand", "pointer",
    "lipstick", "dress", "eye", "level", "flag", "helicopter", "lamp", "again", "pencil",
};
inline constexpr const char* kPatterns[] = {"plain", "dots", "stripes", "diamonds", "waves", "stars", "hearts", "grid"};

template <std::size_t N>
[[nodiscard]] inline bool one_of(const char* const (&words)[N], const std::string& word) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

[[nodiscard]] inline bool is_shape(const std::string& word) { return one_of(kShapes, word); }

inline constexpr long long kMaxOffset = 4096;

namespace detail {

inline bool parse_int(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 9) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

inline bool parse_signed(const std::string& s, int& out) {
    long long v = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!parse_int(negative ? s.substr(1) : s, v) || v > kMaxOffset) return false;
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// "dress", "dress@12" or "dress@12,-4" into the image's shape and offset.
inline bool parse_shape(const std::string& word, ManifestImage& img) {
    const auto at = word.find('@');
    img.shape = word.substr(0, at);
    if (!is_shape(img.shape)) return false;
    if (at == std::string::npos) return true;
    const std::string offset = word.substr(at + 1);
    const auto comma = offset.find(',');
    return parse_signed(offset.substr(0, comma), img.shape_dx) &&
           (comma == std::string::npos || parse_signed(offset.substr(comma + 1), img.shape_dy));
}

inline bool is_hex_colour(const std::string& s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// "h-ff9933-ffffff-138808": the direction, then two to eight stripe colours.
inline bool valid_stripes(const std::string& arg) {
    if (arg.size() < 2 || (arg[0] != 'h' && arg[0] != 'v') || arg[1] != '-') return false;
    int colours = 0;
    for (std::size_t at = 2; at <= arg.size(); ++colours) {
        const auto dash = std::min(arg.find('-', at), arg.size());
        if (!is_hex_colour(arg.substr(at, dash - at))) return false;
        at = dash + 1;
    }
    return colours >= 2 && colours <= 8;
}

// "button", "button:Play_now", "icon:gear", ... into the image's kind and argument.
inline bool parse_kind(const std::string& word, ManifestImage& img) {
    const auto colon = word.find(':');
    img.kind = word.substr(0, colon);
    img.arg = colon == std::string::npos ? std::string() : word.substr(colon + 1);
    if (!one_of(kKinds, img.kind) || (colon != std::string::npos && img.arg.empty())) return false;
    const std::string& k = img.kind;
    if (k == "icon" || k == "glyph") return one_of(kIcons, img.arg);
    if (k == "backdrop") return img.arg.empty() || one_of(kPatterns, img.arg);
    if (k == "flag") return valid_stripes(img.arg);
    if (k == "button" || k == "panel" || k == "title") {
        for (char& c : img.arg)
            if (c == '_') c = ' ';
        return k != "title" || !img.arg.empty();
    }
    return img.arg.empty();  // the other kinds take no argument
}

inline bool parse_colour(const std::string& s, ManifestImage& img) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < s.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        parts[(i - 1) / 2] = static_cast<std::uint8_t>(v);
    }
    img.r = parts[0], img.g = parts[1], img.b = parts[2], img.a = parts[3];
    return true;
}

}  // namespace detail

inline constexpr int kMaxImageSide = 4096;
inline constexpr long long kMaxRange = 10000;

[[nodiscard]] inline Manifest parse_manifest(const std::string& text) {
    Manifest m;
    std::map<std::string, std::size_t> seen;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto refuse = [&](const std::string& why) { m.errors.push_back("line " + std::to_string(number) + ": " + why); };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& name = w[0];
        const auto pct = name.find("%d");
        const bool pattern = pct != std::string::npos;
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
            refuse("\"" + name + "\" is not a plain file name");
            continue;
        }
        if (pattern && name.find("%d", pct + 2) != std::string::npos) {
            refuse("\"" + name + "\" holds more than one %d");
            continue;
        }
        const std::size_t base = pattern ? 5u : 4u;
        if (w.size() != base && w.size() != base + 1) {
            refuse(pattern ? "expected: name first..last width height #colour [shape or kind]"
                           : "expected: name width height #colour [shape or kind]");
            continue;
        }
        ManifestImage img;
        if (w.size() == base + 1 && !detail::parse_shape(w[base], img)) {
            img.shape.clear();
            img.shape_dx = img.shape_dy = 0;
            if (!detail::parse_kind(w[base], img)) {
                refuse("bad shape or kind \"" + w[base] + "\"");
                continue;
            }
        }
        long long first = 0, last = 0;
        if (pattern) {
            const auto dots = w[1].find("..");
            if (dots == std::string::npos || !detail::parse_int(w[1].substr(0, dots), first) ||
                !detail::parse_int(w[1].substr(dots + 2), last) || last < first || last - first >= kMaxRange) {
                refuse("bad range \"" + w[1] + "\"");
                continue;
            }
        }
        const std::size_t at = pattern ? 2 : 1;
        long long width = 0, height = 0;
        if (!detail::parse_int(w[at], width) || !detail::parse_int(w[at + 1], height) || width < 1 || height < 1 ||
            width > kMaxImageSide || height > kMaxImageSide) {
            refuse("bad size \"" + w[at] + " " + w[at + 1] + "\"");
            continue;
        }
        if (!detail::parse_colour(w[at + 2], img)) {
            refuse("bad colour \"" + w[at + 2] + "\"");
            continue;
        }
        img.width = static_cast<int>(width);
        img.height = static_cast<int>(height);
        img.line = number;
        for (long long i = first; i <= last; ++i) {
            img.index = static_cast<int>(i);
            img.name = pattern ? name.substr(0, pct) + std::to_string(i) + name.substr(pct + 2) : name;
            if (auto it = seen.find(img.name); it != seen.end()) {
                m.warnings.push_back("line " + std::to_string(number) + ": \"" + img.name + "\" replaces line " +
                                     std::to_string(m.images[it->second].line));
                m.images[it->second] = img;
            } else {
                seen.emplace(img.name, m.images.size());
                m.images.push_back(img);
            }
        }
    }
    return m;
}

// Adds the pictures of `part` (read from `file`) to `all`: the art pack is one manifest.txt plus
// one file per screen group in manifest.d/, read in order, and a later file's line for a name
// replaces an earlier file's (with a warning, as within one file). Errors and warnings are
// prefixed with the file they come from.
inline void merge_manifest(Manifest& all, const Manifest& part, const std::string& file) {
    for (const auto& e : part.errors) all.errors.push_back(file + ": " + e);
    for (const auto& w : part.warnings) all.warnings.push_back(file + ": " + w);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < all.images.size(); ++i) at.emplace(all.images[i].name, i);
    for (const auto& img : part.images) {
        if (const auto it = at.find(img.name); it != at.end()) {
            all.warnings.push_back(file + ": line " + std::to_string(img.line) + ": \"" + img.name +
                                   "\" replaces an earlier file's line " + std::to_string(all.images[it->second].line));
            all.images[it->second] = img;
        } else {
            at.emplace(img.name, all.images.size());
            all.images.push_back(img);
        }
    }
}

}  // namespace artgen
