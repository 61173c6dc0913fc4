// Arrays, lists and maps: inserting and removing, POSITION walks, and the stored forms.
#include "ArchiveFixtures.h"

#include <set>

namespace {

// Checks that arrays, lists and maps keep their contents and order through edits and walks, and
// that they come back unchanged from an archive. Walks share one pattern: a POSITION is passed by
// reference, each call returns an item and moves it on, and null ends the loop. Forwards wraps
// that loop and copies a list into a vector, so that its order can be compared in one expectation.
// The last test stores four collections in one archive and loads them in the same order.
template <class List>
std::vector<typename std::decay_t<decltype(std::declval<List&>().GetHead())>> Forwards(List& list)
{
    std::vector<std::decay_t<decltype(list.GetHead())>> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos));
    return items;
}

} // namespace

TEST(CArrayEdits, InsertRemoveAndGrow)
{
    CArray<int, int> array;
    // Add returns the index of the new element, so it must equal i.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.Add(i * 10), i);
    array.InsertAt(1, 5, 2);
    array.RemoveAt(4, 2);
    array.InsertAt(0, array[4]); // an element of the array itself
    ASSERT_EQ(array.GetSize(), 6);
    // Starting from 0 10 20 30 40, inserting two fives at 1 gives 0 5 5 10 20 30 40, removing two
    // at 4 gives 0 5 5 10 40, and putting element 4 in front gives the six values here.
    const int want[] = { 40, 0, 5, 5, 10, 40 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(array[i], want[i]) << i;
    EXPECT_EQ(array.GetUpperBound(), 5);

    array.InsertAt(9, 1); // past the end: grows with zeros up to it
    // Inserting at 9 made the size 10, with zeros at 6 to 8. Setting index 11 makes it 12 and
    // leaves a zero at 10.
    array.SetAtGrow(11, 2);
    EXPECT_EQ(array.GetSize(), 12);
    EXPECT_EQ(array[6], 0);
    EXPECT_EQ(array[9], 1);
    EXPECT_EQ(array[10], 0);
    array.ElementAt(10) = 3;
    EXPECT_EQ(array.GetAt(10), 3);
    array.SetSize(2);
    EXPECT_EQ(array.GetSize(), 2);
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
}

TEST(CListWalks, PositionsThroughEdits)
{
    CPtrList list(10);
    // Only the addresses serve as items; the integers are never read, so they stay uninitialized.
    int values[6];
    for (int i = 0; i < 4; ++i)
        list.AddTail(&values[i]);
    POSITION inserted = list.InsertBefore(list.GetHeadPosition(), &values[4]);
    EXPECT_EQ(inserted, list.GetHeadPosition());
    list.InsertAfter(list.GetTailPosition(), &values[5]);
    EXPECT_EQ(Forwards(list),
        (std::vector<void*> { &values[4], &values[0], &values[1], &values[2], &values[3], &values[5] }));

    // Remove while walking: the saved position is removed after moving past it.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION current = pos;
        void* item = list.GetNext(pos);
        // Takes one item from the middle and the one at the tail, so the links are repaired in
        // both places and the loop also ends properly after its last item goes.
        if (item == &values[1] || item == &values[5])
            list.RemoveAt(current);
    }
    std::vector<void*> backwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backwards.push_back(list.GetPrev(pos));
    EXPECT_EQ(backwards, (std::vector<void*> { &values[3], &values[2], &values[0], &values[4] }));

    EXPECT_EQ(list.GetAt(list.Find(&values[2])), &values[2]);
    EXPECT_EQ(list.Find(&values[0], list.Find(&values[2])), nullptr); // only after startAfter
    EXPECT_EQ(list.Find(&values[1]), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), &values[0]);
    // Four items are left, so 3 is the last valid index; an index outside the list gives a null
    // position instead of failing.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.RemoveHead(), &values[4]);
    EXPECT_EQ(list.RemoveTail(), &values[3]);
    EXPECT_EQ(list.GetCount(), 2);
    // Without a position, InsertBefore adds at the head and InsertAfter at the tail.
    list.InsertBefore(nullptr, &values[1]);
    list.InsertAfter(nullptr, &values[5]);
    EXPECT_EQ(list.GetHead(), &values[1]);
    EXPECT_EQ(list.GetTail(), &values[5]);
}

TEST(CMapWalks, EveryEntryOnce)
{
    CMapPtrToPtr map;
    int keys[50];
    // Each value is its key's address plus one element, so a pair can be checked without a second
    // table. The last one points just past the array and is only compared.
    for (int& key : keys)
        map[&key] = &key + 1;
    EXPECT_TRUE(map.RemoveKey(&keys[7]));
    EXPECT_FALSE(map.RemoveKey(&keys[7]));
    std::set<void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, static_cast<int*>(key) + 1);
        // The set refuses a key it already holds, so an entry visited twice fails here, and the
        // count of 50 - 1 = 49 below catches one that was missed.
        EXPECT_TRUE(seen.insert(key).second);
    }
    EXPECT_EQ(seen.size(), 49u);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(&keys[3], value));
    EXPECT_EQ(value, &keys[4]);
    EXPECT_FALSE(map.Lookup(&keys[7], value));
}

TEST(CollectionSerialize, RoundTrips)
{
    CStringArray strings;
    strings.Add("one");
    strings.Add("");
    strings.Add(CString('s', 300));
    CStringList names;
    names.AddTail("Help.idx");
    names.AddTail("Help.wls");
    CDWordArray dwords;
    dwords.Add(0xDEADBEEF);
    CObArray objects;
    CTestShape shape(4);
    objects.Add(&shape);
    // The same object twice: the second is stored as a back reference and must load as the same
    // pointer.
    objects.Add(&shape);

    Bytes bytes = StoreBytes([&](CArchive& ar) {
        strings.Serialize(ar);
        names.Serialize(ar);
        dwords.Serialize(ar);
        objects.Serialize(ar);
    });
    // The count 3 as a word, then the strings with their prefixes: 03 for "one", 00 for the empty
    // one, and FF 2C 01 for length 0x012C = 300.
    const Bytes head = Concat({ { 0x03, 0x00, 0x03 }, Text("one"), { 0x00, 0xFF, 0x2C, 0x01 } });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    CStringArray stringsBack;
    // Loading must replace what the array held; if it appended, the size would be 4.
    stringsBack.Add("replaced");
    CStringList namesBack;
    CDWordArray dwordsBack;
    CObArray objectsBack;
    LoadBytes(bytes, [&](CArchive& ar) {
        // The bytes do not say which collection comes next, so the order must match the storing
        // side.
        stringsBack.Serialize(ar);
        namesBack.Serialize(ar);
        dwordsBack.Serialize(ar);
        objectsBack.Serialize(ar);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    });
    ASSERT_EQ(stringsBack.GetSize(), 3);
    EXPECT_STREQ(stringsBack[0], "one");
    EXPECT_STREQ(stringsBack[1], "");
    EXPECT_EQ(stringsBack[2].GetLength(), 300);
    EXPECT_EQ(Forwards(namesBack), (std::vector<CString> { "Help.idx", "Help.wls" }));
    EXPECT_EQ(dwordsBack[0], 0xDEADBEEFu);
    ASSERT_EQ(objectsBack.GetSize(), 2);
    EXPECT_EQ(objectsBack[0], objectsBack[1]);
    EXPECT_EQ(static_cast<CTestShape*>(objectsBack[0])->m_n, 4);
    // Both elements point to one shape, so it is deleted once.
    delete objectsBack[0];
}
