// Drawing a stored flow through the engine onto a bitmap DC of the view, and writing the
// pixels as a bitmap file.
#include "FlowRender.h"

#include "TestHost.h"

#include <jvword32/DUpdateWord.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ByteWriter.h>

#include <windows.h>

#include <algorithm>
#include <optional>

namespace wordtool {

namespace {

constexpr int kLargestHeight = 32767;

// A 32-bit top-down DIB section selected into a memory DC for its lifetime.
class Page {
public:
    Page(int width, int height)
        : m_width(width)
        , m_height(height)
    {
        BITMAPINFO bmi {};
        bmi.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        m_bitmap.Reset(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_pixels = static_cast<const uint32_t*>(bits);
        m_select.emplace(m_dc.Get(), m_bitmap.Get());
        RECT all { 0, 0, width, height };
        FillRect(m_dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    HDC DC() const { return m_dc.Get(); }

    std::vector<uint8_t> Bmp() const
    {
        const uint32_t rowBytes = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
        const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(m_height);
        constexpr uint32_t kHeaders = 14 + 40;
        kernel::ByteWriter out;
        out.WriteU16LE(0x4D42); // "BM"
        out.WriteU32LE(kHeaders + pixelBytes);
        out.WriteU32LE(0);
        out.WriteU32LE(kHeaders);
        out.WriteU32LE(40);
        out.WriteU32LE(static_cast<uint32_t>(m_width));
        out.WriteU32LE(static_cast<uint32_t>(m_height));
        out.WriteU16LE(1);
        out.WriteU16LE(24);
        out.WriteU32LE(BI_RGB);
        out.WriteU32LE(pixelBytes);
        out.WriteU32LE(2835); // 72 dots per inch
        out.WriteU32LE(2835);
        out.WriteU32LE(0);
        out.WriteU32LE(0);
        for (int y = m_height - 1; y >= 0; --y) {
            const size_t rowStart = out.Size();
            for (int x = 0; x < m_width; ++x) {
                const uint32_t pixel = m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + x];
                out.WriteU8(static_cast<uint8_t>(pixel));
                out.WriteU8(static_cast<uint8_t>(pixel >> 8));
                out.WriteU8(static_cast<uint8_t>(pixel >> 16));
            }
            while (out.Size() - rowStart < rowBytes)
                out.WriteU8(0);
        }
        return out.Take();
    }

private:
    int m_width;
    int m_height;
    gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_select;
    const uint32_t* m_pixels = nullptr;
};

} // namespace

std::vector<uint8_t> RenderFlowBmp(DWord& flow, int width)
{
    // The page is as tall as the content laid out at that width.
    int height = 1;
    {
        testhost::View measuring;
        measuring.AttachWord(&flow, 0, nullptr);
        RECT open { 0, 0, width, kLargestHeight };
        flow.Resize(&open, 0);
        flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        SIZE content {};
        flow.GetContentSize(&content, nullptr, 0);
        height = std::clamp<int>(content.cy, 1, kLargestHeight);
        measuring.DetachWord(&flow);
    }
    Page page(width, height);
    testhost::View view;
    view.SetWindowDC(page.DC());
    view.AttachWord(&flow, 0, nullptr);
    RECT rect { 0, 0, width, height };
    view.SetScrollRect(rect);
    flow.Resize(&rect, 0);
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    view.DetachWord(&flow);
    return page.Bmp();
}

} // namespace wordtool
