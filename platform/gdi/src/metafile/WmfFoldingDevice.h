// The device of the DC an enhanced metafile is played into to become a Windows metafile. The
// Windows form has no world transform and a reader's placement replaces its mapping records, so
// the transforms are folded into what is written: each drawing call is mapped as a raster device
// maps it (the DC's world transform, window and viewport, to the reference device's pixels),
// taken to the output's logical units, and made on a Windows-metafile DC, which records it. Pen
// widths, corners, font sizes, text spacing and region rectangles go through the same mapping;
// under a turned or sheared transform figures become the polygons the raster device draws for
// them, and text is placed at its mapped reference point, turned by the escapement of the turn.
//
// The recording DC's state follows the DC's lazily: before each drawing call the attributes,
// objects, clip and current position that call needs are made equal, so saved states need no
// records of their own; a clip alone is written in a saved state, which ends it.
#pragma once

#include "Mapping.h"
#include "MetafileDevice.h"
#include "ObjectBase.h"

#include <pravane/gdi/Guards.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdi {

class WmfFoldingDevice final : public MetafileDevice, private DeletionListener {
public:
    // `recording`: the Windows-metafile DC that records, owned by the device from here on;
    // `toOutput`: the reference device's pixels to the recording's logical units.
    WmfFoldingDevice(HDC recording, const WorldTransform& toOutput);
    ~WmfFoldingDevice();

    // Closes the recording (CloseMetaFile); the device draws nothing afterwards.
    HMETAFILE Close();
    // The characters of wide text no character set's page held, written as '?', each once.
    const std::u16string& LostCharacters() const { return m_lostCharacters; }
    // Whether a clip was written as a region, which fits the reference device's pixels alone.
    bool WroteClipRegion() const { return m_wroteClipRegion; }

    bool LineTo(DeviceContext& dc, POINT to) override;
    bool Polyline(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolylineTo(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolyBezier(DeviceContext& dc, std::span<const POINT> points) override;
    bool PolyBezierTo(DeviceContext& dc, std::span<const POINT> points) override;

    bool PolyPolygon(DeviceContext& dc, std::span<const POINT> points, std::span<const INT> counts) override;
    bool Rectangle(DeviceContext& dc, const RECT& box) override;
    bool RoundRect(DeviceContext& dc, const RECT& box, SIZE corner) override;
    bool Ellipse(DeviceContext& dc, const RECT& box) override;
    bool ArcFigure(DeviceContext& dc, ArcKind kind, const RECT& box, POINT start, POINT end) override;

    bool FillRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) override;
    bool FrameRect(DeviceContext& dc, const RECT& rc, const BrushArgument& brush) override;
    bool InvertRect(DeviceContext& dc, const RECT& rc) override;
    bool DrawFocusRect(DeviceContext& dc, const RECT& rc) override;
    bool DrawEdge(DeviceContext& dc, RECT& rc, UINT edge, UINT flags) override;
    COLORREF SetPixel(DeviceContext& dc, POINT point, COLORREF color) override;
    bool ExtFloodFill(DeviceContext& dc, POINT start, COLORREF color, UINT type) override;

    bool PaintRgn(DeviceContext& dc, const Region& region) override;
    bool FillRgn(DeviceContext& dc, const Region& region, const Brush& brush) override;
    bool InvertRgn(DeviceContext& dc, const Region& region) override;
    bool FrameRgn(DeviceContext& dc, const Region& region, const Brush& brush, SIZE frame) override;

    bool PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop) override;
    bool StretchBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source,
        DWORD rop) override;
    bool MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source, const Bitmap& mask,
        POINT maskAt, DWORD rop4) override;
    bool StretchDIBits(DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib,
        DWORD rop) override;
    bool SetDIBitsToDevice(DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan, UINT lines,
        const DibSource& dib) override;

    bool OutputText(DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text,
        const INT* dx) override;
    void MnemonicUnderline(DeviceContext& dc, POINT from, POINT to, int ascent, const RECT* clip) override;

    void StateChanged(DeviceContext& dc, const StateChange& change) override;

private:
    void ObjectDeleted(const ObjectBase& object) override;

    // Device pixels to the output's units: points, rectangles (normalised), lengths.
    POINT Out(POINT device) const;
    RECT OutRect(const RECT& device) const;
    LONG OutLengthX(LONG device) const;
    LONG OutLengthY(LONG device) const;
    // Logical to the output's units through the DC's mapping.
    POINT Map(const DeviceContext& dc, POINT logical) const;
    std::vector<POINT> MapAll(const DeviceContext& dc, std::span<const POINT> logical) const;
    RECT MapRect(const DeviceContext& dc, const RECT& logical) const;
    // A blit box's origin and far corner in device pixels, as the raster device maps them.
    std::pair<POINT, POINT> DeviceCorners(const DeviceContext& dc, const BlitBox& box) const;
    // A blit box: the mapped origin and far corner, keeping the signs of its size.
    BlitBox MapBox(const DeviceContext& dc, const BlitBox& box) const;
    // A device region in the output's units.
    Region OutRegion(const Region& device) const;
    // A logical region in the output's units, as a region handle the caller deletes.
    GdiObject<HRGN> MapRegion(const DeviceContext& dc, const Region& region) const;

    // Makes the recording's state what the DC's drawing calls need; the text form adds the
    // font and the text attributes, the current position form the current position.
    bool Sync(const DeviceContext& dc);
    // Ends the clip last written, if any, and writes the one given.
    void WriteClip(const std::optional<Region>& clip);
    // Writes an empty clip as every reader plays it.
    void WriteEmptyClip();
    bool SyncText(DeviceContext& dc);
    void SyncPosition(const DeviceContext& dc);
    // The pen and font recorded for the DC's: the DC's own when the mapping leaves them alone,
    // else a copy at the mapped size (and turn). One copy is kept per object of the DC's, until
    // that object is deleted or a copy of another size replaces it.
    HGDIOBJ PenFor(const DeviceContext& dc);
    // `charSet`, when given, replaces the font's character set.
    HGDIOBJ FontFor(const DeviceContext& dc, std::optional<BYTE> charSet = std::nullopt);
    // Logical points mapped and drawn as a polygon (closed) or a polyline: lines, and the
    // figures the raster device draws as polygons under a turned transform.
    bool FigurePolygon(DeviceContext& dc, std::span<const POINT> logical, bool closed);
    // The dashes of a user-styled pen along logical points, each a line of its own.
    bool UserStyledOutline(DeviceContext& dc, std::span<const POINT> logical, bool closed);
    // Fills device rectangles with a brush argument.
    bool FillWith(const BrushArgument& brush, std::span<const RECT> device);

    HDC m_recording;
    WorldTransform m_toOutput;
    bool m_identityOutput;
    unsigned m_clipGeneration = 0;
    // The clip last written to the recording, in the played DC's device pixels; none at first.
    std::optional<Region> m_writtenClip;
    bool m_wroteClipRegion = false;
    // Copies at a mapped size, by the DC's object; replaced ones wait until their successor is
    // selected, so that a copy is never deleted while the recording holds it.
    using ScaledSize = std::array<LONG, 4>; // pen width, or font height, width, escapement and set
    struct Scaled {
        ScaledSize size {};
        GdiObject<HGDIOBJ> object;
    };
    template <class Make>
    HGDIOBJ ScaledCopy(const ObjectBase* source, const ScaledSize& size, Make&& make);
    std::unordered_map<const ObjectBase*, Scaled> m_scaled;
    std::vector<GdiObject<HGDIOBJ>> m_retired;
    std::u16string m_lostCharacters;
};

} // namespace gdi
