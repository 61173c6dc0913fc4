#include <pravane/kernel/ProgramFolder.h>

#include <win32/Modules.h>

namespace kernel {

std::string ProgramFolder()
{
    // A cut path would name the wrong folder, so the buffer grows until the whole name fits.
    std::string program(512, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return std::string();
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const size_t slash = program.find_last_of('\\');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

} // namespace kernel
