// VicMessageBox: an error code's text from jvimage32's string table in an error box.
#include <jvimage32/ImageFilters.h>

#include "ErrorText.h"

#include <imagingkit/KitCodes.h>

#include <win32/MessageBox.h>
#include <win32/Modules.h>
#include <win32/Input.h>
#include <win32/Resources.h>

#include <string>

namespace {

constexpr UINT kCaptionId = 1;
constexpr int kUnformatted = 0x7FFFFFFF;
constexpr int kTextLength = 255;

// The string whose id is the code as a 16-bit number; empty when there is none.
std::string CodeText(HMODULE module, int code)
{
    char text[kTextLength + 1] = {};
    const int length = LoadStringA(module, static_cast<UINT>(code) & 0xFFFF, text, sizeof text);
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

// The text with the detail put in place of "%d".
std::string Formatted(const std::string& text, int detail)
{
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + std::to_string(detail) + text.substr(at + 2);
}

} // namespace

namespace jvimage32 {

std::string ErrorCaption()
{
    return CodeText(GetModuleHandleA("jvimage32"), kCaptionId);
}

std::string ErrorText(int code, int detail)
{
    return Formatted(CodeText(GetModuleHandleA("jvimage32"), code), detail);
}

} // namespace jvimage32

int VicMessageBox(HWND owner, int code, int detail)
{
    const HMODULE module = GetModuleHandleA("jvimage32");
    std::string text = CodeText(module, code);
    if (text.empty())
        text = CodeText(module, imagingkit::kInvalidFiletype);
    if (text.empty())
        return code;
    const std::string caption = CodeText(module, kCaptionId);
    if (detail != kUnformatted)
        text = Formatted(text, detail);
    MessageBoxA(owner ? owner : GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    return code;
}
