// Fuzz target for stored database definitions and queries. The input is read twice: as a block
// file whose first block holds "DBOb" containers and a query's blocks at the same level (the
// query's script is then generated, which must not crash), and as the archive form of a list of
// nodes with their queries. What was read from blocks must store again and read back alike.
#include <jvcgi32/DR_Entity.h>
#include <jvcgi32/DR_SQL.h>
#include <jvcgi32/ScriptGenerator.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/MemFile.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The nodes of pDDBList and the query, as text.
std::string Describe(const DR_SQL& action)
{
    std::string s;
    for (POSITION pos = DDB::pDDBList->GetHeadPosition(); pos;) {
        const auto* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetNext(pos));
        s += std::to_string(node->m_nLevel) + ":" + std::string(node->GetParentPath()) + "/"
            + std::string(node->m_strName) + "|" + std::to_string(node->m_nDataType) + "\n";
    }
    const DQuery* query = action.m_pQuery;
    if (!query)
        return s + "no query\n";
    s += std::string(query->m_strQueryName) + "|" + std::string(query->m_strCommand) + "|"
        + std::to_string(query->m_pDatabase != nullptr) + "\n";
    auto describe = [&s](const auto& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const DQueryElement* element = list.GetNext(pos);
            s += std::string(element->m_strField) + "." + std::string(element->m_strTable) + "."
                + std::string(element->m_strDatabase) + "|" + std::to_string(element->m_pField != nullptr)
                + "\n";
        }
    };
    describe(query->m_From);
    describe(query->m_Select);
    describe(query->m_Order);
    describe(query->m_Where);
    return s;
}

// Reads definitions and one query from the first block of the file at `path`.
void ReadDocument(const std::string& path, DDB& ddb, DR_SQL& action)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        std::abort();
    DRIFF riff { 0, file };
    DWORD id = 0, size = 0;
    const DWORD first = riff.EnterIntoBlock(&id, &size);
    if (first == BIO_RIFF || first == BIO_LIST) {
        ddb.Open(riff);
        action.Open(riff);
    }
    riff.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
}

void ReadArchive(const uint8_t* data, size_t size)
{
    DDB ddb;
    std::vector<uint8_t> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        DDB::pDDBList->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadArchive(data, size);

    const fuzz::ScratchFile scratch("fuzz_queries", { data, size });
    std::string before;
    {
        DDB ddb;
        DR_SQL action;
        ReadDocument(scratch.Path(), ddb, action);
        CMemFile script;
        DPerlGenerator generator(&script, "http://example.com/");
        generator.m_pSQL = &action;
        generator.BuildScript();
        before = Describe(action);
        const fuzz::ScratchFile again("fuzz_queries_again", {});
        BIO_HANDLE file = BIO_OpenFile(again.Path().c_str(), MMIO_CREATE | MMIO_READWRITE);
        if (!file)
            std::abort();
        DRIFF riff { 0, file };
        const bool saved = riff.OpenNewBlock("TEST", MMIO_CREATERIFF) == 0 && ddb.Save(riff, 0)
            && action.Save(riff, 0) && riff.CloseBlock() == 0;
        BIO_CloseFile(file);
        if (!saved)
            return 0;
        DDB reread;
        DR_SQL readAction;
        ReadDocument(again.Path(), reread, readAction);
        if (Describe(readAction) != before) {
            std::fprintf(stderr, "BEFORE\n%s\nAFTER\n%s\n", before.c_str(), Describe(readAction).c_str());
            std::abort();
        }
    }
    return 0;
}
