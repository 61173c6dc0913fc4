// The property-edit frame and the field dialogs, driven through AskUser with scripted dialogs:
// change flags, undo and redo, name checks in their order, and the extra attributes.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ListFields.h>
#include <jvcgi32/TextFields.h>

#include "FormIds.h"

#include <testkit/ModalScript.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form of wrappers and the host's extra-attribute strings.
struct Form {
    // The wrappers are owned here, while the list gets plain pointers to the same objects. A
    // pointer returned by Add therefore stays good while the Form lives, even when the vector
    // grows, and the list, declared later, is destroyed before the wrappers are.
    std::vector<std::unique_ptr<DR_FrmFldPrp>> owned;
    DR_FrmFldPrpArray list;

    // Without a name the field keeps the one it was given when constructed. With confirmed set to
    // false the field still counts as new, which is the state in which cancelling its dialog
    // deletes it.
    DR_FrmFldPrp* Add(R_FFType type, const char* name = nullptr, bool confirmed = true)
    {
        owned.push_back(std::make_unique<DR_FrmFldPrp>(type));
        DR_FrmFldPrp* w = owned.back().get();
        if (name)
            w->SetName(name);
        if (confirmed)
            w->GetField()->SetConfirmed();
        list.Add(w);
        return w;
    }
};

// Runs AskUser under mode 4: the flags, and the recorded action as one step (null when none:
// a discarded action leaves a step without its action behind).
struct Asked {
    unsigned short flags;
    std::unique_ptr<DUndoFrameStep> step;
    int StepCount() const { return step ? step->GetFrame()->GetStepCount() : 0; }
};

// The script is not used in the body. Its steps are queued before the call, and the reference
// shows that it has to be alive while AskUser runs the dialog. Without an extra string a local one
// takes its place and whatever is written to it is lost.
Asked Ask(Form& form, DR_FrmFldPrp* w, testkit::ModalScript&, CString* extra = nullptr)
{
    CString none;
    void* out = nullptr;
    unsigned short flags = w->AskUser(&form.list, extra ? extra : &none, UNDO_AS_STEP, &out);
    // The step comes back as an untyped pointer and is handed to a unique_ptr at once, so it is
    // freed on both paths, whether it is kept or reset.
    std::unique_ptr<DUndoFrameStep> step(static_cast<DUndoFrameStep*>(out));
    if (step && !step->GetFrame())
        step.reset();
    return { flags, std::move(step) };
}

// Copies the message box texts out of the log and then empties it. A second call gives only what
// was shown since the first, so call it once for each dialog run and keep the result.
std::vector<std::string> MessagesShown()
{
    std::vector<std::string> texts;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        texts.push_back(e.text);
    testkit::ClearUiLog();
    return texts;
}

TEST(PropertyFrame, CancelOfANewFieldDeletesItAndGivesItsNumberBack)
{
    Form form;
    DR_FrmFldPrp* w = form.Add(R_FF_CHECKBOX, nullptr, false);
    // The generated name has to be copied before the dialog runs, because the check at the end
    // compares it with the name the next check box is given.
    const CString name = w->GetName();
    testkit::ModalScript script;
    script.SetControlText(IDC_CHECKBOX_VALUE, "changed").Click(IDCANCEL);
    Asked asked = Ask(form, w, script);
    EXPECT_EQ(asked.flags, R_CHG_DELETED);
    EXPECT_EQ(asked.step, nullptr);
    EXPECT_EQ(std::string(w->GetValue(0)), "DefaultValue");
    // Constructing a check box takes the next free number. Getting the same name again shows that
    // the cancelled field's number went back to the counter.
    DR_CheckBox next;
    EXPECT_EQ(next.GetName(), name);
}

TEST(PropertyFrame, AChangeIsOneUndoableStep)
{
    Form form;
    DR_FrmFldPrp* w = form.Add(R_FF_CHECKBOX, "box");
    // Read after the box exists and before either dialog, so a difference later can come only from
    // objects made while a dialog was running.
    const unsigned counter = DR_CheckBox::m_uNameIndex;
    {
        // OK with nothing edited must count as no change: no flags and no step. The block ends
        // this script's life before the next one is created.
        testkit::ModalScript script;
        script.Click(IDOK);
        Asked asked = Ask(form, w, script);
        EXPECT_EQ(asked.flags, 0);
        EXPECT_EQ(asked.step, nullptr);
    }
    testkit::ModalScript script;
    script.SetControlText(IDC_CHECKBOX_VALUE, "new value").Click(IDOK);
    Asked asked = Ask(form, w, script);
    EXPECT_EQ(asked.flags, R_CHG_VALUE);
    ASSERT_NE(asked.step, nullptr);
    EXPECT_EQ(asked.StepCount(), 1);
    EXPECT_EQ(DR_CheckBox::m_uNameIndex, counter); // the snapshot gave its number back
    // The second round shows that undo and redo each leave the step ready for the other, and not
    // just for a single use.
    for (int round = 0; round < 2; ++round) {
        asked.step->DoUndo();
        EXPECT_EQ(std::string(w->GetValue(0)), "DefaultValue");
        asked.step->DoRedo();
        EXPECT_EQ(std::string(w->GetValue(0)), "new value");
    }
}

