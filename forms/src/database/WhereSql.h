// The SQL of a query's conditions: one function builds the WHERE text that the generated scripts
// run and that Show SQL and the query's summary show; only the spelling of what the target holds
// differently (escapes of its literal, references to the visitor's values) is the caller's.
#pragma once

#include <jvcgi32/DQuery.h>

#include <functional>
#include <string>

namespace jvcgi32::sql {

struct WhereSpelling {
    // SQL text as the target holds it (a script's literal escapes it).
    std::function<std::string(const std::string& sql)> text;
    // The value of form control `controlID` (named `name` on the page) for a field of
    // `dataType`, between that type's quotes.
    std::function<std::string(unsigned long controlID, const CString& name, int dataType)> control;
    // Told why the text cannot stand for what the query means; the text is still written.
    std::function<void(const std::string& why)> refuse;
};

// The SQL as the database runs it, a form control shown as %name% between its type's quotes.
WhereSpelling PlainSpelling();

// Types whose values stand in single quotes, and in "#" characters.
bool IsTextType(int dataType);
bool IsDateType(int dataType);
// An optional sign, digits and at most one decimal point followed by digits.
bool IsNumber(const std::string& text);
// The operators a condition may hold; any other stored text is no SQL of ours.
bool IsKnownOperator(const CString& op);

// A literal value of a field of `dataType`: a number or YES/NO bare, a date in "#", anything
// else a text literal, so no value is SQL of its own.
std::string LiteralValue(const CString& value, int dataType);
// A name as SQL takes it (in brackets when not plain); refused when SQL cannot hold it.
std::string Name(const CString& name, const WhereSpelling& spelling);
// table.field of an element by its nodes' names as they are now, or its own texts when unlinked.
std::string QualifiedName(const DQueryElement& element, const WhereSpelling& spelling);
// One condition: its column, operator and operands as SQL.
CString ConditionText(const DQueryCondition& condition, const WhereSpelling& spelling);
// The text after "WHERE " of a flat criteria tree (pre-order, depth 1 at the roots), empty when
// no condition gives text. A condition stands in brackets; a logic node joins the texts below it
// with its operator, in brackets when it joins two or more; the roots join with AND; the outer
// brackets go.
CString WhereText(const DQueryElementList<DQueryCondition>& where, const WhereSpelling& spelling);

} // namespace jvcgi32::sql
