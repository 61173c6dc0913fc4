// The picture: a Windows metafile kept byte for byte, drawn scaled into the box it is given. A
// placeable header before it gives the picture's size; a plain metafile's window is taken as
// pixels at 96 per inch.
#include "EmbeddedClassFactories.h"
#include "EmbeddedObject.h"

#include <pravane/gdi/MetafileFile.h>
#include <pravane/gdi/Rects.h>
#include <pravane/ole/ClassRegistry.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

namespace oleclasses {

namespace {

constexpr int kDefaultPictureUnits = 100;
constexpr size_t kMetaHeaderBytes = 18;
constexpr size_t kRecordHeaderBytes = 6;

uint16_t Word(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The extent the metafile sets for its window, in its own units; the default when it sets none.
SIZE WindowExtentOf(const Bytes& metafile)
{
    SIZE extent = { kDefaultPictureUnits, kDefaultPictureUnits };
    size_t at = kMetaHeaderBytes;
    while (at + kRecordHeaderBytes <= metafile.size()) {
        const uint32_t words = Word(metafile, at) | static_cast<uint32_t>(Word(metafile, at + 2)) << 16;
        const uint16_t function = Word(metafile, at + 4);
        if (words < 3 || words > (metafile.size() - at) / 2 || function == META_EOF)
            break;
        if (function == META_SETWINDOWEXT && words >= 5) {
            const auto y = static_cast<int16_t>(Word(metafile, at + 6));
            const auto x = static_cast<int16_t>(Word(metafile, at + 8));
            if (x != 0 && y != 0)
                extent = { x < 0 ? -x : x, y < 0 ? -y : y };
        }
        at += static_cast<size_t>(words) * 2;
    }
    return extent;
}

// The size, HIMETRIC, that a placeable header states: its box over its units per inch. Nothing
// when it states no size.
std::optional<SIZEL> PlacedSizeOf(const gdi::PlaceableHeader& header)
{
    const RECT box { header.left, header.top, header.right, header.bottom };
    const int width = std::abs(gdi::Width(box)), height = std::abs(gdi::Height(box));
    if (width == 0 || height == 0 || header.unitsPerInch == 0)
        return std::nullopt;
    return SIZEL { std::max(1, MulDiv(width, 2540, header.unitsPerInch)),
        std::max(1, MulDiv(height, 2540, header.unitsPerInch)) };
}

class PictureObject final : public EmbeddedObject {
public:
    ~PictureObject() override
    {
        if (m_metafile)
            DeleteMetaFile(m_metafile);
    }

private:
    const CLSID& ClassId() const override { return kPictureClass; }

    void InitContents() override
    {
        // A blank picture of the default size.
        const HDC recorder = CreateMetaFileA(nullptr);
        SetWindowExtEx(recorder, kDefaultPictureUnits, kDefaultPictureUnits, nullptr);
        const HMETAFILE blank = CloseMetaFile(recorder);
        Bytes bytes(GetMetaFileBitsEx(blank, 0, nullptr));
        GetMetaFileBitsEx(blank, static_cast<UINT>(bytes.size()), bytes.data());
        DeleteMetaFile(blank);
        LoadContents(bytes);
    }

    bool LoadContents(const Bytes& contents) override
    {
        // The metafile, after the placeable header when one states the picture's size.
        const std::optional<gdi::PlaceableHeader> placeable
            = gdi::ReadPlaceableHeader(std::as_bytes(std::span(contents)));
        const Bytes plain(contents.begin() + (placeable ? gdi::kPlaceableBytes : 0), contents.end());
        const HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(plain.size()), plain.data());
        if (!metafile)
            return false;
        if (m_metafile)
            DeleteMetaFile(m_metafile);
        m_metafile = metafile;
        m_bytes = contents;
        m_units = WindowExtentOf(plain);
        m_placedSize = placeable ? PlacedSizeOf(*placeable) : std::nullopt;
        return true;
    }

    Bytes SaveContents() const override { return m_bytes; }

    void Paint(HDC dc, const RECT& bounds) const override
    {
        const int saved = SaveDC(dc);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, m_units.cx, m_units.cy, nullptr);
        SetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        SetViewportExtEx(dc, gdi::Width(bounds), gdi::Height(bounds), nullptr);
        PlayMetaFile(dc, m_metafile);
        RestoreDC(dc, saved);
    }

    // The placeable header's size, else the metafile's units taken as pixels at 96 per inch.
    SIZEL NaturalExtent() const override
    {
        if (m_placedSize)
            return *m_placedSize;
        return { MulDiv(m_units.cx, 2540, 96), MulDiv(m_units.cy, 2540, 96) };
    }

    HMETAFILE m_metafile = nullptr;
    Bytes m_bytes;
    SIZE m_units = { kDefaultPictureUnits, kDefaultPictureUnits };
    std::optional<SIZEL> m_placedSize;
};

} // namespace

IClassFactory* MakePictureFactory()
{
    return ole::MakeObject<ole::ClassFactory<PictureObject>>().Detach();
}

} // namespace oleclasses
