// Run-time classes: kinds, dynamic creation by name, and registration by libraries loaded and
// unloaded at run time.
#include "ArchiveFixtures.h"

// Checks run-time class information: kinship between classes, creation by name, and classes that
// come and go with a library. CTestDynamic carries only a name and a base, while CTestCreatable
// derives from it and can also be created by name, so the pair shows what each level allows. The
// library test loads a module, uses its class through lookup and archive, then unloads it and
// expects the same name and the same bytes to be refused.
class CTestDynamic : public CObject {
    DECLARE_DYNAMIC(CTestDynamic)
};
IMPLEMENT_DYNAMIC(CTestDynamic, CObject)

class CTestCreatable : public CTestDynamic {
    DECLARE_DYNCREATE(CTestCreatable)
};
IMPLEMENT_DYNCREATE(CTestCreatable, CTestDynamic)

TEST(RuntimeClass, KindsAndNames)
{
    CTestCreatable creatable;
    CTestCircle circle;
    // Kinship covers the class itself and its bases up to CObject, but not a neighbouring branch:
    // a circle is a shape and not a CTestDynamic.
    const struct {
        const CObject* object;
        const CRuntimeClass* cls;
        BOOL kind;
    } cases[] = {
        { &creatable, RUNTIME_CLASS(CTestCreatable), TRUE },
        { &creatable, RUNTIME_CLASS(CTestDynamic), TRUE },
        { &creatable, RUNTIME_CLASS(CObject), TRUE },
        { &creatable, RUNTIME_CLASS(CTestShape), FALSE },
        { &circle, RUNTIME_CLASS(CTestShape), TRUE },
        { &circle, RUNTIME_CLASS(CTestDynamic), FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        EXPECT_EQ(c.object->IsKindOf(c.cls), c.kind);
    }
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CTestCircle");
    EXPECT_EQ(circle.GetRuntimeClass()->m_wSchema, 2u);
    EXPECT_EQ(RUNTIME_CLASS(CTestCircle)->m_nObjectSize, static_cast<int>(sizeof(CTestCircle)));
    EXPECT_TRUE(circle.IsSerializable());
    EXPECT_FALSE(creatable.IsSerializable());
}

TEST(RuntimeClass, CreationByName)
{
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CTestCreatable"));
    // Asserted because the next line dereferences the object.
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CTestCreatable));
    EXPECT_EQ(CRuntimeClass::FromName("CTestCircle"), RUNTIME_CLASS(CTestCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("ctestcircle"), nullptr); // names are exact
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // The class is registered and known by name, yet it declares only dynamic information, so both
    // ways of creating it answer null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestDynamic"), nullptr); // no dynamic creation
    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->CreateObject(), nullptr);

    // A class that cannot be stored is refused by the archive rather than written untagged.
    CTestDynamic dynamic;
    // The outer archive is empty and unused. LoadFailure serves only to catch the exception that
    // the inner store raises and to report its cause.
    EXPECT_EQ(LoadFailure({}, [&](CArchive&) { StoreBytes([&](CArchive& ar) { ar << &dynamic; }); }),
        CArchiveException::badClass);
}

TEST(RuntimeClass, LibrariesRegisterWhileLoaded)
{
    // The class must be unknown at first, or the lookup after loading would prove nothing.
    ASSERT_EQ(CRuntimeClass::FromName("CLoadableShape"), nullptr);
    HMODULE library = LoadLibraryA("classlibfixture");
    ASSERT_NE(library, nullptr);
    CRuntimeClass* loadable = CRuntimeClass::FromName("CLoadableShape");
    ASSERT_NE(loadable, nullptr);
    std::unique_ptr<CObject> shape(loadable->CreateObject());
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->IsKindOf(RUNTIME_CLASS(CObject)));

    // Objects of the library's class go through an archive by name, as any other.
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << shape.get(); });
    // A new-class tag FF FF, schema 1, the name's length 0x0E for its 14 characters, the name
    // itself, and then the object's data, the value 5 in four little-endian bytes.
    EXPECT_EQ(
        bytes, Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00 }, Text("CLoadableShape"), { 5, 0, 0, 0 } }));
    LoadBytes(bytes, [&](CArchive& ar) {
        std::unique_ptr<CObject> back(ar.ReadObject(nullptr));
        EXPECT_EQ(back->GetRuntimeClass(), loadable);
    });
    // The object's destructor lives in the library, so it must be destroyed before the library is
    // unloaded.
    shape.reset();

    ASSERT_TRUE(FreeLibrary(library));
    EXPECT_EQ(CRuntimeClass::FromName("CLoadableShape"), nullptr);
    // These bytes loaded a moment ago; now the class name in them can no longer be found.
    EXPECT_EQ(
        LoadFailure(bytes, [](CArchive& ar) { delete ar.ReadObject(nullptr); }), CArchiveException::badClass);
}
