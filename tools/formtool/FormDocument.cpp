// formtool's form document: writing, reading and the sample form.
#include "FormDocument.h"

#include <chunkio32/BlockList.h>
#include <jvcgi32/ListFields.h>
#include <jvcgi32/PassedOverBlocks.h>
#include <tools/BlockFiles.h>
#include <tools/MemberLists.h>

#include <cstring>

namespace formtool {

namespace {

// Stores a form as nested RIFF blocks, reads it back and builds a sample. SaveForm stops at the
// first block it cannot write, while LoadForm, once it has found the form, records damage and goes
// on, so that a broken file still yields what could be read. The vectors wrappers, extras and
// unknown are parallel: entry i of each belongs to one field, and Add and LoadForm append to the
// three together. A field without a field object bypasses its wrapper: ReadBlocks takes its raw
// blocks into unknown, and WriteBlocks puts them back on saving.
bool WriteText(DRIFF& riff, const char* name, const std::string& text)
{
    // The size counts the terminating null, so "POST" makes a block of 5 bytes and an empty text
    // one of 1.
    return riff.MakeBlock(name, text.c_str(), static_cast<DWORD>(text.size() + 1)) == 0;
}

// A setting's text: a missing block keeps the text as it is; false for one that cannot be reached
// or read.
bool ReadSetting(DRIFF& riff, const char* name, std::string& text)
{
    DWORD size = 0;
    const chunkio::Found found = chunkio::FindChild(riff, name, &size);
    // ReadTextBlock takes an int, so a size above 0x7FFFFFFF is refused before the cast could turn
    // it negative. A block of size 0 counts as read and leaves the text as it was.
    const bool read = found == chunkio::Found::Missing
        || (found == chunkio::Found::Block && size <= 0x7FFFFFFFu
            && (size == 0 || riff.ReadTextBlock(text, static_cast<int>(size)) == 0));
    riff.ExitFromBlock();
    return read;
}

// Lists nest no deeper than this in a form document; a deeper one is kept to this depth.
constexpr int kMaxStoredDepth = 16;

// The blocks inside the current list, each as it is, into `blocks`; false when one of them could
// not be stepped over or read.
bool ReadBlocks(DRIFF& riff, int depth, std::vector<StoredBlock>& blocks)
{
    bool whole = true;
    chunkio::BlockList children(riff);
    while (children.Next()) {
        if (children.Kind() == BIO_RIFF)
            return false; // no document of ours nests one
        StoredBlock block { children.Id(), children.Kind() == BIO_LIST, {}, {} };
        const DWORD size = children.Size();
        // LoadForm starts at depth 0, so lists met at depths 0 to 15 are entered; one met at depth
        // 16 is kept as an id without children.
        if (block.list && depth < kMaxStoredDepth) {
            // The call stands before `whole` so that it runs even after an earlier block has
            // failed; the other way round, && would skip the remaining lists.
            whole = ReadBlocks(riff, depth + 1, block.children) && whole;
        } else if (!block.list && size > 0) {
            block.data.resize(size);
            if (riff.ReadBlock(block.data.data(), size) != 0) {
                // The block is still added below, with its id and no bytes; the return value alone
                // tells of the loss.
                block.data.clear();
                whole = false;
            }
        }
        blocks.push_back(std::move(block));
    }
    return whole && !children.Damaged();
}

// Writes the blocks by their ids as read: a name the ids came from need not exist.
bool WriteBlocks(DRIFF& riff, const std::vector<StoredBlock>& blocks)
{
    for (const StoredBlock& block : blocks) {
        char none = 0;
        // An empty vector's data() may be null, so a block without bytes passes the address of a
        // dummy char with size 0.
        char* data = block.data.empty() ? &none : const_cast<char*>(block.data.data());
        // A list's children must be written between its opening and its closing to land inside it.
        // The first failure ends the chain and leaves the list open, so the caller has to give up
        // the file.
        const bool ok = block.list
            ? BIO_OpenNewBlock(riff.m_hBIO, block.id, MMIO_CREATELIST) == 0
                && WriteBlocks(riff, block.children) && riff.CloseBlock() == 0
            : BIO_MakeBlock(riff.m_hBIO, block.id, data, static_cast<DWORD>(block.data.size())) == 0;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

DR_FrmFldPrp& FormDocument::Add(R_FFType type, std::string extra)
{
    // The unique_ptr keeps the wrapper in place when the vector grows, so a returned reference
    // outlasts later Add calls; MakeSample holds two at once.
    wrappers.push_back(std::make_unique<DR_FrmFldPrp>(type));
    extras.push_back(std::move(extra));
    unknown.emplace_back();
    return *wrappers.back();
}

std::vector<formhtml::FormControl> FormDocument::Controls() const
{
    // The controls get raw pointers to wrappers that the document still owns, so they must not be
    // used after it is gone.
    std::vector<formhtml::FormControl> controls;
    for (size_t i = 0; i < wrappers.size(); ++i)
        controls.push_back({ wrappers[i].get(), extras[i] });
    return controls;
}

std::string SaveForm(const FormDocument& form, const std::string& path, const std::string& shownPath)
{
    // Holds a failed Save of the custom buffer or a field, which does not stop the writing; a
    // failed block write comes back as `failure` and takes precedence in the result.
    std::string problem;
    const auto failure = tools::WriteBlockFile(path, tools::BlockFileSharing::Shared, [&](DRIFF& riff) {
        bool ok = riff.OpenNewBlock("FORM", MMIO_CREATERIFF) == 0 && WriteText(riff, "ACTN", form.action.url)
            && WriteText(riff, "METH", form.action.method) && WriteText(riff, "ENCT", form.action.encoding)
            && riff.OpenNewBlock("CUST", MMIO_CREATELIST) == 0;
        if (ok) {
            if (!const_cast<DR_Custom&>(form.custom).Save(riff, 0))
                problem = "cannot write the custom buffer";
            ok = riff.CloseBlock() == 0 && riff.OpenNewBlock("FLDS", MMIO_CREATELIST) == 0;
        }
        for (size_t i = 0; ok && i < form.wrappers.size(); ++i) {
            ok = riff.OpenNewBlock("FLD", MMIO_CREATELIST) == 0;
            if (!ok)
                break;
            // The size check lets a form whose `unknown` is shorter than `wrappers` be saved
            // through its wrappers.
            if (i < form.unknown.size() && !form.unknown[i].empty()) {
                // A kind this program does not know goes on as it came, extra attributes included.
                ok = WriteBlocks(riff, form.unknown[i]) && riff.CloseBlock() == 0;
                // The stored blocks already hold "XATR" if the field had one, so going on to the
                // code below would write it twice.
                continue;
            }
            // Save stands first so that it runs for each field reached, even with a problem noted;
            // the empty() test keeps the first problem. Index 0 is reported as field 1.
            if (!form.wrappers[i]->Save(riff, 0) && problem.empty())
                problem = "cannot write field " + std::to_string(i + 1);
            ok = WriteText(riff, "XATR", form.extras[i]) && riff.CloseBlock() == 0;
        }
        // Closes "FLDS" first, then "FORM".
        return ok && riff.CloseBlock() == 0 && riff.CloseBlock() == 0;
    });
    return failure ? failure->Message(shownPath.empty() ? path : shownPath) : problem;
}

std::string LoadForm(
    FormDocument& form, const std::string& path, bool* found, std::vector<std::string>* notes)
{
    if (found)
        *found = false;
    std::string why;
    BIO_HANDLE file = tools::OpenBlockInput(path, why);
    if (!file)
        return "cannot read " + path + (why.empty() ? "" : ": " + why);
    DRIFF riff { 0, file };
    DWORD size = 0;
    tools::BlockReading reading;
    if (riff.FindBlock("FORM", &size) != BIO_RIFF) {
        reading.Damage("no form in " + path);
    } else {
        if (found)
            *found = true;
        if (!ReadSetting(riff, "ACTN", form.action.url))
            reading.Damage("the form's action is damaged");
        if (!ReadSetting(riff, "METH", form.action.method))
            reading.Damage("the form's method is damaged");
        if (!ReadSetting(riff, "ENCT", form.action.encoding))
            reading.Damage("the form's encoding is damaged");
        // The readers name blocks of another size than their writers store, and read them as far
        // as they go.
        const auto noteSizes = [&reading](const jvcgi32::PassedOverBlocks& heard, const std::string& where) {
            for (const std::string& note : heard.Notes())
                reading.notes.push_back(where + ": " + note);
        };
        {
            // Made before the reads whose notes it gathers; the braces end it before the field
            // reader below makes one for each field.
            const jvcgi32::PassedOverBlocks heard;
            const chunkio::Found custom = chunkio::FindList(riff, "CUST", &size);
            // A missing list is no damage: the custom buffer then stays as the caller passed it.
            if (custom == chunkio::Found::Damaged
                || (custom == chunkio::Found::Block && !form.custom.Open(riff)))
                reading.Damage("the custom buffer is damaged");
            riff.ExitFromBlock();
            noteSizes(heard, "the custom buffer");
        }
        // Each field's LIST in turn: the wrapper reads its blocks from inside it.
        tools::ReadMemberLists(riff, "FLDS", "FLD", "field", reading, [&](DRIFF& field) {
            auto wrapper = std::make_unique<DR_FrmFldPrp>();
            const jvcgi32::PassedOverBlocks heard;
            // A kind this program does not know is no damage: its blocks go on as they came.
            bool whole
                = wrapper->Open(field) || (!wrapper->GetField() && DR_FrmFldPrp::StoresUnknownKind(field));
            // The wrapper is not yet in the vector, hence the + 1: with two fields stored, this
            // one is field 3.
            noteSizes(heard, "field " + std::to_string(form.wrappers.size() + 1));
            std::string extra;
            // Read first and combined afterwards, so the extra attributes are kept even when the
            // wrapper failed to open.
            whole = ReadSetting(field, "XATR", extra) && whole;
            form.unknown.emplace_back();
            // This also takes in a damaged field that got no field object, not just an unknown
            // kind; its blocks are then what SaveForm writes.
            if (!wrapper->GetField())
                whole = ReadBlocks(field, 0, form.unknown.back()) && whole;
            form.wrappers.push_back(std::move(wrapper));
            form.extras.push_back(extra);
            return whole;
        });
        // The names and list flags must match what SaveForm writes: true for the two it creates
        // with MMIO_CREATELIST. A new root block needs an entry here too.
        tools::CheckRootBlocks(riff, "the form",
            { { "ACTN", false, "the form's action" }, { "METH", false, "the form's method" },
                { "ENCT", false, "the form's encoding" }, { "CUST", true, "the custom buffer" },
                { "FLDS", true, "the field list" } },
            reading);
    }
    riff.ExitFromBlock();
    // Takes the file handle as its key, so it comes before the handle is closed.
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    if (notes)
        *notes = std::move(reading.notes);
    return reading.damage;
}

void MakeSample(FormDocument& form, int count)
{
    form.action = { "http://example.com/cgi-bin/order", "POST", "application/x-www-form-urlencoded" };
    static const char kCustom[] = "custom action";
    // The buffer leaves out the terminating null: 13 bytes for this text.
    auto* bytes = new unsigned char[sizeof kCustom - 1];
    std::memcpy(bytes, kCustom, sizeof kCustom - 1);
    form.custom.SetProperties(bytes, sizeof kCustom - 1);
    if (count > 0) {
        // The remainder runs through the kind values 0 to 8, so a count of 11 gives each kind once
        // and then kinds 0 and 1 again. These fields get no names or values here.
        for (int i = 0; i < count; ++i)
            form.Add(static_cast<R_FFType>(i % 9));
        return;
    }
    form.Add(R_FF_TEXTLINE).SetName("customer");
    DR_FrmFldPrp& password = form.Add(R_FF_TEXTLINE);
    password.SetName("password");
    password.SetValue("", 0);
    password.SetInpMode(R_INP_PASSWORD);
    form.Add(R_FF_TEXTBOX).SetName("comments");
    DR_FrmFldPrp& gift = form.Add(R_FF_CHECKBOX);
    gift.SetName("gift");
    gift.SetValue("yes", 0);
    gift.SetCheckState(R_CHECKED);
    // Both buttons share one name, which makes them a single radio group, so just one of them may
    // be checked.
    for (const char* size : { "small", "large" }) {
        DR_FrmFldPrp& member = form.Add(R_FF_RADIOBUTTON);
        member.SetName("size");
        member.SetValue(size, 0);
        member.SetCheckState(std::strcmp(size, "small") == 0 ? R_CHECKED : R_UNCHECKED);
    }
    DR_FrmFldPrp& colour = form.Add(R_FF_COMBOBOX);
    colour.SetName("colour");
    DR_FrmFldPrp& extras = form.Add(R_FF_LISTBOX, "title=\"Extras\"");
    extras.SetName("extras");
    // Needed because the loop below selects two items of this list, ribbon and box; the combo box
    // gets one, green.
    extras.SetMultSelect(1);
    extras.SetVSize(3);
    const char* colours[][2] = { { "red", "Red" }, { "green", "Green" }, { "blue", "Blue" } };
    const char* gifts[][2] = { { "ribbon", "Ribbon" }, { "card", "Card" }, { "box", "Box" } };
    for (int i = 0; i < 3; ++i) {
        colour.SetValue(colours[i][0], i);
        colour.SetLabel(colours[i][1], i);
        colour.SetItemState(i == 1 ? R_ITEM_SELECTED : R_ITEM_UNSELECTED, i);
        extras.SetValue(gifts[i][0], i);
        extras.SetLabel(gifts[i][1], i);
        extras.SetItemState(i != 1 ? R_ITEM_SELECTED : R_ITEM_UNSELECTED, i);
    }
    form.Add(R_FF_HIDDEN).SetName("origin");
    form.Add(R_FF_IMAGE).SetName("map");
    form.Add(R_FF_PUSHBUTTON).SetName("send");
    DR_FrmFldPrp& reset = form.Add(R_FF_PUSHBUTTON);
    reset.SetName("clear");
    reset.SetValue("Clear", 0);
    reset.SetButtonType(R_BUT_RESET);
}

} // namespace formtool
