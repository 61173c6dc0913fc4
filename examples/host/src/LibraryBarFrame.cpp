// The main window as a docking frame for the library bar, and the items dropped on the page.
#include "LibraryBarFrame.h"

#include "RichTextPane.h"
#include "SamplePage.h"

#include <zqlib/LibraryBar.h>

#include <classlib/Dc.h>
#include <classlib/Docking.h>
#include <classlib/FrameWnd.h>
#include <pravane/gdi/Rects.h>

#include <map>
#include <memory>
#include <vector>

namespace host {

namespace {

constexpr int kBarLibraryType = 2;
constexpr int kDroppedSquare = 64;
constexpr int kPaneMargin = 16;

// The main window's frame object: it lays out the dock bars, keeps the rich-text pane beside
// them and takes the items dropped on the page. It deletes itself with its window.
class HostFrame : public CFrameWnd {
public:
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        CFrameWnd::RecalcLayout(bNotify);
        const RECT page = PageArea(m_hWnd);
        if (HWND pane = ::GetDlgItem(m_hWnd, kRichTextPaneId))
            ::MoveWindow(pane, kPaneMargin, kRichTextTop, page.right - 2 * kPaneMargin,
                page.bottom - kRichTextTop - kPaneMargin, TRUE);
    }

    LRESULT OnDropItem(WPARAM wParam, LPARAM lParam)
    {
        // The item lives only during the send: the page keeps a copy.
        auto* item = reinterpret_cast<DLibItem*>(lParam);
        std::unique_ptr<DLibItem> copy(item ? item->Copy() : nullptr);
        if (!copy)
            return 0;
        CPoint point(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
        ScreenToClient(&point);
        const CRect square(
            point - CSize(kDroppedSquare / 2, kDroppedSquare / 2), CSize(kDroppedSquare, kDroppedSquare));
        m_dropped.push_back({ square, std::move(copy) });
        InvalidateRect(&square);
        return 0;
    }

    int DroppedCount() const { return static_cast<int>(m_dropped.size()); }
    void DrawDropped(HDC hdc)
    {
        CDC* dc = CDC::FromHandle(hdc);
        for (const Dropped& dropped : m_dropped)
            dropped.item->DrawSelfPreview(dc, dropped.square, -1);
    }

    std::unique_ptr<DLibraryBar> m_bar;

protected:
    void PostNcDestroy() override
    {
        Frames().erase(m_hWnd);
        CFrameWnd::PostNcDestroy();
    }
    DECLARE_MESSAGE_MAP()

public:
    static std::map<HWND, HostFrame*>& Frames()
    {
        static std::map<HWND, HostFrame*> frames;
        return frames;
    }

private:
    struct Dropped {
        CRect square;
        std::unique_ptr<DLibItem> item;
    };
    std::vector<Dropped> m_dropped;
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_MESSAGE(WM_LIBRARY_DROPITEM, OnDropItem)
END_MESSAGE_MAP()

HostFrame* FrameOf(HWND mainWindow)
{
    const auto found = HostFrame::Frames().find(mainWindow);
    return found == HostFrame::Frames().end() ? nullptr : found->second;
}

} // namespace

void AttachLibraryBar(HWND mainWindow)
{
    auto* frame = new HostFrame;
    if (!frame->SubclassWindow(mainWindow)) {
        delete frame;
        return;
    }
    HostFrame::Frames()[mainWindow] = frame;
    frame->EnableDocking(CBRS_ALIGN_RIGHT);
    frame->m_bar = std::make_unique<DLibraryBar>();
    frame->m_bar->Create(DLibrary::GetLibType(kBarLibraryType), frame,
        WS_CHILD | WS_VISIBLE | CBRS_SIZE_DYNAMIC, kLibraryBarId, nullptr);
    frame->RecalcLayout();
}

DLibraryBar* LibraryBarOf(HWND mainWindow)
{
    HostFrame* frame = FrameOf(mainWindow);
    return frame ? frame->m_bar.get() : nullptr;
}

RECT PageArea(HWND mainWindow)
{
    RECT page {};
    ::GetClientRect(mainWindow, &page);
    HostFrame* frame = FrameOf(mainWindow);
    CControlBar* right = frame ? frame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT) : nullptr;
    if (right && right->GetStyle() & WS_VISIBLE) {
        RECT bar;
        right->GetWindowRect(&bar);
        page.right -= gdi::Width(bar);
    }
    return page;
}

int DroppedItemCount(HWND mainWindow)
{
    HostFrame* frame = FrameOf(mainWindow);
    return frame ? frame->DroppedCount() : 0;
}

void DrawDroppedItems(HWND mainWindow, HDC hdc)
{
    if (HostFrame* frame = FrameOf(mainWindow))
        frame->DrawDropped(hdc);
}

} // namespace host
