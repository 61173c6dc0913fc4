// The published script's window: a list box in a fixed font filling the client, one script line
// per entry, so the script reads and scrolls as in an editor.
#include "PublishedScriptWindow.h"

#include "SampleDatabases.h"

#include <jvcgi32/ScriptGenerator.h>

#include <classlib/File.h>

#include <string>
#include <string_view>

namespace host {

namespace {

constexpr char kScriptWindowClass[] = "ZQPublishedScript";
constexpr char kQueryName[] = "FindItems";
constexpr int kListId = 1;

// The script's text, or an empty text with `problem` set.
std::string WriteScript(const std::string& path, std::string& problem)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) {
        problem = "Cannot create " + path + ".";
        return {};
    }
    DPerlGenerator generator(&file, "");
    generator.m_pSQL = TheSampleDatabases().Document().FindAction(kQueryName);
    const std::string script = generator.BuildScript();
    file.Write(script.data(), static_cast<UINT>(script.size()));
    file.Close();
    if (!generator.GetRefusal().empty()) {
        problem = generator.GetRefusal();
        return {};
    }
    return script;
}

void FillList(HWND list, std::string_view script)
{
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    while (!script.empty()) {
        const size_t end = script.find('\n');
        std::string line(script.substr(0, end));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

LRESULT CALLBACK ScriptWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOSEL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
        if (!list)
            return -1;
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
        return 0;
    }
    case WM_SIZE:
        MoveWindow(GetDlgItem(hwnd, kListId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateScriptWindow(HWND owner)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = ScriptWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kScriptWindowClass;
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    const std::string title = "Published script - " + PublishedScriptPath();
    return CreateWindowExA(0, kScriptWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, 70, 50, 640, 480, owner,
        nullptr, wc.hInstance, nullptr);
}

} // namespace

std::string PublishedScriptPath()
{
    char folder[MAX_PATH] {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    std::string path(folder, length < sizeof folder ? length : 0);
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + kQueryName + ".pl";
}

HWND PublishSampleQueryScript(HWND owner)
{
    std::string problem;
    const std::string script = WriteScript(PublishedScriptPath(), problem);
    if (!problem.empty()) {
        MessageBoxA(owner, problem.c_str(), "Publish Query Script", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    HWND hwnd = FindPublishedScriptWindow();
    if (!hwnd && !(hwnd = CreateScriptWindow(owner)))
        return nullptr;
    FillList(GetDlgItem(hwnd, kListId), script);
    ShowWindow(hwnd, SW_SHOW);
    BringWindowToTop(hwnd);
    return hwnd;
}

HWND FindPublishedScriptWindow()
{
    return FindWindowA(kScriptWindowClass, nullptr);
}

} // namespace host
