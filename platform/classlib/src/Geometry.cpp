// The rectangle members that decide emptiness of a result.
#include <classlib/Geometry.h>

#include <algorithm>
#include <utility>

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    CRect result(std::max(lpRect1->left, lpRect2->left), std::max(lpRect1->top, lpRect2->top),
        std::min(lpRect1->right, lpRect2->right), std::min(lpRect1->bottom, lpRect2->bottom));
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    // An empty rectangle adds nothing to the union.
    const CRect r1(lpRect1), r2(lpRect2);
    if (r1.IsRectEmpty() && r2.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    if (r1.IsRectEmpty()) {
        *this = r2;
    } else if (r2.IsRectEmpty()) {
        *this = r1;
    } else {
        SetRect(std::min(r1.left, r2.left), std::min(r1.top, r2.top), std::max(r1.right, r2.right),
            std::max(r1.bottom, r2.bottom));
    }
    return TRUE;
}
