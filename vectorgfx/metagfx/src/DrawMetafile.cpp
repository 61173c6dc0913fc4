// DrawMetafile: a Windows metafile replayed into a rectangle through an envelope shape.
#include <metagfx32/Metafiles.h>

#include "EnvelopeReplay.h"

#include <envelope/DShapeSpline.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ExportBoundary.h>

#include <memory>

namespace {

int CALLBACK ReplayRecord(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM param)
{
    return reinterpret_cast<metagfx::EnvelopeReplay*>(param)->OnRecord(table, record, objects);
}

// The envelope fitted to the target, or the target itself as a shape. A mirrored target
// mirrors the envelope too, so that warped points and mapped boxes agree.
std::unique_ptr<DShape> FittedShape(DShape* envelope, RECT target)
{
    if (!envelope)
        return std::make_unique<DShapeSpline>(target.left, target.top, target.right, target.bottom);
    std::unique_ptr<DShape> shape(envelope->Duplicate());
    if (shape)
        shape->FitToRect(&target);
    return shape;
}

} // namespace

int DrawMetafile(HDC dc, HMETAFILE wmf, int x, int y, int width, int height, void* envelope, long options,
    BOOL outline, DrawMetafileProc progress)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        RECT window {};
        if (!dc || !wmf || !GetMetafileInfo(wmf, &window, nullptr, nullptr, nullptr, nullptr))
            return 0;
        const RECT target { x, y, x + width, y + height };
        std::unique_ptr<DShape> shape = FittedShape(static_cast<DShape*>(envelope), target);
        if (!shape)
            return 0;
        shape->Recalc();
        metagfx::EnvelopeReplay replay(dc, target, window, std::move(shape),
            metagfx::ReplayOptions::From(
                reinterpret_cast<const DrawMetafileOptions*>(options), outline != FALSE),
            progress);
        const gdi::ScopedSaveDC saved(dc);
        return EnumMetaFile(dc, wmf, ReplayRecord, reinterpret_cast<LPARAM>(&replay));
    });
}
