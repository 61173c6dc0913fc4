// The pages of a property sheet as the sheet sees them before and after they are made: where
// the template is, its size and caption, and the page window once it exists.
#pragma once

#include <win32/PropSheet.h>

#include <optional>
#include <string>

namespace comctl {

// What the sheet needs of a page's template before making it.
struct PageTemplateInfo {
    LPCDLGTEMPLATE bytes = nullptr;
    HINSTANCE instance = nullptr;
    SIZE dialogUnits {}; // the page's size in dialog units
    std::string caption;
};

// The template a page record names (in memory or a dialog resource), read as far as the
// caption; nullopt when it cannot be found or is damaged.
std::optional<PageTemplateInfo> ReadPageTemplate(const PROPSHEETPAGEA& page);

// Makes the page window as a child of the sheet that joins its keyboard navigation,
// whatever frame the template asked for. The page's WM_INITDIALOG gets `record`.
HWND CreatePageWindow(HWND sheet, const PageTemplateInfo& info, PROPSHEETPAGEA& record);

} // namespace comctl
