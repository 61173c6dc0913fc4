// Fuzz target for the custom action buffer: the input is a block file whose first block holds
// "BLNG" and "BUFF". Whatever is read, the length must describe the buffer.
#include <jvcgi32/DR_Custom.h>

#include <chunkio32/DRIFF.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ScratchFile scratch("fuzz_form_custom", { data, size });
    BIO_HANDLE file = BIO_OpenFile(scratch.Path().c_str(), MMIO_READ);
    if (!file)
        std::abort();
    DRIFF riff { 0, file };
    DWORD id = 0, blockSize = 0;
    DR_Custom custom;
    const DWORD first = riff.EnterIntoBlock(&id, &blockSize);
    if ((first == BIO_RIFF || first == BIO_LIST) && custom.Open(riff)) {
        // Every byte the length names is there: touching the last one must be safe.
        if (custom.GetLength() > size || (custom.GetLength() && !custom.GetBuffer()))
            std::abort();
        volatile unsigned char last = custom.GetLength() ? custom.GetBuffer()[custom.GetLength() - 1] : 0;
        (void)last;
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return 0;
}
