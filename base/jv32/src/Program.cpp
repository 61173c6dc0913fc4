// The program title and version, message boxes captioned with the title, string-table and
// current-folder helpers, and the character set of the system code page.
#include <jv32/Services.h>

#include "ModuleFiles.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>

#include <windows.h>

#include <string>

namespace {

constexpr UINT kProgramTitle = 7;
constexpr int kCaptionSize = 250;
constexpr int kSharedBufferSize = 256; // 255 characters and the zero

} // namespace

double GetProgramVersion()
{
    return 4.42;
}

int GetProgramName(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return LoadStringA(kernel::ThisModule(), kProgramTitle, buffer, size);
}

int JVMessageBox(const char* text, unsigned style, HWND owner)
{
    char caption[kCaptionSize] = {};
    GetProgramName(caption, kCaptionSize);
    if (!owner) {
        if (HWND active = GetActiveWindow())
            owner = GetAncestor(active, GA_ROOT);
    }
    return MessageBoxA(owner, text, caption, style);
}

const char* GetResourceString(HINSTANCE module, unsigned id)
{
    // Shared by all callers: the text stays valid until the next call.
    static char text[kSharedBufferSize];
    if (LoadStringA(module, id, text, kSharedBufferSize) <= 0)
        text[0] = '\0';
    return text;
}

int GetCurrentPath(char* buffer, int size)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        if (!buffer || size <= 0)
            return 0;
        char current[MAX_PATH];
        DWORD length = GetCurrentDirectoryA(sizeof current, current);
        if (length == 0 || length >= sizeof current)
            return 0;
        std::string path(current, length);
        if (path.back() != '\\')
            path += '\\';
        return jv32::CopyOut(path, buffer, size) ? 1 : 0;
    });
}

int GetDefaultCharset()
{
    struct CodePageCharset {
        UINT codePage;
        int charset;
    };
    static constexpr CodePageCharset kCharsets[] = {
        { 932, 128 },
        { 949, 129 },
        { 950, 136 },
        { 1251, 204 },
        { 1252, 0 },
        { 1253, 161 },
        { 1254, 162 },
        { 1255, 177 },
        { 1256, 178 },
        { 1257, 186 },
    };
    const UINT codePage = GetACP();
    for (const CodePageCharset& entry : kCharsets)
        if (entry.codePage == codePage)
            return entry.charset;
    return 1; // DEFAULT_CHARSET
}
