// A screen of another colour depth for a test's scope.
#include <testkit/ScreenDepth.h>

#include <platform/ScreenDepth.h>

namespace testkit {

ScopedScreenDepth::ScopedScreenDepth(int bits)
    : m_previous(gdi::ScreenBitsPerPixel())
{
    gdi::SetScreenBitsPerPixel(bits);
}

ScopedScreenDepth::~ScopedScreenDepth()
{
    gdi::SetScreenBitsPerPixel(m_previous);
}

} // namespace testkit
