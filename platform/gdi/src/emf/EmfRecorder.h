// The device of enhanced metafile DCs: every drawing and state call becomes a record, in the
// caller's logical units; mapping calls are written down, not applied.
//
// Stock objects are named as stock objects; others are written into the object table when first
// selected, in the lowest free slot from 1 (slot 0 stands for the metafile), and their slot is
// freed by DELETEOBJECT when the caller deletes them. The bounds of what is drawn are kept in
// the reference device's units for the header.
#pragma once

#include "EmfWriter.h"
#include "MetafileDevice.h"
#include "ObjectBase.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

class EmfRecorder final : public MetafileDevice, private DeletionListener {
public:
    // `fileName`: where CloseEnhMetaFile writes the metafile, empty for one kept in memory only;
    // `frame`: the picture's frame in 0.01 mm, or none to take it from what is drawn.
    EmfRecorder(std::string fileName, std::optional<RECT> frame, std::u16string description);
    ~EmfRecorder();

    const std::string& FileName() const { return m_fileName; }
    // The reference device's size in micrometres, from its resolution: what the header gives and
    // players place the frame by (its whole millimetres are too coarse for a large frame).
    SIZE Micrometres() const;
    std::vector<uint8_t> Finish();
    // A GDICOMMENT record of `data`.
    void WriteComment(std::span<const uint8_t> data);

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

    // How a record names an object: a stock index or a slot, writing the create record first
    // when the object has no slot yet. None for an object the recorder cannot write.
    std::optional<uint32_t> IndexOf(const ObjectBase& object);
    std::optional<uint32_t> TakeSlot();
    void FreeSlot(uint32_t slot);
    // Records `draw` with `brush` selected, then selects the DC's brush again.
    template <class Draw>
    bool WithBrush(DeviceContext& dc, const BrushArgument& brush, Draw&& draw);
    void PatBltRect(DeviceContext& dc, const RECT& rc, DWORD rop);
    void WritePoints(DeviceContext& dc, uint32_t type, std::span<const POINT> points);
    bool WriteRegion(DeviceContext& dc, uint32_t type, const Region& region, std::optional<uint32_t> brush,
        std::optional<SIZE> frame);
    // Widens the drawn bounds by a box of logical units (exclusive), as the DC maps it now.
    void Include(const DeviceContext& dc, const RECT& logical);
    void IncludePoints(const DeviceContext& dc, std::span<const POINT> points);
    void IncludeDevice(const RECT& box);
    // The record's own bounds field: the box in logical units, inclusive.
    void WriteBounds(const RECT& logical);

    std::string m_fileName;
    std::optional<RECT> m_frame;
    std::u16string m_description;
    emf::RecordWriter m_out;
    std::optional<RECT> m_bounds; // device units, exclusive
    std::vector<bool> m_used; // slots 1.. of the object table
    std::unordered_map<const ObjectBase*, uint32_t> m_slots; // objects the caller selected
};

} // namespace gdi
