// Fuzz target for profile (INI) reading: the input becomes a file that is asked for its section
// names, the keys of a section, a few values and a whole section, each into buffers of
// several sizes, so that cut answers and their terminators are exercised too.
#include <win32/Profiles.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Writes the input to a new scratch file, in memory where there is a tmpfs.
std::string WriteScratchFile(const uint8_t* data, size_t size)
{
    for (const char* folder : { "/dev/shm", "/tmp" }) {
        std::string name = std::string(folder) + "/fuzz_profiles-XXXXXX";
        int fd = mkstemp(name.data());
        if (fd < 0)
            continue;
        const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
        close(fd);
        if (written)
            return name;
        unlink(name.c_str());
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    const std::string path = WriteScratchFile(data, size);
    if (path.empty())
        return 0;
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
    unlink(path.c_str());
    return 0;
}
