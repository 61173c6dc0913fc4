// The visible part of a window on the desktop.
#include "windows/Visibility.h"

#include <pravane/gdi/Rects.h>
#include <win32/Window.h>

namespace user {

ClipOptions StyleClipping(const Window& w)
{
    return { (w.style & WS_CLIPCHILDREN) != 0, IsTopLevel(w) || (w.style & WS_CLIPSIBLINGS) != 0 };
}

gdi::Region VisibleRegion(const Window& w, VisibleArea area, ClipOptions clip)
{
    if (!IsReallyVisible(w))
        return {};
    const SIZE screen = ScreenSize();
    gdi::Region visible(
        gdi::Intersect(area == VisibleArea::Client ? ClientRectOnScreen(w) : WindowRectOnScreen(w),
            RECT { 0, 0, screen.cx, screen.cy }));
    for (const Window* cur = &w; cur->parent; cur = FindWindowObject(cur->parent)) {
        const Window* parent = FindWindowObject(cur->parent);
        if (!parent)
            break;
        if (parent->parent)
            visible = visible.Intersect(ClientRectOnScreen(*parent));
        // Windows above this one in z-order cover it when it (or, above the window itself, the
        // ancestor) clips its siblings; top-level windows always do.
        const bool clipsSiblings = cur == &w ? clip.clipSiblings : StyleClipping(*cur).clipSiblings;
        if (!clipsSiblings)
            continue;
        for (HWND sibling : parent->children) {
            if (sibling == cur->hwnd)
                break;
            const Window* s = FindWindowObject(sibling);
            if (s && (s->style & WS_VISIBLE))
                visible = visible.Subtract(gdi::Region(WindowRectOnScreen(*s)));
        }
    }
    if (clip.clipChildren) {
        for (HWND child : w.children) {
            const Window* c = FindWindowObject(child);
            if (c && (c->style & WS_VISIBLE))
                visible = visible.Subtract(gdi::Region(WindowRectOnScreen(*c)));
        }
    }
    return visible;
}

} // namespace user
