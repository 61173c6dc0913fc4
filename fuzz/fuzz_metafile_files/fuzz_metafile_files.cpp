// Reads metafile files through the metafile library: the input is a file read with ReadCDMF;
// a metafile it gives is described (window, comments, peculiarities) and drawn into a small
// DIB. The record walk also runs over the input as bare metafile bytes.
#include <metagfx32/MetafileBytes.h>
#include <metagfx32/Metafiles.h>

#include <pravane/kernel/Guards.h>
#include <win32/Files.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = "/tmp/fuzz_metafile_files-" + std::to_string(getpid()) + ".wmf";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    metagfx::WalkMetaRecords(
        { reinterpret_cast<const std::byte*>(data), size }, [](const metagfx::MetaRecord&) { return true; });
    std::FILE* out = std::fopen(ScratchFile().c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    const HFILE file = _lopen(ScratchFile().c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    double aspect = 0;
    int kind = 0;
    const HMETAFILE wmf = ReadCDMF(file, &aspect, &kind);
    _lclose(file);
    std::remove(ScratchFile().c_str());
    if (!wmf)
        return 0;
    RECT window {};
    GetMetafileInfo(wmf, &window, nullptr, nullptr, nullptr, nullptr);
    char comment[16];
    GetMetafileComment(wmf, comment, sizeof comment, 0);
    GetWMFPeculiarities(wmf);
    const kernel::GlobalMemory dib(DIBFromMF(wmf, aspect, 24, 16, FALSE));
    DeleteMetaFile(wmf);
    return 0;
}
