// The styled text line library's module and its strings.
#include "LibraryResources.h"

#include <pravane/kernel/Modules.h>
#include <win32/Resources.h>

#include <array>

namespace textline {

HINSTANCE LibraryInstance()
{
    static const HINSTANCE module = kernel::ThisModule();
    return module;
}

std::string LoadLibraryString(UINT id)
{
    std::array<char, 256> text {};
    const int length = LoadStringA(LibraryInstance(), id, text.data(), static_cast<int>(text.size()));
    return length > 0 ? std::string(text.data(), static_cast<size_t>(length)) : std::string();
}

} // namespace textline
