// The shared value boxes of the Set Value and Add Condition dialogs.
#include "OperandBoxes.h"

#include "DateTimePresets.h"

#include <jvcgi32/DDB.h>

#include <classlib/DataExchange.h>
#include <win32/DateTime.h>

namespace jvcgi32 {

namespace {

// Ties each operand kind to a pair of dialog controls, one per operand, and carries values between
// those controls and an OperandValues. OperandKindOf picks the kind from a data type,
// ShowOperandBox fills and reveals the matching box, and ExchangeOperand reads it back as text.
// Text and numbers are kept as strings, while dates and times are kept as a COleDateTime with its
// text beside it.
struct KindBoxes {
    OperandKind kind;
    int first;
    int second;
};

constexpr KindBoxes kBoxes[] = {
    { OperandKind::Text, IDC_OPERAND_TEXT1, IDC_OPERAND_TEXT2 },
    { OperandKind::Integer, IDC_OPERAND_INTEGER1, IDC_OPERAND_INTEGER2 },
    { OperandKind::Double, IDC_OPERAND_DOUBLE1, IDC_OPERAND_DOUBLE2 },
    { OperandKind::Float, IDC_OPERAND_FLOAT1, IDC_OPERAND_FLOAT2 },
    { OperandKind::Date, IDC_OPERAND_DATE1, IDC_OPERAND_DATE2 },
    { OperandKind::Time, IDC_OPERAND_TIME1, IDC_OPERAND_TIME2 },
};

// GetAsSystemTime fails for a value that is not a valid date, and the picker then keeps what it
// shows. The control reads the structure during SendMessage, so a local is enough.
void ShowPickerValue(CWnd* picker, const COleDateTime& value)
{
    SYSTEMTIME st {};
    if (picker && value.GetAsSystemTime(st))
        picker->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

} // namespace

OperandKind OperandKindOf(int dataType)
{
    switch (dataType) {
    case DB_TYPE_DATE:
        return OperandKind::Date;
    case DB_TYPE_DOUBLE:
        return OperandKind::Double;
    case DB_TYPE_FLOAT:
        return OperandKind::Float;
    case DB_TYPE_INTEGER:
        return OperandKind::Integer;
    case DB_TYPE_TIME:
        return OperandKind::Time;
    default:
        return OperandKind::Text;
    }
}

// Date with `second` set gives IDC_OPERAND_DATE2. A kind without a row in the table falls back to
// the text boxes.
int OperandBoxOf(OperandKind kind, bool second)
{
    for (const KindBoxes& boxes : kBoxes)
        if (boxes.kind == kind)
            return second ? boxes.second : boxes.first;
    return second ? IDC_OPERAND_TEXT2 : IDC_OPERAND_TEXT1;
}

OperandValues::OperandValues()
    : dateValue(COleDateTime::GetCurrentTime())
    , timeValue(COleDateTime::GetCurrentTime())
{
    // The texts are derived from the typed values, so PresetOf agrees with what the pickers show
    // before any Preset call.
    date = DateValueText(dateValue);
    time = TimeValueText(timeValue);
}

void OperandValues::Preset(OperandKind kind, const CString& value)
{
    switch (kind) {
    case OperandKind::Text:
        text = value;
        break;
    case OperandKind::Integer:
        integer = value;
        break;
    case OperandKind::Double:
        real = value;
        break;
    case OperandKind::Float:
        single = value;
        break;
    case OperandKind::Date:
        // A stored text the parse refuses ("02/30/2024", "") opens on the present.
        dateValue = OpeningDate(value);
        // The text is made from the parsed value rather than copied from the argument, so text and
        // picker agree even when the parse fell back.
        date = DateValueText(dateValue);
        break;
    case OperandKind::Time:
        timeValue = OpeningTime(value);
        time = TimeValueText(timeValue);
        break;
    }
}

// The reference points into this object, so a later Preset of the same kind changes what it shows.
const CString& OperandValues::PresetOf(OperandKind kind) const
{
    switch (kind) {
    case OperandKind::Integer:
        return integer;
    case OperandKind::Double:
        return real;
    case OperandKind::Float:
        return single;
    case OperandKind::Date:
        return date;
    case OperandKind::Time:
        return time;
    case OperandKind::Text:
        break;
    }
    return text;
}

void HideOperandBoxes(CDialog& dialog)
{
    for (const KindBoxes& boxes : kBoxes)
        for (int id : { boxes.first, boxes.second })
            if (CWnd* box = dialog.GetDlgItem(id))
                box->ShowWindow(SW_HIDE);
}

// Other boxes are left as they are, so a dialog that changes kinds has to call HideOperandBoxes
// first.
void ShowOperandBox(CDialog& dialog, OperandKind kind, bool second, OperandValues& values)
{
    CWnd* box = dialog.GetDlgItem(OperandBoxOf(kind, second));
    if (!box)
        return;
    if (kind == OperandKind::Date)
        ShowPickerValue(box, values.dateValue);
    else if (kind == OperandKind::Time)
        ShowPickerValue(box, values.timeValue);
    else
        box->SetWindowText(values.PresetOf(kind));
    box->ShowWindow(SW_SHOW);
}

// Serves the saving pass: when loading, the zeroed and empty locals would be written into the box
// instead.
CString ExchangeOperand(CDataExchange* pDX, OperandKind kind, bool second, OperandValues& values)
{
    const int id = OperandBoxOf(kind, second);
    switch (kind) {
    case OperandKind::Integer: {
        int number = 0;
        // The number is parsed only to make the exchange fail on bad input, and is then dropped.
        DDX_Text(pDX, id, number);
        break;
    }
    case OperandKind::Double: {
        double number = 0;
        DDX_Text(pDX, id, number);
        // With these bounds 1000000000 passes and 1000000001 fails.
        DDV_MinMaxDouble(pDX, number, kMinDouble, kMaxDouble);
        break;
    }
    case OperandKind::Float: {
        double number = 0;
        DDX_Text(pDX, id, number);
        break;
    }
    case OperandKind::Date:
        DDX_DateTimeCtrl(pDX, id, values.dateValue);
        return DateValueText(values.dateValue);
    case OperandKind::Time:
        DDX_DateTimeCtrl(pDX, id, values.timeValue);
        return TimeValueText(values.timeValue);
    case OperandKind::Text:
        break;
    }
    // The box is read a second time as plain text, so an accepted "1.50" is returned as "1.50" and
    // not reformatted.
    CString text;
    DDX_Text(pDX, id, text);
    return text;
}

} // namespace jvcgi32
