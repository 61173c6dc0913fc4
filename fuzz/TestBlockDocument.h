// What the block fuzz targets share: a document file of one RIFF form "TEST" whose children
// are the blocks a target reads, and the same form written again from what was read.
#pragma once

#include <chunkio32/DRIFF.h>

#include <string>

namespace blockfuzz {

// Calls read(riff) inside the form "TEST" of the file, when the file opens and holds one.
template <class Read>
void ReadTestDocument(const std::string& path, Read read)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return;
    DRIFF riff { 0, file };
    DWORD size = 0;
    if (riff.FindBlock("TEST", &size) == BIO_RIFF)
        read(riff);
    riff.ExitFromBlock();
    BIO_CloseFile(file);
}

// Writes a new file of one form "TEST" whose children write(riff) writes; false when the file,
// the form or write failed.
template <class Write>
bool WriteTestDocument(const std::string& path, Write write)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
    if (!file)
        return false;
    DRIFF riff { 0, file };
    bool ok = riff.OpenNewBlock("TEST", MMIO_CREATERIFF) == 0;
    if (ok) {
        ok = write(riff);
        ok = riff.CloseBlock() == 0 && ok;
    }
    return BIO_CloseFile(file) == 0 && ok;
}

} // namespace blockfuzz
