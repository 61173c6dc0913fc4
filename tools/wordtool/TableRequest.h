// The table `wordtool new` adds from its command line: counts, sections, a caption, spanned
// cells and the cells' texts, checked and built through the reference host's table.
#pragma once

#include <wordhost/WordHost.h>

#include <string>
#include <vector>

namespace wordtool {

struct TableSpan {
    int row; // the spanning cell, from 1
    int column;
    int columns; // how many columns and rows it covers, its own included
    int rows;
};

struct TableRequest {
    int rows = 0;
    int columns = 0;
    int headerRows = 0;
    int footerRows = 0;
    bool hasCaption = false;
    bool captionBelow = false;
    std::string caption;
    std::vector<TableSpan> spans;
    std::vector<std::string> cells; // row by row, over the positions no span covers
    wordhost::TextFormat format = wordhost::DefaultFormat(); // of the cells' and caption's text
};

// "ROWSxCOLUMNS", each at least 1, at most DTable::kMaxCells cells in all.
bool ParseTableSize(const char* text, int* rows, int* columns);
// "ROW,COLUMN,COLUMNSxROWS".
bool ParseTableSpan(const char* text, TableSpan* span);

// Appends a paragraph holding the table; empty when done, else why the request does not fit
// the table (and the flow is unchanged).
std::string AddTable(wordhost::Flow& flow, const TableRequest& request);

} // namespace wordtool
