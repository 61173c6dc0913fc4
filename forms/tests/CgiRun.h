// Running a generated Perl CGI script as a web server does (CGI variables, the body on standard
// input, our Win32::ODBC on the module path) and looking at what it did to its SQLite file.
#pragma once

#include "RunTool.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace cgitest {

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// application/x-www-form-urlencoded, as a browser sends a form.
inline std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        for (const std::string* part : { &name, &value }) {
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*')
                    body += static_cast<char>(c);
                else if (c == ' ')
                    body += '+';
                else {
                    body += '%';
                    body += hex[c >> 4];
                    body += hex[c & 15];
                }
            }
            if (part == &name)
                body += '=';
        }
    }
    return body;
}

struct CgiRequest {
    std::string method = "POST";
    std::string body;
    // CGI and server variables beyond the usual ones; an empty value leaves the variable unset.
    std::map<std::string, std::string> env;
};

struct CgiCall {
    std::string script; // relative to the work folder
    CgiRequest request;
    std::string dsnFolder; // PRAVANE_DSN_DIR unless the request sets it
};

// Runs the calls in order, each as a web server runs a script in `folder`: the body on standard
// input, the CGI variables and nothing else in the environment. One Perl loads the modules and
// runs every call in a child process of its own (cgi_batch.pl).
inline std::vector<tooltest::ToolRun> RunCgiBatch(
    const std::filesystem::path& folder, const std::vector<CgiCall>& calls)
{
    namespace fs = std::filesystem;
    const fs::path batch = folder.parent_path() / "cgi-batch";
    fs::remove_all(batch);
    std::vector<std::string> args { "perl", std::string("-I") + PERL_MODULE_DIR, CGI_BATCH_SCRIPT };
    for (size_t i = 0; i < calls.size(); ++i) {
        const CgiCall& call = calls[i];
        const fs::path dir = batch / std::to_string(i);
        fs::create_directories(dir);
        std::map<std::string, std::string> env = { { "GATEWAY_INTERFACE", "CGI/1.1" },
            { "REQUEST_METHOD", call.request.method }, { "SCRIPT_NAME", "/" + call.script },
            { "SERVER_NAME", "localhost" }, { "SERVER_PORT", "80" }, { "SERVER_PROTOCOL", "HTTP/1.1" },
            { "PRAVANE_DSN_DIR", call.dsnFolder } };
        if (call.request.method == "POST") {
            env["CONTENT_TYPE"] = "application/x-www-form-urlencoded";
            env["CONTENT_LENGTH"] = std::to_string(call.request.body.size());
            std::ofstream(dir / "body", std::ios::binary) << call.request.body;
        } else {
            env["QUERY_STRING"] = call.request.body;
            std::ofstream(dir / "body", std::ios::binary);
        }
        for (const auto& [name, value] : call.request.env)
            env[name] = value;
        std::string entries;
        for (const auto& [name, value] : env)
            if (!value.empty())
                entries += name + "=" + value + std::string(1, '\0');
        std::ofstream(dir / "env", std::ios::binary) << entries;
        std::ofstream(dir / "script", std::ios::binary) << (folder / call.script).string();
        args.push_back(dir.string());
    }
    auto driver = tooltest::RunProgram("/usr/bin/perl", args, folder);
    EXPECT_EQ(driver.status, 0) << driver.err;
    std::vector<tooltest::ToolRun> runs(calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const fs::path dir = batch / std::to_string(i);
        runs[i].out = testkit::ReadWhole(dir / "out");
        runs[i].err = testkit::ReadWhole(dir / "err");
        const std::string status = testkit::ReadWhole(dir / "status");
        runs[i].status = status.empty() ? -1 : std::stoi(status);
    }
    fs::remove_all(batch);
    return runs;
}

inline tooltest::ToolRun RunCgi(const std::filesystem::path& folder, const std::string& script,
    const CgiRequest& request, const std::string& dsnFolder)
{
    return RunCgiBatch(folder, { { script, request, dsnFolder } }).front();
}

// Every row of a table as text lines, in row order, each value as SQL's quote() gives it.
inline std::string DumpTable(const std::filesystem::path& database, const std::string& table)
{
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* value = sqlite3_column_text(stmt, i);
                text += (i ? "|" : "") + std::string(value ? reinterpret_cast<const char*>(value) : "NULL");
            }
            text += "\n";
        }
    } else {
        text = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
}

// The whole database as text: its schema, then every table's rows.
inline std::string DumpDatabase(const std::filesystem::path& database)
{
    std::string text = DumpTable(database, "sqlite_master");
    std::istringstream tables(text);
    std::string entry;
    while (std::getline(tables, entry))
        if (entry.rfind("table|", 0) == 0)
            text += DumpTable(database, entry.substr(6, entry.find('|', 6) - 6));
    return text;
}

// Runs `sql` with bound text parameters on `database`; true when it ran.
inline bool ExecBound(
    const std::filesystem::path& database, const std::string& sql, const std::vector<std::string>& parameters)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < parameters.size(); ++i)
        ok = sqlite3_bind_text(stmt, static_cast<int>(i + 1), parameters[i].c_str(),
                 static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace cgitest
