// The font GDI object: a LOGFONTA behind an HFONT.
#pragma once

#include "ObjectBase.h"

#include <win32/GdiText.h>

namespace gdi {

class Font : public ObjectBase {
public:
    explicit Font(const LOGFONTA& logFont);

    const LOGFONTA& LogFont() const { return m_logFont; }
    int GetObjectData(int cb, void* buffer) const override;

private:
    LOGFONTA m_logFont;
};

// The font selected in a DC as its LOGFONTA; the system font's when none is.
LOGFONTA SelectedLogFont(HGDIOBJ selectedFont);
// The same from the object a DC holds selected, which needs no look-up in the handle table.
const LOGFONTA& SelectedLogFont(const ObjectBase* selected);

} // namespace gdi
