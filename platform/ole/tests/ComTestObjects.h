// Two interfaces and an object offering both, which counts the objects alive, for the tests
// of ComPtr, the interface table and the class registry.
#pragma once

#include <pravane/ole/ComObject.h>

namespace comtest {

struct IFirst : IUnknown {
    virtual int First() = 0;

protected:
    ~IFirst() = default;
};
struct ISecond : IUnknown {
    virtual int Second() = 0;

protected:
    ~ISecond() = default;
};
// An interface nothing offers.
struct IThird : IUnknown {
protected:
    ~IThird() = default;
};

inline constexpr IID IID_IFirst = { 0x7E570001, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 1 } };
inline constexpr IID IID_ISecond = { 0x7E570002, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 2 } };
inline constexpr IID IID_IThird = { 0x7E570003, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 3 } };

class Probe final : public ole::ComObject<IFirst, ISecond> {
public:
    Probe() { ++s_alive; }
    ~Probe() override { --s_alive; }
    int First() override { return 1; }
    int Second() override { return 2; }

    static inline int s_alive = 0;
};

// The references an object holds, read without changing them.
inline ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

} // namespace comtest

template <>
struct ole::InterfaceId<comtest::IFirst> {
    static constexpr const IID& value = comtest::IID_IFirst;
};
template <>
struct ole::InterfaceId<comtest::ISecond> {
    static constexpr const IID& value = comtest::IID_ISecond;
};
template <>
struct ole::InterfaceId<comtest::IThird> {
    static constexpr const IID& value = comtest::IID_IThird;
};
