// A generated SELECT script paging a 10,000-row table by 10 (pages 1, 500 and 1,000), each run
// as a whole process the way a web server runs it, beside plain_dbi_paging.pl doing the same
// query the same way. The two take turns, so a drift of the shared machine's speed touches both
// alike; for each page the run prints the medians of the children's CPU time (user and system)
// and wall time, and the generated script's over the plain script's. `--rounds=N` sets the
// number of turns (9).
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ScriptGenerator.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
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

struct Timing {
    double cpu = 0; // seconds, user and system
    double wall = 0;
};

// Runs `script` as a CGI GET for the page at `cursor` and waits for it.
Timing RunScript(const std::string& script, int cursor)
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
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/usr/bin/perl", &actions, nullptr, const_cast<char**>(argv.data()),
        const_cast<char**>(env.data()));
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed for cursor %d\n", script.c_str(), cursor);
        std::exit(1);
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return { seconds(usage.ru_utime) + seconds(usage.ru_stime),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 9;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    Prepare();
    const std::string generated = (Folder() / "Page.pl").string();
    std::printf("%-7s %14s %14s %14s %14s %8s %8s\n", "cursor", "generated cpu", "plain cpu",
        "generated wall", "plain wall", "cpu x", "wall x");
    for (int cursor : { 0, 4990, 9990 }) {
        std::vector<double> cpu[2], wall[2];
        for (int round = 0; round < rounds; ++round) {
            int side = 0;
            for (const std::string& script : { generated, std::string(PLAIN_DBI_SCRIPT) }) {
                const Timing timing = RunScript(script, cursor);
                cpu[side].push_back(timing.cpu * 1000);
                wall[side].push_back(timing.wall * 1000);
                ++side;
            }
        }
        std::printf("%-7d %11.1f ms %11.1f ms %11.1f ms %11.1f ms %8.2f %8.2f\n", cursor, Median(cpu[0]),
            Median(cpu[1]), Median(wall[0]), Median(wall[1]), Median(cpu[0]) / Median(cpu[1]),
            Median(wall[0]) / Median(wall[1]));
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
