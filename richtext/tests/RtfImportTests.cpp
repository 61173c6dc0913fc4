// RTF import: runs with their format, paragraph marks with alignment, indents and list markers,
// line breaks and tabs, pictures handed to the host, font and colour tables, groups and skipped
// destinations, and damaged or hostile input read without harm.
#include "EditingDoc.h"
#include "RtfBlock.h"
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DListMarkers.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/ImportObject.h>

#include <pravane/kernel/Guards.h>
#include <testkit/FileBytes.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FormattedRun {
    std::string text;
    LOGFONTA format;
    COLORREF colour;
};

// A mark that keeps what the import gives it.
class ImportedMark : public testhost::Mark {
public:
    void ImportIndent(int first, int left) override
    {
        firstIndent = first;
        leftIndent = left;
    }
    void ImportBullet(int size, unsigned long colour, char* text) override
    {
        testhost::Mark::ImportBullet(size, colour, text);
        marker = std::string("bullet ") + (text ? text : "");
    }
    void ImportNumber(int size, unsigned long colour, char* text) override
    {
        testhost::Mark::ImportNumber(size, colour, text);
        marker = std::string("number ") + text;
    }
    void ImportListLevel(int level) override
    {
        testhost::Mark::ImportListLevel(level);
        listLevel = level;
    }

    int firstIndent = 0, leftIndent = 0, listLevel = 0;
    std::string marker;
};

// A host flow that inserts the runs it is given as plain text and keeps them with their format.
class ImportFlow : public testhost::Flow {
public:
    void InsertFormattedText(
        char* text, int length, LOGFONTA* format, COLORREF colour, UNDO_MODE mode, void** out) override
    {
        runs.push_back({ std::string(text, length), *format, colour });
        testhost::Flow::InsertFormattedText(text, length, format, colour, mode, out);
    }
    void InsertObject(const IMPORT_OBJECT* object, UNDO_MODE mode, void** out) override
    {
        objects.push_back(*object);
        objectData.emplace_back(object->data);
        if (keepsPictures)
            CreatePiece(PIECE_BOX, nullptr, mode, out);
    }
    DPiece* NewPiece(int type, void* data, int reserved) override
    {
        return type == PIECE_PARAGRAPH ? new ImportedMark : testhost::Flow::NewPiece(type, data, reserved);
    }

    std::vector<FormattedRun> runs;
    std::vector<IMPORT_OBJECT> objects;
    std::vector<std::string> objectData;
    bool keepsPictures = false; // a box goes in for each picture handed over
};

// A flow with a view, and RTF imported into it.
class Imported {
public:
    explicit Imported(std::string_view rtf, bool hostKeepsPictures = false)
    {
        flow.keepsPictures = hostKeepsPictures;
        hostMark = OpenParagraphForImport(flow, m_view);
        result = Import(rtf);
    }

    // Imports `rtf` from a block of exactly its size, as the clipboard hands it over.
    int Import(std::string_view rtf) { return ImportRtfBlock(flow, rtf, UNDO_ACTION, &report); }

    // The flow's content: runs' text, '|' per mark, '>' per tab, '/' per line break.
    std::string Content()
    {
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            DPiece* piece = tree->GetAt(n);
            const int type = piece->GetType();
            if (IsPieceKind(type, PIECE_CLOSING) || piece == hostMark)
                continue;
            if (IsPieceKind(type, PIECE_PARAGRAPH))
                out += '|';
            else if (IsPieceKind(type, PIECE_TAB))
                out += '>';
            else if (IsPieceKind(type, PIECE_LINE_BREAK))
                out += '/';
            else if (auto* run = dynamic_cast<testhost::Text*>(piece))
                out += run->GetString() ? run->GetString() : "";
        }
        return out;
    }

    std::vector<ImportedMark*> Marks()
    {
        std::vector<ImportedMark*> out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* mark = dynamic_cast<ImportedMark*>(tree->GetAt(n)))
                out.push_back(mark);
        }
        return out;
    }

    std::vector<std::unique_ptr<DUndoFrame>>& Frames() { return m_view.frames; }

    // The numbering pass a layout runs.
    void Renumber()
    {
        DPoint head = flow.GetCaretPosition();
        head.GoToHead();
        flow.GetUpdate()->UpdateNumbering(head, 0, 0, nullptr);
    }

    ImportFlow flow;
    testhost::Mark* hostMark = nullptr; // the paragraph the import goes into
    int result = 0;
    ImportReport report; // what the import found damaged

private:
    testhost::View m_view;
};

