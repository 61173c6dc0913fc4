// DTLine: a styled text line. A short text in one outline font, drawn from glyph outlines with
// one of ten base effects, each colour plane with an outline colour, a fill colour and an outline
// width; compared and copied by member masks and stored as an archive or as document blocks.
#pragma once

#include <zqtext32/Export.h>

#include <classlib/Object.h>
#include <classlib/String.h>
#include <win32/GdiText.h>
#include <win32/WinTypes.h>
#include <zqcolor/ColorItem.h>

#include <array>
#include <cstdint>
#include <vector>

class CArchive;
class DRIFF;
class DShape;

// The effect record, nine 32-bit words stored raw: nEffect is mode * 10 + base effect; the
// four reserved words are kept, copied, stored and compared but read by nothing; nParam1 and
// nParam2 are the horizontal and vertical percentages the user sets, nParam3 and nParam4 are
// derived by EffectDef or come with a preset.
struct tagEFFECT {
    int32_t nEffect;
    int32_t nReserved[4];
    int32_t nParam1;
    int32_t nParam2;
    int32_t nParam3;
    int32_t nParam4;
};
static_assert(sizeof(tagEFFECT) == 36, "the effect is stored as nine words");

// Alignment bits of m_nAlign; 0 is justify (the block stretched to the rectangle).
constexpr UINT TLA_CENTER = 0x01;
constexpr UINT TLA_LEFT = 0x02;
constexpr UINT TLA_RIGHT = 0x04;
constexpr UINT TLA_TOP = 0x08;
constexpr UINT TLA_BOTTOM = 0x10;
constexpr UINT TLA_VCENTER = 0x20;

// Copy and Compare mask bits.
constexpr UINT TLM_VERTICAL = 0x1;
constexpr UINT TLM_TEXT = 0x2;
constexpr UINT TLM_ALIGN = 0x4;
constexpr UINT TLM_SPACING = 0x8;
constexpr UINT TLM_ALIGN_VERTICAL = 0x10;
constexpr UINT TLM_FACE = 0x20;
constexpr UINT TLM_FONT = 0x40;
constexpr UINT TLM_WIDTHS = 0x80;
constexpr UINT TLM_EFFECT = 0x100;
constexpr UINT TLM_COLORS = 0x200;
constexpr UINT TLM_FIRST_CHAR = 0x20000;
constexpr UINT TLM_THREE_CHARS = 0x80000;
constexpr UINT TLM_STORED = 0xFFFF;

class ZQTEXT32_API DTLine : public CObject {
    DECLARE_DYNAMIC(DTLine)

public:
    static constexpr int kPlanes = 10;
    static constexpr int kColors = 2 * kPlanes;

    DTLine();
    explicit DTLine(const DTLine* source);
    explicit DTLine(const char* text);
    DTLine(const DTLine&) = delete;
    ~DTLine() override;

    void Init();
    void EffectDef();

    int GetBaseEffect() const;
    int GetModeEffect() const;
    int GetEffectNumber() const;
    int GetEffectPlaneCount() const;

    // which: 0 the outline colour, 1 the fill colour.
    DColorItem GetPlaneColorItem(int plane, int which) const;
    // The colour, black outlines and no fill with `outlineOnly`, else shifted by the HLS change
    // that the fifth word of `change` holds when a record is given.
    COLORREF GetPlaneColor(int plane, int which, const void* change, int outlineOnly) const;
    void SetPlaneColorItem(int plane, int which, DColorItem item);
    void SetPlaneColor(int plane, int which, COLORREF color);

    UINT GetAlign() const;
    UINT GetAlignHor() const;
    UINT GetAlignVer() const;
    int SetAlign(UINT align);
    int SetAlignHor(UINT align);
    int SetAlignVer(UINT align);

    int IsEmpty() const;
    // Width : height of the text block, adjusted for the rectangles or the device; 0 for an
    // empty text or a degenerate block.
    float EvaluateAspect(HDC dc, RECT* source, RECT* target) const;
    // Measures the text through its glyph outlines: the advances and m_rcEm. Returns 1.
    int UpdateWidth();

    UINT Compare(const DTLine* other) const;
    int operator==(const DTLine& other) const;
    DTLine& operator=(const DTLine& other);
    void Copy(const DTLine* source, UINT mask);

