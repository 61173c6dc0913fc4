// The whole global block of a packed DIB, for checking that an export left the caller's DIB as it was.
#pragma once

#include <pravane/kernel/Guards.h>

#include <cstddef>
#include <vector>

inline std::vector<std::byte> DibBytes(HGLOBAL dib)
{
    const kernel::GlobalLockGuard lock(dib);
    const auto* first = static_cast<const std::byte*>(lock.Get());
    return { first, first + GlobalSize(dib) };
}
