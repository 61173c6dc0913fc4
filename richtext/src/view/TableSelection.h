// What the caret asks of tables, which stand above the view: whether a selection holds part of
// one. Defined with the tables.
#pragma once

class DSelect;

namespace richtext {

// A row or a column of a table is selected as the table piece itself: replacing that selection
// would take the whole table, so keys that would do it beep and change nothing. A table
// selected whole goes as any selected piece does.
bool SelectsPartOfTable(DSelect& select);

} // namespace richtext
