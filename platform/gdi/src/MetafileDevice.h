// What a recording device answers about itself: the screen's size and resolution as a metafile
// device, the clip within the screen's area, colours as the screen shows them. Text is measured
// as on the screen. As it stands it takes every drawing call and records nothing: the enhanced
// metafile DC until it records; the Windows metafile recorder overrides the drawing calls.
#pragma once

#include "Device.h"

namespace gdi {

class MetafileDevice : public Device {
public:
    MetafileDevice();

    // A metafile has no pixels to be compatible with: memory DCs made for it are the screen's.
    DeviceCaps CompatibleCaps() const override;
    RasterDevice* Raster() override { return nullptr; }
    Region DeviceClip(const DeviceContext& dc) override;
    COLORREF NearestColor(const DeviceContext& dc, COLORREF color) override;
    COLORREF GetPixel(DeviceContext&, POINT) override { return CLR_INVALID; }

    bool LineTo(DeviceContext&, POINT) override { return true; }
    bool Polyline(DeviceContext&, std::span<const POINT>) override { return true; }
    bool PolylineTo(DeviceContext&, std::span<const POINT>) override { return true; }
    bool PolyBezier(DeviceContext&, std::span<const POINT>) override { return true; }
    bool PolyBezierTo(DeviceContext&, std::span<const POINT>) override { return true; }

    bool PolyPolygon(DeviceContext&, std::span<const POINT>, std::span<const INT>) override { return true; }
    bool Rectangle(DeviceContext&, const RECT&) override { return true; }
    bool RoundRect(DeviceContext&, const RECT&, SIZE) override { return true; }
    bool Ellipse(DeviceContext&, const RECT&) override { return true; }
    bool ArcFigure(DeviceContext&, ArcKind, const RECT&, POINT, POINT) override { return true; }

    bool FillRect(DeviceContext&, const RECT&, const BrushArgument&) override { return true; }
    bool FrameRect(DeviceContext&, const RECT&, const BrushArgument&) override { return true; }
    bool InvertRect(DeviceContext&, const RECT&) override { return true; }
    bool DrawFocusRect(DeviceContext&, const RECT&) override { return true; }
    bool DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags) override;
    // Pixels cannot be set or flooded without pixels.
    COLORREF SetPixel(DeviceContext&, POINT, COLORREF) override { return CLR_INVALID; }
    bool ExtFloodFill(DeviceContext&, POINT, COLORREF, UINT) override { return false; }

    bool PaintRgn(DeviceContext&, const Region&) override { return true; }
    bool FillRgn(DeviceContext&, const Region&, const Brush&) override { return true; }
    bool InvertRgn(DeviceContext&, const Region&) override { return true; }
    bool FrameRgn(DeviceContext&, const Region&, const Brush&, SIZE) override { return true; }

    bool PatBlt(DeviceContext&, const BlitBox&, DWORD) override { return true; }
    bool StretchBlt(DeviceContext&, const BlitBox&, DeviceContext&, const BlitBox&, DWORD) override
    {
        return true;
    }
    bool MaskBlt(DeviceContext&, const BlitBox&, DeviceContext*, POINT, const Bitmap&, POINT, DWORD) override
    {
        return true;
    }
    bool StretchDIBits(DeviceContext&, const BlitBox&, const BlitBox&, const DibSource&, DWORD) override
    {
        return true;
    }
    bool SetDIBitsToDevice(DeviceContext&, const BlitBox&, POINT, UINT, UINT, const DibSource&) override
    {
        return true;
    }

    bool OutputText(DeviceContext&, POINT, UINT, const RECT*, std::string_view, const INT*) override
    {
        return true;
    }
    void MnemonicUnderline(DeviceContext&, POINT, POINT, int, const RECT*) override { }

protected:
    // With TA_UPDATECP the player moves its own current position; a recorder moves the DC's as
    // text would on the screen, for the caller's later queries.
    static void AdvanceAfterText(DeviceContext& dc, std::string_view text);
};

} // namespace gdi
