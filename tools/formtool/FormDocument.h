// The block document formtool keeps a form in, as a host stores one page's form: RIFF "FORM"
// holding the remote CGI settings ("ACTN", "METH", "ENCT"), the custom action buffer (LIST
// "CUST") and the fields (LIST "FLDS", one LIST "FLD " per wrapper with its extra attributes
// in "XATR").
#pragma once

#include <FormHtml.h>

#include <jvcgi32/DR_Custom.h>
#include <jvcgi32/DR_FrmFldPrp.h>

#include <memory>
#include <string>
#include <vector>

namespace formtool {

// A block as it was read: its id, and its bytes or the blocks of a list.
struct StoredBlock {
    DWORD id = 0;
    bool list = false;
    std::vector<char> data;
    std::vector<StoredBlock> children;
};

struct FormDocument {
    formhtml::FormAction action;
    DR_Custom custom;
    std::vector<std::unique_ptr<DR_FrmFldPrp>> wrappers;
    std::vector<std::string> extras; // one per wrapper
    // One per wrapper: the blocks of a field whose kind this program does not know, written
    // again as they were read; empty for the others.
    std::vector<std::vector<StoredBlock>> unknown;

    DR_FrmFldPrp& Add(R_FFType type, std::string extra = {});
    std::vector<formhtml::FormControl> Controls() const;
};

// Writes the document to `path` (a block file made there); an empty result on success, else
// what failed and why, naming `shownPath` (the user's file, when `path` is the temporary that
// replaces it) or else `path`.
std::string SaveForm(const FormDocument& form, const std::string& path, const std::string& shownPath = {});
// Reads a document; an empty result on success. A field that cannot be read whole is kept as
// far as it was read, and the result names it; so does a field list that cannot be read to its
// end, the fields before the damage kept. `found` (when given) says whether the file held a
// form, so that what was read of a damaged one can be shown; `notes` (when given) gets the blocks
// passed over unread.
std::string LoadForm(FormDocument& form, const std::string& path, bool* found = nullptr,
    std::vector<std::string>* notes = nullptr);

// The sample: one field of each kind (a radio group of two, lists with items), a custom
// buffer and remote CGI settings; with `count` > 0, that many fields cycling through the kinds.
void MakeSample(FormDocument& form, int count);

} // namespace formtool
