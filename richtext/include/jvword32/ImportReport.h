// What an import met that it could not read whole: each piece of damage with its kind and where
// in the input it lies, so that a caller can tell its user instead of passing over it. The
// import still puts in everything it could read.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <cstdint>
#include <string>
#include <vector>

class DWord;
struct SELECTTEXT;

struct ImportDamage {
    enum class Kind {
        BinaryCutShort, // \binN announces more bytes than the input holds; `count` are missing
        GroupsUnclosed, // the input ends with `count` groups still open
        TableCellsRefused, // `count` cells a table could not hold were read into the text instead
    };
    Kind kind = Kind::GroupsUnclosed;
    uint64_t offset = 0; // bytes from the start of the input to where the damage was met
    uint64_t count = 0;

    bool operator==(const ImportDamage&) const = default;
};

struct ImportReport {
    std::vector<ImportDamage> damage; // in the order the reader met it

    bool IsDamaged() const { return !damage.empty(); }
};

// One line for a message, saying what was damaged and where ("byte 120: ...").
JVWORD32_API std::string DescribeImportDamage(const ImportDamage& damage);

// DWord::ImportText of a file or a memory block, answering the same, with what the import met
// damaged in `report` (emptied first).
JVWORD32_API int ImportTextReporting(
    DWord& flow, const char* fileName, SELECTTEXT* part, UNDO_MODE mode, void** out, ImportReport& report);
JVWORD32_API int ImportTextReporting(
    DWord& flow, HGLOBAL memory, UNDO_MODE mode, void** out, ImportReport& report);
