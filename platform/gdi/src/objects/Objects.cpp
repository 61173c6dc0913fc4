// The object calls common to every GDI kind: stock objects, selection, deletion and queries.
#include "ObjectBase.h"

#include "Bitmap.h"
#include "Brush.h"
#include "DeviceContext.h"
#include "RegionObject.h"

#include <win32/GdiEnhMetafiles.h>
#include <win32/GdiMetafiles.h>
#include <win32/GdiObjects.h>
#include <win32/GdiRegions.h>

using gdi::DeviceContext;
using kernel::HandleKind;

HGDIOBJ WINAPI GetStockObject(int i)
{
    gdi::ObjectBase* object = gdi::StockObject(i);
    return object ? object->Handle() : nullptr;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    gdi::ObjectBase* object = gdi::FindObject(h);
    if (!dc || !object)
        return nullptr;
    if (object->Kind() == HandleKind::Region) {
        // Selecting a region sets the clip region and answers its complexity.
        const int result = SelectClipRgn(hdc, static_cast<HRGN>(h));
        return result == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
    }
    const HGDIOBJ previous = dc->Select(*object);
    if (previous)
        dc->Notify(gdi::StateCall::SelectObject, {}, object);
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    if (auto* bitmap = gdi::FindObjectAs<gdi::Bitmap>(ho, HandleKind::Bitmap); bitmap && bitmap->SelectedIn())
        return FALSE; // a bitmap selected into a DC cannot be deleted
    return gdi::DestroyObject(ho);
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    gdi::ObjectBase* object = gdi::FindObject(h);
    if (!object || c < 0)
        return 0;
    return object->GetObjectData(pv ? c : 0, pv);
}

DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    if (DeviceContext* dc = DeviceContext::FromHandle(static_cast<HDC>(h))) {
        switch (dc->Kind()) {
        case gdi::DCKind::Memory:
            return OBJ_MEMDC;
        case gdi::DCKind::Metafile:
            return OBJ_METADC;
        case gdi::DCKind::EnhMetafile:
            return OBJ_ENHMETADC;
        default:
            return OBJ_DC;
        }
    }
    gdi::ObjectBase* object = gdi::FindObject(h);
    if (!object) {
        if (GetMetaFileBitsEx(static_cast<HMETAFILE>(h), 0, nullptr))
            return OBJ_METAFILE;
        return GetEnhMetaFileBits(static_cast<HENHMETAFILE>(h), 0, nullptr) ? OBJ_ENHMETAFILE : 0;
    }
    switch (object->Kind()) {
    case HandleKind::Pen:
        return OBJ_PEN;
    case HandleKind::ExtPen:
        return OBJ_EXTPEN;
    case HandleKind::Brush:
        return OBJ_BRUSH;
    case HandleKind::Font:
        return OBJ_FONT;
    case HandleKind::Bitmap:
        return OBJ_BITMAP;
    case HandleKind::Region:
        return OBJ_REGION;
    case HandleKind::Palette:
        return OBJ_PAL;
    case HandleKind::Metafile:
        return OBJ_METAFILE;
    case HandleKind::EnhMetafile:
        return OBJ_ENHMETAFILE;
    default:
        return 0;
    }
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc)
        return nullptr;
    const gdi::DCState& s = dc->State();
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return s.pen.Handle();
    case OBJ_BRUSH:
        return s.brush.Handle();
    case OBJ_FONT:
        return s.font.Handle();
    case OBJ_PAL:
        return s.palette.Handle();
    case OBJ_BITMAP:
        return s.bitmap.Handle();
    default:
        return nullptr;
    }
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h)
{
    gdi::ObjectBase* object = gdi::FindObject(h);
    if (!object)
        return FALSE;
    object->Unrealize();
    return TRUE;
}
