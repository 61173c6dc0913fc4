// Arbitrary bytes as a page: parsed, laid out at two widths and painted into a memory DC.
#include "HtmlDocument.h"
#include "HtmlLayout.h"

#include <win32/Gdi.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<outside::HtmlDocument> parsed
        = outside::ParseHtml(std::as_bytes(std::span(data, size)));
    if (!parsed) { // without libxml2 there is nothing to fuzz
        std::fputs("fuzz_html: libxml2 cannot be loaded\n", stderr);
        std::abort();
    }
    const outside::HtmlDocument& doc = *parsed;

    static const HDC hdc = [] {
        const HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bmi {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 160;
        bmi.bmiHeader.biHeight = 120;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        SelectObject(dc, CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        return dc;
    }();
    outside::HtmlFonts fonts;
    for (const int width : { 160, 12 }) {
        const outside::PageLayout layout = outside::LayOutPage(doc, hdc, fonts, width);
        outside::LinkAtPoint(layout, { 20, 20 });
        outside::PaintPage(hdc, layout, fonts, { 0, 0, 160, 120 }, layout.height / 3);
    }
    return 0;
}
