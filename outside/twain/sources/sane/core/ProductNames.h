// The product names the SANE source gives its devices.
#pragma once

#include <string>
#include <vector>

namespace sanesource {

struct DeviceLabel {
    std::string name; // the device name the backend opens, e.g. "test:0"
    std::string model;
};

// The longest product name: the protocol's 34-byte field with its terminator.
constexpr size_t kMaxProductName = 33;

// One product name per device, in order: the device name, a blank and the model, cut to
// kMaxProductName characters. Names that the cut makes equal to an earlier one end in "~N"
// (N counting from 2) in place of their last characters, so every name opens one device.
std::vector<std::string> ProductNames(const std::vector<DeviceLabel>& devices);

} // namespace sanesource
