// The envelope names every picture tool takes.
#include <tools/EnvelopeNames.h>

namespace tools {

const char kEnvelopeNames[] = "rectangle, arch, wave or bulge";

std::optional<EnvelopeShape> EnvelopeShapeNamed(std::string_view name)
{
    constexpr struct {
        std::string_view name;
        EnvelopeShape shape;
    } kNames[] = {
        { "rectangle", EnvelopeShape::Rectangle },
        { "rect", EnvelopeShape::Rectangle }, // as tlinetool once spelled it
        { "arch", EnvelopeShape::Arch },
        { "wave", EnvelopeShape::Wave },
        { "bulge", EnvelopeShape::Bulge },
    };
    for (const auto& entry : kNames) {
        if (entry.name == name)
            return entry.shape;
    }
    return std::nullopt;
}

} // namespace tools
