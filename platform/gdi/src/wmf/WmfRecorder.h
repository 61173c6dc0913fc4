// The device of Windows metafile DCs: every drawing and state call becomes a record, in the
// caller's logical units; mapping calls are written down, not applied.
//
// Objects are written into the metafile's object table when first selected (stock objects as
// the logical form they stand for, since a metafile cannot name them), in the lowest free
// slot, and their slot is freed by DELETEOBJECT when the caller deletes them. Calls that use an
// object without selecting it (FillRect, FillRgn, …) select it around their record and put the
// DC's own back.
#pragma once

#include "ObjectBase.h"
#include "MetafileDevice.h"
#include "WmfWriter.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

class WmfRecorder final : public MetafileDevice, private DeletionListener {
public:
    // `fileName`: where CloseMetaFile writes the metafile; empty for one kept in memory only.
    explicit WmfRecorder(std::string fileName);
    ~WmfRecorder();

    const std::string& FileName() const { return m_fileName; }

    // The finished metafile, its header of the given type (in memory or on disk).
    std::vector<uint8_t> Finish(uint16_t type);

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

    // The slot of an object in the table, writing its record first if it has none yet.
    std::optional<uint16_t> SlotOf(const ObjectBase& object);
    // A slot for an object the recorder makes and deletes itself (a region, a solid brush): the
    // caller writes its create record first.
    std::optional<uint16_t> TakeSlot();
    void FreeSlot(uint16_t slot);
    // Records `draw` with `brush` selected, then selects the DC's brush again.
    template <class Draw>
    bool WithBrush(DeviceContext& dc, const BrushArgument& brush, Draw&& draw);
    void PatBltRect(const RECT& rc, DWORD rop);
    // Writes a region into a slot of its own; the caller deletes it after use.
    std::optional<uint16_t> RegionSlot(const Region& region);
    void WritePolyline(std::span<const POINT> points);
    // A blit of 24-bit pixels (`width` × `height`) onto the box at `at` of `size`.
    void WritePicture(DWORD rop, POINT at, SIZE size, std::span<const Pixel> pixels, LONG width, LONG height);

    std::string m_fileName;
    wmf::RecordWriter m_out;
    std::vector<bool> m_used; // slots of the object table
    std::unordered_map<const ObjectBase*, uint16_t> m_slots; // objects the caller selected
};

} // namespace gdi
