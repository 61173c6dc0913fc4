// ComPtr and IUnknown from an interface table: references balance whatever a pointer goes
// through, and QueryInterface answers the listed interfaces only.
#include "ComTestObjects.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using comtest::IFirst;
using comtest::ISecond;
using comtest::IThird;
using comtest::Probe;
using ole::ComPtr;

using Kept = std::vector<ComPtr<IUnknown>>;

struct ReferenceCase {
    const char* name;
    // Acts on the one pointer to a new probe; what must stay alive goes into `kept`.
    void (*act)(ComPtr<IFirst>& held, Kept& kept);
    ULONG references; // while `kept` lives; 0 when the probe must be gone
};

const ReferenceCase kReferenceCases[] = {
    { "copy",
        [](ComPtr<IFirst>& held, Kept& kept) {
            const ComPtr<IFirst> copy(held);
            kept.emplace_back(copy);
        },
        2 },
    { "copy over another object",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<IFirst> other = ole::MakeObject<Probe>();
            other = held; // the other probe goes
            EXPECT_EQ(Probe::s_alive, 1);
            kept.emplace_back(other);
        },
        2 },
    { "copy onto itself",
        [](ComPtr<IFirst>& held, Kept&) {
            ComPtr<IFirst>& same = held;
            held = same;
        },
        1 },
    { "move",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<IFirst> moved(std::move(held));
            EXPECT_FALSE(held);
            kept.emplace_back(std::move(moved));
        },
        1 },
    { "move over another object",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<IFirst> other = ole::MakeObject<Probe>();
            other = std::move(held);
            EXPECT_EQ(Probe::s_alive, 1);
            kept.emplace_back(std::move(other));
        },
        1 },
    { "move onto itself",
        [](ComPtr<IFirst>& held, Kept&) {
            ComPtr<IFirst>& same = held;
            held = std::move(same);
            EXPECT_TRUE(held);
        },
        1 },
    { "move to a base interface",
        [](ComPtr<IFirst>& held, Kept& kept) {
            kept.emplace_back(std::move(held));
            EXPECT_FALSE(held);
        },
        1 },
    { "query another listed interface",
        [](ComPtr<IFirst>& held, Kept& kept) {
            const ComPtr<ISecond> second = held.As<ISecond>();
            ASSERT_TRUE(second);
            EXPECT_EQ(second->Second(), 2);
            kept.emplace_back(second);
        },
        2 },
    { "query IUnknown through two interfaces: one identity",
        [](ComPtr<IFirst>& held, Kept& kept) {
            const ComPtr<IUnknown> viaFirst = held.As<IUnknown>();
            const ComPtr<IUnknown> viaSecond = held.As<ISecond>().As<IUnknown>();
            EXPECT_EQ(viaFirst.Get(), viaSecond.Get());
            kept.push_back(viaFirst);
            kept.push_back(viaSecond);
        },
        3 },
    { "query an interface not offered",
        [](ComPtr<IFirst>& held, Kept&) {
            EXPECT_FALSE(held.As<IThird>());
            void* out = &out; // a failed query must not leave this
            EXPECT_EQ(held->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
            EXPECT_EQ(out, nullptr);
        },
        1 },
    { "query into a null out-pointer",
        [](ComPtr<IFirst>& held, Kept&) {
            EXPECT_EQ(held->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
        },
        1 },
    { "query into a pointer holding the same object",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<ISecond> slot = held.As<ISecond>(); // released before the query fills it
            ASSERT_EQ(held->QueryInterface(comtest::IID_ISecond, reinterpret_cast<void**>(&slot)), S_OK);
            kept.emplace_back(std::move(slot));
        },
        2 },
    { "query into a pointer holding another object",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<IFirst> slot = ole::MakeObject<Probe>();
            ASSERT_EQ(held->QueryInterface(comtest::IID_IFirst, reinterpret_cast<void**>(&slot)), S_OK);
            EXPECT_EQ(Probe::s_alive, 1);
            kept.emplace_back(std::move(slot));
        },
        2 },
    { "detach and attach elsewhere",
        [](ComPtr<IFirst>& held, Kept& kept) {
            ComPtr<IFirst> other;
            other.Attach(held.Detach());
            EXPECT_FALSE(held);
            kept.emplace_back(std::move(other));
        },
        1 },
    { "reset", [](ComPtr<IFirst>& held, Kept&) { held.Reset(); }, 0 },
    { "null assigned", [](ComPtr<IFirst>& held, Kept&) { held = nullptr; }, 0 },
};

TEST(ComPtr, ReferencesBalance)
{
    for (const ReferenceCase& c : kReferenceCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Probe::s_alive, 0);
        ComPtr<IFirst> held = ole::MakeObject<Probe>();
        IFirst* const object = held.Get();
        ASSERT_EQ(comtest::References(object), 1u);
        {
            Kept kept;
            c.act(held, kept);
            if (c.references)
                EXPECT_EQ(comtest::References(object), c.references);
            else
                EXPECT_EQ(Probe::s_alive, 0);
        }
        if (c.references && held) {
            EXPECT_EQ(comtest::References(object), 1u);
        }
        held.Reset();
        EXPECT_EQ(Probe::s_alive, 0); // nothing leaked; ASan finds any extra Release
    }
}

TEST(ComObject, AnswersTheListedInterfacesAndIUnknown)
{
    const ComPtr<Probe> probe = ole::MakeObject<Probe>();
    IUnknown* const identity = static_cast<IFirst*>(probe.Get());
    const struct {
        const char* name;
        const IID& iid;
        void* expected; // null: not offered
    } cases[] = {
        { "IUnknown", IID_IUnknown, identity },
        { "first", comtest::IID_IFirst, static_cast<IFirst*>(probe.Get()) },
        { "second", comtest::IID_ISecond, static_cast<ISecond*>(probe.Get()) },
        { "not listed", comtest::IID_IThird, nullptr },
        { "IDispatch", IID_IDispatch, nullptr },
        { "IID_NULL", IID_NULL, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* out = nullptr;
        const HRESULT hr = probe->QueryInterface(c.iid, &out);
        EXPECT_EQ(hr, c.expected ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(out, c.expected);
        if (out)
            static_cast<IUnknown*>(out)->Release();
        EXPECT_EQ(comtest::References(identity), 1u);
    }
}

} // namespace
