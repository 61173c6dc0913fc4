// Archive byte forms pinned with golden bytes, round trips, and damaged archives.
#include "ArchiveFixtures.h"

#include <pravane/kernel/Faults.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// Pins the bytes a storing archive writes and checks that a loading archive reads them back or
// refuses them. The form tests build bytes with StoreBytes, compare them with sequences written
// out by hand, and read through LoadBytes. The damage tests pass broken bytes to LoadFailure,
// which turns the thrown exception into a cause that can be compared. The file tests at the end
// open their archives directly, because they check the file's position, length and write errors,
// which the helpers hide.
TEST(ArchiveForms, NumbersAreLittleEndian)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << BYTE(0xAB) << WORD(0x1234) << short(-2) << int(-2) << DWORD(0x89ABCDEF) << 1.5f << 2.5
           << LONGLONG(-1);
    });
    // The values follow each other with no padding or type marks: 1 + 2 + 2 + 4 + 4 + 4 + 8 + 8 =
    // 33 bytes. 1.5f is 0x3FC00000, so it ends in C0 3F; 2.5 is 0x4004000000000000, so it ends in
    // 04 40.
    const Bytes want = { 0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x00,
        0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF };
    EXPECT_EQ(bytes, want);

    LoadBytes(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        short s;
        int i;
        DWORD dw;
        float f;
        double d;
        LONGLONG ll;
        // Nothing in the bytes says what type comes next, so the variables must be read in the
        // order and widths they were stored.
        ar >> b >> w >> s >> i >> dw >> f >> d >> ll;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(i, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, 2.5);
        EXPECT_EQ(ll, -1);
    });
}

TEST(ArchiveForms, StringPrefixesAtTheirBoundaries)
{
    struct Case {
        int length;
        Bytes prefix;
    };
    // A length below 255 takes one byte. From 255 on, 0xFF escapes to a 16-bit length, and 65533
    // (0xFFFD) is the last that fits there: 0xFFFE after the escape marks a 16-bit string, so
    // 65534 needs FF FF FF and a 32-bit length. 70000 is 0x00011170, stored as 70 11 01 00.
    const Case cases[] = {
        { 0, { 0x00 } },
        { 254, { 0xFE } },
        { 255, { 0xFF, 0xFF, 0x00 } },
        { 65533, { 0xFF, 0xFD, 0xFF } },
        { 65534, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
        { 70000, { 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The last character differs from the rest, so a text that comes back shifted or with a
        // wrong end fails the comparison although its length is right.
        CString text('x', c.length);
        if (c.length > 0)
            text.SetAt(c.length - 1, 'y');
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length)); // no terminator
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        LoadBytes(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == text);
        });
    }
}

TEST(ArchiveForms, SixteenBitStringsReadAsAnsi)
{
    CString longText('w', 300);
    // FF FE FF marks a string of 16-bit characters, the next FF escapes to a 16-bit length, and 2C
    // 01 is 0x012C = 300. The length counts characters, so 600 bytes of text follow.
    Bytes longForm = { 0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01 };
    for (int i = 0; i < 300; ++i)
        longForm.insert(longForm.end(), { 'w', 0 });
    struct Case {
        Bytes bytes;
        CString want;
    };
    // The characters are 16-bit units with the low byte first: E9 00 is U+00E9 and AC 20 is
    // U+20AC, which becomes the single byte 0x80 in Windows code page 1252.
    const Case cases[] = {
        { { 0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 0xE9, 0x00, 0xAC, 0x20 },
            "a\xE9\x80" }, // a, e acute, euro sign
        { { 0xFF, 0xFE, 0xFF, 0x00 }, "" },
        { longForm, longText }, // the second prefix has its own 0xFF escape
    };
    for (const Case& c : cases) {
        LoadBytes(c.bytes, [&](CArchive& ar) {
            CString text;
            ar >> text;
            EXPECT_STREQ(text, c.want);
            // Shows that the whole two-byte form was consumed; a reader that took the length as a
            // byte count would leave half of the text behind.
            EXPECT_EQ(ar.BytesLeft(), 0u);
        });
    }
}

