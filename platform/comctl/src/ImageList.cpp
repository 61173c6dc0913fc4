// The image list: adding pictures from strips and icons, masks made from a colour, and drawing
// through the DC (mask ANDed, then the picture, whose masked pixels are black, ORed on).
#include "ImageList.h"

#include <platform/HandleTable.h>

#include <win32/Resources.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace comctl {

namespace {

// Stores same-sized pictures as separate 32-bit bitmaps, with 1-bit masks in masked lists, and
// paints them on a caller's DC. Strips pass through Cut, which slices them for Add, AddMasked and
// Replace, while SetIcon scales an icon to the list's size. Both routes blacken the colour under
// set mask bits, and Draw depends on that. GDI lets a bitmap be selected into one DC at a time, so
// selections live in short-lived BitmapDC objects. A registered list belongs to the handle table
// until Unregister hands it back.
constexpr DWORD kDSna = 0x00220326; // D & ~S: blackens what a mask's set bits cover

kernel::HandleTable<ImageList>& Table()
{
    static kernel::HandleTable<ImageList> table(kernel::HandleKind::ImageList);
    return table;
}

// A memory DC with one bitmap selected for its lifetime.
class BitmapDC {
public:
    explicit BitmapDC(HBITMAP bitmap)
        : m_dc(CreateCompatibleDC(nullptr))
        , m_select(m_dc.Get(), bitmap)
    {
    }
    HDC Get() const { return m_dc.Get(); }

private:
    // Must stay declared before m_select: members are destroyed in reverse order, so the DC
    // outlives the selection made in it.
    gdi::GdiObject<HDC> m_dc;
    gdi::ScopedSelect m_select;
};

gdi::GdiObject<HBITMAP> NewColorBitmap(int cx, int cy)
{
    // With no initial bits the contents are undefined, so callers must paint the whole bitmap.
    return gdi::GdiObject<HBITMAP>(CreateBitmap(cx, cy, 1, 32, nullptr));
}

// The clear start keeps an image opaque when no mask bitmap is given or the mask strip ends before
// it.
gdi::GdiObject<HBITMAP> NewMask(int cx, int cy)
{
    gdi::GdiObject<HBITMAP> mask(CreateBitmap(cx, cy, 1, 1, nullptr));
    if (mask) {
        BitmapDC dc(mask.Get());
        PatBlt(dc.Get(), 0, 0, cx, cy, BLACKNESS); // nothing transparent until told
    }
    return mask;
}

// Monochrome sources meet colour targets as black (clear bits) and white (set bits).
void UseBlackAndWhite(HDC hdc)
{
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
}

// A null or unreadable bitmap measures 0 by 0, which Cut takes as a strip without images.
SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP bm {};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return {};
    return { bm.bmWidth, bm.bmHeight };
}

