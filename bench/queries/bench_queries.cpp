// Database definitions (100 then 200 tables of 50 fields) with 10 then 20 queries of 50
// elements each: saved as blocks, opened again and deep-copied. The run ends with the time of
// the larger input as a ratio of the smaller: linear work keeps it near 2.
#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include <chunkio32/DRIFF.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ScratchPath()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/bench_queries-" + std::to_string(getpid()) + ".riff";
}

DBObject* AddNode(int level, const std::string& name, DBObject* parent)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name.c_str();
    node->m_pParent = parent;
    DDB::pDDBList->AddTail(node);
    return node;
}

// `tables` tables of 50 fields and `queries` queries of 50 elements (columns, one table,
// conditions and an order) in DDB::pDDBList.
void Build(DDB& ddb, int tables, int queries)
{
    DBObject* db = AddNode(DB_LEVEL_DATABASE, "Shop", nullptr);
    std::vector<DBObject*> fields;
    for (int t = 0; t < tables; ++t) {
        DBObject* table = AddNode(DB_LEVEL_TABLE, "T" + std::to_string(t), db);
        for (int f = 0; f < 50; ++f)
            fields.push_back(AddNode(DB_LEVEL_FIELD, "F" + std::to_string(f), table));
    }
    ddb.m_pCurrentDB = db;
    for (int q = 0; q < queries; ++q) {
        DQuery* query = ddb.InitQObject(("Q" + std::to_string(q)).c_str());
        query->m_strCommand = "SELECT";
        DQueryWorkSet set;
        const size_t first = static_cast<size_t>(q % tables) * 50;
        for (size_t i = 0; i < 30; ++i)
            set.AddColumn("", fields[first + i]);
        for (size_t i = 0; i < 9; ++i)
            set.AddOrder("", fields[first + 30 + i]);
        DQueryWorkSet::MoveList(query->m_From, set.m_Tables);
        DQueryWorkSet::MoveList(query->m_Select, set.m_Columns);
        DQueryWorkSet::MoveList(query->m_Order, set.m_Orders);
        for (size_t i = 0; i < 10; ++i) {
            auto* condition = new DQueryCondition;
            condition->m_nItemKind = DQ_ITEM_CONDITION;
            condition->m_pField = fields[first + 40 + i];
            condition->m_pTable = condition->m_pField->m_pParent;
            condition->TakeNamesFromNodes();
            condition->m_strOperator = "=";
            condition->m_strOperand1 = "1";
            condition->m_nDepth = 1;
            query->m_Where.AddTail(condition);
        }
    }
}

void SaveOpenCopy(DDB& ddb, const std::string& path)
{
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    DRIFF out { 0, file };
    out.OpenNewBlock("DOC", MMIO_CREATERIFF);
    ddb.Save(out, 0);
    out.OpenNewBlock("QRYS", MMIO_CREATELIST);
    auto* db = dynamic_cast<DBObject*>(DDB::pDDBList->GetHead());
    for (POSITION pos = db->m_Queries.GetHeadPosition(); pos;) {
        out.OpenNewBlock("QURY", MMIO_CREATELIST);
        dynamic_cast<DQuery*>(db->m_Queries.GetNext(pos))->Save(out, 0);
        out.CloseBlock();
    }
    out.CloseBlock();
    out.CloseBlock();
    BIO_CloseFile(file);

    // Opened into a list of its own, as a document is, then copied as the wizard copies.
    DDBList* saved = DDB::pDDBList;
    DDB::pDDBList = new DDBList;
    file = BIO_OpenFile(path.c_str(), MMIO_READ);
    DRIFF in { 0, file };
    DWORD id = 0, size = 0;
    in.FindBlock("DOC", &size);
    ddb.Open(in);
    std::vector<DQuery*> queries;
    if (in.FindBlock("QRYS", &size) == BIO_LIST)
        for (DWORD found = in.EnterIntoBlock(&id, &size); found == BIO_LIST;
             found = in.NextBlock(&id, &size)) {
            auto* query = new DQuery;
            query->Open(in);
            queries.push_back(query);
        }
    in.ExitFromBlock();
    in.ExitFromBlock();
    BIO_CloseFile(file);
    DDBList copy;
    copy.Copy(*DDB::pDDBList);
    benchmark::DoNotOptimize(copy.GetCount());
    DDB::ClearList(&copy);
    DDB::ClearList(DDB::pDDBList);
    delete DDB::pDDBList;
    DDB::pDDBList = saved;
}

void BM_SaveOpenCopy(benchmark::State& state)
{
    const std::string path = ScratchPath();
    DDB ddb;
    Build(ddb, static_cast<int>(state.range(0)), static_cast<int>(state.range(0) / 10));
    for (auto _ : state)
        SaveOpenCopy(ddb, path);
    std::remove(path.c_str());
}

BENCHMARK(BM_SaveOpenCopy)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Prints, after the table, the larger time over the smaller one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            m_times[name.substr(0, name.find('/'))].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, times] : m_times)
            if (times.size() == 2 && times[0] > 0)
                std::printf(
                    "%s: twice the input takes %.2f times as long\n", name.c_str(), times[1] / times[0]);
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
