// Named envelopes: control points over a square of 390 units, clockwise from the top-left
// corner; the replay fits each to its target.
#include "Envelopes.h"

#include <array>
#include <optional>

namespace mftool {

namespace {

struct Named {
    tools::EnvelopeShape shape;
    std::array<POINT, 12> points;
};

constexpr Named kEnvelopes[] = {
    // Both long sides bowed upwards.
    { tools::EnvelopeShape::Arch,
        { { { 0, 60 }, { 130, -20 }, { 260, -20 }, { 390, 60 }, { 390, 190 }, { 390, 320 }, { 390, 390 },
            { 260, 310 }, { 130, 310 }, { 0, 390 }, { 0, 320 }, { 0, 190 } } } },
    // The top bowed up and the bottom down.
    { tools::EnvelopeShape::Bulge,
        { { { 0, 60 }, { 130, -20 }, { 260, -20 }, { 390, 60 }, { 390, 160 }, { 390, 230 }, { 390, 330 },
            { 260, 410 }, { 130, 410 }, { 0, 330 }, { 0, 230 }, { 0, 160 } } } },
    // Both long sides as one wave.
    { tools::EnvelopeShape::Wave,
        { { { 0, 40 }, { 130, -40 }, { 260, 80 }, { 390, 0 }, { 390, 130 }, { 390, 260 }, { 390, 350 },
            { 260, 430 }, { 130, 310 }, { 0, 390 }, { 0, 260 }, { 0, 130 } } } },
    { tools::EnvelopeShape::Rectangle,
        { { { 0, 0 }, { 130, 0 }, { 260, 0 }, { 390, 0 }, { 390, 130 }, { 390, 260 }, { 390, 390 },
            { 260, 390 }, { 130, 390 }, { 0, 390 }, { 0, 260 }, { 0, 130 } } } },
};

} // namespace

std::unique_ptr<DShape> EnvelopeNamed(const std::string& name)
{
    const std::optional<tools::EnvelopeShape> shape = tools::EnvelopeShapeNamed(name);
    for (const Named& e : kEnvelopes) {
        if (shape == e.shape) {
            std::array<POINT, 12> points = e.points;
            return std::make_unique<DShapeSpline>(points.data());
        }
    }
    return nullptr;
}

} // namespace mftool
