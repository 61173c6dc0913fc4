// Fuzz target for stored form fields: the input is a block file whose first block holds one
// field wrapper's blocks. A wrapper that was read must store again and read back with the
// same accessors.
#include <jvcgi32/DR_FrmFldPrp.h>

#include <chunkio32/DRIFF.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// What the host reads of a wrapper.
std::string Describe(DR_FrmFldPrp& w)
{
    std::string s = std::string(w.GetName()) + "|" + std::to_string(w.GetFieldType()) + "|"
        + std::to_string(w.GetInpMode()) + "|" + std::to_string(w.GetTxtMaxLng()) + "|"
        + std::to_string(w.GetHSize()) + "|" + std::to_string(w.GetVSize()) + "|"
        + std::to_string(w.GetButtonType()) + "|" + std::to_string(w.GetCheckState()) + "|"
        + std::to_string(w.IsMultSelect()) + "|" + std::to_string(w.FieldIsChanged());
    for (int i = 0; i < w.GetNumberOfItems(); ++i)
        s += "|" + std::string(w.GetValue(i)) + "=" + std::string(w.GetLabel(i)) + ":"
            + std::to_string(w.GetItemState(i));
    return s;
}

// Reads a wrapper from the first block of the file at `path`.
void ReadWrapper(const std::string& path, DR_FrmFldPrp& wrapper)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        std::abort();
    DRIFF riff { 0, file };
    DWORD id = 0, size = 0;
    const DWORD first = riff.EnterIntoBlock(&id, &size);
    if (first == BIO_RIFF || first == BIO_LIST)
        wrapper.Open(riff);
    riff.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFile scratch("fuzz_form_fields", { data, size });
    DR_FrmFldPrp wrapper;
    ReadWrapper(scratch.Path(), wrapper);
    if (!wrapper.GetField())
        return 0;
    const std::string before = Describe(wrapper);
    const fuzz::ScratchFile again("fuzz_form_fields_again", {});
    BIO_HANDLE file = BIO_OpenFile(again.Path().c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        std::abort();
    DRIFF riff { 0, file };
    const bool saved
        = riff.OpenNewBlock("TEST", MMIO_CREATERIFF) == 0 && wrapper.Save(riff, 0) && riff.CloseBlock() == 0;
    BIO_CloseFile(file);
    // A list longer than its item names can hold is refused whole, and is not read back.
    if (!saved)
        return 0;
    DR_FrmFldPrp reread;
    ReadWrapper(again.Path(), reread);
    if (!reread.GetField() || Describe(reread) != before)
        std::abort();
    return 0;
}
