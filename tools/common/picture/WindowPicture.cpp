#include <tools/WindowPicture.h>

#include <testkit/Pictures.h>
#include <tools/FileReplacement.h>

namespace tools {

std::string SaveWindowPicture(HWND window, const std::string& path, std::string_view toolName)
{
    FileReplacement output(path, toolName);
    if (!output.IsReady() || output.TemporaryPath().empty())
        return path + ": " + output.Problem();
    if (!testkit::SaveScreenshot(window, output.TemporaryPath()))
        return path + ": the picture could not be written; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return {};
}

} // namespace tools
