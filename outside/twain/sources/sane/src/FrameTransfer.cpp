// Frames into DIBs: line by line when the device says how many lines come, else read whole.
#include "FrameTransfer.h"

#include <pravane/kernel/Guards.h>

#include <win32/Memory.h>

#include <array>
#include <optional>

namespace sanesource {

namespace {

// A read's worth of the frame, reused for every read so that it stays in the cache.
constexpr size_t kChunkBytes = 32 * 1024;

// The frame read whole, then made into its DIB.
FrameTransfer WholeFrame(SaneDevice& device)
{
    FrameTransfer transfer;
    ReadFrame frame;
    transfer.status = device.Read(frame);
    transfer.parameters = frame.parameters;
    if (transfer.status != SANE_STATUS_GOOD)
        return transfer;
    const std::optional<DibLayout> layout = PlanDib(frame.parameters, frame.Data().size());
    if (!layout)
        return transfer;
    kernel::GlobalMemory dib(GlobalAlloc(GMEM_MOVEABLE, layout->size));
    const kernel::GlobalLockGuard bytes(dib.Get());
    if (!bytes) {
        transfer.status = SANE_STATUS_NO_MEM;
        return transfer;
    }
    WriteDib(*layout, frame.parameters, frame.Data(), device.DotsPerInch().value_or(0),
        { bytes.As<uint8_t>(), layout->size });
    transfer.layout = *layout;
    transfer.dib = dib.Detach();
    return transfer;
}

} // namespace

FrameTransfer TransferFrame(SaneDevice& device)
{
    FrameTransfer transfer;
    transfer.status = device.Parameters(transfer.parameters);
    if (transfer.status != SANE_STATUS_GOOD)
        return transfer;
    const std::optional<DibLayout> planned = LineByLineDib::Plan(transfer.parameters);
    // A block for every promised line that cannot be had may still hold the lines that come.
    kernel::GlobalMemory dib(planned ? GlobalAlloc(GMEM_MOVEABLE, planned->size) : nullptr);
    if (!dib)
        return WholeFrame(device);
    {
        const kernel::GlobalLockGuard bytes(dib.Get());
        if (!bytes) {
            transfer.status = SANE_STATUS_NO_MEM;
            return transfer;
        }
        LineByLineDib lines(transfer.parameters, *planned, { bytes.As<uint8_t>(), planned->size });
        std::array<uint8_t, kChunkBytes> chunk;
        size_t got = 0;
        while ((transfer.status = device.ReadSome(chunk, got)) == SANE_STATUS_GOOD)
            lines.Take({ chunk.data(), got });
        if (transfer.status != SANE_STATUS_EOF)
            return transfer;
        transfer.status = SANE_STATUS_GOOD;
        // Asked now: the frame has ended.
        const std::optional<DibLayout> layout = lines.Finish(device.DotsPerInch().value_or(0));
        if (!layout)
            return transfer;
        transfer.layout = *layout;
    }
    // A frame that ended short leaves the block larger than its DIB.
    if (transfer.layout.size < planned->size) {
        if (HGLOBAL smaller = GlobalReAlloc(dib.Get(), transfer.layout.size, GMEM_MOVEABLE)) {
            dib.Detach();
            dib.Reset(smaller);
        }
    }
    transfer.dib = dib.Detach();
    return transfer;
}

} // namespace sanesource
