// The interface ids of structured storage for ComPtr::As and ComObject.
#pragma once

#include <pravane/ole/ComPtr.h>

#include <win32/Storage.h>

namespace ole {

template <>
struct InterfaceId<ILockBytes> {
    static constexpr const IID& value = IID_ILockBytes;
};
template <>
struct InterfaceId<ISequentialStream> {
    static constexpr const IID& value = IID_ISequentialStream;
};
template <>
struct InterfaceId<IStream> {
    static constexpr const IID& value = IID_IStream;
};
template <>
struct InterfaceId<IEnumSTATSTG> {
    static constexpr const IID& value = IID_IEnumSTATSTG;
};
template <>
struct InterfaceId<IStorage> {
    static constexpr const IID& value = IID_IStorage;
};

} // namespace ole
