// The edge of every exported function and window procedure: what the standard library throws
// inside (memory exhausted, a length past a container's reach) becomes the contract's failure
// value with a last error, so no such exception leaves the layer or a component. Class-library
// exceptions, thrown as pointers, pass: the contracts that name them let them through.
#pragma once

#include <win32/WinError.h>

#include <exception>
#include <new>

namespace kernel {

// Runs `body` and answers what it answers, or `failure` when the standard library throws.
//     BOOL WINAPI FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr)
//     {
//         return kernel::ExportBoundary(FALSE, [&] { ... return TRUE; });
//     }
template <class R, class Body>
R ExportBoundary(R failure, Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
    }
    return failure;
}

// The same for an export that answers nothing.
template <class Body>
void ExportBoundary(Body&& body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
    }
}

} // namespace kernel