TEST(PropertyFrame, ExtraAttributesStayAfterCancel)
{
    Form form;
    DR_FrmFldPrp* w = form.Add(R_FF_TEXTBOX, "notes");
    // A starting value that the nested dialog replaces as a whole. The expected text no longer
    // contains it.
    CString extra = "class=a";
    testkit::ModalScript script;
    // The first click opens the nested dialog. The text and OK go to that one, and the last Cancel
    // goes to the field dialog beneath. The string is stored by the nested OK, so the outer Cancel
    // does not bring it back and no flag or step reports it.
    script.Click(IDC_TEXTBOX_EXTRA)
        .SetControlText(IDC_EXTRAHTML_EDIT, "onClick=\"go()\"")
        .Click(IDOK)
        .Click(IDCANCEL);
    Asked asked = Ask(form, w, script, &extra);
    EXPECT_EQ(asked.flags, 0);
    EXPECT_EQ(asked.step, nullptr);
    EXPECT_EQ(std::string(extra), "onClick=\"go()\"");

    // Here the nested dialog is cancelled as well, so "lost" is dropped and the string keeps what
    // the first run stored.
    testkit::ModalScript cancelled;
    cancelled.Click(IDC_TEXTBOX_EXTRA)
        .SetControlText(IDC_EXTRAHTML_EDIT, "lost")
        .Click(IDCANCEL)
        .Click(IDCANCEL);
    Ask(form, w, cancelled, &extra);
    EXPECT_EQ(std::string(extra), "onClick=\"go()\"");
}

// Each dialog's checks, in their order: what was typed, the messages shown, the flags.
TEST(FieldDialogs, NameChecks)
{
    // An empty message list means that the dialog accepts the input. Otherwise the listed messages
    // must appear in that order and the edit must leave no flags.
    struct Case {
        const char* name;
        R_FFType type;
        int nameId, valueId;
        const char* typedName;
        const char* typedValue;
        std::vector<std::string> messages;
    };
    const std::string blank = "Error: Blank string is used as Field Name";
    const std::string taken = "Field Name in Form is not unique";
    const std::string member = "Value of Radio Button Group member is not unique!";
    // Names are compared exactly: "line" clashes with the text line, while "LINE" and "line "
    // pass. A radio button may share the name "box" with the check box, but then the values are
    // compared, also by case: "on" clashes with the check box's value and "ON" does not.
    const Case cases[] = {
        { "blank before uniqueness", R_FF_CHECKBOX, IDC_CHECKBOX_NAME, IDC_CHECKBOX_VALUE, "  ", "v",
            { blank } },
        { "taken by a text line", R_FF_PUSHBUTTON, IDC_PUSHBUTTON_NAME, IDC_PUSHBUTTON_VALUE, "line", "v",
            { taken } },
        { "case differs", R_FF_TEXTBOX, IDC_TEXTBOX_NAME, IDC_TEXTBOX_VALUE, "LINE", "v", {} },
        { "trailing blank differs", R_FF_TEXTLINE, IDC_TEXTLINE_NAME, IDC_TEXTLINE_VALUE, "line ", "v", {} },
        { "group member of a check box", R_FF_RADIOBUTTON, IDC_RADIO_NAME, IDC_RADIO_VALUE, "box", "on",
            { member } },
        { "member value differs in case", R_FF_RADIOBUTTON, IDC_RADIO_NAME, IDC_RADIO_VALUE, "box", "ON",
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        // These two neighbours are what the rows clash with: the name "line", and the name "box"
        // with the value "on". Changing either one changes what the rows mean.
        form.Add(R_FF_TEXTLINE, "line");
        form.Add(R_FF_CHECKBOX, "box")->SetValue("on", 0);
        DR_FrmFldPrp* w = form.Add(c.type, "edited");
        testkit::ClearUiLog();
        testkit::ModalScript script;
        script.SetControlText(c.nameId, c.typedName).SetControlText(c.valueId, c.typedValue).Click(IDOK);
        // Each expected message needs its own answer in the script. A refused OK leaves the dialog
        // open, and the Cancel queued afterwards is what closes it.
        for (size_t i = 0; i < c.messages.size(); ++i)
            script.AnswerMessageBox(IDOK);
        script.Click(IDCANCEL);
        Asked asked = Ask(form, w, script);
        EXPECT_EQ(MessagesShown(), c.messages);
        if (c.messages.empty()) {
            EXPECT_EQ(std::string(w->GetName()), c.typedName); // kept as typed
            // Name and value were both typed over, so an accepted row must report both bits
            // together in one result.
            EXPECT_EQ(asked.flags,
                c.type == R_FF_PUSHBUTTON ? R_CHG_NAME | R_CHG_VALUE | R_CHG_HSIZE
                                          : R_CHG_NAME | R_CHG_VALUE);
        } else {
            EXPECT_EQ(asked.flags, 0);
        }
    }
}

TEST(FieldDialogs, RangeCheckComesBeforeTheName)
{
    Form form;
    DR_FrmFldPrp* w = form.Add(R_FF_TEXTLINE, "line");
    testkit::ClearUiLog();
    testkit::ModalScript script;
    // Both entries are wrong at once, a blank name and a size out of range. Just one message
    // appears and it is not the one about the name, so the size check ran first and stopped the
    // OK.
    script.SetControlText(IDC_TEXTLINE_NAME, "")
        .SetControlText(IDC_TEXTLINE_SIZE, "32768")
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL);
    Ask(form, w, script);
    std::vector<std::string> shown = MessagesShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], "Error: Blank string is used as Field Name");
    // The refused size was not stored: the field still has the width it had before the dialog
    // opened.
    EXPECT_EQ(w->GetHSize(), 21);
}