TEST(RtfImport, ReadsTextControlWordsAndEscapes)
{
    struct Case {
        const char* rtf;
        const char* content;
    };
    const Case cases[] = {
        { R"({\rtf1 plain})", "plain" },
        // A control word ends at its first non-letter; one blank, a number or a line end ends it.
        { "{\\rtf1 one\\par\r\ntwo\\par\r\n}", "one|two" },
        { "{\\rtf1 \\fs20\r\ntext}", "text" },
        { R"({\rtf1 caf\'e9\par})", "caf\xE9" },
        { R"({\rtf1 x\par\'e9})", "x|\xE9" },
        // Escaped braces and backslashes, typographic characters.
        { R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d" },
        { R"({\rtf1 don\rquote t \endash\emdash\bullet\~x})", "don\x92t \x96\x97\x95\xA0x" },
        { R"({\rtf1 caf\u233?s})", "caf\xE9s" },
        { R"({\rtf1\uc2 \u8364\'80\'80 euro})", "\x80 euro" },
        // \'xx bytes are in the document's code page, converted to the ANSI page (1252 here);
        // a character that page lacks becomes "?", and an unknown page leaves bytes as they are.
        { R"({\rtf1\ansi\ansicpg437 caf\'82 \'9c})", "caf\xE9 \xA3" },
        { R"({\rtf1\ansi\ansicpg1250 \'8a\'e8})", "\x8A?" },
        { R"({\rtf1\ansi\ansicpg9999 caf\'e9})", "caf\xE9" },
        // A font's character set names the page of its bytes; a symbol font's bytes stay.
        { R"({\rtf1\ansi{\fonttbl{\f0 A;}{\f1\fcharset238 B;}}\f0\'e8\f1\'8a\'e8})", "\xE8\x8A?" },
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset2 Symbol;}}\'e8\f0\'e8})", "?\xE8" },
        // An unknown word is skipped with its number, not the text after it.
        { R"({\rtf1 a\madeupword12 b})", "ab" },
        { R"({\rtf1 a\line b\tab c})", "a/b>c" },
        // Groups: skipped destinations, \* groups and their keywords have no effect.
        { R"({\rtf1 {\*\unknown x\par}a{\header head\par}b{\footnote note}c})", "abc" },
        { R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}body})", "body" },
        { R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link" },
        // Binary data is read as exactly its bytes, braces and all.
        { "{\\rtf1 a{\\*\\thing\\bin3 }{\\}b}", "ab" },
        // What follows the document's group is not read.
        { R"({\rtf1 a}b)", "a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Imported doc(c.rtf);
        EXPECT_EQ(doc.result, 1);
        EXPECT_EQ(doc.Content(), c.content);
    }
}

TEST(RtfImport, ReadsDoubleByteCodePagesWhateverWritesTheSecondByte)
{
    if (MultiByteToWideChar(932, 0, "a", 1, nullptr, 0) <= 0)
        GTEST_SKIP() << "code page 932 is not available";
    // A pair the ANSI page lacks is one "?"; RTF may write the second byte plainly.
    Imported doc(R"({\rtf1\ansi\ansicpg932 a\'82\'a0b\'83Ac})");
    EXPECT_EQ(doc.Content(), "a?b?c");
}

TEST(RtfImport, GivesRunsTheirCharacterFormat)
{
    Imported doc(R"({\rtf1{\fonttbl{\f0\froman Serif;}{\f2\fswiss Sans;}{\f3\ftech Sym;}})"
                 R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;\red0\green0\blue255;})"
                 R"({\b bold\b0  normal}{\i x}y\b1 one\b0 \ul u\ulnone  n\uldb d\plain p)"
                 R"(\f2 sans\f0 serif\f3 sym\f9 none\plain\cf3 blue\cf4 auto\cf0 auto\fs24 big\fs0 small})");
    auto runOf = [&](const std::string& text) -> const FormattedRun& {
        for (const FormattedRun& run : doc.flow.runs) {
            const size_t from = run.text.find_first_not_of(' ');
            if (from != std::string::npos
                && run.text.substr(from, run.text.find_last_not_of(' ') + 1 - from) == text)
                return run;
        }
        std::string all;
        for (const FormattedRun& run : doc.flow.runs)
            all += "[" + run.text + "]";
        ADD_FAILURE() << "no run with " << text << " in " << all;
        static FormattedRun none {};
        return none;
    };
    EXPECT_EQ(runOf("bold").format.lfWeight, 700);
    EXPECT_EQ(runOf("normal").format.lfWeight, 400);
    EXPECT_TRUE(runOf("x").format.lfItalic);
    EXPECT_FALSE(runOf("y").format.lfItalic);
    EXPECT_EQ(runOf("one").format.lfWeight, 700); // \b1: the whole number, no "1" in the text
    EXPECT_EQ(doc.Content().find('1'), std::string::npos);
    EXPECT_TRUE(runOf("u").format.lfUnderline);
    EXPECT_FALSE(runOf("n").format.lfUnderline);
    EXPECT_TRUE(runOf("d").format.lfUnderline);
    EXPECT_FALSE(runOf("p").format.lfUnderline);
    // Font numbers as declared, gaps and all.
    EXPECT_STREQ(runOf("sans").format.lfFaceName, "Sans");
    EXPECT_EQ(runOf("sans").format.lfPitchAndFamily, 32);
    EXPECT_STREQ(runOf("serif").format.lfFaceName, "Serif");
    EXPECT_EQ(runOf("sym").format.lfCharSet, 2);
    EXPECT_STREQ(runOf("none").format.lfFaceName, "Times New Roman");
    // Colours indexed as RTF does: entry 0 is the empty automatic one.
    EXPECT_EQ(runOf("blue").colour, RGB(0, 0, 255));
    for (const FormattedRun& run : doc.flow.runs) {
        if (run.text == "auto") {
            EXPECT_EQ(run.colour, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(runOf("big").format.lfHeight, 12);
    EXPECT_EQ(runOf("small").format.lfHeight, 12);
}

TEST(RtfImport, SetsTheParagraphMarksItInserts)
{
    Imported doc(R"({\rtf1\pard\qr right\par\qj just\par\qc\pard left\par\li720\fi-360 indented\par)"
                 R"({\pntext 1.\tab}\pard numbered\par{\listtext\'b7\tab}bulleted\par tail})");
    EXPECT_EQ(doc.Content(), "right|just|left|indented|numbered|bulleted|tail");
    // Each mark begins its paragraph; the one the import went into takes the first paragraph's
    // alignment (see ThePartsOfTheFirstParagraph...).
    EXPECT_EQ(doc.hostMark->GetHAlign(1), 2);
    const auto marks = doc.Marks();
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0]->GetHAlign(1), 0x80);
    EXPECT_EQ(marks[1]->GetHAlign(1), 0);
    EXPECT_GT(marks[2]->leftIndent, 0);
    EXPECT_LT(marks[2]->firstIndent, 0);
    EXPECT_EQ(marks[3]->marker, "number 1.");
    EXPECT_EQ(marks[4]->marker, "bullet \xB7");
    EXPECT_EQ(marks[5]->marker, "");
    EXPECT_EQ(marks[5]->leftIndent, 0);
}

