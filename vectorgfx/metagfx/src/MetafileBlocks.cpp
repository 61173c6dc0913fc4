// Enhanced metafiles stored as document blocks, and the older block of a Windows metafile.
#include <metagfx32/Metafiles.h>

#include "MetafileBits.h"

#include <pravane/kernel/ExportBoundary.h>

namespace {

constexpr char kEnhancedBlock[] = "MF00";
constexpr char kWindowsBlock[] = "Mf00";

// The bytes of the data block `name` at the current level; the level is left as found.
metagfx::MetafileBits ReadBlockBits(DRIFF& riff, const char* name)
{
    DWORD size = 0;
    metagfx::MetafileBits bits;
    if (riff.FindBlock(name, &size) == BIO_DATA) {
        bits = metagfx::MetafileBits::OfSize(size);
        if (bits.IsReady() && riff.ReadBlock(bits.Bytes().data(), size) != 0)
            bits = metagfx::MetafileBits {};
    }
    riff.ExitFromBlock();
    return bits;
}

} // namespace

HENHMETAFILE OpenMF(DRIFF& riff)
{
    return kernel::ExportBoundary(HENHMETAFILE(nullptr), [&]() -> HENHMETAFILE {
        const metagfx::MetafileBits bits = ReadBlockBits(riff, kEnhancedBlock);
        if (!bits.IsReady())
            return nullptr;
        return SetEnhMetaFileBits(
            static_cast<UINT>(bits.Bytes().size()), reinterpret_cast<const BYTE*>(bits.Bytes().data()));
    });
}

BOOL SaveMF(DRIFF& riff, HENHMETAFILE emf)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!emf)
            return FALSE;
        const metagfx::MetafileBits bits = metagfx::MetafileBits::OfEnhanced(emf);
        switch (bits.Result()) {
        case metagfx::MetafileBits::Outcome::NoBits:
            return TRUE; // nothing to keep: the document reads back without the block
        case metagfx::MetafileBits::Outcome::NoMemory:
            return FALSE; // the picture would be lost from the document
        case metagfx::MetafileBits::Outcome::Ready:
            break;
        }
        return riff.MakeBlock(kEnhancedBlock, bits.Bytes().data(), static_cast<DWORD>(bits.Bytes().size()))
            == 0;
    });
}

HENHMETAFILE OpenOldMF(DRIFF& riff)
{
    return kernel::ExportBoundary(HENHMETAFILE(nullptr), [&]() -> HENHMETAFILE {
        const metagfx::MetafileBits bits = ReadBlockBits(riff, kWindowsBlock);
        return bits.IsReady() ? metagfx::EnhancedFromWindowsBits(bits.Bytes()) : nullptr;
    });
}
