// The text records of a Windows metafile read in the fonts the metafile selects for them.
#include "TextGlyphs.h"

#include <pravane/gdi/FontCharacters.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileRecords.h>

namespace mftool {
namespace {

int CALLBACK ReadRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param)
{
    // Played for the fonts it creates and selects; the drawing on the scratch DC is not kept.
    PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    const std::span bytes(reinterpret_cast<const uint8_t*>(record), static_cast<size_t>(record->rdSize) * 2);
    if (const std::optional<std::string_view> text = gdi::WmfRecordText(bytes)) {
        auto& missing = *reinterpret_cast<std::u16string*>(param);
        for (const char16_t ch : gdi::CharactersWithoutGlyphs(hdc, *text)) {
            if (missing.find(ch) == std::u16string::npos)
                missing.push_back(ch);
        }
    }
    return 1;
}

} // namespace

std::u16string CharactersWithoutGlyphs(HMETAFILE wmf)
{
    std::u16string missing;
    const gdi::GdiObject<HDC> scratch(CreateCompatibleDC(nullptr));
    if (scratch)
        EnumMetaFile(scratch.Get(), wmf, ReadRecord, reinterpret_cast<LPARAM>(&missing));
    return missing;
}

} // namespace mftool
