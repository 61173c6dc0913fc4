// Bullet drawing and the text of numbers: decimal, roman numerals and letters.
#include <jvword32/DListMarkers.h>

#include <jvword32/DPiece.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Appends `s` to the zero-ended text in a buffer of `size` bytes, cut to fit.
void Append(char* text, int size, const char* s)
{
    size_t used = std::strlen(text);
    // Leaving here when the buffer is full also keeps the unsigned subtraction below from
    // wrapping. With size 5 and "abc" in place, room is 1, so adding "de" appends just "d".
    if (used + 1 >= static_cast<size_t>(size))
        return;
    size_t room = static_cast<size_t>(size) - used - 1;
    size_t n = std::min(room, std::strlen(s));
    std::memcpy(text + used, s, n);
    text[used + n] = '\0';
}

// Gives the step along an axis from a to b, so mirrored rectangles draw mirrored; equal edges
// count as 1.
int Direction(LONG a, LONG b)
{
    return b - a < 0 ? -1 : 1;
}

} // namespace

int DBullet::GetExtent(DWord* flow)
{
    int width = GetBulletWidth(flow);
    // Shapes with one of the low four bits set stand a full bullet width off the text position,
    // the others a quarter: 40 gives 10.
    return (m_shape & 0xF) ? width : width / 4;
}

void DBullet::DrawDing(HDC, POINT, int) { }

void DBullet::DrawCustom(HDC, POINT, SIZE) { }

void DBullet::Draw(DPaint* paint)
{
    if (m_shape == 0 || !paint)
        return;
    const int xdir = Direction(paint->wrapRect.left, paint->wrapRect.right);
    const int ydir = Direction(paint->wrapRect.top, paint->wrapRect.bottom);
    const POINT at = paint->current;
    const int w = GetBulletWidth(paint->flow);
    const int h = GetBulletHeight(paint->flow);
    // The bullet lies on the far side of the current position. With xdir 1, x 100 and both width
    // and extent 10, it spans 80 to 90 and leaves a gap of 10.
    const POINT corner { at.x - xdir * GetExtent(paint->flow), at.y };
    if (m_shape & 0xF) {
        // Of the single bits, 1 is a filled ellipse, 2 a hollow one, 4 a filled rectangle and 8 a
        // hollow one. Mixed values such as 3 draw nothing.
        const bool filled = m_shape == 1 || m_shape == 4;
        const bool ellipse = m_shape == 1 || m_shape == 2;
        if (m_shape == 1 || m_shape == 2 || m_shape == 4 || m_shape == 8) {
            const COLORREF colour = GetColor(paint->flow);
            gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, colour));
            gdi::GdiObject<HBRUSH> brush(filled ? CreateSolidBrush(colour) : nullptr);
            // The selections are declared after the pen and brush and so end before them; GDI
            // objects must not be deleted while selected.
            gdi::ScopedSelect usePen(paint->dc, pen.Get());
            gdi::ScopedSelect useBrush(
                paint->dc, filled ? static_cast<HGDIOBJ>(brush.Get()) : GetStockObject(HOLLOW_BRUSH));
            const int right = corner.x - xdir * w;
            const int bottom = corner.y - ydir * h;
            if (ellipse)
                Ellipse(paint->dc, corner.x, corner.y, right, bottom);
            else
                Rectangle(paint->dc, corner.x, corner.y, right, bottom);
        }
    } else if (m_shape == 0x10) {
        DrawDing(paint->dc, corner, m_dingbat);
    } else {
        DrawCustom(paint->dc, corner, SIZE { w, h });
    }
    // Both the paint position and, where the device context keeps its own, that one too go back to
    // where they were, so drawing a bullet does not move the text.
    paint->current = at;
    if (paint->dcUpdatesPosition)
        MoveToEx(paint->dc, at.x, at.y, nullptr);
}

DNumber::DNumber()
    : m_counter(std::make_unique<int>(1))
{
}

// The counter must exist before the assignment runs, because operator= writes through the pointer.
DNumber::DNumber(const DNumber& other)
    : m_counter(std::make_unique<int>(*other.m_counter))
{
    *this = other;
}

