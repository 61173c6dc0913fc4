// Plane captions and one-sided planes by base effect and mode.
#include "PlaneRoles.h"

#include "TextPropIds.h"

namespace textline {

namespace {

constexpr int kDiffusionMode = 7;

} // namespace

std::vector<UINT> PlaneCaptions(int base, int mode)
{
    const bool diffusion = mode == kDiffusionMode;
    std::vector<UINT> captions = { IDS_TLINE_PLANE_BACKGROUND, IDS_TLINE_PLANE_SYMBOL };
    switch (base) {
    case 1:
        captions.push_back(IDS_TLINE_PLANE_SHADOW);
        break;
    case 2:
        captions.push_back(diffusion ? IDS_TLINE_PLANE_DIFFUSE : IDS_TLINE_PLANE_LAYER);
        break;
    case 5:
        captions.push_back(IDS_TLINE_PLANE_DEPTH);
        break;
    case 6:
        captions.push_back(IDS_TLINE_PLANE_LAYER);
        break;
    case 7:
        captions.insert(captions.end(),
            { IDS_TLINE_PLANE_CUBE_FACE, IDS_TLINE_PLANE_SYMBOL_SIDE, IDS_TLINE_PLANE_CUBE_SIDE,
                IDS_TLINE_PLANE_SYMBOL_UPDOWN, IDS_TLINE_PLANE_CUBE_UPDOWN });
        break;
    case 8:
        captions.insert(captions.end(), { IDS_TLINE_PLANE_PERSPECTIVE_LINE, IDS_TLINE_PLANE_LAYER });
        break;
    case 9:
        captions.push_back(diffusion ? IDS_TLINE_PLANE_DIFFUSE1 : IDS_TLINE_PLANE_LAYER1);
        captions.push_back(diffusion ? IDS_TLINE_PLANE_DIFFUSE2 : IDS_TLINE_PLANE_LAYER2);
        break;
    default: // plain, rotated and slanted lines have the glyph alone
        break;
    }
    return captions;
}

std::optional<PlaneSide> OnlySideOf(int base, int mode, int plane)
{
    const bool diffusion = mode == kDiffusionMode;
    // The depth block's sides and the diffusion rings are drawn from the fill colour alone, the
    // perspective lines from the outline alone.
    if (plane == 2 && (base == 5 || (base == 2 && diffusion)))
        return PlaneSide::Fill;
    if (plane == 2 && base == 8)
        return PlaneSide::Outline;
    if ((plane == 2 || plane == 3) && base == 9 && diffusion)
        return PlaneSide::Fill;
    return std::nullopt;
}

} // namespace textline
