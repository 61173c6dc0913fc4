// CTwain: capability containers, fixed-point numbers and the image's size on a device.
#include <jvimage32/Twain.h>

#include <win32/GdiDC.h>
#include <win32/Memory.h>
#include <win32/Painting.h>

#include <cstring>
#include <iterator>

namespace {

// Sends single values to the open source, reads current ones back, and works out how large a
// scanned image is on a device. The typed setters and getters all lead to one setter and one
// getter, which carry the value in a global memory block and free it after the exchange. Setting
// needs state 4 and reading a current value state 4 or above; otherwise TwainError is told and the
// answer is 0. Fractions travel as 16.16 fixed-point numbers.
constexpr double kMillimetresPerInch = 25.4;

TW_UINT32 ItemSize(unsigned itemType)
{
    // An item type beyond the table has size 0, which Interchangeable refuses even when both types
    // are equal.
    return itemType < std::size(kTwainItemSizes) ? kTwainItemSizes[itemType] : 0;
}

// Equal types, or integer types (0 to 5) of one size.
bool Interchangeable(unsigned a, unsigned b)
{
    if (a == b)
        return ItemSize(a) != 0;
    // TWTY_INT16 and TWTY_UINT16 match, so a source may answer with either; TWTY_FIX32 and
    // TWTY_INT32 do not, though both take four bytes.
    return a <= TWTY_UINT32 && b <= TWTY_UINT32 && ItemSize(a) == ItemSize(b);
}

// Copies the current item of a one-value or enumeration container into `out` at the size of
// `itemType`, when the container's item type is interchangeable with it. Every read stays
// inside the block, whatever the source wrote in it.
bool ReadCurrentItem(HGLOBAL block, TW_UINT16 conType, unsigned itemType, void* out)
{
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    bool copied = false;
    const TW_UINT32 wanted = ItemSize(itemType);
    if (conType == TWON_ONEVALUE && size >= sizeof(TW_ONEVALUE)) {
        TW_ONEVALUE one;
        std::memcpy(&one, bytes, sizeof one);
        const size_t itemAt = offsetof(TW_ONEVALUE, Item);
        if (Interchangeable(one.ItemType, itemType) && itemAt + wanted <= size) {
            std::memcpy(out, bytes + itemAt, wanted);
            copied = true;
        }
    } else if (conType == TWON_ENUMERATION && size >= offsetof(TW_ENUMERATION, ItemList)) {
        TW_ENUMERATION list;
        std::memcpy(&list, bytes, offsetof(TW_ENUMERATION, ItemList));
        // The index comes from the source, so the offset is worked out in 64 bits, where a huge
        // index cannot wrap round and pass the size check below. With 16-bit items and
        // CurrentIndex 3, the item lies 6 bytes into ItemList.
        const uint64_t itemAt = offsetof(TW_ENUMERATION, ItemList)
            + static_cast<uint64_t>(list.CurrentIndex) * ItemSize(list.ItemType);
        if (list.CurrentIndex < list.NumItems && Interchangeable(list.ItemType, itemType)
            && itemAt + wanted <= size) {
            std::memcpy(out, bytes + itemAt, wanted);
            copied = true;
        }
    }
    GlobalUnlock(block);
    return copied;
}

} // namespace

