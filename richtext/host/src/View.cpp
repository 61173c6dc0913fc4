#include <wordhost/View.h>

#include <windows.h>

namespace wordhost {

View::View(HWND window)
    : DProcessor(window)
    , m_dc(window ? nullptr : CreateCompatibleDC(nullptr))
{
}

View::~View()
{
    DisActivate();
    while (GetWordCount())
        DetachWord(GetWord(0));
    if (m_dc)
        DeleteDC(m_dc);
}

WP_MSG_TYPE View::GetMsgType(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto held = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    if (msg == WM_KEYDOWN && wParam == VK_INSERT && !held(VK_SHIFT) && !held(VK_CONTROL))
        insertMode = !insertMode;
    return DProcessor::GetMsgType(window, msg, wParam, lParam);
}

} // namespace wordhost
