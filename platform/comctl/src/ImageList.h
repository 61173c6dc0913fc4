// The image list behind an HIMAGELIST: pictures of one size, each a colour bitmap and, for
// masked lists, a monochrome mask whose set bits are transparent.
#pragma once

#include <pravane/gdi/Guards.h>

#include <win32/Gdi.h>

#include <win32/ImageList.h>

#include <memory>
#include <vector>

namespace comctl {

class ImageList {
public:
    ImageList(int cx, int cy, bool masked);

    // The list behind a handle; null when the handle is stale or not an image list's.
    static ImageList* Find(HIMAGELIST himl);
    // Hands the list to the handle table; null when the table is full.
    static HIMAGELIST Register(std::unique_ptr<ImageList> list);
    static std::unique_ptr<ImageList> Unregister(HIMAGELIST himl);

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool IsMasked() const { return m_masked; }
    int Count() const { return static_cast<int>(m_images.size()); }
    COLORREF BkColor() const { return m_bkColor; }
    COLORREF SetBkColor(COLORREF color);

    // Cuts the bitmap into images as wide as the list's and appends them; the mask (monochrome,
    // set bits transparent) comes from hbmMask, or from the pixels of maskColor. Answers the
    // first new index, or -1 when the bitmap holds no whole image.
    int Add(HBITMAP hbmImage, HBITMAP hbmMask);
    int AddMasked(HBITMAP hbmImage, COLORREF maskColor);
    bool Replace(int index, HBITMAP hbmImage, HBITMAP hbmMask);
    // Image i from an icon (its colour and AND mask); i == Count() appends.
    bool SetIcon(int index, HICON icon);
    bool Remove(int index);
    void RemoveAll() { m_images.clear(); }
    // A list of one image, a copy of image i (for drag images).
    std::unique_ptr<ImageList> CopyOf(int index) const;
    HBITMAP ColorOf(int index) const { return m_images[static_cast<size_t>(index)].color.Get(); }
    HBITMAP MaskOf(int index) const { return m_images[static_cast<size_t>(index)].mask.Get(); }

    // Draws image i with its top-left corner at (x, y), at most cx × cy of it (0: all).
    // background: a colour to draw masked images on, CLR_NONE for transparent, CLR_DEFAULT for the
    // list's. blend: the colour ILD_BLEND* mixes in, CLR_DEFAULT for the highlight colour.
    bool Draw(HDC hdc, int index, POINT at, SIZE size, COLORREF background, COLORREF blend, UINT style) const;

private:
    struct Image {
        gdi::GdiObject<HBITMAP> color;
        gdi::GdiObject<HBITMAP> mask; // null in lists without masks
    };
    enum class MaskSource { Bitmap, Color };

    // The images of the strip, the mask taken from hbmMask or from the pixels of maskColor.
    std::vector<Image> Cut(HBITMAP hbmImage, HBITMAP hbmMask, MaskSource source, COLORREF maskColor) const;
    gdi::GdiObject<HBITMAP> BlendedColor(int index, COLORREF blend, int percent) const;

    int m_cx;
    int m_cy;
    bool m_masked;
    COLORREF m_bkColor = CLR_NONE;
    std::vector<Image> m_images;
};

} // namespace comctl
