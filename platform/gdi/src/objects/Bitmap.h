// Bitmap objects: device bitmaps (monochrome or screen-compatible) and DIB sections, whose
// caller-visible bits stay the truth and are mirrored in a 32-bit surface for drawing.
#pragma once

#include "Dib.h"
#include "ObjectBase.h"

#include <platform/GdiSurface.h>
#include <platform/PageMemory.h>
#include <pravane/gdi/PackedDib.h>

#include <memory>

namespace gdi {

class DeviceContext;

class Bitmap : public ObjectBase {
public:
    // A device bitmap; bitsPixel 1 makes it monochrome. Null when the size is unreasonable.
    static std::unique_ptr<Bitmap> CreateDevice(LONG width, LONG height, int bitsPixel);
    // A DIB section in `format`; its bits are zeroed.
    static std::unique_ptr<Bitmap> CreateDibSection(const DibFormat& format);

    Surface& Pixels() { return m_surface; }
    const Surface& Pixels() const { return m_surface; }
    LONG Width() const { return m_surface.Width(); }
    LONG Height() const { return m_surface.Height(); }
    int BitsPixel() const { return m_bitsPixel; }
    bool IsMonochrome() const { return m_surface.IsMonochrome(); }
    bool IsDibSection() const { return m_dib.has_value(); }
    const DibFormat* Dib() const { return m_dib ? &*m_dib : nullptr; }
    void* DibBits() { return m_bits.get(); }

    // A DIB section whose bits are not 32-bit surface pixels is mirrored: SyncIn reads the bits
    // into the surface, SyncOut writes the surface back. Drawing held back (a playback in
    // progress) leaves the surface ahead of the bits until SyncOut; SyncIn writes it back first.
    bool IsMirrored() const { return m_mirrored; }
    void SyncIn();
    void SyncOut();
    void HoldBack() { m_heldBack = m_mirrored; }

    DeviceContext* SelectedIn() const { return m_selectedIn; }
    void SetSelectedIn(DeviceContext* dc)
    {
        // A bitmap leaves its DC with its drawing in its bits.
        if (!dc && m_heldBack)
            SyncOut();
        m_selectedIn = dc;
    }

    int GetObjectData(int cb, void* buffer) const override;

private:
    Bitmap()
        : ObjectBase(kernel::HandleKind::Bitmap)
    {
    }
    uint8_t* Bits() const { return reinterpret_cast<uint8_t*>(m_bits.get()); }

    Surface m_surface;
    int m_bitsPixel = 32;
    std::optional<DibFormat> m_dib;
    kernel::PageBytes m_bits; // DIB section bits, zero when made
    bool m_mirrored = false;
    bool m_heldBack = false; // the surface holds drawing the bits do not yet
    DeviceContext* m_selectedIn = nullptr;
};

// The largest bitmap dimension accepted, and the pixel budget (keeps width × height × 4 sane):
// those of the DIBs the layer reads.
constexpr LONG kMaxBitmapSide = kMaxDibSide;
constexpr uint64_t kMaxBitmapPixels = kMaxDibPixels;

} // namespace gdi
