// dbtool: the database library from the command line.
//   dbtool list [--library DIR]
//   dbtool show NAME [--library DIR] | dbtool show FILE
//   dbtool import FILE.mdb [--library DIR]
//   dbtool schema FILE.mdb
#include "ImportNotes.h"

#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DBImport.h>
#include <mdb/Dao.h>

#include <pravane/kernel/Paths.h>

#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>
#include <tools/LocaleText.h>
#include <tools/ShownBytes.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The status of an import that wrote the descriptor without keeping everything the file holds.
constexpr int kSomethingNotKept = 3;

constexpr char kUsage[]
    = "usage: dbtool list [--library DIR] | dbtool show NAME [--library DIR] | dbtool show FILE | "
      "dbtool import FILE.mdb [--library DIR] | dbtool schema FILE.mdb\n"
      "list: the descriptors of the library folder, each with its description. The folder is DIR, else\n"
      "the user's: \"Library/DBase Library\" beside the Windows folder (the parent of PRAVANE_WINDIR, else\n"
      "$XDG_DATA_HOME/pravane, else ~/.local/share/pravane), which the first import makes.\n"
      "show: a descriptor's header (without any password), its tables and their fields: the library's\n"
      "descriptor NAME, as list shows it and import prints it, else the descriptor file FILE.\n"
      "A file that is not one whole descriptor (cut short, with bytes past its last record, a count\n"
      "below zero, a text without its zero, a data type or date format outside their codes) is\n"
      "refused by show and named by list, which lists it by its header (status 3).\n"
      "import: writes the descriptor of an Access file's user tables into the library folder, as the\n"
      "Database Library's Import does, and prints its name. Names are cut to 51 characters, OLE Object\n"
      "and Replication ID fields are left out and types without a data type are kept as none; an empty\n"
      "name, or one beginning or ending with a blank, is kept as given: each is named on standard error,\n"
      "with status 3. A file is refused when two table names, or two field names of a table, become one\n"
      "by the cut or differ only in case, or when a name holds a control character.\n"
      "schema: the tables (with their attributes) and fields (with their DAO types and sizes) that the\n"
      "schema helper reads from an Access file.\n"
      "A descriptor's texts and an Access file's names are printed in the locale's encoding (LC_ALL,\n"
      "LC_CTYPE, LANG). A character the locale's encoding cannot show is printed as \"?\": list, show,\n"
      "import and schema say how many and which (status 3).\n";

const char* TypeName(int code)
{
    static const char* const kNames[] = { "Boolean", "Char", "Date", "Double", "Float", "Image", "Integer",
        "Mail", "Time", "URL", "VarChar" };
    return code >= 0 && code < 11 ? kNames[code] : "none";
}

// The one operand and the --library option of a command.
struct Arguments {
    std::string operand;
    std::string library;
};

std::optional<int> Parse(
    tools::CommandLine& cli, int argc, char** argv, bool takesFile, bool takesLibrary, Arguments& out)
{
    for (int i = 2; i < argc; ++i) {
        if (takesLibrary && std::strcmp(argv[i], "--library") == 0 && i + 1 < argc)
            out.library = argv[++i];
        else if (argv[i][0] == '-')
            return cli.WrongUsage(std::string("unknown option ") + argv[i]);
        else if (takesFile && out.operand.empty())
            out.operand = argv[i];
        else
            return cli.WrongUsage(std::string("unexpected ") + argv[i]);
    }
    if (takesFile && out.operand.empty())
        return cli.WrongUsage(std::string(argv[1]) + " takes a file");
    return std::nullopt;
}

CString LibraryOf(const Arguments& arguments)
{
    return arguments.library.empty() ? GetDescriptorFolder() : CString(arguments.library.c_str());
}

// Where the descriptor of that name is, as the system spells it.
std::string DescriptorPath(const Arguments& arguments, const CString& name)
{
    return kernel::ResolvePath(static_cast<LPCSTR>(LibraryOf(arguments) + "\\" + name));
}