// Copies the counter's value, not its pointer, so each number keeps a counter of its own and
// counting in one does not move the other.
DNumber& DNumber::operator=(const DNumber& other)
{
    m_format = other.m_format;
    m_suffix = other.m_suffix;
    *m_counter = *other.m_counter;
    m_start = other.m_start;
    std::copy(std::begin(other.m_hostValues), std::end(other.m_hostValues), m_hostValues);
    m_logHeight = other.m_logHeight;
    return *this;
}

DNumber::~DNumber() = default;

void DNumber::TransferToSpecial(char* text, int size, int)
{
    Append(text, size, ".");
}

void DNumber::AddStringEnd(char*, int) { }

void DNumber::IncrementNumber(DPiece*, int* number)
{
    ++*number;
}

void DNumber::TransferToRoman(char* text, int size, int number)
{
    // Beyond 3999 roman numerals need marks no font has; the largest plain numeral stands in.
    number = std::min(number, 3999);
    // Zero and negative numbers have no roman form and add no text.
    if (number < 1)
        return;
    static const struct {
        int value;
        const char* letters;
    } kSteps[] = { { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" },
        { 50, "L" }, { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" } };
    // The steps run from large to small with the pairs such as CM included, so taking the largest
    // that fits is enough: 1994 gives M, CM, XC, IV.
    for (const auto& step : kSteps) {
        while (number >= step.value) {
            Append(text, size, step.letters);
            number -= step.value;
        }
    }
}

void DNumber::TransferToLatin(char* text, int size, int number)
{
    if (number < 1)
        return;
    char letters[16];
    int n = 0;
    unsigned value = static_cast<unsigned>(number);
    while (value > 0) {
        // The letters have no zero, so one is taken off before each division. 28 becomes 27,
        // giving B and leaving 1; that becomes 0, giving A; reversed, the text is "AB".
        --value;
        letters[n++] = static_cast<char>('A' + value % 26);
        value /= 26;
    }
    std::string s(letters, static_cast<size_t>(n));
    std::reverse(s.begin(), s.end());
    Append(text, size, s.c_str());
}

// The text is appended, so the buffer must hold a zero-ended string on entry; Draw passes one
// filled with zeros. Format 1 with counter 7 and suffix 1 gives "7." and two spaces.
void DNumber::GetString(char* text, int size)
{
    if (!text || size <= 0)
        return;
    const int counter = *m_counter;
    if (m_format == 1) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", counter);
        Append(text, size, digits);
    } else if (m_format & (0x8 | 0x10)) {
        TransferToRoman(text, size, counter);
    } else if (m_format & (0x2 | 0x4)) {
        TransferToLatin(text, size, counter);
    } else {
        TransferToSpecial(text, size, counter);
    }
    text[size - 1] = '\0'; // whatever the host wrote, the text ends inside the buffer
    // Lowering comes before the suffix, so text from AddStringEnd keeps its case.
    if (m_format & (0x4 | 0x10))
        CharLowerA(text);
    switch (m_suffix) {
    case 0:
        Append(text, size, " ");
        break;
    case 1:
        Append(text, size, ".");
        break;
    case 2:
        Append(text, size, ")");
        break;
    default:
        AddStringEnd(text, size);
        text[size - 1] = '\0';
        break;
    }
    Append(text, size, "  ");
}

void DNumber::Draw(DPaint* paint)
{
    if (!paint)
        return;
    char text[kTextSize] = {};
    GetString(text, kTextSize);
    const POINT at = paint->current;
    const UINT previous = GetTextAlign(paint->dc);
    // Only the horizontal alignment bits are replaced; the vertical ones and the position update
    // flag stay. The text then ends at the current position, and the old alignment is put back
    // after drawing.
    SetTextAlign(paint->dc, (previous & ~(TA_LEFT | TA_CENTER | TA_RIGHT)) | TA_RIGHT);
    DrawNumber(paint, text, (previous & ~(TA_LEFT | TA_CENTER | TA_RIGHT)) | TA_RIGHT);
    SetTextAlign(paint->dc, previous);
    paint->current = at;
    if (paint->dcUpdatesPosition)
        MoveToEx(paint->dc, at.x, at.y, nullptr);
}