int CTwain::SetCapOneValue(unsigned cap, unsigned itemType, unsigned long value)
{
    if (m_state != 4) {
        TwainError(TWERR_NOT_4);
        return 0;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(TW_ONEVALUE));
    if (!block)
        return 0;
    // The value fills the 32-bit Item whatever its type; a 16-bit item is its low half, which
    // comes first in memory.
    const TW_ONEVALUE one { static_cast<TW_UINT16>(itemType), static_cast<TW_UINT32>(value) };
    std::memcpy(GlobalLock(block), &one, sizeof one);
    GlobalUnlock(block);
    TW_CAPABILITY capability { static_cast<TW_UINT16>(cap), TWON_ONEVALUE, HandleToULong(block) };
    const int result = DS(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    // The container stays the caller's after MSG_SET, so it is freed whether or not the source
    // took the value.
    GlobalFree(block);
    return result;
}

int CTwain::SetCapOneValue(unsigned cap, TW_FIX32 value)
{
    TW_UINT32 item = 0;
    // The bits are copied, not converted: 1.5 is Whole 1 and Frac 0x8000, which makes the item
    // 0x80000001.
    std::memcpy(&item, &value, sizeof value);
    return SetCapOneValue(cap, TWTY_FIX32, item);
}

int CTwain::SetCapFix32(unsigned cap, double value)
{
    return SetCapOneValue(cap, ToFix32(value));
}

int CTwain::SetCurrentResolution(double dpi)
{
    return SetCapFix32(ICAP_XRESOLUTION, dpi);
}

int CTwain::SetCurrentPixelType(int type)
{
    return SetCapOneValue(ICAP_PIXELTYPE, TWTY_UINT16, static_cast<TW_UINT16>(type));
}

int CTwain::SetXferCount(int count)
{
    // The cast keeps a negative count within 16 bits: -1 goes out as 0xFFFF, which reads back as
    // -1 in a TW_INT16.
    return SetCapOneValue(CAP_XFERCOUNT, TWTY_INT16, static_cast<TW_UINT16>(count));
}

int CTwain::GetCapCurrent(unsigned cap, unsigned itemType, void* out)
{
    if (m_state < 4) {
        TwainError(TWERR_NOT_4);
        return 0;
    }
    TW_CAPABILITY capability { static_cast<TW_UINT16>(cap), TWON_ONEVALUE, 0 };
    if (!DS(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &capability) || !capability.hContainer)
        return 0;
    // The source allocated this container, and the application has to free it, even when the item
    // in it cannot be used.
    HGLOBAL block = ULongToHandle(capability.hContainer);
    const bool copied = ReadCurrentItem(block, capability.ConType, itemType, out);
    GlobalFree(block);
    return copied;
}

int CTwain::GetCapCurrent(unsigned cap, short& value)
{
    return GetCapCurrent(cap, TWTY_INT16, &value);
}

int CTwain::GetCapCurrent(unsigned cap, int& value)
{
    return GetCapCurrent(cap, TWTY_INT32, &value);
}

int CTwain::GetCapCurrent(unsigned cap, unsigned short& value)
{
    return GetCapCurrent(cap, TWTY_UINT16, &value);
}

int CTwain::GetCapCurrent(unsigned cap, unsigned int& value)
{
    return GetCapCurrent(cap, TWTY_UINT32, &value);
}

int CTwain::GetCapCurrent(unsigned cap, double& value)
{
    // The result is 0 after a failed read, unlike in the integer overloads, which leave `value` as
    // it was.
    value = 0;
    TW_FIX32 fix {};
    if (!GetCapCurrent(cap, TWTY_FIX32, &fix))
        return 0;
    value = Fix32ToFloat(fix);
    return 1;
}

int CTwain::GetXferCount()
{
    // No container, or one of another type, reads as 0 transfers.
    TW_CAPABILITY capability { CAP_XFERCOUNT, TWON_DONTCARE16, 0 };
    if (!DS(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability) || !capability.hContainer)
        return 0;
    HGLOBAL block = ULongToHandle(capability.hContainer);
    TW_INT16 count = 0;
    ReadCurrentItem(block, capability.ConType, TWTY_INT16, &count);
    GlobalFree(block);
    return count;
}

TW_FIX32 CTwain::ToFix32(double value)
{
    // Scales by 65536 and splits the result: 1.5 becomes 98304, or 0x18000, giving Whole 1 and
    // Frac 0x8000. The scaled value must fit in 32 bits, so the whole part is limited to the range
    // of a TW_INT16.
    const auto v = static_cast<int32_t>(value * 65536.0 + 0.5);
    return { static_cast<TW_INT16>(v >> 16), static_cast<TW_UINT16>(v & 0xFFFF) };
}

double CTwain::Fix32ToFloat(TW_FIX32 value)
{
    return (value.Whole * 65536.0 + value.Frac) / 65536.0;
}

SIZE CTwain::GetActualSize(HDC hdc, TW_IMAGEINFO* info)
{
    // Inches stand when the source does not answer, because a failed read leaves `units` alone.
    unsigned short units = TWUN_INCHES;
    GetCapCurrent(ICAP_UNITS, units);
    if (!info)
        return { 0, 0 };
    // Pixel units have no physical length, so the image's own pixel counts are the answer and the
    // device plays no part.
    if (units == TWUN_PIXELS)
        return { info->ImageWidth, info->ImageLength };
    const double xRes = Fix32ToFloat(info->XResolution);
    const double yRes = Fix32ToFloat(info->YResolution);
    if (xRes <= 0 || yRes <= 0)
        return { 0, 0 };
    double perUnit = 0; // millimetres per unit, before dividing by the resolution
    switch (units) {
    case TWUN_INCHES:
        perUnit = kMillimetresPerInch;
        break;
    case TWUN_CENTIMETERS:
        perUnit = 10;
        break;
    case TWUN_PICAS:
        perUnit = kMillimetresPerInch / 6;
        break;
    case TWUN_POINTS:
        perUnit = kMillimetresPerInch / 72;
        break;
    case TWUN_TWIPS:
        perUnit = kMillimetresPerInch / 1440;
        break;
    default:
        return { 0, 0 };
    }
    // An image 1700 pixels wide at 200 per inch is 1700 * 25.4 / 200 = 215.9 mm. On a device with
    // 1920 pixels across 480 mm, that gives 863 after the fraction is dropped.
    const double widthMm = info->ImageWidth * perUnit / xRes;
    const double heightMm = info->ImageLength * perUnit / yRes;
    HDC dc = hdc ? hdc : GetDC(nullptr);
    const SIZE size { static_cast<LONG>(GetDeviceCaps(dc, HORZRES) * widthMm / GetDeviceCaps(dc, HORZSIZE)),
        static_cast<LONG>(GetDeviceCaps(dc, VERTRES) * heightMm / GetDeviceCaps(dc, VERTSIZE)) };
    // Only the screen's DC, taken here when the caller gave none, is released; the caller's own
    // stays with the caller.
    if (!hdc)
        ReleaseDC(nullptr, dc);
    return size;
}
