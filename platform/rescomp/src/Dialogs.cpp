// Dialog statements and their binary templates.
#include "Dialogs.h"

#include "Constants.h"

#include <pravane/kernel/ByteWriter.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/Window.h>

#include <array>

namespace rescomp {

namespace {

// Turns the text of one dialog statement into the bytes of a Win32 dialog template. ParseDialog
// drives one forward pass over the Reader: rectangle, settings up to BEGIN, then controls up to
// END, gathered in a Dialog that Emit serialises at the end, since the control count and final
// style come before the controls in the output. Helpers signal a syntax failure by returning false
// or nullopt, while bad text encoding is only recorded in the Reader, so ReadSettings and
// ParseDialog also ask Failed() before going on. The extended flag selects the DIALOGEX grammar
// and layout and must be the same for reading and writing.
constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr uint32_t kChildStyle = WS_CHILD | WS_VISIBLE;
// A 16-bit unit of 0xFFFF in a name field tells the template's reader that the next unit is an
// ordinal and not text.
constexpr uint16_t kOrdinalMark = 0xFFFF;

// Class atoms of the standard controls in templates.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
                   kComboBox = 0x85;

// A class, menu or title field: a UTF-16 name, or an ordinal.
struct NameOrOrdinal {
    // When set, it wins and text is ignored. With neither set, the field is written as an empty
    // name, which is how a missing menu, class or title is expressed.
    std::optional<uint16_t> ordinal;
    std::u16string text;
};

// One control as parsed, in the wider DIALOGEX ranges. For a plain DIALOG, ReadId has already
// masked id to 16 bits and helpId stays 0, as that layout has no room for them.
struct Control {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    NameOrOrdinal className;
    NameOrOrdinal title;
};

struct Dialog {
    uint32_t style = kDefaultDialogStyle;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal className;
    std::u16string caption;
    // Decides whether the font fields are written at all. It must agree with DS_SETFONT in the
    // style, because that bit is what makes a template's reader expect the font fields;
    // ReadSettings sets the bit from this flag.
    bool hasFont = false;
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charSet = 0;
    std::u16string face;
    std::vector<Control> controls;
};

// How each control statement reads and what it makes.
enum class Form { Text, NoText, Icon, Control };

// One row per shorthand control keyword, so that ReadControl can handle them all with the same
// code. The form tells whether a title comes before the id, and whether the size may be left out.
struct Statement {
    const char* keyword;
    Form form;
    uint16_t classAtom;
    uint32_t style; // added to WS_CHILD | WS_VISIBLE
};

// The array size is spelled out, so adding a statement means raising 17 as well. CONTROL is not
// listed, because it names its own class and style and has its own branch in ReadControl.
constexpr std::array<Statement, 17> kStatements { {
    { "LTEXT", Form::Text, kStatic, SS_LEFT | WS_GROUP },
    { "CTEXT", Form::Text, kStatic, SS_CENTER | WS_GROUP },
    { "RTEXT", Form::Text, kStatic, SS_RIGHT | WS_GROUP },
    { "PUSHBUTTON", Form::Text, kButton, BS_PUSHBUTTON | WS_TABSTOP },
    { "DEFPUSHBUTTON", Form::Text, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP },
    { "CHECKBOX", Form::Text, kButton, BS_CHECKBOX | WS_TABSTOP },
    { "AUTOCHECKBOX", Form::Text, kButton, BS_AUTOCHECKBOX | WS_TABSTOP },
    { "STATE3", Form::Text, kButton, BS_3STATE | WS_TABSTOP },
    { "AUTO3STATE", Form::Text, kButton, BS_AUTO3STATE | WS_TABSTOP },
    { "RADIOBUTTON", Form::Text, kButton, BS_RADIOBUTTON | WS_TABSTOP },
    { "AUTORADIOBUTTON", Form::Text, kButton, BS_AUTORADIOBUTTON | WS_TABSTOP },
    { "GROUPBOX", Form::Text, kButton, BS_GROUPBOX },
    { "EDITTEXT", Form::NoText, kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP },
    { "LISTBOX", Form::NoText, kListBox, LBS_NOTIFY | WS_BORDER },
    { "COMBOBOX", Form::NoText, kComboBox, CBS_SIMPLE | WS_TABSTOP },
    { "SCROLLBAR", Form::NoText, kScrollBar, SBS_HORZ },
    { "ICON", Form::Icon, kStatic, SS_ICON },
} };

// Converts script text to the UTF-16 that templates hold. On bad UTF-8 it returns an empty string
// that looks like a valid result, so a caller learns of the failure only through reader.Failed().
std::u16string Wide(Reader& reader, const Token& at, const std::string& text)
{
    std::optional<std::u16string> wide = Utf16FromUtf8(text);
    if (!wide) {
        reader.Fail(at, "text is not valid UTF-8");
        return {};
    }
    return *wide;
}

// A control's text or a CLASS/MENU value: a string, a number (an ordinal) or a bare name.
std::optional<NameOrOrdinal> ReadNameOrOrdinal(Reader& reader, bool upperCaseNames)
{
    // Peeks first, because a number or expression must still be unread when Bounded parses it
    // below.
    const Token t = reader.Peek();
    if (t.kind == Token::Kind::String) {
        reader.Next();
        return NameOrOrdinal { std::nullopt, Wide(reader, t, t.text) };
    }
    // A name found in the standard constants is left to the numeric path. Names given a number by
    // #define don't reach this branch, since the lexer has already turned them into Number tokens:
    // after #define IDI_APP 101, the title IDI_APP becomes ordinal 101, and without the define it
    // becomes the text IDI_APP.
    if (t.kind == Token::Kind::Name && !StandardConstant(t.text)) {
        reader.Next();
        ResourceId id;
        reader.ToId(t, id);
        return NameOrOrdinal { std::nullopt, Wide(reader, t, upperCaseNames ? id.name : t.text) };
    }
    // The range is that of the single 16-bit unit that follows the ordinal mark, so the cast below
    // loses nothing.
    const std::optional<int64_t> number = reader.Bounded(0, 0xFFFF, "an ordinal");
    if (!number)
        return std::nullopt;
    return NameOrOrdinal { static_cast<uint16_t>(*number), {} };
}

// A class given by name: the standard controls' names become their atoms.
NameOrOrdinal ClassOf(const std::u16string& name)
{
    // The names are in upper case because the comparison is made against an upper-cased copy.
    // "Button" and "BUTTON" both give atom 0x80.
    static constexpr std::array<std::pair<const char16_t*, uint16_t>, 6> kAtoms { {
        { u"BUTTON", kButton },
        { u"EDIT", kEdit },
        { u"STATIC", kStatic },
        { u"LISTBOX", kListBox },
        { u"SCROLLBAR", kScrollBar },
        { u"COMBOBOX", kComboBox },
    } };
    // Only a to z are folded, which is enough to match the ASCII names in the table. An unknown
    // class returns with its original spelling, not this copy.
    std::u16string upper = name;
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    for (const auto& [atomName, atom] : kAtoms)
        if (upper == atomName)
            return { atom, {} };
    return { std::nullopt, name };
}

// Reads comma-separated coordinates into the fields in the order given. The first one has no comma
// before it, so callers must already have consumed the separator that leads up to the list.
bool ReadCoordinates(Reader& reader, std::initializer_list<int16_t*> fields)
{
    bool first = true;
    for (int16_t* field : fields) {
        if (!first && !reader.ExpectComma())
            return false;
        first = false;
        // The limits are those of int16_t, so the narrowing below is exact. Negative positions are
        // allowed, and also negative sizes.
        const std::optional<int64_t> value = reader.Bounded(-32768, 32767, "a coordinate");
        if (!value)
            return false;
        *field = static_cast<int16_t>(*value);
    }
    return true;
}

// The trailing ", style, exstyle, helpid" of a control; each part is optional.
bool ReadTrailingStyles(Reader& reader, Control& control, bool extended, bool withStyle)
{
    // CONTROL passes withStyle as false because its style came before the rectangle, so the first
    // trailing value there is the extended style. For the other statements the first value is the
    // style.
    if (withStyle && reader.SkipComma()) {
        // The statement's own style is passed in and then replaced by the result, so what a
        // control ends up with is decided wholly by that call.
        const std::optional<uint32_t> style = reader.Style(control.style);
        if (!style)
            return false;
        control.style = *style;
    }
    if (reader.SkipComma()) {
        const std::optional<uint32_t> exStyle = reader.Style(0);
        if (!exStyle)
            return false;
        control.exStyle = *exStyle;
    }
    // In a plain DIALOG this comma is not consumed. A help id written there is therefore left in
    // the stream, and ParseDialog's loop rejects it as an unknown control statement.
    if (extended && reader.SkipComma()) {
        const std::optional<int64_t> help = reader.Expression();
        if (!help)
            return false;
        // Keeps the low 32 bits, so -1 is stored as 0xFFFFFFFF.
        control.helpId = static_cast<uint32_t>(*help);
    }
    return true;
}

// Reads a control's id and the comma after it; coordinates or a class must follow in every form
// that calls this.
bool ReadId(Reader& reader, Control& control, bool extended)
{
    // Both signed and unsigned spellings of an id are accepted, hence a range that runs from the
    // signed minimum to the unsigned maximum.
    const std::optional<int64_t> id = extended ? reader.Bounded(-0x80000000LL, 0xFFFFFFFFLL, "a control id")
                                               : reader.Bounded(-32768, 0xFFFF, "a control id");
    if (!id)
        return false;
    // Brings a negative id to the width of the template's field: -1 becomes 0xFFFF in a DIALOG and
    // 0xFFFFFFFF in a DIALOGEX.
    control.id = static_cast<uint32_t>(*id) & (extended ? 0xFFFFFFFFu : 0xFFFFu);
    return reader.ExpectComma();
}

bool ReadControl(Reader& reader, const Token& keyword, bool extended, Control& control)
{
    // Handled before the table because here the class and style come from the script, and the
    // style stands before the rectangle instead of after it.
    if (Reader::IsKeyword(keyword, "CONTROL")) {
        // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, helpid]]
        std::optional<NameOrOrdinal> title = ReadNameOrOrdinal(reader, false);
        if (!title || !reader.ExpectComma() || !ReadId(reader, control, extended))
            return false;
        std::optional<NameOrOrdinal> className = ReadNameOrOrdinal(reader, false);
        if (!className || !reader.ExpectComma())
            return false;
        control.title = std::move(*title);
        // A numeric class is taken as an atom as it stands; a name goes through ClassOf so that
        // standard controls are stored by atom however they are spelt.
        control.className = className->ordinal ? *className : ClassOf(className->text);
        const std::optional<uint32_t> style = reader.Style(kChildStyle);
        if (!style || !reader.ExpectComma())
            return false;
        control.style = *style;
        return ReadCoordinates(reader, { &control.x, &control.y, &control.cx, &control.cy })
            && ReadTrailingStyles(reader, control, extended, false);
    }
    const Statement* statement = nullptr;
    for (const Statement& s : kStatements)
        if (Reader::IsKeyword(keyword, s.keyword))
            statement = &s;
    // END is caught by the caller, so whatever else isn't a control keyword stops here. That
    // includes the end of the input, which is how a dialog without END fails instead of looping.
    if (!statement) {
        reader.Fail(keyword, "unknown control statement " + keyword.text);
        return false;
    }
    control.className = { statement->classAtom, {} };
    control.style = kChildStyle | statement->style;
    if (statement->form != Form::NoText) {
        // An icon's title names a resource, so a bare name is upper-cased to match the upper-case
        // form of resource names. For other controls it is visible text and keeps its case.
        std::optional<NameOrOrdinal> title = ReadNameOrOrdinal(reader, statement->form == Form::Icon);
        if (!title || !reader.ExpectComma())
            return false;
        control.title = std::move(*title);
    }
    if (!ReadId(reader, control, extended))
        return false;
    if (statement->form == Form::Icon) {
        // ICON text, id, x, y [, cx, cy [, style [, exstyle]]]: the size follows the icon.
        if (!ReadCoordinates(reader, { &control.x, &control.y }))
            return false;
        // Once a comma follows y, both cx and cy are required, so a style can only be given after
        // a size. Without them the size stays 0 by 0.
        if (reader.SkipComma() && !ReadCoordinates(reader, { &control.cx, &control.cy }))
            return false;
        return ReadTrailingStyles(reader, control, extended, true);
    }
    return ReadCoordinates(reader, { &control.x, &control.y, &control.cx, &control.cy })
        && ReadTrailingStyles(reader, control, extended, true);
}

// Settings between the rectangle and BEGIN.
bool ReadSettings(Reader& reader, Dialog& dialog, bool extended)
{
    // STYLE, CAPTION and FONT may come in any order and each affects the final style, so they are
    // only noted in the loop and combined after BEGIN. A repeated setting replaces the earlier
    // one.
    bool styleGiven = false;
    bool hasCaption = false;
    uint32_t style = 0;
    for (;;) {
        const Token t = reader.Next();
        if (Reader::IsKeyword(t, "BEGIN"))
            break;
        if (Reader::IsKeyword(t, "STYLE")) {
            const std::optional<uint32_t> value = reader.Style(0);
            if (!value)
                return false;
            style = *value;
            styleGiven = true;
        } else if (Reader::IsKeyword(t, "EXSTYLE")) {
            const std::optional<uint32_t> value = reader.Style(0);
            if (!value)
                return false;
            dialog.exStyle = *value;
        } else if (Reader::IsKeyword(t, "CAPTION")) {
            std::string text;
            if (!reader.ExpectString(text))
                return false;
            dialog.caption = Wide(reader, t, text);
            hasCaption = true;
        } else if (Reader::IsKeyword(t, "FONT")) {
            const std::optional<int64_t> size = reader.Bounded(0, 0xFFFF, "a point size");
            std::string face;
            if (!size || !reader.ExpectComma() || !reader.ExpectString(face))
                return false;
            dialog.hasFont = true;
            dialog.pointSize = static_cast<uint16_t>(*size);
            dialog.face = Wide(reader, t, face);
            // Only DIALOGEX has weight, italic and character set. In a plain DIALOG the comma
            // stays unread and the next turn of the loop rejects it.
            if (extended && reader.SkipComma()) {
                const std::optional<int64_t> weight = reader.Bounded(0, 1000, "a font weight");
                if (!weight)
                    return false;
                dialog.weight = static_cast<uint16_t>(*weight);
                if (reader.SkipComma()) {
                    const std::optional<int64_t> italic = reader.Bounded(0, 1, "italic");
                    if (!italic)
                        return false;
                    dialog.italic = static_cast<uint8_t>(*italic);
                }
                if (reader.SkipComma()) {
                    const std::optional<int64_t> charSet = reader.Bounded(0, 255, "a character set");
                    if (!charSet)
                        return false;
                    dialog.charSet = static_cast<uint8_t>(*charSet);
                }
            }
        } else if (Reader::IsKeyword(t, "MENU") || Reader::IsKeyword(t, "CLASS")) {
            // MENU names a resource and is upper-cased when bare; CLASS keeps its spelling. A
            // dialog's class name doesn't pass through ClassOf, so it is stored as written.
            const bool menu = Reader::IsKeyword(t, "MENU");
            std::optional<NameOrOrdinal> value = ReadNameOrOrdinal(reader, menu);
            if (!value)
                return false;
            (menu ? dialog.menu : dialog.className) = std::move(*value);
        } else if (Reader::IsKeyword(t, "LANGUAGE")) {
            // The language is parsed to get past it and then dropped, as the template has no field
            // for it. CHARACTERISTICS and VERSION are treated the same way.
            if (!reader.Expression() || !reader.ExpectComma() || !reader.Expression())
                return false;
        } else if (Reader::IsKeyword(t, "CHARACTERISTICS") || Reader::IsKeyword(t, "VERSION")) {
            if (!reader.Expression())
                return false;
        } else {
            reader.Fail(t, "a dialog setting or BEGIN was expected");
            return false;
        }
    }
    // Caption and font add their bits even to an explicit STYLE. With no STYLE, the default
    // 0x80880000 plus a caption gives 0x80C80000, and a font makes it 0x80C80040.
    dialog.style = (styleGiven ? style : kDefaultDialogStyle) | (hasCaption ? WS_CAPTION : 0)
        | (dialog.hasFont ? DS_SETFONT : 0);
    // Catches a caption, face, menu or class that Wide turned into empty text because its encoding
    // was bad.
    return !reader.Failed();
}

// Writes an ordinal as two units and a name as its units with a closing zero. Ordinal 0x80 becomes
// FF FF 80 00, and an empty name just 00 00.
void WriteNameOrOrdinal(kernel::ByteWriter& out, const NameOrOrdinal& field)
{
    if (field.ordinal) {
        out.WriteU16LE(kOrdinalMark);
        out.WriteU16LE(*field.ordinal);
    } else {
        out.WriteUtf16Z(field.text);
    }
}

// Lays out the parsed dialog without further checks, so ranges and the control count must have
// been enforced during parsing.
std::vector<uint8_t> Emit(const Dialog& d, bool extended)
{
    kernel::ByteWriter out;
    if (extended) {
        // Version 1 and the 0xFFFF signature mark the extended template. In this layout the help
        // id comes first and the extended style precedes the style, the reverse of the plain
        // layout.
        out.WriteU16LE(1);
        out.WriteU16LE(0xFFFF);
        out.WriteU32LE(d.helpId);
        out.WriteU32LE(d.exStyle);
        out.WriteU32LE(d.style);
    } else {
        out.WriteU32LE(d.style);
        out.WriteU32LE(d.exStyle);
    }
    out.WriteU16LE(static_cast<uint16_t>(d.controls.size()));
    for (int16_t v : { d.x, d.y, d.cx, d.cy })
        out.WriteU16LE(static_cast<uint16_t>(v));
    // An absent menu or class is a single zero unit: an empty name.
    WriteNameOrOrdinal(out, d.menu);
    WriteNameOrOrdinal(out, d.className);
    out.WriteUtf16Z(d.caption);
    if (d.hasFont) {
        out.WriteU16LE(d.pointSize);
        if (extended) {
            out.WriteU16LE(d.weight);
            out.WriteU8(d.italic);
            out.WriteU8(d.charSet);
        }
        out.WriteUtf16Z(d.face);
    }
    for (const Control& c : d.controls) {
        // Each control must start on a 4-byte boundary counted from the template's start. A plain
        // dialog with no menu or class and the caption "A" has an 18-byte header and 8 bytes of
        // names, so the first control moves from offset 26 to 28.
        out.AlignTo(4);
        if (extended) {
            out.WriteU32LE(c.helpId);
            out.WriteU32LE(c.exStyle);
            out.WriteU32LE(c.style);
        } else {
            out.WriteU32LE(c.style);
            out.WriteU32LE(c.exStyle);
        }
        for (int16_t v : { c.x, c.y, c.cx, c.cy })
            out.WriteU16LE(static_cast<uint16_t>(v));
        // The id is 32 bits wide only in the extended layout; writing the wrong width would shift
        // the fields after it.
        if (extended)
            out.WriteU32LE(c.id);
        else
            out.WriteU16LE(static_cast<uint16_t>(c.id));
        WriteNameOrOrdinal(out, c.className);
        WriteNameOrOrdinal(out, c.title);
        out.WriteU16LE(0); // no creation data
    }
    return out.Take();
}

} // namespace

std::optional<std::vector<uint8_t>> ParseDialog(Reader& reader, bool extended)
{
    Dialog dialog;
    reader.SkipLoadOptions();
    if (!ReadCoordinates(reader, { &dialog.x, &dialog.y, &dialog.cx, &dialog.cy }))
        return std::nullopt;
    if (extended && reader.SkipComma()) {
        const std::optional<int64_t> help = reader.Expression();
        if (!help)
            return std::nullopt;
        dialog.helpId = static_cast<uint32_t>(*help);
    }
    if (!ReadSettings(reader, dialog, extended))
        return std::nullopt;
    for (;;) {
        const Token keyword = reader.Next();
        if (Reader::IsKeyword(keyword, "END"))
            break;
        Control control;
        if (!ReadControl(reader, keyword, extended, control))
            return std::nullopt;
        // The template's control count is 16 bits wide. Testing before the push lets the 65535th
        // control in and fails on the next, so the cast in Emit can't wrap.
        if (dialog.controls.size() == 0xFFFF) {
            reader.Fail(keyword, "a dialog holds at most 65535 controls");
            return std::nullopt;
        }
        dialog.controls.push_back(std::move(control));
    }
    // Control titles and class names with bad encoding are noticed only here, since ReadControl
    // succeeds with empty text in their place.
    if (reader.Failed())
        return std::nullopt;
    return Emit(dialog, extended);
}

} // namespace rescomp