TEST(ArchiveForms, Counts)
{
    struct Case {
        DWORD count;
        Bytes bytes;
    };
    // A count takes one word up to 0xFFFE. 0xFFFF is the escape to a 32-bit count, so the count
    // 0xFFFF itself has to be written in the long form, as six bytes.
    const Case cases[] = {
        { 0, { 0x00, 0x00 } },
        { 0xFFFE, { 0xFE, 0xFF } },
        { 0xFFFF, { 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00 } },
        { 70000, { 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        // Counts are checked against the bytes that follow them, one byte per element at least.
        Bytes withElements = c.bytes;
        withElements.resize(withElements.size() + c.count);
        LoadBytes(withElements, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveForms, ObjectTagsAndBackReferences)
{
    CTestShape a(7), c(1);
    CTestCircle b(9);
    CObList list;
    // The same object twice, a null and a second plain shape make the list produce a new class, a
    // back reference, a null tag and a known class in one pass.
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&a);
    list.AddTail(static_cast<CObject*>(nullptr));
    list.AddTail(&c);
    Bytes bytes = StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
    // Classes and objects draw their numbers from one counter, which is why the circle's class is
    // 3 and not 2. FF FF announces a new class, followed by schema, name length and name. A tag
    // with the top bit set, here 0x8001, means a new object of class 1; without that bit, 0x0002
    // means object 2 again. The shape's four-byte m_n follows each new object.
    const Bytes want = Concat({
        { 0x05, 0x00 }, // count
        { 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00 }, Text("CTestShape"), // new class 1, schema 1
        { 0x07, 0x00, 0x00, 0x00 }, // object 2
        { 0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00 }, Text("CTestCircle"), // new class 3, schema 2
        { 0x09, 0x00, 0x00, 0x00 }, // object 4
        { 0x02, 0x00 }, // object 2 again
        { 0x00, 0x00 }, // null
        { 0x01, 0x80, 0x01, 0x00, 0x00, 0x00 }, // class 1 again: new object 5
    });
    EXPECT_EQ(bytes, want);

    CObList back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // The walk below calls GetNext five times, so the test must stop here if the list came back
    // shorter.
    ASSERT_EQ(back.GetCount(), 5);
    CObject* items[5];
    POSITION pos = back.GetHeadPosition();
    for (CObject*& item : items)
        item = back.GetNext(pos);
    ASSERT_TRUE(items[0]->IsKindOf(RUNTIME_CLASS(CTestShape)));
    EXPECT_FALSE(items[0]->IsKindOf(RUNTIME_CLASS(CTestCircle)));
    EXPECT_TRUE(items[1]->IsKindOf(RUNTIME_CLASS(CTestCircle)));
    EXPECT_EQ(items[2], items[0]);
    EXPECT_EQ(items[3], nullptr);
    EXPECT_EQ(static_cast<CTestShape*>(items[0])->m_n, 7);
    EXPECT_EQ(static_cast<CTestShape*>(items[1])->m_n, 9);
    EXPECT_EQ(static_cast<CTestShape*>(items[4])->m_n, 1);
    // The test owns the loaded objects. Items 0 and 2 are one object and item 3 is null, so three
    // deletes free everything; deleting item 2 as well would free the same shape twice.
    delete items[0];
    delete items[1];
    delete items[4];
}

TEST(ArchiveForms, BigNumbersUseTheEscapeTag)
{
    // Class 1 and 32,767 shapes use numbers up to 0x8000; the circle class and its objects get
    // numbers past 0x7FFE and must be written with the 0x7FFF escape.
    std::vector<CTestShape> shapes(0x7FFF);
    CTestCircle first(1), second(2);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (CTestShape& shape : shapes)
            ar << &shape;
        ar << &first << &second << &first;
    });
    // Only the end is compared, as tens of thousands of shape tags come before it. In the long
    // form the class bit moves to the top of the 32-bit number: class 0x8001 is written as
    // 0x80008001, while object 0x8002 stays 0x00008002. The new class entry carries no number, so
    // it needs no escape.
    const Bytes tail = Concat({
        { 0xFF, 0xFF, 0x02, 0x00, 0x0B, 0x00 }, Text("CTestCircle"),
        { 0x01, 0x00, 0x00, 0x00 }, // class 0x8001, object 0x8002
        { 0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80, 0x02, 0x00, 0x00, 0x00 }, // class 0x8001 again: object 0x8003
        { 0xFF, 0x7F, 0x02, 0x80, 0x00, 0x00 }, // object 0x8002 again
    });
    // Keeps the iterator subtraction below inside the vector when too little was written.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

    LoadBytes(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> owned;
        // The shapes have to be read first although the test is about the circles: the loading
        // archive numbers classes and objects as it meets them, and the big tags resolve only if
        // its count matches the storing side.
        for (size_t i = 0; i < shapes.size(); ++i)
            owned.emplace_back(ar.ReadObject(RUNTIME_CLASS(CTestShape)));
        CObject* one = ar.ReadObject(RUNTIME_CLASS(CTestCircle));
        owned.emplace_back(one);
        CObject* two = ar.ReadObject(RUNTIME_CLASS(CTestCircle));
        owned.emplace_back(two);
        // The back reference yields the pointer already held in owned, so it is compared and not
        // added; a second unique_ptr would delete the circle twice.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestCircle)), one);
        EXPECT_EQ(static_cast<CTestCircle*>(two)->m_n, 2);
        EXPECT_EQ(static_cast<CTestShape*>(owned[0x7FFE].get())->m_n, 0);
    });
}

