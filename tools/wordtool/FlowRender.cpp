// Drawing a stored flow through the engine onto a white picture as tall as its content.
#include "FlowRender.h"

#include <wordhost/WordHost.h>

#include <jvword32/DContext.h>
#include <jvword32/DUpdateWord.h>

#include <windows.h>

#include <algorithm>

namespace wordtool {

std::unique_ptr<tools::PictureCanvas> RenderFlow(DWord& flow, int width, int* contentHeight)
{
    // The page is as tall as the content laid out at that width.
    int height = 1;
    {
        wordhost::View measuring;
        measuring.AttachWord(&flow, 0, nullptr);
        RECT open { 0, 0, width, kLargestPictureHeight };
        flow.Resize(&open, 0);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        SIZE content {};
        flow.GetContentSize(&content, nullptr, 0);
        *contentHeight = content.cy;
        height = std::clamp<int>(content.cy, 1, kLargestPictureHeight);
        measuring.DetachWord(&flow);
    }
    auto page = std::make_unique<tools::PictureCanvas>(width, height);
    if (!page->Dc())
        return nullptr;
    wordhost::View view;
    view.SetWindowDC(page->Dc());
    view.AttachWord(&flow, 0, nullptr);
    RECT rect { 0, 0, width, height };
    view.SetScrollRect(rect);
    flow.Resize(&rect, 0);
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    view.DetachWord(&flow);
    return page;
}

} // namespace wordtool
