// VicMessageBox: an error code's text from jvimage32's string table in an error box.
#include <jvimage32/ErrorText.h>
#include <jvimage32/ImageFilters.h>

#include "LibraryModule.h"

#include <imagingkit/KitCodes.h>

#include <win32/Input.h>
#include <win32/MessageBox.h>

namespace {

constexpr UINT kCaptionId = 1;

// The string whose id is the code as a 16-bit number; empty when there is none.
std::string CodeText(int code)
{
    return jvimage32::g_module.Text(static_cast<UINT>(code) & 0xFFFF);
}

// The text with the detail put in place of "%d".
std::string Formatted(const std::string& text, int detail)
{
    const size_t at = text.find("%d");
    if (at == std::string::npos || detail == jvimage32::kUnformattedDetail)
        return text;
    return text.substr(0, at) + std::to_string(detail) + text.substr(at + 2);
}

} // namespace

namespace jvimage32 {

std::string ErrorCaption()
{
    return g_module.Text(kCaptionId);
}

std::string ErrorText(int code, int detail)
{
    return Formatted(CodeText(code), detail);
}

} // namespace jvimage32

int VicMessageBox(HWND owner, int code, int detail)
{
    std::string text = jvimage32::ErrorText(code, detail);
    if (text.empty())
        text = jvimage32::ErrorText(imagingkit::kInvalidFiletype, detail);
    if (text.empty())
        return code;
    const std::string caption = jvimage32::ErrorCaption();
    MessageBoxA(owner ? owner : GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    return code;
}
