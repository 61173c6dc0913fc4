// pravane_rescomp SCRIPT OUTPUT.cpp: compiles a module's resource script into a C++ source
// that carries the resources and registers them with the window manager at load time.
#include "Emit.h"
#include <rescomp/Script.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pravane_rescomp SCRIPT OUTPUT.cpp\n");
        return 2;
    }
    const rescomp::ParseResult parsed = rescomp::ParseScript(argv[1]);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 1;
    }
    const std::string source = rescomp::EmitSource(parsed.resources, argv[1]);
    // Written whole under a temporary name, then renamed, so a failed run leaves no half file.
    // The build's own output needs no sync, and this tool links nothing of the layer.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, argv[2], ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    return 0;
}
