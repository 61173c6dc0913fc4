// The host's paragraph mark. Its blocks: the engine's, then "PAtr" (alignment, section, left
// and right indents, spacing before, between and after, list level), "Frst" (first-line indent),
// "Bull" (shape, dingbat) and "BulF" (width, height, colour) for a bullet, "Numb" (form, suffix,
// start, counter) and "NumF" (font height, weight, colour) for a number. Documents from before
// "Frst", "BulF" and "NumF" were kept read with their defaults.
#include <wordhost/ParagraphMark.h>

#include "Blocks.h"
#include "FormatChange.h"

#include <jvword32/DPiece.h>

#include <chunkio32/BlockList.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wordhost {

namespace {

// Number forms and suffixes as DNumber holds them.
constexpr int kDecimal = 1, kCapitalLetters = 2, kSmallLetters = 4, kCapitalRoman = 8, kSmallRoman = 0x10;
constexpr int kSuffixBlank = 0, kSuffixPoint = 1, kSuffixParenthesis = 2;
// Bullet shapes as DBullet holds them.
constexpr int kRound = 1, kHollowRound = 2, kSquare = 4;

// A number's form from the text a document showed for it: digits are decimal; letters that
// spell a roman numeral other than a lone letter past "i", "v" and "x" are roman, other letters
// letters, in the case they are written in.
int NumberFormOf(std::string_view numeral)
{
    if (numeral.empty() || std::isdigit(static_cast<unsigned char>(numeral[0])))
        return kDecimal;
    const bool capital = std::isupper(static_cast<unsigned char>(numeral[0])) != 0;
    const bool roman = numeral.find_first_not_of("ivxlcdmIVXLCDM") == std::string_view::npos
        && (numeral.size() > 1 || std::strchr("ivxIVX", numeral[0]));
    if (roman)
        return capital ? kCapitalRoman : kSmallRoman;
    return capital ? kCapitalLetters : kSmallLetters;
}

int SuffixOf(std::string_view rest)
{
    if (rest.starts_with('.'))
        return kSuffixPoint;
    if (rest.starts_with(')'))
        return kSuffixParenthesis;
    return kSuffixBlank;
}

int BulletShapeOf(const char* text)
{
    if (!text)
        return kRound;
    if (std::strcmp(text, "o") == 0)
        return kHollowRound;
    if (std::strcmp(text, "\xA7") == 0 || std::strcmp(text, "n") == 0)
        return kSquare;
    return kRound;
}

} // namespace

DPiece* Mark::Copy() const
{
    return new Mark(*this);
}

void* Mark::GetAttr()
{
    return new ParagraphFormat(m_format);
}

void Mark::FreeAttr(void* attributes)
{
    delete static_cast<ParagraphFormat*>(attributes);
}

void Mark::SetAttr(void* attributes, UNDO_MODE mode, void** out)
{
    if (attributes)
        ChangeFormat<ParagraphFormat>(
            *this, m_format, *static_cast<ParagraphFormat*>(attributes),
            [this](const ParagraphFormat& f) { m_format = f; }, mode, out);
}

void Mark::Draw(DPaint* paint, int from, int to)
{
    // A mark holds no character: drawn up to its own start it shows nothing.
    if (to >= 0 && to <= from)
        return;
    if (GetBullet())
        GetBullet()->Draw(paint);
    else if (GetNumber())
        GetNumber()->Draw(paint);
}

void Mark::SetMetrics(HDC, int, int, DMetrics* metrics)
{
    *metrics = DMetrics {};
    metrics->height = kUnitAscent + kUnitDescent;
    metrics->ascent = kUnitAscent;
}

int Mark::MarkerRoom()
{
    // A bullet stands its own width before the text and is as wide again; a number is drawn
    // right-aligned before the text, about three of its heights for "12.  ".
    if (DBullet* bullet = GetBullet())
        return bullet->GetExtent(GetWord()) + bullet->GetBulletWidth(GetWord());
    auto* number = static_cast<Number*>(GetNumber());
    return number && number->format ? 3 * number->GetNumberHeight(GetWord()) : 0;
}

int Mark::GetLeftIndent(int line, int)
{
    if (const int room = MarkerRoom())
        return std::max(m_format.leftIndent, room);
    const int first = line == 0 ? m_format.firstIndent : 0;
    return std::max(m_format.leftIndent + first, 0);
}

int Mark::GetRightIndent()
{
    return m_format.rightIndent;
}

int Mark::GetListLevel()
{
    return m_format.listLevel;
}

int Mark::GetSpacing(int before, int between, int after)
{
    return (before ? m_format.spaceBefore : 0) + (between ? m_format.spaceBetween : 0)
        + (after ? m_format.spaceAfter : 0);
}

void Mark::ImportIndent(int firstIndent, int leftIndent)
{
    m_format.firstIndent = firstIndent;
    m_format.leftIndent = leftIndent;
}

void Mark::ImportListLevel(int level)
{
    m_format.listLevel = std::max(level, 0);
}

void Mark::ImportSpacing(int before, int after)
{
    m_format.spaceBefore = std::max(before, 0);
    m_format.spaceAfter = std::max(after, 0);
}

