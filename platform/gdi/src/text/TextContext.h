// A device context's text state resolved for one call: the realized font and the conversions
// between logical and device units for text.
#pragma once

#include "DeviceContext.h"
#include "FontEngine.h"
#include "TextDecode.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace gdi {

// A font size through a scale, keeping its sign; a non-zero size never becomes zero.
LONG ScaleFontSize(LONG size, double scale);
// The DC's selected font with its height and width in device pixels, as text is drawn with it.
LOGFONTA DeviceLogFont(const DeviceContext& dc);

class TextContext {
public:
    // The DC's selected font realized at the DC's scale; nullopt for a stale DC or when no font
    // file can be opened.
    static std::optional<TextContext> For(HDC hdc);
    static std::optional<TextContext> For(DeviceContext& dc);

    DeviceContext& DC() const { return *m_dc; }
    const RealizedFont& Font() const { return *m_font; }

    // Lengths between logical and device units (unsigned scale; the axes' directions are the
    // mapping's business).
    int ToDeviceX(double logical) const;
    int ToDeviceY(double logical) const;
    LONG ToLogicalX(double device) const;
    LONG ToLogicalY(double device) const;

    // The font's metrics in logical units, with the device's digitised aspect.
    TEXTMETRICA LogicalMetrics() const;

private:
    // The scales are the mapping's, made usable (finite and positive).
    TextContext(DeviceContext& dc, std::shared_ptr<RealizedFont> font, double scaleX, double scaleY);
    DeviceContext* m_dc;
    std::shared_ptr<RealizedFont> m_font;
    double m_scaleX;
    double m_scaleY;
};

// A run of text laid out along its baseline in device pixels.
struct TextRun {
    DecodedText text;
    std::vector<int> advances; // one per character
    int width = 0;
};

// Lays out a string with the DC's character extra and justification, or with the caller's
// spacing (lpDx: logical distances between character origins, one per byte or unit) which
// replaces both.
TextRun LayoutRun(const TextContext& ctx, const TextString& text, const INT* dx = nullptr);

// The device width of a string as LayoutRun gives it, without building the run.
int MeasureRun(const TextContext& ctx, std::string_view bytes);

} // namespace gdi
