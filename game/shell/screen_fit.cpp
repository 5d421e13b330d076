#include "game/shell/screen_fit.h"

#include "engine/core/log.h"
#include "game/shell/globals.h"

namespace {

// The margin less 90 device pixels in scene units, unless that leaves less than nothing (or more
// than the margin): then the whole margin. With no margin it stays 0.
float edge_gap(float max_gap, float design, float screen) {
    float gap = 0.0f;
    // For a 640 x 1420 frame the margin is 142, and 142 - 90 * 1420 / 1420 leaves 52; at 640 x
    // 1200 it is 32, less than 90, so all 32 stay.
    if (max_gap != 0.0f) gap = max_gap - 90.0f * (design + 2.0f * max_gap) / screen;
    if (max_gap < gap || gap < 0.0f) gap = max_gap;
    return gap;
}

}  // namespace

ScreenFit ComputeScreenFit(eng::Size frame) {
    // Negated so that NaN is caught too.
    if (!(frame.width > 0.0f) || !(frame.height > 0.0f)) {
        ENG_WARN("main", "frame size %.0f x %.0f unusable: fitting to the design size", frame.width, frame.height);
        frame = kDesignSize;
    }
    const float w = frame.width, h = frame.height;
    ScreenFit fit;
    // At 640 x 1420 this is 1.25, so y shrinks to 0.8 and x stays 1; a value below 1 shrinks x
    // instead.
    const float r = (kDesignSize.width * h) / (kDesignSize.height * w);
    fit.xscale = r;
    if (r > 1.0f) {
        fit.yscale = 1.0f / r;
        fit.xscale = 1.0f;
    }
    fit.xmaxgap = kDesignSize.width * (1.0f / fit.xscale - 1.0f) * 0.5f;
    fit.ymaxgap = kDesignSize.height * (1.0f / fit.yscale - 1.0f) * 0.5f;
    fit.xgap = edge_gap(fit.xmaxgap, kDesignSize.width, w);
    fit.ygap = edge_gap(fit.ymaxgap, kDesignSize.height, h);
    return fit;
}

void ApplyScreenFit(eng::Size frame) {
    SCREEN_SIZE = frame;
    const ScreenFit fit = ComputeScreenFit(frame);
    mrXscale = fit.xscale;
    mrYscale = fit.yscale;
    mrXMaxGap = fit.xmaxgap;
    mrYMaxGap = fit.ymaxgap;
    mrXGap = fit.xgap;
    mrYGap = fit.ygap;
    // One value a line, each followed by what it is, so a launch log reads without this file.
    const struct {
        float value;
        const char* what;
    } lines[] = {
        {SCREEN_SIZE.width, "SCREEN_SIZE width, device pixels"},
        {SCREEN_SIZE.height, "SCREEN_SIZE height, device pixels"},
        {mrXscale, "mrXscale, scene roots' x scale"},
        {mrYscale, "mrYscale, scene roots' y scale"},
        {mrXMaxGap, "mrXMaxGap, side margin in scene units"},
        {mrXGap, "mrXGap, side margin less 90 device pixels"},
        {mrYMaxGap, "mrYMaxGap, top and bottom margin in scene units"},
        {mrYGap, "mrYGap, top and bottom margin less 90 device pixels"},
    };
    for (const auto& line : lines) ENG_LOG("main", "%f (%s)", static_cast<double>(line.value), line.what);
}
