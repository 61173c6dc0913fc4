// The host's text run: a run of characters in one character format (a font and a colour), and
// "Unit", a face the host measures and draws itself for layout checks.
#pragma once

#include <jvword32/DText.h>

#include <win32/GdiText.h>

namespace wordhost {

// The importers' "automatic" colour: text in it shows in the window text colour.
constexpr COLORREF kAutomaticColour = 0xFFFFFFFF;
// The colour to draw in: the window text colour for the automatic one.
COLORREF ShownColour(COLORREF colour);

// The character format of a run: a font (face, height, weight, italic, underline and
// strike-out count) and a colour, which may be kAutomaticColour.
struct TextFormat {
    LOGFONTA font {};
    COLORREF colour = 0;
    bool operator==(const TextFormat& other) const;
};

TextFormat DefaultFormat();

// "Unit", a face the host measures and draws itself: every byte one unit wide, ascent 8 and
// descent 2, whatever the DC, drawn as a bar on the baseline. Layouts are counted in characters
// with it.
constexpr char kUnitFace[] = "Unit";
constexpr int kUnitAscent = 8;
constexpr int kUnitDescent = 2;
TextFormat UnitFormat();

class Text : public DText {
public:
    explicit Text(const char* text = nullptr, DWord* flow = nullptr, TextFormat format = DefaultFormat());
    DPiece* Copy() const override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    // Takes the format and records the change under `mode`.
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    // Makes the font one unit taller (step 1) or shorter (step -1), never below one unit.
    void ChangeSize(int step, UNDO_MODE mode, void** out) override;
    int NeedsFormat(void* format) override;
    int IsSameFormat(DText* other) override;
    // The run's colour, the window text colour for the automatic one; no background.
    int GetColors(COLORREF* text, COLORREF* background) override;
    void GetLogFont(LOGFONTA* font) override;
    CAN_CHANGE CanChange() override { return 8; } // the placeholder mode may change
    int PlaceByTop() override { return 0; }
    int PlaceByTopOfLine() override { return 0; }
    int IsTextOutMode() override { return !IsUnit(); }
    // The unit font draws each byte as a bar one unit wide (a blank as nothing) and measures it so.
    int V_TextOut(HDC dc, int x, int y, const char* text, int count, LOGFONTA* font, int xReversed,
        int yReversed) override;
    int V_GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size, LOGFONTA* font, int xReversed,
        int yReversed) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    const TextFormat& Format() const { return m_format; }

protected:
    void SetMetrics(HDC dc, int a, int b, DMetrics* metrics) override;

private:
    bool IsUnit() const;
    // Takes the format; what was measured in the one before is dropped.
    void Reformat(const TextFormat& format);

    TextFormat m_format;
};

} // namespace wordhost
