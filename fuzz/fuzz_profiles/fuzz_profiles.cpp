// Fuzz target for profile (INI) reading: the input becomes a file that is asked for its section
// names, the keys of a section, a few values and a whole section, each into buffers of
// several sizes, so that cut answers and their terminators are exercised too.
#include <win32/Profiles.h>

#include <FuzzInput.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    const fuzz::ScratchFile scratch("fuzz_profiles", { data, size });
    const std::string& path = scratch.Path();
    for (DWORD bufferSize : { 1u, 2u, 16u, 4096u }) {
        std::vector<char> buffer(bufferSize);
        GetPrivateProfileStringA(nullptr, nullptr, "", buffer.data(), bufferSize, path.c_str());
        GetPrivateProfileStringA("Settings", nullptr, "", buffer.data(), bufferSize, path.c_str());
        GetPrivateProfileStringA("Settings", "Name", "default", buffer.data(), bufferSize, path.c_str());
        GetPrivateProfileStringA("settings", "PATH", "", buffer.data(), bufferSize, path.c_str());
        GetPrivateProfileStringA("", "", "", buffer.data(), bufferSize, path.c_str());
        GetPrivateProfileSectionA("Settings", buffer.data(), bufferSize, path.c_str());
    }
    (void)GetPrivateProfileIntA("Settings", "Count", -1, path.c_str());
    return 0;
}