int List(tools::CommandLine& cli, const Arguments& arguments)
{
    // A library named on the command line must be there: listing nothing would hide a wrong name.
    std::error_code error;
    if (!arguments.library.empty() && !std::filesystem::is_directory(arguments.library, error))
        return cli.Fail(arguments.library
            + (std::filesystem::exists(arguments.library, error) ? ": is not a folder" : ": no such folder"));
    const CString folder = LibraryOf(arguments);
    tools::LocaleOutput shown;
    const std::vector<CString> names = ListDescriptors(folder);
    if (names.empty())
        std::fprintf(stderr, "dbtool: no descriptors in %s\n",
            kernel::ResolvePath(static_cast<LPCSTR>(folder)).c_str());
    std::vector<std::string> faults;
    for (const CString& name : names) {
        const std::optional<DBDescriptor> descriptor = LoadDescriptor(folder + "\\" + name);
        // The listing gives file names as the file system holds them; the description is the
        // descriptor's text, in the code page. Control characters in either are shown as \xNN.
        cli.Print("%s\t%s\n", tools::ShownName(static_cast<LPCSTR>(name)).c_str(),
            shown(tools::ShownName(descriptor ? static_cast<LPCSTR>(descriptor->description) : "")).c_str());
        // A descriptor that is not one whole is listed by its header, and named.
        const std::string path = DescriptorPath(arguments, name);
        std::string fault;
        if (const std::optional<std::string> bytes = tools::ReadInputFile(path, fault))
            ReadWholeDescriptor({ reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size() }, fault);
        if (!fault.empty())
            faults.push_back(path + ": not a descriptor: " + fault);
    }
    return cli.Finish(shown.Said(cli, cli.ReportLeftOut(faults)));
}

// The file `show` reads: the library's descriptor of the operand's name, as `list` shows it;
// else the operand as a path. A name that is neither says where it was looked for.
std::optional<std::string> ShownFile(const Arguments& arguments, std::string& problem)
{
    const std::string& operand = arguments.operand;
    if (operand.find('/') != std::string::npos)
        return operand;
    const CString folder = LibraryOf(arguments);
    const std::string posixFolder = kernel::ResolvePath(static_cast<LPCSTR>(folder));
    for (const CString& name : ListDescriptors(folder))
        if (operand == static_cast<LPCSTR>(name))
            return posixFolder + "/" + operand;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(operand, error)))
        return operand;
    problem = operand + ": no descriptor of that name in " + posixFolder + ", and no such file";
    return std::nullopt;
}

int Show(tools::CommandLine& cli, const Arguments& arguments)
{
    std::string problem;
    const std::optional<std::string> file = ShownFile(arguments, problem);
    if (!file)
        return cli.Fail(problem);
    // Read here rather than by the library, which takes any bytes for a descriptor as far as
    // they go: a pipe, a folder or another kind of file is refused with its reason.
    const std::string& path = *file;
    const std::optional<std::string> bytes = tools::ReadInputFile(path, problem);
    if (!bytes)
        return cli.Fail(problem);
    const std::optional<DBDescriptor> descriptor
        = ReadWholeDescriptor({ reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size() }, problem);
    if (!descriptor)
        return cli.Fail(path + ": not a descriptor: " + problem);
    // The descriptor's texts are held in the code page; they are printed in the locale's encoding.
    tools::LocaleOutput output;
    const auto shown
        = [&output](const CString& text) { return output(tools::ShownName(static_cast<LPCSTR>(text))); };
    cli.Print("name: %s\ndescription: %s\nlocation: %s\nuser: %s\ntables: %zu\n",
        shown(descriptor->name).c_str(), shown(descriptor->description).c_str(),
        shown(descriptor->location).c_str(), shown(descriptor->userName).c_str(), descriptor->tables.size());
    for (const DBDescriptorTable& table : descriptor->tables) {
        cli.Print("table %s: %zu fields\n", shown(table.name).c_str(), table.fields.size());
        for (const DBDescriptorField& field : table.fields)
            cli.Print("  %s\t%d %s\tdate format %d\tcaption %s\n", shown(field.name).c_str(), field.dataType,
                TypeName(field.dataType), field.dateFormat, shown(field.caption).c_str());
    }
    return cli.Finish(output.Said(cli, 0));
}

// Why an Access file cannot be read, or an empty text. Asked before the file is opened: opening
// a pipe would wait for a writer that may never come. Access files may be large, so no size cap.
std::string WhyNotAnAccessFile(const std::string& path)
{
    const std::string why = tools::WhyUnreadable(path);
    return why.empty() ? why : "cannot read " + path + ": " + why;
}

