// The interface ids of embedded objects for ComPtr::As and ComObject.
#pragma once

#include <pravane/ole/StorageIds.h>

#include <win32/OleObjects.h>
#include <win32/OleView.h>

namespace ole {

template <>
struct InterfaceId<IPersist> {
    static constexpr const IID& value = IID_IPersist;
};
template <>
struct InterfaceId<IPersistStorage> {
    static constexpr const IID& value = IID_IPersistStorage;
};
template <>
struct InterfaceId<IOleClientSite> {
    static constexpr const IID& value = IID_IOleClientSite;
};
template <>
struct InterfaceId<IOleObject> {
    static constexpr const IID& value = IID_IOleObject;
};

template <>
struct InterfaceId<IAdviseSink> {
    static constexpr const IID& value = IID_IAdviseSink;
};
template <>
struct InterfaceId<IViewObject> {
    static constexpr const IID& value = IID_IViewObject;
};
template <>
struct InterfaceId<IViewObject2> {
    static constexpr const IID& value = IID_IViewObject2;
};
template <>
struct InterfaceId<IDataObject> {
    static constexpr const IID& value = IID_IDataObject;
};

} // namespace ole
