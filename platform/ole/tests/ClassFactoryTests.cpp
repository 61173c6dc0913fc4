// Objects made by class id through the class registry: only registered classes, only in
// process, with the documented failures and no object left behind by any of them.
#include "ComTestObjects.h"

#include <win32/ObjBase.h>

#include <pravane/ole/ClassRegistry.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

using comtest::Probe;
using ole::ComPtr;

constexpr CLSID kProbeClsid = { 0x7E57C1A5, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 1 } };
constexpr CLSID kUnknownClsid = { 0x7E57C1A5, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 2 } };

class ClassFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_factory = ole::MakeObject<ole::ClassFactory<Probe>>();
        ASSERT_EQ(ole::RegisterClassFactory(kProbeClsid, m_factory.Get()), S_OK);
    }
    void TearDown() override
    {
        ole::UnregisterClassFactory(kProbeClsid);
        EXPECT_EQ(comtest::References(m_factory.Get()), 1u); // the registry let its reference go
        EXPECT_EQ(Probe::s_alive, 0);
    }
    ComPtr<ole::ClassFactory<Probe>> m_factory;
};

TEST_F(ClassFactoryTest, CoCreateInstanceMakesOnlyWhatItMay)
{
    IUnknown* const outer = m_factory.Get(); // any object offered as an aggregate's controller
    const struct {
        const char* name;
        const CLSID& clsid;
        IUnknown* pUnkOuter;
        DWORD context;
        const IID& iid;
        HRESULT expected;
    } cases[] = {
        { "registered", kProbeClsid, nullptr, CLSCTX_INPROC_SERVER, comtest::IID_ISecond, S_OK },
        { "not registered", kUnknownClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG },
        { "out of process only", kProbeClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
            REGDB_E_CLASSNOTREG },
        { "in or out of process", kProbeClsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
            IID_IUnknown, S_OK },
        { "aggregated", kProbeClsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, CLASS_E_NOAGGREGATION },
        { "interface not offered", kProbeClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, E_NOINTERFACE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* out = &out; // a failure must not leave this
        EXPECT_EQ(CoCreateInstance(c.clsid, c.pUnkOuter, c.context, c.iid, &out), c.expected);
        if (c.expected != S_OK) {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(Probe::s_alive, 0);
            continue;
        }
        ASSERT_NE(out, nullptr);
        auto* object = static_cast<IUnknown*>(out);
        EXPECT_EQ(comtest::References(object), 1u); // the caller's reference only
        object->Release();
        EXPECT_EQ(Probe::s_alive, 0);
    }
    EXPECT_EQ(CoCreateInstance(kProbeClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(comtest::References(m_factory.Get()), 2u); // the registry's and ours
}

TEST_F(ClassFactoryTest, TheClassObjectMakesManyObjects)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kProbeClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                  reinterpret_cast<void**>(&factory)),
        S_OK);
    EXPECT_EQ(static_cast<void*>(factory.Get()), static_cast<void*>(m_factory.Get()));
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    ComPtr<comtest::IFirst> first, second;
    ASSERT_EQ(factory->CreateInstance(nullptr, comtest::IID_IFirst, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, comtest::IID_IFirst, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Probe::s_alive, 2);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_INVALIDARG);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);

    void* out = &out;
    EXPECT_EQ(CoGetClassObject(kUnknownClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(
        CoGetClassObject(kProbeClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ClassFactoryTest, RegisteringAgainReplacesAndUnregisteringForgets)
{
    const ComPtr<ole::ClassFactory<Probe>> replacement = ole::MakeObject<ole::ClassFactory<Probe>>();
    ASSERT_EQ(ole::RegisterClassFactory(kProbeClsid, replacement.Get()), S_OK);
    EXPECT_EQ(comtest::References(m_factory.Get()), 1u); // the replaced one was let go
    ComPtr<IClassFactory> found;
    ASSERT_EQ(CoGetClassObject(kProbeClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                  reinterpret_cast<void**>(&found)),
        S_OK);
    EXPECT_EQ(static_cast<void*>(found.Get()), static_cast<void*>(replacement.Get()));
    found.Reset();

    ole::UnregisterClassFactory(kProbeClsid);
    EXPECT_EQ(comtest::References(replacement.Get()), 1u);
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(kProbeClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(ole::RegisterClassFactory(kProbeClsid, nullptr), E_INVALIDARG);
}

// Objects whose construction throws what the standard library throws.
struct OutOfMemory final : ole::ComObject<IUnknown> {
    OutOfMemory() { throw std::bad_alloc(); }
};
struct TooLong final : ole::ComObject<IUnknown> {
    TooLong() { throw std::length_error("too long"); }
};

TEST(ClassFactory, AnObjectThatCannotBeMadeFailsTheCall)
{
    const ComPtr<ole::ClassFactory<OutOfMemory>> outOfMemory
        = ole::MakeObject<ole::ClassFactory<OutOfMemory>>();
    const ComPtr<ole::ClassFactory<TooLong>> tooLong = ole::MakeObject<ole::ClassFactory<TooLong>>();
    for (const auto& [factory, expected] :
        { std::pair<IClassFactory*, HRESULT> { outOfMemory.Get(), E_OUTOFMEMORY },
            std::pair<IClassFactory*, HRESULT> { tooLong.Get(), E_FAIL } }) {
        void* out = &out;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &out), expected);
        EXPECT_EQ(out, nullptr);
    }
}

} // namespace
