// helpbuild HELPDIR: makes the page-title files, Help.idx and Help.wls of a help folder from
// its HTML pages (the markup is described in HtmlPage.h).
#include "HelpBuilder.h"

#include <tools/CommandLine.h>

#include <iostream>

namespace {

constexpr char kUsage[] = "usage: helpbuild HELPDIR\n"
                          "Makes the data files of the help folder HELPDIR from its pages (*.htm, *.html,\n"
                          "in every subfolder): a page-title file (.tfs) beside each page, the index\n"
                          "Help.idx and the word list Help.wls. The pages give their title in <title>,\n"
                          "their index keywords in <meta name=\"keywords\" content=\"a, b\"> and related\n"
                          "pages in <link rel=\"see-also\" href=\"page.htm\" title=\"Caption\">.\n"
                          "Exit status: 0 when the files were written (warnings go to standard error),\n"
                          "1 when they could not be, 2 for a wrong command line.\n";

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("helpbuild", kUsage);
    if (auto status = cli.CheckOperands(argc, argv, 1))
        return *status;
    return helpbuild::BuildHelpFolder(argv[1], std::cerr) ? 0 : 1;
}
