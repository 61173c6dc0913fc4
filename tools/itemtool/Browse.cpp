// itemtool browse and itemtool libraries.
#include "Browse.h"

#include "ItemFiles.h"

#include <zqlib/Library.h>

#include <pravane/kernel/Paths.h>
#include <testkit/Pump.h>
#include <tools/LocaleText.h>
#include <tools/MetafileLosses.h>
#include <tools/ShownBytes.h>
#include <tools/WindowPicture.h>

#include <win32/Files.h>

#include <memory>
#include <optional>
#include <vector>

namespace itemtool {

namespace {

// The entries of the folder search `pattern` that are folders (`folders`) or files, in the
// order found.
std::vector<std::string> Found(const std::string& pattern, bool folders)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found {};
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder == folders && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The sound items of a library: those whose thumbnail and content read.
int CountItems(const std::string& libraryFolder)
{
    int items = 0;
    for (const std::string& file : Found(libraryFolder + "\\*", false)) {
        std::string problem;
        if (ReadItemFile(kernel::ResolvePath(libraryFolder + "\\" + file), problem))
            ++items;
    }
    return items;
}

// The folder of a type's libraries as the user spells paths.
std::string TypeFolder(int type)
{
    return kernel::ResolvePath(
        std::string(DLibrary::GetLibraryBase()) + DLibrary::GetLibType(type).lpszFolder);
}

} // namespace

int Browse(tools::CommandLine& cli, int type, const std::string& library, CSize size, const std::string& out)
{
    // Library names are folder names in the documents' code page; the user types the locale's.
    const tools::LocaleText locale;
    std::string why;
    const std::optional<std::string> name = locale.FromInput(library, &why);
    if (!name)
        return cli.WrongUsage(why);
    HWND host = CreateWindowExA(
        0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!host)
        return cli.Fail("the window could not be made");
    const DLibType& row = DLibrary::GetLibType(type);
    std::string problem;
    {
        DLibrary window(0);
        // Why the window may not be drawn: a library with nothing to show is said, not drawn.
        const auto refusal = [&]() -> std::string {
            if (!window.Create(DLibrary::GetLibType(type), CRect(CPoint(0, 0), size), CWnd::FromHandle(host),
                    1, nullptr, 0, name->empty() ? nullptr : name->c_str()))
                return "the library window could not be made";
            const std::string shown(window.GetCurrentLib());
            if (!name->empty() && shown != *name)
                return "no library \"" + library + "\" of the " + row.lpszFolder;
            if (shown.empty())
                return "nothing to show: the " + std::string(row.lpszFolder)
                    + " has no libraries (folders in " + locale.ToOutput(TypeFolder(type)) + ")";
            if (CountItems(std::string(DLibrary::GetLibraryBase()) + row.lpszFolder + "\\" + shown) == 0)
                return "nothing to show: library \"" + locale.ToOutput(shown) + "\" holds no items";
            return {};
        };
        problem = refusal();
        if (problem.empty()) {
            CRect taken;
            window.GetWindowRect(&taken);
            ::SetWindowPos(host, nullptr, 0, 0, taken.Width(), taken.Height(), SWP_NOMOVE | SWP_NOZORDER);
            testkit::PumpMessages();
            problem = tools::SaveWindowPicture(host, out, "itemtool");
        }
    }
    DestroyWindow(host);
    return problem.empty() ? cli.Finish(tools::SayTextDrawnAsStored(cli, out, 0)) : cli.Fail(problem);
}

int Libraries(tools::CommandLine& cli)
{
    tools::LocaleOutput shown;
    const std::string base(DLibrary::GetLibraryBase());
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        const std::string folder = base + DLibrary::GetLibType(type).lpszFolder;
        // Where the type's libraries go, also while it has none.
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        cli.Print("%d %s: %s%s\n", type, DLibrary::GetLibType(type).lpszFolder,
            shown(tools::ShownName(TypeFolder(type))).c_str(), exists ? "" : " (not made yet)");
        for (const std::string& library : Found(folder + "\\*", true)) {
            const int items = CountItems(folder + "\\" + library);
            cli.Print(
                "  %s: %d item%s\n", shown(tools::ShownName(library)).c_str(), items, items == 1 ? "" : "s");
        }
    }
    return cli.Finish(shown.Said(cli, 0));
}

} // namespace itemtool
