// helpbuild HELPDIR: makes the page-title files, Help.idx and Help.wls of a help folder from
// its HTML pages (the markup is described in HtmlPage.h).
#include "HelpBuilder.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: helpbuild HELPDIR\n";
        return 2;
    }
    return helpbuild::BuildHelpFolder(argv[1], std::cerr) ? 0 : 1;
}
