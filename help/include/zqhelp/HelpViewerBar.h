// DHelpViewerBar: the help viewer's toolbar, with the See Also push button placed in a
// separator at its end.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/ControlBar.h>
#include <classlib/Controls.h>

class ZQHELP_API DHelpViewerBar : public CToolBar {
public:
    DHelpViewerBar();
    ~DHelpViewerBar() override;

    // Builds the bar at the top of parent from the library's toolbar resource; the See Also
    // button starts disabled. Always TRUE.
    BOOL Create(CWnd* parent);

    // The See Also push button (child 39406 of the bar).
    CButton& GetSeeAlsoButton() { return m_seeAlso; }

protected:
    void OnClickedSeeAlso();

    CButton m_seeAlso;

    DECLARE_MESSAGE_MAP()
};
