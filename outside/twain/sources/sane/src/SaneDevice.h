// One open SANE device: its options by name, and its frames read whole.
#pragma once

#include "FrameDib.h"
#include "ProductNames.h"

#include <sane/sane.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sanesource {

// The devices the backends find, in their order; libsane is started on first use and stays
// started for the process.
std::vector<DeviceLabel> ListDevices();

// A frame read to its end: its parameters and the bytes that came. The bytes are kept
// uninitialised until read, since a page is large.
class ReadFrame {
public:
    FrameParameters parameters;

    std::span<const uint8_t> Data() const { return { m_bytes.get(), m_size }; }
    // Room for at least `count` more bytes after the data; false when it cannot be had.
    std::span<uint8_t> Room(size_t count);
    void Grow(size_t count) { m_size += count; }
    void Clear() { m_size = 0; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

class SaneDevice {
public:
    // The device named `name` (a backend's device name), or nothing with the status.
    static std::unique_ptr<SaneDevice> Open(const std::string& name, SANE_Status& status);
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    ~SaneDevice();

    const std::string& Name() const { return m_name; }

    // Sets an option from its text ("yes"/"no", a number, a string); false with the reason.
    bool SetOptionText(const std::string& option, const std::string& value, std::string& why);
    bool HasOption(const std::string& option) const;
    std::optional<std::string> StringOption(const std::string& option) const;
    std::vector<std::string> StringChoices(const std::string& option) const;
    // Numbers of integer and fixed-point options alike.
    std::optional<double> NumberOption(const std::string& option) const;
    bool SetNumberOption(const std::string& option, double value);
    // The "resolution" option. Devices answer no option while a frame is read.
    std::optional<double> DotsPerInch() const { return NumberOption("resolution"); }
    // The least and greatest value a number option's constraint allows, when it has one.
    std::optional<std::pair<double, double>> NumberRange(const std::string& option) const;

    // Whether the device would send colour as separate red, green and blue frames.
    bool SendsColourInPasses() const;

    // Starts the next sheet (or the first).
    SANE_Status Start();
    // The started frame's parameters; SANE_STATUS_UNSUPPORTED for formats other than gray and RGB.
    SANE_Status Parameters(FrameParameters& frame);
    // Reads the started frame to its end.
    SANE_Status Read(ReadFrame& frame);
    // Reads the next bytes of the started frame into `room` (at most a read's chunk), their
    // count in `got`; SANE_STATUS_EOF once the frame has ended.
    SANE_Status ReadSome(std::span<uint8_t> room, size_t& got);
    void Cancel();

private:
    SaneDevice(std::string name, SANE_Handle handle);
    // The option's index and descriptor, when the device has it active.
    std::optional<std::pair<SANE_Int, const SANE_Option_Descriptor*>> Find(const std::string& option) const;
    bool SetValue(SANE_Int index, void* value);

    std::string m_name;
    SANE_Handle m_handle;
    bool m_started = false;
};

} // namespace sanesource