TEST(FieldDialogs, TextLineFlags)
{
    struct Case {
        const char* name;
        int controlId;
        const char* text;
        bool tickPassword;
        unsigned short flags;
    };
    // Each row changes one thing and expects exactly one flag, so a dialog that reported unrelated
    // changes would fail here.
    const Case cases[] = {
        { "password", 0, nullptr, true, R_CHG_OTHER },
        { "maximum length", IDC_TEXTLINE_MAXLENGTH, "30", false, R_CHG_OTHER },
        { "size", IDC_TEXTLINE_SIZE, "30", false, R_CHG_HSIZE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        DR_FrmFldPrp* w = form.Add(R_FF_TEXTLINE, "line");
        testkit::ModalScript script;
        if (c.text)
            script.SetControlText(c.controlId, c.text);
        // The password setting is a check box and has no text to set, so a callback ticks it in
        // the open dialog before OK is clicked.
        if (c.tickPassword)
            script.Then([](user::ModalLoop& loop) {
                CheckDlgButton(loop.Window(), IDC_TEXTLINE_PASSWORD, BST_CHECKED);
            });
        script.Click(IDOK);
        EXPECT_EQ(Ask(form, w, script).flags, c.flags);
        // The mode is checked in the other rows too, where editing the length or the size must
        // leave it plain.
        EXPECT_EQ(w->GetInpMode(), c.tickPassword ? R_INP_PASSWORD : R_INP_PLAIN);
    }
}

// Selecting a member of a group unchecks the one selected before; undo brings it back.
TEST(FieldDialogs, RadioGroupHasOneSelectedMember)
{
    Form form;
    // Sharing the name "size" makes the two buttons one group, and their values tell the members
    // apart. The first starts selected, so ticking the second has something to uncheck.
    DR_FrmFldPrp* first = form.Add(R_FF_RADIOBUTTON, "size");
    first->SetValue("small", 0);
    first->SetCheckState(R_CHECKED);
    DR_FrmFldPrp* second = form.Add(R_FF_RADIOBUTTON, "size");
    second->SetValue("large", 0);
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) { CheckDlgButton(loop.Window(), IDC_RADIO_SELECTED, BST_CHECKED); })
        .Click(IDOK);
    Asked asked = Ask(form, second, script);
    EXPECT_EQ(asked.flags, R_CHG_CHECKED | R_CHG_OTHER);
    EXPECT_EQ(first->GetCheckState(), R_UNCHECKED);
    EXPECT_EQ(second->GetCheckState(), R_CHECKED);
    ASSERT_NE(asked.step, nullptr);
    EXPECT_EQ(asked.StepCount(), 2); // the edited member and the one it unchecked
    // One undo turns both members back, because both changes sit in the same frame. Undoing just
    // one of them would leave the group with two selected members or with none.
    asked.step->DoUndo();
    EXPECT_EQ(first->GetCheckState(), R_CHECKED);
    EXPECT_EQ(second->GetCheckState(), R_UNCHECKED);
    asked.step->DoRedo();
    EXPECT_EQ(first->GetCheckState(), R_UNCHECKED);
    EXPECT_EQ(second->GetCheckState(), R_CHECKED);
}

} // namespace
