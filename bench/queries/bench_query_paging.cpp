// A generated SELECT script paging a 10,000-row table by 10 (pages 1, 500 and 1,000), each run
// as a whole process the way a web server runs it, beside plain_dbi_paging.pl doing the same
// query the same way. The run ends with the generated script's time over the plain script's.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ScriptGenerator.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path path
            = std::filesystem::path(tmp ? tmp : "/tmp") / ("bench_query_paging-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Catalog.sqlite with 10,000 items and the SELECT script over it, in Folder().
void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    sqlite3* db = nullptr;
    sqlite3_open((Folder() / "Catalog.sqlite").c_str(), &db);
    std::string sql = "CREATE TABLE Items (Name TEXT, Price REAL); BEGIN;";
    for (int i = 0; i < 10000; ++i)
        sql += "INSERT INTO Items VALUES ('Item " + std::to_string(i) + "', " + std::to_string(i) + ".5);";
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);

    DDB ddb;
    auto node = [](int level, const char* name, DBObject* parent, int type) {
        auto* n = new DBObject;
        n->m_nLevel = level;
        n->m_strName = name;
        n->m_pParent = parent;
        n->m_nDataType = type;
        DDB::pDDBList->AddTail(n);
        return n;
    };
    DBObject* catalog = node(DB_LEVEL_DATABASE, "Catalog", nullptr, 0);
    DBObject* items = node(DB_LEVEL_TABLE, "Items", catalog, 0);
    DBObject* name = node(DB_LEVEL_FIELD, "Name", items, DB_TYPE_VARCHAR);
    DBObject* price = node(DB_LEVEL_FIELD, "Price", items, DB_TYPE_DOUBLE);
    CArray<DR_FrmFldPrp*, DR_FrmFldPrp*> fields;
    DR_SQL action;
    action.m_pFormFields = &fields;
    action.m_pCurrentDB = catalog;
    DQuery* query = action.InitQObject("Page");
    action.m_pQuery = query;
    action.m_pDatabase = catalog;
    query->m_pOwner = &action;
    query->m_strCommand = "SELECT";
    query->m_nStyle = 1;
    query->m_nResultPortion = 10;
    DQueryWorkSet set;
    set.AddColumn("", name);
    set.AddColumn("", price);
    DQueryWorkSet::MoveList(query->m_From, set.m_Tables);
    DQueryWorkSet::MoveList(query->m_Select, set.m_Columns);
    CFile file;
    file.Open((Folder() / "Page.pl").c_str(), CFile::modeCreate | CFile::modeWrite);
    DPerlGenerator generator(&file, "");
    generator.m_pSQL = &action;
    generator.Generate();
    file.Close();
}

// Runs `script` as a CGI GET for the page at `cursor` and waits for it.
void RunScript(const std::string& script, int cursor)
{
    const std::string dsn = "PRAVANE_DSN_DIR=" + Folder().string();
    const std::string query = "QUERY_STRING=Cursor=" + std::to_string(cursor);
    std::vector<const char*> env = { "PATH=/usr/bin:/bin", "REQUEST_METHOD=GET", "GATEWAY_INTERFACE=CGI/1.1",
        dsn.c_str(), query.c_str(), nullptr };
    const std::string include = std::string("-I") + PERL_MODULE_DIR;
    std::vector<const char*> argv = { "perl", include.c_str(), script.c_str(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    posix_spawn(&pid, "/usr/bin/perl", &actions, nullptr, const_cast<char**>(argv.data()),
        const_cast<char**>(env.data()));
    posix_spawn_file_actions_destroy(&actions);
    waitpid(pid, nullptr, 0);
}

void BM_GeneratedScript(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        RunScript((Folder() / "Page.pl").string(), static_cast<int>(state.range(0)));
}

void BM_PlainDbi(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        RunScript(PLAIN_DBI_SCRIPT, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_GeneratedScript)->Arg(0)->Arg(4990)->Arg(9990)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainDbi)->Arg(0)->Arg(4990)->Arg(9990)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints, after the table, the generated script's time over the plain one's for each page.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            m_times[name.substr(slash + 1, name.find('/', slash + 1) - slash - 1)][name.substr(0, slash)]
                = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto& [page, times] : m_times)
            if (times["BM_PlainDbi"] > 0)
                std::printf("cursor %s: the generated script takes %.2f times the plain DBI script's time\n",
                    page.c_str(), times["BM_GeneratedScript"] / times["BM_PlainDbi"]);
        std::filesystem::remove_all(Folder());
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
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
