// The sample host's tour: every window and dialog the host can show, reached as a user reaches
// them (the menu bar, the About dialog's Help button, the help viewer's buttons and dialogs),
// with a picture of each written to a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct TourResult {
    std::vector<std::filesystem::path> pictures; // in the order they were taken
    std::vector<std::string> problems; // what did not go as a user would expect
};

// Opens a main window and takes the tour in it: the main window; its rich-text pane, clicked
// into; its library bar docked (over a sample library written beside the program), an item
// dragged from it onto the page and the bar floating; its File and Help menus open;
// the About dialog, reached from the Help menu; and the help viewer that the dialog's Help
// button opens over the help folder beside the running program, followed through See Also, a
// link, Back, a bookmark (saved beside the program) and a word search, with its bookmarks and
// search dialogs; the sample form's dialogs, the Database Wizard from the Forms menu with the
// other database dialogs, and the Query Wizard through each page of the query sheet and the
// dialogs they open; then, from the File menu, the palette window, the choose-colour dialog with a
// pick in it, the colour-library editor and the controls gallery, closed and with its date
// picker's calendar dropped down; the image filters window, and the error box of a file that is
// no picture; the Open dialog over a small sample folder; the sample
// property sheet; the text line property dialog, opened on each of its pages; the embedded
// objects window, its Insert Object dialog and its note edited in its own window; windows of
// line, area, high-low and pie charts; the chart properties dialog on the Style tab of a line
// and of a pie chart, the series dialog and the colours dialog; the sample form's page in the
// headless browser, when it is installed; the scanning dialogs and boxes over the scripted
// source; the library editor over a new library base, with a library of three pictures
// previewed, then its item list's menu and both name dialogs; a raster library window in normal
// mode and both strips, its library menu open, and an item dragged over the page; and last,
// apart from the main window, the rulers and the launcher's splash screen.
// Pictures are written to `folder`, which is made when missing.
TourResult TakeTour(const std::filesystem::path& folder);

} // namespace host