// Mixes red, green and blue separately, rounding down: 200 and 100 at 25 percent give (200 * 75 +
// 100 * 25) / 100 = 175.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB)
{
    const auto channel = [&](int shift) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<COLORREF>((x * (100 - percentOfB) + y * percentOfB) / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

} // namespace

ImageList::ImageList(int cx, int cy, bool masked)
    : m_cx(cx)
    , m_cy(cy)
    , m_masked(masked)
{
}

ImageList* ImageList::Find(HIMAGELIST himl)
{
    return Table().Find(HandleToULong(himl));
}

HIMAGELIST ImageList::Register(std::unique_ptr<ImageList> list)
{
    return kernel::MakeHandle<HIMAGELIST>(Table().Add(std::move(list)));
}

// Ownership passes to the caller, so dropping the result deletes the list.
std::unique_ptr<ImageList> ImageList::Unregister(HIMAGELIST himl)
{
    return Table().Remove(HandleToULong(himl));
}

COLORREF ImageList::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

// All or nothing: if a bitmap can't be made, the result is empty and the callers leave the list as
// it was. Columns too few for a whole image are dropped, so a strip 40 wide cut at 16 gives images
// at 0 and 16. The step relies on m_cx being positive.
std::vector<ImageList::Image> ImageList::Cut(
    HBITMAP hbmImage, HBITMAP hbmMask, MaskSource source, COLORREF maskColor) const
{
    const SIZE strip = SizeOf(hbmImage);
    std::vector<Image> images;
    if (strip.cx < m_cx || strip.cy <= 0)
        return images;
    BitmapDC src(hbmImage);
    const SIZE maskSize = SizeOf(hbmMask);
    std::optional<BitmapDC> maskSrc;
    if (source == MaskSource::Bitmap && hbmMask)
        maskSrc.emplace(hbmMask);
    // Read once from the strip's top-left pixel, so every image cut from it shares one transparent
    // colour.
    if (source == MaskSource::Color && maskColor == CLR_DEFAULT)
        maskColor = GetPixel(src.Get(), 0, 0);
    for (int left = 0; left + m_cx <= strip.cx; left += m_cx) {
        Image image { NewColorBitmap(m_cx, m_cy), {} };
        if (!image.color)
            return {};
        BitmapDC color(image.color.Get());
        // These colours serve two later copies: a monochrome strip, and the mask when it is
        // applied below.
        UseBlackAndWhite(color.Get());
        // Gives defined black pixels to rows that a strip lower than the list's height leaves
        // uncovered.
        PatBlt(color.Get(), 0, 0, m_cx, m_cy, BLACKNESS);
        BitBlt(color.Get(), 0, 0, m_cx, m_cy, src.Get(), left, 0, SRCCOPY);
        if (m_masked) {
            image.mask = NewMask(m_cx, m_cy);
            if (!image.mask)
                return {};
            BitmapDC mask(image.mask.Get());
            if (source == MaskSource::Color) {
                // Colour to monochrome: pixels of the source's background colour become set bits.
                ::SetBkColor(src.Get(), maskColor);
                BitBlt(mask.Get(), 0, 0, m_cx, m_cy, src.Get(), left, 0, SRCCOPY);
            } else if (maskSrc && left < maskSize.cx) {
                BitBlt(mask.Get(), 0, 0, m_cx, m_cy, maskSrc->Get(), left, 0, SRCCOPY);
            }
            // Needs the finished mask. A masked pixel left coloured would be ORed onto the
            // background when drawn.
            BitBlt(color.Get(), 0, 0, m_cx, m_cy, mask.Get(), 0, 0, kDSna);
        }
        images.push_back(std::move(image));
    }
    return images;
}

int ImageList::Add(HBITMAP hbmImage, HBITMAP hbmMask)
{
    std::vector<Image> images = Cut(hbmImage, hbmMask, MaskSource::Bitmap, CLR_NONE);
    if (images.empty())
        return -1;
    // Taken before appending: with 3 images present, a strip of two lands at 3 and 4 and the
    // answer is 3.
    const int first = Count();
    std::move(images.begin(), images.end(), std::back_inserter(m_images));
    return first;
}

// In a list without masks the colour has no effect and the pictures are stored whole.
int ImageList::AddMasked(HBITMAP hbmImage, COLORREF maskColor)
{
    std::vector<Image> images = Cut(hbmImage, nullptr, MaskSource::Color, maskColor);
    if (images.empty())
        return -1;
    const int first = Count();
    std::move(images.begin(), images.end(), std::back_inserter(m_images));
    return first;
}

bool ImageList::Replace(int index, HBITMAP hbmImage, HBITMAP hbmMask)
{
    if (index < 0 || index >= Count())
        return false;
    std::vector<Image> images = Cut(hbmImage, hbmMask, MaskSource::Bitmap, CLR_NONE);
    if (images.empty())
        return false;
    // Takes the strip's first image; further ones are discarded.
    m_images[static_cast<size_t>(index)] = std::move(images.front());
    return true;
}

bool ImageList::SetIcon(int index, HICON icon)
{
    // An index equal to Count() is allowed, since it means append.
    if (index < 0 || index > Count())
        return false;
    ICONINFO info {};
    if (!GetIconInfo(icon, &info))
        return false;
    // GetIconInfo creates both bitmaps for the caller, who must delete them; the guards do so on
    // every return.
    const gdi::GdiObject<HBITMAP> iconColor(info.hbmColor);
    const gdi::GdiObject<HBITMAP> iconMask(info.hbmMask);
    const SIZE size = SizeOf(iconColor.Get());
    Image image { NewColorBitmap(m_cx, m_cy), m_masked ? NewMask(m_cx, m_cy) : gdi::GdiObject<HBITMAP>() };
    if (!image.color || (m_masked && !image.mask))
        return false;
    BitmapDC color(image.color.Get());
    BitmapDC src(iconColor.Get());
    // When shrinking, this drops surplus rows and columns; the default mode would AND them
    // together and distort the colours.
    SetStretchBltMode(color.Get(), COLORONCOLOR);
    StretchBlt(color.Get(), 0, 0, m_cx, m_cy, src.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
    if (image.mask) {
        BitmapDC mask(image.mask.Get());
        BitmapDC srcMask(iconMask.Get());
        StretchBlt(mask.Get(), 0, 0, m_cx, m_cy, srcMask.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
        UseBlackAndWhite(color.Get());
        BitBlt(color.Get(), 0, 0, m_cx, m_cy, mask.Get(), 0, 0, kDSna);
    }
    if (index == Count())
        m_images.push_back(std::move(image));
    else
        m_images[static_cast<size_t>(index)] = std::move(image);
    return true;
}

bool ImageList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return false;
    // Later images move down by one, so indices held for them change.
    m_images.erase(m_images.begin() + index);
    return true;
}

// The index is not checked here. The stored bitmap is exactly one image wide, so Add cuts a single
// image from it.
std::unique_ptr<ImageList> ImageList::CopyOf(int index) const
{
    auto copy = std::make_unique<ImageList>(m_cx, m_cy, m_masked);
    copy->m_bkColor = m_bkColor;
    const Image& image = m_images[static_cast<size_t>(index)];
    if (copy->Add(image.color.Get(), image.mask.Get()) < 0)
        return nullptr;
    return copy;
}

gdi::GdiObject<HBITMAP> ImageList::BlendedColor(int index, COLORREF blend, int percent) const
{
    gdi::GdiObject<HBITMAP> out = NewColorBitmap(m_cx, m_cy);
    if (!out)
        return out;
    const Image& image = m_images[static_cast<size_t>(index)];
    BitmapDC dst(out.Get());
    BitmapDC src(image.color.Get());
    BitBlt(dst.Get(), 0, 0, m_cx, m_cy, src.Get(), 0, 0, SRCCOPY);
    std::optional<BitmapDC> mask;
    if (image.mask)
        mask.emplace(image.mask.Get());
    // Transparent pixels are skipped because they must stay black for Draw's OR step.
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (!mask || GetPixel(mask->Get(), x, y) == RGB(0, 0, 0))
                SetPixel(dst.Get(), x, y, Mix(GetPixel(dst.Get(), x, y), blend, percent));
    return out;
}

bool ImageList::Draw(
    HDC hdc, int index, POINT at, SIZE size, COLORREF background, COLORREF blend, UINT style) const
{
    if (index < 0 || index >= Count())
        return false;
    const Image& image = m_images[static_cast<size_t>(index)];
    // Zero or less means the full side, and larger requests are clamped: asking for 40 of a
    // 16-wide image draws 16.
    const int cx = size.cx > 0 ? std::min(size.cx, m_cx) : m_cx;
    const int cy = size.cy > 0 ? std::min(size.cy, m_cy) : m_cy;
    // Puts the caller's text and background colours back on every return path.
    gdi::ScopedSaveDC saved(hdc);
    UseBlackAndWhite(hdc);
    if (style & ILD_MASK) {
        // An image without a mask is opaque throughout, which as a mask is all black.
        if (!image.mask)
            return PatBlt(hdc, at.x, at.y, cx, cy, BLACKNESS) != FALSE;
        BitmapDC mask(image.mask.Get());
        return BitBlt(hdc, at.x, at.y, cx, cy, mask.Get(), 0, 0, SRCCOPY) != FALSE;
    }
    gdi::GdiObject<HBITMAP> blended;
    // If both blend flags are set, 50 percent wins.
    const int percent = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    if (percent && blend != CLR_NONE)
        blended = BlendedColor(index, blend == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : blend, percent);
    BitmapDC color(blended ? blended.Get() : image.color.Get());
    // ILD_IMAGE copies the stored colours as they are, so masked pixels come out black.
    if (!image.mask || (style & ILD_IMAGE))
        return BitBlt(hdc, at.x, at.y, cx, cy, color.Get(), 0, 0, SRCCOPY) != FALSE;
    if (background == CLR_DEFAULT)
        background = m_bkColor;
    // Both CLR_NONE and ILD_TRANSPARENT leave the target's own pixels behind the image.
    if (background != CLR_NONE && !(style & ILD_TRANSPARENT)) {
        const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(background));
        const RECT rc { at.x, at.y, at.x + cx, at.y + cy };
        FillRect(hdc, &rc, brush.Get());
    }
    // Over a target channel of FF, an opaque 40 gives FF & 00 = 00, then 00 | 40 = 40; a
    // transparent pixel gives FF & FF = FF, then FF | 00 = FF. The order matters, as the AND makes
    // room for the OR.
    BitmapDC mask(image.mask.Get());
    return BitBlt(hdc, at.x, at.y, cx, cy, mask.Get(), 0, 0, SRCAND)
        && BitBlt(hdc, at.x, at.y, cx, cy, color.Get(), 0, 0, SRCPAINT);
}

} // namespace comctl
