// The SANE source's own dialog, shown when the application asks for the source's interface:
// the device, the mode and the resolution, then Scan or Cancel.
#pragma once

#include <twain/TwainProtocol.h>

#include <functional>
#include <string>

namespace sanesource {

struct ScanChoices {
    std::string device; // the product name shown
    TW_UINT16 pixelType = TWPT_RGB;
    double dotsPerInch = 100;
};

// Applies the choices to the device: empty when taken, else the reason shown to the user.
using ApplyChoices = std::function<std::string(const ScanChoices&)>;

// True when the user chose Scan and the choices were applied; false on Cancel.
bool RunScanDialog(HWND parent, ScanChoices& choices, const ApplyChoices& apply);

} // namespace sanesource