int Import(tools::CommandLine& cli, const Arguments& arguments)
{
    if (const std::string why = WhyNotAnAccessFile(arguments.operand); !why.empty())
        return cli.Fail(why);
    // The descriptor is named after the file's title, a text of the code page: the path is
    // spelled in it where it can be (the platform finds the file under either spelling).
    const tools::LocaleText locale;
    std::string notInThePage;
    const std::string path = locale.FromInput(arguments.operand, &notInThePage).value_or(arguments.operand);
    dbtool::ImportNotes survey;
    try {
        survey = dbtool::SurveyAccessFile(path);
    } catch (CDaoException* e) {
        e->Delete(); // the import reads the file again and gives the reason
    }
    if (!survey.refusal.empty())
        return cli.Fail(locale.ToOutput(survey.refusal) + "; nothing is imported");
    const DBImportOutcome outcome = ImportAccessDatabase(path.c_str(), LibraryOf(arguments));
    switch (outcome.result) {
    case DBImportResult::Imported: {
        // The library answers a descriptor in place as imported, whether or not its folder was
        // synced.
        if (const std::string unsynced = tools::LastFolderSyncProblem(); !unsynced.empty())
            return cli.Fail(DescriptorPath(arguments, outcome.name) + ": " + unsynced);
        tools::LocaleOutput shown(locale);
        cli.Print("%s\n", shown(tools::ShownName(static_cast<LPCSTR>(outcome.name))).c_str());
        const int status = cli.Finish(0);
        for (const std::string& note : survey.notes)
            std::fprintf(stderr, "dbtool: %s\n", locale.ToOutput(note).c_str());
        return shown.Said(cli, status == 0 && !survey.notes.empty() ? kSomethingNotKept : status);
    }
    case DBImportResult::BadName:
        return cli.Fail(locale.ToOutput(static_cast<LPCSTR>(outcome.name))
            + ": the file's title cannot be a descriptor's name");
    case DBImportResult::Exists:
        return cli.Fail(locale.ToOutput(static_cast<LPCSTR>(outcome.name))
            + ": the library holds a descriptor of that name");
    case DBImportResult::ReadFailed:
        break;
    case DBImportResult::WriteFailed:
        // The reason in the words every tool gives it (a full disk among them).
        if (outcome.writeError != ERROR_SUCCESS) {
            const std::string descriptor = DescriptorPath(arguments, outcome.name);
            return cli.Fail("The descriptor " + descriptor
                + " could not be written: " + tools::FileErrorReason(descriptor, outcome.writeError) + ".");
        }
        break;
    }
    return cli.Fail(std::string(outcome.problem));
}

int Schema(tools::CommandLine& cli, const Arguments& arguments)
{
    if (const std::string why = WhyNotAnAccessFile(arguments.operand); !why.empty())
        return cli.Fail(why);
    tools::LocaleOutput shown;
    try {
        CDaoWorkspace workspace;
        CDaoDatabase database(&workspace);
        database.Open(arguments.operand.c_str(), FALSE, TRUE, "");
        for (short t = 0; t < database.GetTableDefCount(); ++t) {
            CDaoTableDefInfo info;
            database.GetTableDefInfo(t, info);
            CDaoTableDef table(&database);
            table.Open(info.m_strName);
            cli.Print("table %s\tattributes 0x%08lX\n",
                shown(tools::ShownName(static_cast<LPCSTR>(info.m_strName))).c_str(),
                static_cast<unsigned long>(info.m_lAttributes) & 0xFFFFFFFFul);
            for (short f = 0; f < table.GetFieldCount(); ++f) {
                CDaoFieldInfo field;
                table.GetFieldInfo(f, field);
                cli.Print("  %s\ttype %d\tsize %ld\n",
                    shown(tools::ShownName(static_cast<LPCSTR>(field.m_strName))).c_str(), field.m_nType,
                    field.m_lSize);
            }
        }
    } catch (CDaoException* e) {
        char text[1024] = {};
        e->GetErrorMessage(text, sizeof text);
        e->Delete();
        return cli.Fail(text);
    }
    return cli.Finish(shown.Said(cli, 0));
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("dbtool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    const bool takesFile = command != "list";
    const bool takesLibrary = command != "schema";
    if (command != "list" && command != "show" && command != "import" && command != "schema")
        return cli.WrongUsage("unknown command " + command);
    Arguments arguments;
    if (const std::optional<int> status = Parse(cli, argc, argv, takesFile, takesLibrary, arguments))
        return *status;
    if (command == "list")
        return List(cli, arguments);
    if (command == "show")
        return Show(cli, arguments);
    if (command == "import")
        return Import(cli, arguments);
    return Schema(cli, arguments);
}
