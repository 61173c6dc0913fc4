// The value boxes that the Set Value and Add Condition dialogs share: which box edits which
// data type, the texts they open with, and their data exchange.
#pragma once

#include "QuerySheetIds.h"

#include <classlib/Dialog.h>
#include <classlib/OleDateTime.h>
#include <classlib/String.h>

class CDataExchange;

namespace jvcgi32 {

enum class OperandKind { Text, Integer, Double, Float, Date, Time };

// Both double operands accept one range, as typed values of the generated SQL.
inline constexpr double kMinDouble = -1e9;
inline constexpr double kMaxDouble = 1e9;

// Date (2), Double (3), Float (4), Integer (6) and Time (8) have boxes of their own; every
// other data type is typed as text.
OperandKind OperandKindOf(int dataType);
// The box of a kind; `second` for the second operand.
int OperandBoxOf(OperandKind kind, bool second);

// One operand's texts per kind and the typed values the boxes exchange.
struct OperandValues {
    OperandValues();
    // The preset of `kind`; a date or time that cannot be read keeps today's or now's.
    void Preset(OperandKind kind, const CString& text);
    const CString& PresetOf(OperandKind kind) const;

    CString text;
    CString integer = "0";
    CString real = "0.0"; // double
    CString single = "0.0"; // float
    CString date;
    CString time;
    COleDateTime dateValue;
    COleDateTime timeValue;
};

// Hides every value box of the dialog (both operands).
void HideOperandBoxes(CDialog& dialog);
// Shows the box of `kind` for one operand and fills it with its preset.
void ShowOperandBox(CDialog& dialog, OperandKind kind, bool second, OperandValues& values);
// Reads the box into the typed value (the double in its range) and answers the operand text:
// numbers as typed, dates and times in their stored forms. Fails through the exchange.
CString ExchangeOperand(CDataExchange* pDX, OperandKind kind, bool second, OperandValues& values);

} // namespace jvcgi32
