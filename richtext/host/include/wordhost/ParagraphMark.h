// The host's paragraph mark with its format (indents, spacing, list level) and list markers, and
// what the importers hand it: indents, list levels, bullets and numbers.
#pragma once

#include <wordhost/TextRun.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>

#include <optional>

namespace wordhost {

// Paragraph attributes: indents and spacing in logical units, and the list level. The first
// line starts `firstIndent` after the left indent (before it when negative).
struct ParagraphFormat {
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceBetween = 0;
    int spaceAfter = 0;
    int listLevel = 0;
    int firstIndent = 0;
    bool operator==(const ParagraphFormat&) const = default;
};

class Mark : public DHardBreak {
public:
    Mark() = default;
    DPiece* Copy() const override;
    // Draws the paragraph's bullet or number before its first line.
    void Draw(DPaint* paint, int from, int to) override;
    void* GetAttr() override;
    void FreeAttr(void* attributes) override;
    // Takes the format and records the change under `mode`.
    void SetAttr(void* attributes, UNDO_MODE mode, void** out) override;
    // A paragraph with a bullet or a number of its own format keeps every line at the left
    // indent, and at least the marker's room, which the marker takes before the first line;
    // others indent the first line by the first-line indent, never left of the flow's edge.
    int GetLeftIndent(int line, int flag) override;
    int GetRightIndent() override;
    int GetListLevel() override;
    int GetSpacing(int before, int between, int after) override;
    // The importers' indents and markers: (first-line, left) indents; the list level; a bullet
    // or number of the given size in points and colour, its shape or form read from `text`
    // ("1.", "a)", "iv." for numbers; "o" a hollow bullet, a square font's "\xA7" or "n" a square
    // one, anything else a round one).
    void ImportIndent(int firstIndent, int leftIndent) override;
    void ImportListLevel(int level) override;
    void ImportSpacing(int before, int after) override;
    void ImportBullet(int size, unsigned long colour, char* text) override;
    void ImportNumber(int size, unsigned long colour, char* text) override;
    int Open(DRIFF& riff) override;
    int Save(DRIFF& riff, int flag) override;
    ParagraphFormat& Format() { return m_format; }

protected:
    // The paragraph's own font is the unit font: no width, the unit font's height.
    void SetMetrics(HDC, int, int, DMetrics* metrics) override;

private:
    // Room before the first line's text that the bullet or a number of its own format takes;
    // 0 without one (a number in the DC's font stands where the indent leaves it).
    int MarkerRoom();

    ParagraphFormat m_format;
};

// A bullet of a size and colour (kAutomaticColour: the window text colour).
class Bullet : public DBullet {
public:
    int GetBulletWidth(DWord*) override { return width; }
    int GetBulletHeight(DWord*) override { return height; }
    DBullet* Clone() override { return new Bullet(*this); }
    COLORREF GetColor(DWord*) override { return ShownColour(colour); }
    int width = 8;
    int height = 8;
    COLORREF colour = 0;
};

// A number, drawn in the DC's font and colour, 10 units high, or in a format of its own (an
// imported number's): then as high as its font, standing on the line's baseline.
class Number : public DNumber {
public:
    int GetNumberHeight(DWord*) override;
    void DrawNumber(DPaint* paint, char* text, UINT alignment) override;
    DNumber* Clone() override { return new Number(*this); }
    void Reserved7() override { }
    std::optional<TextFormat> format;
};

} // namespace wordhost
