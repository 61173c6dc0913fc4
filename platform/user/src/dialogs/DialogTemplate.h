// Dialog templates read into plain records: the standard and the extended binary form.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace user {

// A class, menu or title field: an ordinal (0xFFFF form) or a name in the ANSI code page.
struct TemplateName {
    WORD ordinal = 0; // nonzero when the field is an ordinal
    std::string text;
    bool IsOrdinal() const { return ordinal != 0; }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName className; // ordinals 0x80..0x85 name the standard control classes
    TemplateName title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::string title;
    // The font, when the style has DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;
    bool italic = false;
    BYTE charSet = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Reads a template from its bytes; nullopt when a field runs past the end or is malformed.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes);

// The class name of a standard control ordinal ("Button" for 0x80 …), or null.
const char* StandardClassOfOrdinal(WORD ordinal);

} // namespace user
