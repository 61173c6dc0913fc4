// Building the table of `wordtool new`.
#include "TableRequest.h"

#include <cstdlib>
#include <memory>

namespace wordtool {

namespace {

constexpr int kCaptionBelow = 18;

// A whole number from 1 to `most` at `text`, ending where `end` says.
bool ParseCount(const char* text, char** end, int most, int* value)
{
    const long number = std::strtol(text, end, 10);
    if (*end == text || number < 1 || number > most)
        return false;
    *value = static_cast<int>(number);
    return true;
}

// A cell's flow is the host's: a paragraph holding the text, none for an empty one.
void AddParagraph(DWord& cell, const std::string& text, const wordhost::TextFormat& format)
{
    auto& flow = static_cast<wordhost::Flow&>(cell);
    if (!text.empty()) {
        flow.AddParagraph();
        flow.AddText(text.c_str(), format);
    }
}

std::string SpanName(const TableSpan& s)
{
    return std::to_string(s.row) + ',' + std::to_string(s.column) + ',' + std::to_string(s.columns) + 'x'
        + std::to_string(s.rows);
}

} // namespace

bool ParseTableSize(const char* text, int* rows, int* columns)
{
    char* end = nullptr;
    if (!ParseCount(text, &end, DTable::kMaxCells, rows) || *end != 'x')
        return false;
    const char* second = end + 1;
    return ParseCount(second, &end, DTable::kMaxCells, columns) && !*end
        && *rows * *columns <= DTable::kMaxCells;
}

bool ParseTableSpan(const char* text, TableSpan* span)
{
    char* end = nullptr;
    if (!ParseCount(text, &end, DTable::kMaxCells, &span->row) || *end != ',')
        return false;
    if (!ParseCount(end + 1, &end, DTable::kMaxCells, &span->column) || *end != ',')
        return false;
    return ParseTableSize(end + 1, &span->columns, &span->rows);
}

std::string AddTable(wordhost::Flow& flow, const TableRequest& request)
{
    const std::string size = std::to_string(request.rows) + 'x' + std::to_string(request.columns);
    if (request.headerRows + request.footerRows > request.rows)
        return "--header and --footer rows are more than the " + size + " table's rows";
    std::unique_ptr<wordhost::Table> table(
        static_cast<wordhost::Table*>(flow.NewPiece(PIECE_TABLE, nullptr, 0)));
    table->Fill(request.rows, request.columns);
    table->SetSections(request.headerRows, request.footerRows);
    for (const TableSpan& s : request.spans) {
        if (!table->Span(s.row, s.column, s.columns - 1, s.rows - 1))
            return "--span " + SpanName(s) + " leaves the " + size + " table or reaches into another span";
    }
    std::vector<DWord*> cells;
    for (int r = 1; r <= request.rows; ++r) {
        for (int c = 1; c <= request.columns; ++c) {
            if (DWord* cell = table->GetCell(r, c))
                cells.push_back(cell);
        }
    }
    if (request.cells.size() > cells.size())
        return std::to_string(request.cells.size()) + " --cell texts for the " + std::to_string(cells.size())
            + " cells of the " + size + " table";
    for (size_t i = 0; i < request.cells.size(); ++i)
        AddParagraph(*cells[i], request.cells[i], request.format);
    if (request.hasCaption) {
        // Any alignment but "above" places the caption below.
        if (DWord* caption = table->AddCaption(request.captionBelow ? kCaptionBelow : DTable::kCaptionAbove))
            AddParagraph(*caption, request.caption, request.format);
    }
    flow.AddParagraph();
    flow.Append(table.release()); // deletes the table when it cannot go in
    return {};
}

} // namespace wordtool