// Stores nothing; remembers the schema each loaded object was stored with.
class CTestVersioned : public CObject {
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // The schema belongs to the object being loaded, so it is asked for from inside that
        // object's Serialize.
        if (ar.IsLoading())
            m_nSchema = ar.GetObjectSchema();
    }
    // Starts at 0, a value the test does not expect, so an object whose Serialize was skipped
    // cannot pass.
    UINT m_nSchema = 0;
};

// The flag stays out of the archive, where the schema is just 03 00. It lets ReadObject pass an
// object with another schema on to Serialize, where it would otherwise throw badSchema.
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 3)

TEST(ArchiveForms, SchemasAreCheckedUnlessVersionable)
{
    CTestVersioned current;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &current; });
    EXPECT_EQ(bytes, Concat({ { 0xFF, 0xFF, 0x03, 0x00, 0x0E, 0x00 }, Text("CTestVersioned") }));

    // Byte 2 is the low byte of the schema word, right after the two-byte new-class tag, so schema
    // 3 becomes 1.
    bytes[2] = 0x01; // stored by an older version
    LoadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CTestVersioned)));
        EXPECT_EQ(static_cast<CTestVersioned*>(object.get())->m_nSchema, 1u);
    });

    // CTestShape is declared with schema 1 and without the versionable flag, so a stored schema of
    // 0 is refused. The name and the four bytes of m_n are valid, which leaves the schema as the
    // one reason to fail.
    const Bytes oldShape
        = Concat({ { 0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00 }, Text("CTestShape"), { 0, 0, 0, 0 } });
    EXPECT_EQ(LoadFailure(oldShape, [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
        CArchiveException::badSchema);
}

TEST(ArchiveLoading, DamagedArchivesThrow)
{
    const auto readString = [](CArchive& ar) {
        CString text;
        ar >> text;
    };
    const auto readStrings = [](CArchive& ar) {
        CStringArray strings;
        strings.Serialize(ar);
    };
    const auto readCount = [](CArchive& ar) { ar.ReadCount(); };
    // Passing nullptr asks for no particular class, so a badClass result comes from the stored
    // name itself and not from a mismatch with a request.
    const auto readObject = [](CArchive& ar) { delete ar.ReadObject(nullptr); };
    const auto readList = [](CArchive& ar) {
        CObList list;
        try {
            list.Serialize(ar);
        } catch (...) {
            // The list holds plain pointers and does not delete them, so elements loaded before
            // the failure are freed here.
            while (!list.IsEmpty())
                delete list.RemoveHead();
            // Rethrows the same exception, so LoadFailure still sees its cause and deletes it.
            throw;
        }
    };
    // A valid class entry without object data; the cases append whole, cut or wrong data to it.
    const Bytes shapeClass = Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00 }, Text("CTestShape") });
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // The cause tells how far the reader got. A name length of 0x30 is acceptable but runs out of
    // bytes, giving endOfFile, while 0x4000 is rejected as a length, giving badClass. Tag 0x8005
    // names a class and 0x0009 an object that were never stored, giving badIndex. In the case of
    // an object number naming a class, the first element takes numbers 1 (class) and 2 (object),
    // so the second element's tag 0x0001 points at the class.
    const Case cases[] = {
        { "string past the end", { 0x05, 'a', 'b' }, readString, CArchiveException::endOfFile },
        { "32-bit length near 2 GB", { 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a' }, readString,
            CArchiveException::endOfFile },
        { "16-bit string past the end", { 0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00 }, readString,
            CArchiveException::endOfFile },
        { "no prefix at all", {}, readString, CArchiveException::endOfFile },
        { "count 0xFFFFFFFF", { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 }, readCount,
            CArchiveException::endOfFile },
        { "array count past the end", { 0x03, 0x00, 0x00, 0x00 }, readStrings, CArchiveException::endOfFile },
        { "unknown class", Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00 }, Text("CNone") }), readObject,
            CArchiveException::badClass },
        { "class name past the end", { 0xFF, 0xFF, 0x01, 0x00, 0x30, 0x00, 'C' }, readObject,
            CArchiveException::endOfFile },
        { "class name too long", { 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x40 }, readObject,
            CArchiveException::badClass },
        { "class not stored", { 0x05, 0x80 }, readObject, CArchiveException::badIndex },
        { "object not stored", { 0x09, 0x00 }, readObject, CArchiveException::badIndex },
        { "big tag to nothing", { 0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00 }, readObject,
            CArchiveException::badIndex },
        { "object number naming a class",
            Concat({ { 0x02, 0x00 }, shapeClass, { 1, 0, 0, 0 }, { 0x01, 0x00 } }), readList,
            CArchiveException::badIndex },
        { "object data cut short", Concat({ shapeClass, { 0x07, 0x00 } }), readObject,
            CArchiveException::endOfFile },
        { "list element cut short", Concat({ { 0x02, 0x00 }, shapeClass, { 1, 0, 0, 0 }, { 0x01 } }),
            readList, CArchiveException::endOfFile },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LoadFailure returns -1 when nothing is thrown, so damage that loads quietly fails its
        // case too.
        EXPECT_EQ(LoadFailure(c.bytes, c.read), c.cause);
    }
}