TEST(RtfImport, HandsPicturesToTheHost)
{
    Imported doc(
        R"({\rtf1 a{\pict\wmetafile8\picw1000\pich500\picwgoal1440 0102)"
        "\r\n"
        R"(0A0b}b{\pict\pngblip 89504E47}c{\pict\wbitmap0\wbmplanes1\wbmbitspixel8\picw2\pich3\bin2 )"
        "\x7B\x5C"
        R"(}d})");
    EXPECT_EQ(doc.Content(), "abcd");
    ASSERT_EQ(doc.flow.objects.size(), 2u); // the PNG picture is left out
    EXPECT_EQ(doc.flow.objects[0].kind, IMPORT_METAFILE);
    EXPECT_EQ(doc.flow.objectData[0], "01020A0b");
    EXPECT_EQ(doc.flow.objects[0].header.biSizeImage, 4u);
    EXPECT_EQ(doc.flow.objects[0].scaleX, 100);
    EXPECT_EQ(doc.flow.objects[1].kind, IMPORT_BITMAP);
    EXPECT_EQ(doc.flow.objectData[1], "7B5C");
    EXPECT_EQ(doc.flow.objects[1].header.biWidth, 2);
    EXPECT_EQ(doc.flow.objects[1].header.biBitCount, 8);
}