    // Draws the line into (left, top, left + width, top + height), straight or through the
    // envelope, planes back to front. `change` is the host's drawing options record, whose fifth
    // word shifts every colour; with `outlineOnly` outlines are black and nothing is filled.
    // Returns 1.
    int Draw(HDC dc, int left, int top, int width, int height, DShape* envelope, const void* change,
        int outlineOnly);

    // The archive form; archive exceptions pass to the caller.
    void Serialize(CArchive& ar) override;
    // The block form at the caller's level; with `withoutText` the text is left out. 1 when
    // every block was written.
    int Save(DRIFF& riff, int withoutText);
    // The block form into a fresh line: missing blocks give defaults. 0 with the line unchanged
    // when the text block is unreadable.
    int Open(DRIFF& riff);
    // The older block form of 16-bit values; as Open, 0 with the line unchanged on an
    // unreadable text.
    int OpenOld(DRIFF& riff);

    CString m_strText;
    std::vector<UINT> m_aAdvance; // per byte of the text, in outline units
    int m_nSpacing;
    RECT m_rcEm;
    LOGFONTA m_lf;
    UINT m_nAlign;
    int m_bVertical;
    int m_nReserved;
    int m_nScale;
    tagEFFECT m_effect;
    std::array<DColorItem, kColors> m_aColors; // plane k: outline 2k, fill 2k + 1
    std::array<WORD, kPlanes> m_aWidths; // in 1/10000 of the rectangle's shorter side

protected:
    // Drawing, planes and pictures. Pictures are outline records in layout units, kept in the
    // store under their plane until drawn.
    int DrawBackground(HDC dc, RECT* rect, DShape* envelope, COLORREF outline, COLORREF fill);
    int DrawPlane(HDC dc, RECT* rect, DShape* envelope, HGLOBAL picture, int base, int mode, int plane,
        int penWidth, const void* change, int outlineOnly);
    void DrawBlock(HDC dc, RECT* rect, DShape* envelope, int penWidth, const void* change, int outlineOnly);
    int CreatePicture(HDC dc, RECT* rect, DShape* envelope, HGLOBAL outline, int position);
    int CreateLayoutMatrix(HDC dc, RECT* rect, DShape* envelope, HGLOBAL outline, int position);
    // CreateLayoutMatrix's steps, in its order.
    struct LayoutWork;
    void MeasureLayoutCells(LayoutWork& work);
    void PlaceLayoutFrame(LayoutWork& work, int recordAdvance);
    void MeasureDiffusionReach(LayoutWork& work);
    void MeasurePlaneReach(LayoutWork& work);
    void TurnLayoutCell(LayoutWork& work);
    void MeasureLayoutBlock(LayoutWork& work);
    void KeepLayoutProportions(LayoutWork& work, HDC dc, const RECT& target, DShape* envelope);
    void SetLayoutMatrix(LayoutWork& work);

    // 1 when nothing was stored (a null handle, or ten pictures already), else 0.
    int AddPicture(HGLOBAL picture, int plane);
    // Takes the first picture of that plane out of the store; the caller owns it.
    HGLOBAL GetPicturePlane(int plane);
    void FreePicture();
    int CreateEffectPicture(HGLOBAL record);
    HGLOBAL MakeEffect(HGLOBAL record, tagEFFECT* effect, int* offsets);
    void MakeEffectCube(HGLOBAL record, tagEFFECT* effect);

    // The pen width of a plane in the rectangle's units.
    int PenWidth(int plane, const RECT& rect) const;

    // Working state of drawing: neither stored, copied nor compared.
    std::array<HGLOBAL, kPlanes> m_aPictures {};
    std::array<int, kPlanes> m_aPictureKeys {};
    int m_nPictures = 0;
    // The outline widths drawing uses: the stored widths, all 0 when plane 1's is below 2, and
    // raised for the diffusion effects. The stored widths stay as the user set them.
    std::array<int, kPlanes> m_aDrawWidths {};
    RECT m_rcLayout {};
    RECT m_rcCell {};
    RECT m_rcUnits {};
    SIZE m_szLayout {};
    SIZE m_szCell {};
    float m_matLayout[9] {};
};
