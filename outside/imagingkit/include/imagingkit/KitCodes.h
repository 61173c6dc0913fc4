// The imaging kit's results: 0 for success, else one of these negative codes. jvimage32 holds
// their texts; the kit only reports them.
#pragma once

#include <pravane/kernel/ExportBoundary.h>

namespace imagingkit {

enum KitCode : int {
    kOk = 0,
    kOutOfRange = -1, // "Value(s) out of range"
    kReceivingImage = -2, // a transferred image that is not a sound DIB
    kDiskFull = -3,
    kCannotOpenFile = -4,
    kInvalidData = -5,
    kUnreadableTiff = -6,
    kUnsupportedTiffBits = -8,
    kUnsupportedCompression = -9,
    kCannotCreateFile = -10,
    kInvalidFiletype = -11,
    kCompressedDib = -12, // the form cannot be worked on in place
    kNoMemory = -14,
    kUnreadablePcx = -16,
    kUnreadableGif = -17,
    kUnreadableTarga = -25,
    kBitsNotSupported = -26,
    kUnreadableBmp = -27,
    kCannotLock = -40,
    kBadImageBuffer = -42,
    kUnreadableJpeg = -43,
    kNotSupported = -50, // also a memory source that starts no global block
    kNoSourceManager = -55, // the acquisition source manager is missing or did not open
    kNoDataSource = -56,
    kAcquisitionError = -57,
    kScanCancelled = -60,
    kAcquisitionBusy = -61,
    kUnreadablePng = -63,
};

// What a call answers when the standard library throws inside it: -14 when memory runs out;
// any other failure (a length past a container's reach) is data the call cannot work with.
inline constexpr kernel::ThrownCodes<int> kThrownCodes { kNoMemory, kInvalidData };

} // namespace imagingkit