// A picture is counted as left out when neither the reader nor the host keeps it; one given as
// a \shppict picture and a \nonshppict stand-in counts once, and the stand-in of a picture
// the host kept is not read.
TEST(RtfImport, CountsPicturesLeftOutOnceWhateverFormsTheyCome)
{
    using Kind = ImportPictureKind;
    const std::string png = R"({\pict\pngblip 89504E47})";
    const std::string wmf = R"({\pict\wmetafile8 0102})";
    const std::string shape = R"({\*\shppict)";
    const std::string standIn = R"({\nonshppict)";
    struct Case {
        const char* what;
        std::string body;
        bool hostKeeps;
        size_t handed; // pictures handed to the host
        std::vector<PicturesLeftOut> leftOut;
    };
    const Case cases[] = {
        { "PNG alone", png, true, 0, { { Kind::Png, 1 } } },
        { "a metafile the host keeps", wmf, true, 1, {} },
        { "a metafile the host leaves out", wmf, false, 1, { { Kind::Metafile, 1 } } },
        { "PNG, its stand-in kept", shape + png + "}" + standIn + wmf + "}", true, 1, {} },
        { "PNG, its stand-in left out", shape + png + "}" + standIn + wmf + "}", false, 1,
            { { Kind::Png, 1 } } },
        { "a metafile kept, its stand-in not read", shape + wmf + "}" + standIn + wmf + "}", true, 1, {} },
        { "PNG without a stand-in, then text", shape + png + "}x", true, 0, { { Kind::Png, 1 } } },
        // A stand-in after text stands for nothing before it: both count.
        { "PNG, text, a stand-in", shape + png + "}x" + standIn + png + "}", true, 0, { { Kind::Png, 2 } } },
        { "kinds in the order met", R"({\pict\jpegblip 01}{\pict\emfblip 01}{\pict\jpegblip 01}{\pict 01})",
            true, 0, { { Kind::Jpeg, 2 }, { Kind::EnhancedMetafile, 1 }, { Kind::Other, 1 } } },
        { "a picture without data", R"({\pict\pngblip})", true, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported doc("{\\rtf1 a" + c.body + "b}", c.hostKeeps);
        EXPECT_EQ(doc.flow.objects.size(), c.handed);
        EXPECT_EQ(doc.report.picturesLeftOut, c.leftOut);
        EXPECT_EQ(doc.report.IsWhole(), c.leftOut.empty());
    }
    ImportReport report;
    report.picturesLeftOut = { { Kind::Png, 2 }, { Kind::Metafile, 1 } };
    EXPECT_EQ(DescribeImportLoss(report),
        (std::vector<std::string> { "2 PNG pictures left out", "1 Windows metafile picture left out" }));
}

// The footnotes, headers, footers and annotations of the body are read past and counted by kind;
// such groups inside other skipped groups count for nothing.
TEST(RtfImport, CountsTheTextsItLeavesOutByKind)
{
    using Kind = ImportTextKind;
    struct Case {
        std::string rtf;
        const char* content;
        std::vector<TextsLeftOut> leftOut;
    };
    const Case cases[] = {
        { R"({\rtf1 a{\*\footnote note}b{\footnote\ftnalt end}c})", "abc", { { Kind::Footnote, 2 } } },
        { R"({\rtf1{\headerl l}{\headerr r}{\footerf f}{\header h}a{\*\annotation x}})", "a",
            { { Kind::Header, 3 }, { Kind::Footer, 1 }, { Kind::Annotation, 1 } } },
        { R"({\rtf1\intbl a{\*\footnote n}\cell\row})", "", { { Kind::Footnote, 1 } } },
        { R"({\rtf1{\*\pgdsctbl{\header h}}{\*\ftnsep\chftnsep}{\header{\footnote n}}a})", "a",
            { { Kind::Header, 1 } } },
        // LibreOffice gives a page style's header and footer twice, once in its page styles.
        { testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-notes.rtf"),
            "A claim that needs a source. More text.|A remark here.",
            { { Kind::Header, 1 }, { Kind::Footer, 1 }, { Kind::Footnote, 1 }, { Kind::Annotation, 1 } } },
        { testkit::ReadWhole(HOST_TEST_DATA_DIR "/pandoc-footnote.rtf"),
            "A claim that needs a source. More text.", { { Kind::Footnote, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf.substr(0, 60));
        Imported doc(c.rtf);
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_EQ(doc.report.textsLeftOut, c.leftOut);
        EXPECT_FALSE(doc.report.IsWhole());
    }
    ImportReport report;
    report.textsLeftOut = { { Kind::Footnote, 1 }, { Kind::Header, 2 } };
    EXPECT_EQ(DescribeImportLoss(report),
        (std::vector<std::string> { "1 footnote left out", "2 headers left out" }));
}

// A text box's or drawing object's text is read as paragraphs where it is anchored, and the copy a
// writer gives for readers that take no shapes is not read again; a shape without text gives its
// fallback, and one that gives nothing is counted as a drawing left out.
TEST(RtfImport, TextBoxesAreParagraphsWhereTheyAreAnchored)
{
    using Kind = ImportTextKind;
    const std::string box
        = R"({\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 202}}{\shptxt\pard box\par}}})";
    struct Case {
        const char* what;
        std::string rtf;
        const char* content;
        std::vector<TextsLeftOut> leftOut;
    };
    const Case cases[] = {
        { "inside a paragraph", "{\\rtf1 a " + box + " b\\par}", "a |box| b", {} },
        // A frame first in its paragraph is anchored to it: its text follows the paragraph's.
        { "at a paragraph's start", "{\\rtf1 " + box + "b\\par c}", "b|box|c", {} },
        { "at a paragraph's start at the end", "{\\rtf1 " + box + "b}", "b|box", {} },
        { "its last paragraph without \\par", R"({\rtf1 a{\shp{\*\shpinst{\shptxt box}}}b})", "a|box|b", {} },
        { "with its copy for other readers",
            R"({\rtf1 a{\shp{\*\shpinst{\shptxt box\par}}{\shprslt{\*\do\dobxcolumn{\dptxbxtext box\par}}}}b})",
            "a|box|b", {} },
        { "a drawing object", R"({\rtf1 a{\*\do\dobxcolumn\dptxbx{\dptxbxtext old\par}\dpx0}b})", "a|old|b",
            {} },
        { "a group of shapes",
            R"({\rtf1{\shpgrp{\*\shpinst{\shp{\*\shpinst{\shptxt one\par}}}{\shp{\*\shpinst{\shptxt two\par}}}}}b})",
            "b|one|two", {} },
        { "a shape whose fallback is text", R"({\rtf1 a{\shp{\*\shpinst\shpleft0}{\shprslt c}}b})", "acb",
            {} },
        { "shapes without text or fallback",
            R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}}}{\*\do\dprect\dpx0}b})", "ab",
            { { Kind::Drawing, 2 } } },
        { "a shape word inside other text", R"({\rtf1 {a\shp b}})", "ab", {} },
        { "text in the shape's own group", R"({\rtf1 a{\shp\shptxt box}{\shp}b})", "a|box|b",
            { { Kind::Drawing, 1 } } },
        // LibreOffice: a frame anchored as a character, a custom shape whose text it gives as a
        // property in a field's result.
        { "LibreOffice", testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-frame.rtf"),
            "The pilot boat |Tide table kept aside.| came in at dawn.|Harbour log|Second paragraph.",
            { { Kind::Drawing, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported doc(c.rtf);
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_EQ(doc.report.textsLeftOut, c.leftOut);
    }
}

// An embedded object's result is read as it would be outside the object: its picture kept or
// counted, its text kept; an object without a result to show is counted.
TEST(RtfImport, EmbeddedObjectsGiveTheirResults)
{
    const std::string object
        = R"({\object\objemb{\*\objclass Equation.3}\objw600\objh300{\*\objdata 0102FF})";
    struct Case {
        const char* what;
        std::string rtf;
        bool hostKeeps;
        const char* content;
        size_t handed;
        std::vector<PicturesLeftOut> pictures;
        std::vector<TextsLeftOut> texts;
    };
    const Case cases[] = {
        { "a metafile kept", object + R"({\result{\pict\wmetafile8 0102}}})", true, "ab", 1, {}, {} },
        { "a metafile left out", object + R"({\result{\pict\wmetafile8 0102}}})", false, "ab", 1,
            { { ImportPictureKind::Metafile, 1 } }, {} },
        { "a PNG in two forms",
            object + R"({\result{\*\shppict{\pict\pngblip 89}}{\nonshppict{\pict\wmetafile8 0102}}}})", true,
            "ab", 1, {}, {} },
        { "text", object + R"({\result{\b x}\par y}})", false, "ax|yb", 0, {}, {} },
        { "no result", object + "}", false, "ab", 0, {}, { { ImportTextKind::EmbeddedObject, 1 } } },
        { "an empty result", object + R"({\result{\pict\pngblip}}})", false, "ab", 0, {},
            { { ImportTextKind::EmbeddedObject, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported doc("{\\rtf1 a" + c.rtf + "b}", c.hostKeeps);
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_EQ(doc.flow.objects.size(), c.handed);
        EXPECT_EQ(doc.report.picturesLeftOut, c.pictures);
        EXPECT_EQ(doc.report.textsLeftOut, c.texts);
    }
    ImportReport report;
    report.textsLeftOut = { { ImportTextKind::Drawing, 1 }, { ImportTextKind::EmbeddedObject, 2 },
        { ImportTextKind::NestedTable, 1 } };
    EXPECT_EQ(DescribeImportLoss(report),
        (std::vector<std::string> {
            "1 drawing left out", "2 embedded objects left out", "1 nested table read as text" }));
}

// Characters the ANSI page (1252) lacks are counted and named, however the document gives them;
// what stands in their place is as before.
TEST(RtfImport, CountsAndNamesCharactersTheCodePageLacks)
{
    struct Case {
        const char* rtf;
        const char* content;
        uint64_t count;
        std::vector<uint32_t> named;
    };
    const Case cases[] = {
        { R"({\rtf1 caf\u233?s})", "caf\xE9s", 0, {} },
        { R"({\rtf1 a\u26085?b\u26085?c\u26412?})", "a?b?c?", 3, { 0x65E5, 0x672C } },
        // A surrogate pair is one character with one stand-in.
        { R"({\rtf1 \u-10179?\u-8704?})", "?", 1, { 0x1F600 } },
        { R"({\rtf1 \u-10179?x})", "?x", 1, { 0xD83D } }, // half a pair alone
        // Without stand-ins written, each character still leaves one.
        { R"({\rtf1 one{\uc0 \u1046\u1047\u1048}two})", "one???two", 3, { 0x416, 0x417, 0x418 } },
        { R"({\rtf1\uc0 \u-10179\u-8704 x\u-10179 y})", "?x?y", 2, { 0x1F600, 0xD83D } },
        { R"({\rtf1\ansi\ansicpg1250 \'8a\'e8})", "\x8A?", 1, { 0x010D } },
        // The stand-in of a character the page lacks is that character again.
        { R"({\rtf1\ansi\ansicpg1250 \u269\'e8\'e8})", "??", 2, { 0x010D } },
        // Outside the text (a font name, a list marker's text) nothing is counted.
        { R"({\rtf1{\fonttbl{\f0 \u26085?;}}{\*\x \u26085?}t})", "t", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Imported doc(c.rtf);
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_EQ(doc.report.charactersLacking, c.count);
        EXPECT_EQ(doc.report.lackingCharacters, c.named);
    }
    ImportReport many;
    for (uint32_t c = 0x4E00; c < 0x4E00 + 20; ++c)
        many.AddLacking(c);
    many.AddLacking(0x4E00);
    EXPECT_EQ(many.charactersLacking, 21u);
    const std::vector<std::string> said = DescribeImportLoss(many);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("21 characters the code page lacks, stored as \"?\" or the document's stand-in: "
                            "U+4E00 U+4E01 ",
                  0),
        0u);
    EXPECT_TRUE(said[0].ends_with(" U+4E0F ...")) << said[0]; // 16 named
    EXPECT_EQ(said[0].find("U+4E10"), std::string::npos);
}

TEST(RtfImport, ReportsInputItCannotReadAndSurvivesHostileInput)
{
    struct Case {
        std::string rtf;
        int result;
        const char* content;
    };
    const Case cases[] = {
        { "plain text", 0, "" },
        { "", 0, "" },
        // Damage keeps what came before it.
        { R"({\rtf1 kept{\b open)", 1, "keptopen" },
        { R"({\rtf1 kept\bin999 ab)", 1, "kept" },
        { "{\\rtf1 a}}}}b", 1, "a" },
        { R"({\rtf1 a\)", 1, "a" },
        { R"({\rtf1 a\'z\'4)", 1, "az" },
        { "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}", 1, "deep" },
        { "{\\rtf1 {\\*\\x " + std::string(200000, '\\') + "}end}", 1, "end" },
        { "{\\rtf1 \\b" + std::string(100, '9') + " x\\" + std::string(100, 'q') + " y}", 1, "xy" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf.substr(0, 40));
        Imported doc(c.rtf);
        EXPECT_EQ(doc.result, c.result);
        EXPECT_EQ(doc.Content(), c.content);
    }
}

TEST(RtfImport, NamesWhatWasDamagedWhereAndImportsTheRest)
{
    using Kind = ImportDamage::Kind;
    std::string overLimit = R"({\rtf1\intbl )";
    for (int i = 0; i < DTable::kMaxCells; ++i)
        overLimit += "x\\cell ";
    const uint64_t firstRefused = overLimit.size();
    overLimit += R"(y\cell z\cell\row\pard after})";
    std::string deepBoxes = R"({\rtf1 )";
    std::string keptBoxes;
    uint64_t firstTooDeep = 0;
    constexpr int kBoxes = 400;
    constexpr int kBoxesKept = 84; // of the 256 groups kept: the document's, then three a box
    for (int i = 0; i < kBoxes; ++i) {
        if (i == kBoxesKept)
            firstTooDeep = deepBoxes.size() + std::string_view(R"({\shp{\*\shpinst{)").size();
        deepBoxes += R"({\shp{\*\shpinst{\shptxt box)" + std::to_string(i) + " ";
    }
    for (int i = kBoxes - 1; i >= 0; --i)
        deepBoxes += "after" + std::to_string(i) + R"(\par}}})";
    deepBoxes += "}";
    for (int i = 0; i < kBoxesKept; ++i)
        keptBoxes += "box" + std::to_string(i) + " |";
    for (int i = kBoxesKept - 1; i >= 0; --i)
        keptBoxes += "after" + std::to_string(i) + (i > 0 ? "|" : "");
    struct Case {
        const char* what;
        std::string rtf;
        std::vector<ImportDamage> damage;
        const char* content;
    };
    const Case cases[] = {
        { "sound", R"({\rtf1 a\par b})", {}, "a|b" },
        { "text after the document's group", "{\\rtf1 a}}}b", {}, "a" },
        { "groups never closed", R"({\rtf1 kept{\b open)", { { Kind::GroupsUnclosed, 19, 2 } }, "keptopen" },
        // The data's groups stay open too; the one report says why.
        { "binary data cut short", R"({\rtf1 kept{\pict\bin999 ab)", { { Kind::BinaryCutShort, 17, 997 } },
            "kept" },
        // The refused cells' text follows the table (not shown), a tab between two cells.
        { "table cells past the limit", overLimit, { { Kind::TableCellsRefused, firstRefused, 2 } },
            "|y>z|after" },
        { "binary data of a negative length", R"({\rtf1 a{\pict\wmetafile8\bin-5 01}b})",
            { { Kind::BinaryLengthNegative, 25, 5 } }, "ab" },
        // Boxes nested past the groups kept: the text of those within the limit stays, and the
        // rest is named.
        { "text boxes nested past the limit", deepBoxes, { { Kind::GroupsTooDeep, firstTooDeep, 1 } },
            keptBoxes.c_str() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported doc(c.rtf);
        EXPECT_EQ(doc.result, 1);
        EXPECT_EQ(doc.report.damage, c.damage);
        EXPECT_EQ(doc.Content(), c.content);
    }
    EXPECT_EQ(DescribeImportDamage({ Kind::BinaryCutShort, 17, 997 }),
        "byte 17: binary data runs 997 bytes past the end of the input");
}

TEST(RtfImport, PastesRtfFromTheClipboardAsOneAction)
{
    // Another program's block: exactly the RTF's bytes, no zero after them.
    const std::string_view rtf = R"({\rtf1{\fonttbl{\f1\fswiss Sans;}}\f1 pasted\par\b text})";
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, rtf.size()));
    {
        const kernel::GlobalLockGuard lock(block.Get());
        std::memcpy(lock.Get(), rtf.data(), rtf.size());
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardData(DProcessor::m_uRtfFormat, block.Get()));
    block.Detach();
    CloseClipboard();

    testhost::EditingDoc doc("ab");
    doc.Caret(2);
    doc.flow.Paste();
    EXPECT_EQ(doc.Pieces(), "|[a][pasted]|[text][b]$");
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    EXPECT_STREQ(doc.m_view.frames[0]->GetName(), "Paste");
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(doc.Content(), "|ab$");

    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

TEST(RtfImport, AClosingParAddsNoEmptyParagraphButEmptyOnesBetweenStay)
{
    const struct {
        const char* rtf;
        const char* content;
    } cases[] = {
        { R"({\rtf1 a\par b\par})", "a|b" },
        { R"({\rtf1 a\par\par b\par\par})", "a||b|" },
        { R"({\rtf1 a\par\trowd\cellx100\intbl x\cell\row})", "a|[table]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        Imported doc(c.rtf);
        std::string content = doc.Content();
        // A table shows as nothing in the content: it is named after it.
        DContext* tree = doc.flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
            if (IsPieceKind(tree->GetAt(n)->GetType(), PIECE_TABLE))
                content += "[table]";
        EXPECT_EQ(content, c.content);
    }
}

// Writers may end the document's group without a last \par: that paragraph keeps what the
// document set for it before the closing brace.
TEST(RtfImport, TheLastParagraphWithoutParKeepsItsFormat)
{
    Imported doc(R"({\rtf1 first\par\qc\li720\b last})");
    EXPECT_EQ(doc.Content(), "first|last");
    const auto marks = doc.Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetHAlign(1), 6);
    EXPECT_GT(marks[0]->leftIndent, 0);
    EXPECT_EQ(doc.flow.runs.back().format.lfWeight, 700);

    Imported single(R"({\rtf1\qc only})");
    EXPECT_EQ(single.hostMark->GetHAlign(1), 6);
}

TEST(RtfImport, TheFirstParagraphsAlignmentIndentsAndLevelGoToTheCaretsParagraphUndoably)
{
    Imported doc(R"({\rtf1\pard\qc\li720\fi-360\ilvl1\ls1 Title\par\pard body\par})");
    EXPECT_EQ(doc.Content(), "Title|body");
    EXPECT_EQ(doc.hostMark->GetHAlign(1), 6);
    EXPECT_GT(doc.hostMark->Format().leftIndent, 0);
    EXPECT_LT(doc.hostMark->Format().firstIndent, 0);
    EXPECT_EQ(doc.hostMark->Format().listLevel, 1);
    EXPECT_EQ(doc.Marks().at(0)->GetHAlign(1), 0);
    // Undoing the import gives the caret's paragraph its own format back.
    ASSERT_EQ(doc.Frames().size(), 1u);
    doc.Frames()[0]->Undo();
    EXPECT_EQ(doc.Content(), "");
    EXPECT_EQ(doc.hostMark->GetHAlign(1), -2);
    EXPECT_EQ(doc.hostMark->Format(), testhost::ParagraphFormat {});
}

TEST(RtfImport, ListTextsLevelsAndWritersBlanksMakeMarkers)
{
    // As one word processor writes its lists: the marker's text in \listtext, a blank before a
    // number, the level after it.
    Imported doc(R"({\rtf1 intro\par{\listtext\pard\plain \u8226\'95\tab}\ilvl0\ls1\li709\fi-283 one\par)"
                 R"({\listtext\pard\plain  1.\tab}\ilvl1\ls2\li1418\fi-283 two\par\pard after\par})");
    EXPECT_EQ(doc.Content(), "intro|one|two|after");
    const auto marks = doc.Marks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0]->marker, "bullet \x95");
    EXPECT_EQ(marks[0]->listLevel, 0);
    EXPECT_EQ(marks[1]->marker, "number 1.");
    EXPECT_EQ(marks[1]->listLevel, 1);
    EXPECT_GT(marks[1]->leftIndent, marks[0]->leftIndent);
    EXPECT_EQ(marks[2]->marker, "");
    EXPECT_EQ(marks[2]->listLevel, 0);
}

// The numbers a writer shows: the first of a list, and one that jumps or starts again, keeps its
// value as its start; the others count on.
TEST(RtfImport, NumbersKeepTheValuesTheWriterShowed)
{
    Imported doc(R"({\rtf1 intro\par{\listtext 3.\tab}three\par{\listtext 4.\tab}four\par\pard plain\par)"
                 R"({\listtext 1.\tab}one\par{\listtext 2.\tab}two\par{\listtext c)\tab}cee\par)"
                 R"({\listtext d)\tab}dee\par{\listtext 7.\tab}seven\par{\listtext IV.\tab}four})");
    ASSERT_EQ(doc.Content(), "intro|three|four|plain|one|two|cee|dee|seven|four");
    doc.Renumber();
    std::vector<int> counters;
    for (ImportedMark* mark : doc.Marks()) {
        if (DNumber* number = mark->GetNumber())
            counters.push_back(number->GetCounter());
    }
    EXPECT_EQ(counters, (std::vector<int> { 3, 4, 1, 2, 3, 4, 7, 4 }));
}

// The space before and after a paragraph goes to its mark, whose spacing the layout asks; \pard
// clears it.
TEST(RtfImport, SpaceBeforeAndAfterGoToTheParagraphsMark)
{
    Imported doc(R"({\rtf1\sb240\sa120 first\par\pard second\par\sa240 third\par})");
    ASSERT_EQ(doc.Content(), "first|second|third");
    const auto marks = doc.Marks();
    ASSERT_EQ(marks.size(), 2u);
    const int before = doc.hostMark->GetSpacing(1, 0, 0);
    EXPECT_GT(before, 0);
    EXPECT_EQ(doc.hostMark->GetSpacing(0, 0, 1), before / 2);
    EXPECT_EQ(marks[0]->GetSpacing(1, 1, 1), 0);
    EXPECT_EQ(marks[1]->GetSpacing(1, 0, 0), 0);
    EXPECT_EQ(marks[1]->GetSpacing(0, 0, 1), before);
}

// LibreOffice gives its level-2 headings list level 1 in no list: the level counts only for list
// paragraphs, and the headings neither end nor restart the lists around them.
TEST(RtfImport, HeadingsWithALevelLeaveTheListsAroundThemCounting)
{
    Imported doc(testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-headed-lists.rtf"));
    ASSERT_EQ(doc.Content(), "Report|Plan|First |Alpha|Beta|Gamma|Second |Third |Notes|One|Two");
    doc.Renumber();
    std::vector<int> counters;
    std::vector<int> levels;
    for (ImportedMark* mark : doc.Marks()) {
        counters.push_back(mark->GetNumber() ? mark->GetNumber()->GetCounter() : 0);
        levels.push_back(mark->listLevel);
    }
    // The marks after the first paragraph, which went into the caret's: "Plan" to "Two".
    EXPECT_EQ(counters, (std::vector<int> { 0, 1, 1, 2, 3, 2, 3, 0, 1, 2 }));
    EXPECT_EQ(levels, (std::vector<int> { 0, 0, 1, 1, 1, 0, 0, 0, 0, 0 }));
}

// The paragraph the import goes into takes the first paragraph's marker as a step of the
// import's action.
TEST(RtfImport, TheFirstParagraphsMarkerIsUndoneWithTheImport)
{
    Imported doc(R"({\rtf1{\listtext 5.\tab}five\par{\listtext 6.\tab}six\par})");
    ASSERT_EQ(doc.Content(), "five|six");
    doc.Renumber();
    ASSERT_NE(doc.hostMark->GetNumber(), nullptr);
    EXPECT_EQ(doc.hostMark->GetNumber()->GetCounter(), 5);
    EXPECT_EQ(doc.Marks().at(0)->GetNumber()->GetCounter(), 6);
    ASSERT_EQ(doc.Frames().size(), 1u);
    doc.Frames()[0]->Undo();
    EXPECT_EQ(doc.Content(), "");
    EXPECT_EQ(doc.hostMark->GetNumber(), nullptr);
    doc.Frames()[0]->Redo();
    EXPECT_EQ(doc.Content(), "five|six");
    ASSERT_NE(doc.hostMark->GetNumber(), nullptr);
    EXPECT_EQ(doc.hostMark->GetNumber()->GetStart(), 5);
}

TEST(RtfImport, RunsKeepUnderlineAndStrikeOut)
{
    Imported doc(R"({\rtf1 a{\ul b}{\strike c}{\ul\strike d}})");
    ASSERT_EQ(doc.flow.runs.size(), 4u);
    const int expected[][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.flow.runs[i].format.lfUnderline, expected[i][0]) << i;
        EXPECT_EQ(doc.flow.runs[i].format.lfStrikeOut, expected[i][1]) << i;
    }
    // The host keeps them apart as runs of their own.
    DContext* tree = doc.flow.GetContext();
    int runs = 0;
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        runs += dynamic_cast<testhost::Text*>(tree->GetAt(n)) != nullptr;
    EXPECT_EQ(runs, 4);
}

} // namespace

// Formatting the engine does not keep from an import is named with a count: rows, paragraphs or
// runs that had it.
TEST(RtfImport, NamesTheFormattingItDoesNotKeep)
{
    using Kind = ImportFormatKind;
    struct Case {
        const char* rtf;
        std::vector<FormatsLeftOut> named;
    };
    const Case cases[] = {
        { R"({\rtf1\trowd\trhdr\cellx1000\intbl h\cell\row\trowd\cellx1000\intbl b\cell\row\pard})",
            { { Kind::HeaderRow, 1 } } },
        { R"({\rtf1\ri720 a\par b\par\pard c\par})", { { Kind::RightIndent, 2 } } },
        { R"({\rtf1\sl360\slmult1 a\par\pard\sl0 b\par\pard\sl240\slmult1 single\par\pard\sl-300 c\par})",
            { { Kind::LineSpacing, 2 } } },
        { R"({\rtf1 shown {\v hidden} shown {\v hidden}\v0 shown})", { { Kind::HiddenText, 2 } } },
        { R"({\rtf1 {\highlight7 a}{\cb2 b}{\caps c}{\scaps d}\plain e})",
            { { Kind::Highlight, 2 }, { Kind::Capitals, 2 } } },
        // A highlight as LibreOffice writes it, and shading as a share of the pattern's colour.
        { R"({\rtf1 plain {\chcbpat7 marked}{\chshdng2000 shaded}{\chshdng0\chcbpat3 filled}\plain e})",
            { { Kind::Highlight, 3 } } },
        { R"({\rtf1\ri0\sl0 {\v0\caps0\highlight0\chcbpat0\chshdng0 plain}})", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        Imported doc(c.rtf);
        EXPECT_EQ(doc.report.formatsLeftOut, c.named);
        EXPECT_EQ(doc.report.IsWhole(), c.named.empty());
    }
    ImportReport report;
    report.AddFormatLeftOut(Kind::HeaderRow);
    report.AddFormatLeftOut(Kind::HeaderRow);
    report.AddFormatLeftOut(Kind::HiddenText);
    EXPECT_EQ(DescribeImportLoss(report),
        (std::vector<std::string> { "2 header rows read as body rows", "1 run of hidden text shown" }));
}
