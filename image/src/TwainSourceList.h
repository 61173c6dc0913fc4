// The record of one run of the source dialog: the cached source names, the chosen index and
// the acquiring mode, kept in the registry under "TwainSrc", and the way a choice is applied
// to a CTwain or to the imaging kit's add-on.
#pragma once

#include <jvimage32/Twain.h>

#include <string>
#include <vector>

namespace jvimage32 {

enum class SourceDialogKind { Select = 0, Acquire = 1 };

// The registry section and values of the source cache.
constexpr const char* kTwainSection = "TwainSrc";
constexpr const char* kSelectedValue = "SelectedDsn";
constexpr const char* kAcquiringModeValue = "AcquringMode";
constexpr const char* kCountValue = "DsnCount";

// The acquiring mode last chosen; 0 when none was stored.
int StoredAcquiringMode();

class SourceDialogRecord {
public:
    // Reads the stored choices, refreshes the list and applies the selection.
    SourceDialogRecord(SourceDialogKind kind, CTwain* twain, HWND active);
    SourceDialogRecord(const SourceDialogRecord&) = delete;
    SourceDialogRecord& operator=(const SourceDialogRecord&) = delete;

    // Lists the sources afresh into the record and the registry cache.
    void RefreshList();
    // Hands the selected name to the CTwain or the add-on (the default source without names).
    void ApplySelection();
    // Stores the choices when the user confirms.
    void StoreChoices() const;

    SourceDialogKind Kind() const { return m_kind; }
    CTwain* Twain() const { return m_twain; }
    HWND Active() const { return m_active; }
    int Count() const { return static_cast<int>(m_names.size()); }
    // The name in slot `index`, at most 33 characters.
    const std::string& NameAt(int index) const { return m_names[static_cast<size_t>(index)]; }
    int Selected() const { return m_selected; }
    void SetSelected(int index) { m_selected = index; }
    int AcquiringMode() const { return m_acquiringMode; }
    void SetAcquiringMode(int mode) { m_acquiringMode = mode; }
    int Error() const { return m_error; }

private:
    void ListThroughTwain();
    void ListThroughAddOn();

    int m_acquiringMode = 0;
    CTwain* m_twain;
    std::vector<std::string> m_names;
    int m_selected = 0;
    SourceDialogKind m_kind;
    HWND m_active;
    int m_error = 0;
};

} // namespace jvimage32
