// The host's sample line: a gold line with a shadow to the back right, kept between runs of
// its dialog as a user left it.
#include "TextLineDialog.h"

#include <zqtext32/TLine.h>
#include <zqtext32/TextPropDlg.h>

#include <memory>

namespace host {

namespace {

DTLine& SampleLine()
{
    static const std::unique_ptr<DTLine> line = [] {
        auto made = std::make_unique<DTLine>("Pravane");
        made->m_effect = { 41, { 1, 0, 0, 0 }, 50, 50, 0, 0 };
        made->EffectDef();
        made->SetPlaneColor(1, 1, RGB(230, 180, 40));
        made->SetPlaneColor(2, 1, RGB(120, 120, 160));
        return made;
    }();
    return *line;
}

} // namespace

INT_PTR RunTextLineProperties(HWND owner, int firstPage)
{
    DTextPropDlg dialog(&SampleLine(), firstPage, CWnd::FromHandle(owner));
    return dialog.DoModal();
}

} // namespace host
