// The search pages' shared actions.
#include "SearchPageActions.h"

#include <zqhelp/HelpContainer.h>

namespace help {

void PostChoiceToSearchDialog(const CWnd& page)
{
    const HWND dialog = ::GetParent(page.m_hWnd);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
        reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

void CancelSearchDialog(const CWnd& page)
{
    ::EndDialog(::GetParent(page.m_hWnd), IDCANCEL);
}

void OpenIndexTopic(DHelpContainer* pContainer, const CString& topic)
{
    DHelpTopic page(TopicRelative, topic);
    if (pContainer)
        pContainer->OpenTopic(page);
}

} // namespace help
