#include <tools/WindowPicture.h>

#include <testkit/Pictures.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>

namespace tools {

std::string SaveWindowPicture(HWND window, const std::string& path, std::string_view toolName)
{
    FileReplacement output(path, toolName);
    if (!output.IsReady() || output.TemporaryPath().empty())
        return path + ": " + output.Problem();
    SetLastError(ERROR_SUCCESS);
    if (!testkit::SaveScreenshot(window, output.TemporaryPath()))
        return path + ": the picture could not be written: " + LastFileErrorReason(path)
            + "; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return {};
}

} // namespace tools
