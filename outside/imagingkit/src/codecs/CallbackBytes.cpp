// Growing a codec's file without throwing, for the C libraries' write callbacks.
#include "codecs/CallbackBytes.h"

#include <algorithm>
#include <exception>

namespace imagingkit {

bool GrowWithoutThrowing(std::vector<std::byte>& out, size_t size) noexcept
{
    try { // C-callback guard: the callers run inside C libraries' frames
        if (out.size() < size)
            out.resize(size);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AppendWithoutThrowing(std::vector<std::byte>& out, std::span<const std::byte> bytes) noexcept
{
    const size_t at = out.size();
    if (bytes.size() > out.max_size() - at || !GrowWithoutThrowing(out, at + bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

} // namespace imagingkit
