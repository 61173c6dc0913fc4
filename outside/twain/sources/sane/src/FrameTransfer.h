// A started frame read to its end and made into a packed DIB in a global block, for the native
// transfer.
#pragma once

#include "FrameDib.h"
#include "SaneDevice.h"

#include <win32/WinTypes.h>

#include <sane/sane.h>

namespace sanesource {

struct FrameTransfer {
    // The device's status when reading failed (SANE_STATUS_CANCELLED for a cancel), or
    // SANE_STATUS_NO_MEM when the block could not be had.
    SANE_Status status = SANE_STATUS_GOOD;
    HGLOBAL dib = nullptr; // the caller's; null, with a good status, when the data make no picture
    FrameParameters parameters;
    DibLayout layout;
};

// Reads the started frame and makes its DIB, with the device's resolution in the header. A
// frame whose lines are known goes line by line into a block planned for them; others are read
// whole first.
FrameTransfer TransferFrame(SaneDevice& device);

} // namespace sanesource