void Mark::ImportBullet(int size, unsigned long colour, char* text)
{
    auto* bullet = new Bullet;
    bullet->SetShape(BulletShapeOf(text));
    // A bullet is about a third of its font's size, never under three units.
    bullet->width = bullet->height = std::max(std::abs(size) / 3, 3);
    bullet->colour = static_cast<COLORREF>(colour);
    SetNumber(nullptr);
    SetBullet(bullet);
}

void Mark::ImportNumber(int size, unsigned long colour, char* text)
{
    auto* number = new Number;
    const std::string_view shown = text ? text : "";
    const size_t numeralEnd
        = std::min(shown.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            shown.size());
    number->SetFormat(NumberFormOf(shown.substr(0, numeralEnd)));
    number->SetSuffix(SuffixOf(shown.substr(numeralEnd)));
    number->format = DefaultFormat();
    number->format->font.lfHeight = std::max(std::abs(size), 1);
    number->format->colour = static_cast<COLORREF>(colour);
    SetBullet(nullptr);
    SetNumber(number);
}

int Mark::Save(DRIFF& riff, int flag)
{
    const ParagraphFormat& f = m_format;
    if (!DPiece::Save(riff, flag)
        || WriteInts(riff, "PAtr",
               { GetHAlign(1), GetSectionNumber(), f.leftIndent, f.rightIndent, f.spaceBefore, f.spaceBetween,
                   f.spaceAfter, f.listLevel })
            != 0
        || WriteInts(riff, "Frst", { f.firstIndent }) != 0)
        return 0;
    if (auto* bullet = static_cast<Bullet*>(GetBullet())) {
        if (WriteInts(riff, "Bull", { bullet->GetShape(), bullet->GetDingbat() }) != 0
            || WriteInts(riff, "BulF", { bullet->width, bullet->height, static_cast<int>(bullet->colour) })
                != 0)
            return 0;
    }
    if (auto* number = static_cast<Number*>(GetNumber())) {
        if (WriteInts(riff, "Numb",
                { number->GetFormat(), number->GetSuffix(), number->GetStart(), number->GetCounter() })
            != 0)
            return 0;
        const std::optional<TextFormat>& own = number->format;
        if (own
            && WriteInts(
                   riff, "NumF", { own->font.lfHeight, own->font.lfWeight, static_cast<int>(own->colour) })
                != 0)
            return 0;
    }
    return 1;
}

int Mark::Open(DRIFF& riff)
{
    // The format's blocks are always stored: one missing was swallowed by damage.
    int result = DPiece::Open(riff) && chunkio::HasChildren(riff, { "PAtr", "Frst" });
    int values[8] = {};
    if (ReadInts(riff, "PAtr", values, 8)) {
        SetHAlign(values[0]);
        SetSectionNumber(values[1]);
        m_format = ParagraphFormat { values[2], values[3], values[4], values[5], values[6], values[7] };
    }
    ReadInts(riff, "Frst", &m_format.firstIndent, 1);
    int bullet[2] = {};
    if (ReadInts(riff, "Bull", bullet, 2)) {
        auto* b = new Bullet;
        b->SetShape(bullet[0]);
        b->SetDingbat(bullet[1]);
        int look[3] = {};
        if (ReadInts(riff, "BulF", look, 3) && look[0] > 0 && look[1] > 0) {
            b->width = look[0];
            b->height = look[1];
            b->colour = static_cast<COLORREF>(look[2]);
        }
        SetBullet(b);
    }
    int number[4] = {};
    if (ReadInts(riff, "Numb", number, 4)) {
        auto* n = new Number;
        n->SetFormat(number[0]);
        n->SetSuffix(number[1]);
        n->SetStart(number[2]);
        n->SetCounter(number[3]);
        int look[3] = {};
        if (ReadInts(riff, "NumF", look, 3) && look[0] != 0) {
            n->format = DefaultFormat();
            n->format->font.lfHeight = look[0];
            n->format->font.lfWeight = look[1];
            n->format->colour = static_cast<COLORREF>(look[2]);
        }
        SetNumber(n);
    }
    return result;
}

int Number::GetNumberHeight(DWord*)
{
    return format ? std::abs(format->font.lfHeight) : 10;
}

void Number::DrawNumber(DPaint* paint, char* text, UINT alignment)
{
    if (!format) {
        TextOutA(paint->dc, paint->current.x, paint->current.y, text, static_cast<int>(std::strlen(text)));
        return;
    }
    gdi::GdiObject<HFONT> font(CreateFontIndirectA(&format->font));
    gdi::ScopedSelect select(paint->dc, font);
    const UINT oldAlign
        = SetTextAlign(paint->dc, (alignment & ~(TA_TOP | TA_BOTTOM | TA_BASELINE)) | TA_BASELINE);
    const COLORREF oldColour = SetTextColor(paint->dc, ShownColour(format->colour));
    const int oldMode = SetBkMode(paint->dc, TRANSPARENT);
    TextOutA(paint->dc, paint->current.x, paint->current.y, text, static_cast<int>(std::strlen(text)));
    SetBkMode(paint->dc, oldMode);
    SetTextColor(paint->dc, oldColour);
    SetTextAlign(paint->dc, oldAlign);
}

} // namespace wordhost
