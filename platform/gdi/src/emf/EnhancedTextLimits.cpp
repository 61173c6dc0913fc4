// Finding the wide text an enhanced metafile holds that the player draws without laying it out.
#include <pravane/gdi/EnhancedTextLimits.h>

#include "EmfPlayer.h"
#include "EmfText.h"

#include <win32/GdiText.h>

#include <pravane/kernel/ExportBoundary.h>

#include <vector>

namespace {

// Letters written right to left in the basic plane: Hebrew to Arabic Extended-A, and the Hebrew
// and Arabic presentation forms. European and Arabic-Indic digits run left to right in such text
// too, so they are no sign of it.
bool IsRightToLeft(char16_t ch)
{
    const bool arabicDigit = (ch >= 0x0660 && ch <= 0x0669) || (ch >= 0x06F0 && ch <= 0x06F9);
    return (ch >= 0x0590 && ch <= 0x08FF && !arabicDigit) || (ch >= 0xFB1D && ch <= 0xFDFF)
        || (ch >= 0xFE70 && ch <= 0xFEFE);
}

} // namespace

std::u16string gdi::RightToLeftCharacters(HENHMETAFILE hemf)
{
    return kernel::ExportBoundary(std::u16string(), [&] {
        std::vector<BYTE> bytes(GetEnhMetaFileBits(hemf, 0, nullptr));
        if (bytes.empty() || GetEnhMetaFileBits(hemf, static_cast<UINT>(bytes.size()), bytes.data()) == 0)
            return std::u16string();
        std::u16string found;
        emf::ForEachRecord(bytes, [&](std::span<const uint8_t> record) {
            if (EmfRecordType(record) != EMR_EXTTEXTOUTW)
                return true;
            EmfFields f(record);
            const std::optional<emf::TextRecord> text = emf::ReadTextRecord(f, EMR_EXTTEXTOUTW);
            if (!text || (text->options & (ETO_GLYPH_INDEX | ETO_IGNORELANGUAGE)))
                return true;
            for (char16_t ch : text->units) {
                if (IsRightToLeft(ch) && found.find(ch) == std::u16string::npos)
                    found.push_back(ch);
            }
            return true;
        });
        return found;
    });
}