TEST(ArchiveLoading, RequestedClassAndNesting)
{
    CTestShape shape(3);
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar << &shape; });
    // The stored object is of the base class, and a CTestShape is not a kind of CTestCircle, so
    // the request is refused even though the class is known.
    EXPECT_EQ(LoadFailure(stored, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestCircle)); }),
        CArchiveException::badClass);
    EXPECT_EQ(LoadFailure(stored,
                  [](CArchive& ar) {
                      CTestCircle* circle = nullptr;
                      // The typed operator comes from the serial macros and has to make the same
                      // class check; otherwise circle would point at a plain shape.
                      ar >> circle;
                      delete circle;
                  }),
        CArchiveException::badClass);

    // Nodes that each hold the next: a modest chain loads, a deep one is refused without
    // exhausting the stack, and the nodes read so far are deleted.
    const auto chain = [](int depth) {
        // The class entry also starts the first node, so the loop adds depth - 1 tags of 0x8001,
        // each a new node that is the child of the one before. The final 0x0000 is the last node's
        // null child. A depth of 3 gives the class entry, 01 80, 01 80, 00 00.
        Bytes bytes = Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00 }, Text("CTestNode") });
        for (int i = 1; i < depth; ++i)
            bytes.insert(bytes.end(), { 0x01, 0x80 });
        bytes.insert(bytes.end(), { 0x00, 0x00 });
        return bytes;
    };
    LoadBytes(chain(100), [](CArchive& ar) {
        // Deleting the root frees the whole chain, since each node's destructor deletes its child.
        std::unique_ptr<CObject> root(ar.ReadObject(RUNTIME_CLASS(CTestNode)));
        int depth = 0;
        for (CObject* node = root.get(); node; node = static_cast<CTestNode*>(node)->m_pChild)
            ++depth;
        EXPECT_EQ(depth, 100);
    });
    EXPECT_EQ(LoadFailure(chain(100000), [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
        CArchiveException::genericException);
}

TEST(ArchiveLoading, WrongDirectionThrows)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    BYTE b = 0;
    try {
        storing >> b;
        ADD_FAILURE() << "read from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        // These exceptions are thrown as pointers, so the handler that ends one must also delete
        // it.
        e->Delete();
    }
    EXPECT_EQ(LoadFailure({ 0x01 }, [](CArchive& ar) { ar << BYTE(1); }), CArchiveException::readOnly);
}

