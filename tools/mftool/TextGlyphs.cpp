// The text records of a Windows metafile read in the fonts the metafile selects for them.
#include "TextGlyphs.h"

#include <pravane/gdi/FontCharacters.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/MetafileRecords.h>

#include <optional>
#include <string_view>

namespace mftool {
namespace {

// The text of a TEXTOUT or EXTTEXTOUT record; nothing for another record or one cut short.
std::optional<std::string_view> RecordText(std::span<const uint8_t> record)
{
    gdi::WmfParams params(record);
    std::string_view text;
    switch (gdi::WmfRecordHeaderOf(record).function) {
    case META_TEXTOUT: {
        // the length, the text padded to whole words, y, x
        uint16_t length = 0;
        if (!params.Unsigned(length) || !params.Text(length, text))
            return std::nullopt;
        return text;
    }
    case META_EXTTEXTOUT: {
        // y, x, the length, the options, the rectangle when the options use one, the text
        const std::optional<std::array<int, 2>> at = params.Words<2>();
        uint16_t length = 0, options = 0;
        if (!at || !params.Unsigned(length) || !params.Unsigned(options))
            return std::nullopt;
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !params.Words<4>())
            return std::nullopt;
        if (!params.Text(length, text))
            return std::nullopt;
        return text;
    }
    default:
        return std::nullopt;
    }
}

int CALLBACK ReadRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param)
{
    // Played for the fonts it creates and selects; the drawing on the scratch DC is not kept.
    PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    const std::span bytes(reinterpret_cast<const uint8_t*>(record), static_cast<size_t>(record->rdSize) * 2);
    if (const std::optional<std::string_view> text = RecordText(bytes)) {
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
