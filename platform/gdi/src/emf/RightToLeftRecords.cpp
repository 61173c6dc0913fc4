// The right-to-left letters of a metafile's text records, read in the fonts they are drawn in.
#include <pravane/gdi/RightToLeftText.h>

#include "EmfFields.h"
#include "EmfText.h"
#include "TextContext.h"
#include "TextDecode.h"

#include <win32/GdiDC.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <iterator>

namespace {

// The characters of bytes as the DC's font draws them; none for a symbol face, whose bytes are no
// letters, or a font that cannot be opened, which draws nothing.
std::u16string CharactersInFont(HDC hdc, std::string_view bytes)
{
    const std::optional<gdi::TextContext> ctx = gdi::TextContext::For(hdc);
    if (!ctx || ctx->Font().Encoding().kind != gdi::CharEncoding::CodePage)
        return {};
    return gdi::DecodeText(bytes, ctx->Font().Encoding()).chars;
}

// Whether a record is one the fonts of the text records that follow depend on: the objects a
// Windows metafile makes take its table's slots in turn, so all of its objects count there, where
// an enhanced metafile names each object's slot.
template <size_t N>
bool Counts(uint32_t type, const uint32_t (&kinds)[N])
{
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}
constexpr uint32_t kEnhancedFontRecords[]
    = { EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_SAVEDC, EMR_RESTOREDC };
constexpr uint32_t kWindowsObjectRecords[] = { META_CREATEPALETTE, META_CREATEPATTERNBRUSH,
    META_DIBCREATEPATTERNBRUSH, META_CREATEPENINDIRECT, META_CREATEFONTINDIRECT, META_CREATEBRUSHINDIRECT,
    META_CREATEREGION, META_SELECTOBJECT, META_DELETEOBJECT, META_SAVEDC, META_RESTOREDC };

// Text records are read; those their fonts depend on are played on a scratch DC, the drawing
// left out.
int CALLBACK ReadEnhancedRecord(
    HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM param)
{
    const uint32_t type = record->iType;
    if (type != EMR_EXTTEXTOUTA && type != EMR_EXTTEXTOUTW) {
        if (Counts(type, kEnhancedFontRecords))
            PlayEnhMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
        return 1;
    }
    gdi::EmfFields f(std::span(reinterpret_cast<const uint8_t*>(record), record->nSize));
    const std::optional<gdi::emf::TextRecord> text = gdi::emf::ReadTextRecord(f, type);
    if (text && !(text->options & (ETO_GLYPH_INDEX | ETO_IGNORELANGUAGE)))
        *reinterpret_cast<std::u16string*>(param)
            += text->wide ? text->units : CharactersInFont(hdc, text->bytes);
    return 1;
}

int CALLBACK ReadWindowsRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param)
{
    const std::span bytes(reinterpret_cast<const uint8_t*>(record), static_cast<size_t>(record->rdSize) * 2);
    if (const std::optional<std::string_view> text = gdi::WmfRecordText(bytes))
        *reinterpret_cast<std::u16string*>(param) += CharactersInFont(hdc, *text);
    else if (Counts(record->rdFunction, kWindowsObjectRecords))
        PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace

std::u16string gdi::RightToLeftCharacters(HENHMETAFILE hemf)
{
    return kernel::ExportBoundary(std::u16string(), [&] {
        std::u16string text;
        const GdiObject<HDC> scratch(CreateCompatibleDC(nullptr));
        const RECT frame { 0, 0, 100, 100 };
        if (hemf && scratch)
            EnumEnhMetaFile(scratch.Get(), hemf, ReadEnhancedRecord, &text, &frame);
        return RightToLeftCharacters(text);
    });
}

std::u16string gdi::RightToLeftCharacters(HMETAFILE hmf)
{
    return kernel::ExportBoundary(std::u16string(), [&] {
        std::u16string text;
        const GdiObject<HDC> scratch(CreateCompatibleDC(nullptr));
        if (hmf && scratch)
            EnumMetaFile(scratch.Get(), hmf, ReadWindowsRecord, reinterpret_cast<LPARAM>(&text));
        return RightToLeftCharacters(text);
    });
}
