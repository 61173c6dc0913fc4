// What the search dialog's two pages do alike: hand a choice to the search dialog, end it,
// and open an index entry's page in the viewer.
#pragma once

#include <classlib/Wnd.h>

class DHelpContainer;

namespace help {

// Posts IDOK from the dialog's hidden Display button to the page's parent, the search dialog,
// which then asks the page shown to open its chosen entry.
void PostChoiceToSearchDialog(const CWnd& page);
// Ends the page's parent, the search dialog, with IDCANCEL.
void CancelSearchDialog(const CWnd& page);
// Opens the page at `topic`, relative to the help folder, in the viewer's container.
void OpenIndexTopic(DHelpContainer* pContainer, const CString& topic);

} // namespace help