TEST(ArchiveFile, LoadingFlushLeavesTheFileAfterWhatWasRead)
{
    // The file reads this buffer in place, so the vector must outlive it. The text takes 3 bytes
    // and the word 2, which leaves the 4 bytes of "rest".
    Bytes bytes = { 0x02, 'h', 'i', 0x34, 0x12, 'r', 'e', 's', 't' };
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        CString text;
        WORD w;
        ar >> text >> w;
        EXPECT_STREQ(text, "hi");
        EXPECT_EQ(ar.BytesLeft(), 4u);
        // A loading archive may have taken more from the file than was extracted. Closing it has
        // to put the position back to 3 + 2 = 5, so that the owner of the file can read on from
        // there.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 5u);
    char rest[4];
    EXPECT_EQ(file.Read(rest, 4), 4u);
    EXPECT_EQ(std::string(rest, 4), "rest");
}

TEST(ArchiveFile, StoringThroughTheBufferAndWriteFailures)
{
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const std::string path
        = (std::filesystem::temp_directory_path() / ("classlib-archive-" + std::to_string(getpid()) + ".bin"))
              .string();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file and so destroyed before it, which means the archive's last flush
        // still finds the file open.
        CArchive ar(&file, CArchive::store);
        CString big('z', 5000); // more than the 4,096-byte buffer
        ar << DWORD(1) << big;
        // WriteString puts out the bare characters with no length prefix, so the line takes 6
        // bytes.
        ar.WriteString("line\r\n");
        // The destructor flushes an archive left open.
    }
    {
        CFile file(path.c_str(), CFile::modeRead);
        // The middle terms are the string: 5000 is above 254, so its prefix is the 0xFF escape and
        // a 16-bit length, 3 bytes. The total is 5013.
        EXPECT_EQ(file.GetLength(), 4u + 3u + 5000u + 6u);
        CArchive ar(&file, CArchive::load);
        DWORD one;
        CString big, line;
        ar >> one >> big;
        EXPECT_EQ(one, 1u);
        EXPECT_EQ(big.GetLength(), 5000);
        // ReadString takes the line up to its end and drops the CR and LF; the next call finds
        // nothing left and returns FALSE.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ(line, "line");
        EXPECT_FALSE(ar.ReadString(line));
    }
    {
        // A write that fails is reported by Flush, and the destructor does not write it again.
        kernel::ScopedFaults faults;
        // modeCreate empties the file left by the first part, so its old 5013 bytes cannot hide
        // what happens here.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << DWORD(7);
        // Armed after the value is stored: four bytes only go into the buffer, so Flush makes the
        // write that fails.
        kernel::InjectFault(kernel::Fault::FileWrite);
        try {
            ar.Flush();
            ADD_FAILURE() << "a failed write went unreported";
        } catch (CFileException* e) {
            EXPECT_NE(e->m_cause, CFileException::none);
            e->Delete();
        }
    }
    // Checked once the archive and file are gone. A size of 4 would mean that the destructor had
    // written the buffer again.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::remove(path.c_str());
}
