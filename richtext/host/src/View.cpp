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

} // namespace wordhost
