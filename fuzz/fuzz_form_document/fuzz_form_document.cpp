// Fuzz target for formtool's form documents: the input is a stored form. A form that reads is
// written again and must read back with as many fields, the blocks of each field of a kind the
// program does not know unchanged.
#include <FormDocument.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>

namespace {

bool SameBlocks(const std::vector<formtool::StoredBlock>& a, const std::vector<formtool::StoredBlock>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].list != b[i].list || a[i].data != b[i].data
            || !SameBlocks(a[i].children, b[i].children))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFile scratch("fuzz_form_document", { data, size });
    formtool::FormDocument form;
    if (!formtool::LoadForm(form, scratch.Path()).empty())
        return 0;
    const fuzz::ScratchFile again("fuzz_form_document_again", {});
    // A field its wrapper cannot store is reported, and the copy is not read back.
    if (!formtool::SaveForm(form, again.Path()).empty())
        return 0;
    formtool::FormDocument reread;
    if (!formtool::LoadForm(reread, again.Path()).empty() || reread.wrappers.size() != form.wrappers.size())
        std::abort();
    for (size_t i = 0; i < form.unknown.size(); ++i)
        if (!SameBlocks(reread.unknown[i], form.unknown[i]))
            std::abort();
    return 0;
}
