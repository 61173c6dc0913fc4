// The rectangle members that decide emptiness of a result.
#include <classlib/Geometry.h>

#include <algorithm>

void CRect::NormalizeRect()
{
    *this = gdi::Normalized(*this);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2)
{
    *this = gdi::Intersect(*lpRect1, *lpRect2);
    return !IsRectEmpty();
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
