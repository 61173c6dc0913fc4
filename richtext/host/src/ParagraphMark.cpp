// The host's paragraph mark. Its blocks: the engine's, then "PAtr" (alignment, section, left
// and right indents, spacing before, between and after, list level), "Frst" (first-line indent),
// "Bull" (shape, dingbat) and "BulF" (width, height, colour) for a bullet, "Numb" (form, suffix,
// start, counter) and "NumF" (font height, weight, colour) for a number. Documents from before
// "Frst", "BulF" and "NumF" were kept read with their defaults.
#include <wordhost/ParagraphMark.h>

#include "Blocks.h"
#include "FormatChange.h"
#include "PieceRead.h"

#include <jvword32/DPiece.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Corruption.h>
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

// What a writer stores of a number and a bullet: the forms, suffixes and shapes above. Any other
// is damage, not the engine's other styles.
bool IsStoredNumber(int form, int suffix)
{
    const bool knownForm = form == kDecimal || form == kCapitalLetters || form == kSmallLetters
        || form == kCapitalRoman || form == kSmallRoman;
    return knownForm && suffix >= kSuffixBlank && suffix <= kSuffixParenthesis;
}

bool IsStoredBulletShape(int shape)
{
    return shape == kRound || shape == kHollowRound || shape == kSquare;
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
    using chunkio::Form;
    using chunkio::Stored;
    // Each block's values, and whether it was read whole: a marker's look goes with its marker.
    struct Values {
        int values[8] = {};
        bool read = false;
    };
    Values format, first, bullet, bulletLook, number, numberLook;
    const auto into = [](Values& to, size_t count) {
        return [&to, count](DRIFF& block, DWORD size) {
            to.read = chunkio::ReadInts(block, size, to.values, count);
            return true;
        };
    };
    int pieceRead = 0;
    // "PAtr" every writer stored: missing, it was swallowed by damage. The others are stored with
    // what they describe, or since they were kept.
    const bool whole = chunkio::ReadChildren(riff,
        { kPieceType,
            { "PLST", Form::List, Stored::Always,
                [&](DRIFF& list, DWORD) {
                    pieceRead = OpenPieceList(list, PassedOverInPiece());
                    return true;
                } },
            { "PAtr", Form::Plain, Stored::Always, into(format, 8) },
            { "Frst", Form::Plain, Stored::Sometimes, into(first, 1) },
            { "Bull", Form::Plain, Stored::Sometimes, into(bullet, 2) },
            { "BulF", Form::Plain, Stored::Sometimes, into(bulletLook, 3) },
            { "Numb", Form::Plain, Stored::Sometimes, into(number, 4) },
            { "NumF", Form::Plain, Stored::Sometimes, into(numberLook, 3) } },
        PassedOverInPiece());
    if (bullet.read && !IsStoredBulletShape(bullet.values[0]))
        return static_cast<bool>(kernel::Corrupt("its bullet's shape is none a writer stores"));
    if (number.read && !IsStoredNumber(number.values[0], number.values[1]))
        return static_cast<bool>(kernel::Corrupt("its number's form or suffix is none a writer stores"));
    // Writers store a marker's look only with a size: one without would be read as the default look.
    if (bulletLook.read && (bulletLook.values[0] <= 0 || bulletLook.values[1] <= 0))
        return static_cast<bool>(kernel::Corrupt("its bullet's size is none a writer stores"));
    if (numberLook.read && numberLook.values[0] == 0)
        return static_cast<bool>(kernel::Corrupt("its number's height is none a writer stores"));
    if (format.read) {
        const int* v = format.values;
        SetHAlign(v[0]);
        SetSectionNumber(v[1]);
        m_format = ParagraphFormat { v[2], v[3], v[4], v[5], v[6], v[7] };
    }
    if (first.read)
        m_format.firstIndent = first.values[0];
    if (bullet.read) {
        auto* b = new Bullet;
        b->SetShape(bullet.values[0]);
        b->SetDingbat(bullet.values[1]);
        if (const int* look = bulletLook.values; bulletLook.read) {
            b->width = look[0];
            b->height = look[1];
            b->colour = static_cast<COLORREF>(look[2]);
        }
        SetBullet(b);
    }
    if (number.read) {
        auto* n = new Number;
        n->SetFormat(number.values[0]);
        n->SetSuffix(number.values[1]);
        n->SetStart(number.values[2]);
        n->SetCounter(number.values[3]);
        if (const int* look = numberLook.values; numberLook.read) {
            n->format = DefaultFormat();
            n->format->font.lfHeight = look[0];
            n->format->font.lfWeight = look[1];
            n->format->colour = static_cast<COLORREF>(look[2]);
        }
        SetNumber(n);
    }
    return whole && pieceRead;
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
