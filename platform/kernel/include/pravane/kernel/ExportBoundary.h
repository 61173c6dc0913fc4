// The edge of every exported function and window procedure: what the standard library throws
// inside (memory exhausted, a length past a container's reach) becomes the contract's failure,
// so no such exception leaves the layer or a component. One form per kind of contract: BOOL or
// a handle with a last error, an HRESULT, a code returned as int, an int* error out-parameter.
// Class-library exceptions, thrown as pointers, pass: the contracts that name them let them
// through.
#pragma once

#include <win32/WinError.h>

#include <exception>
#include <new>

namespace kernel {

// What the standard library threw, as the edges tell it apart.
enum class Thrown {
    OutOfMemory, // std::bad_alloc
    Other, // every other std::exception
};

// Runs `body` and answers what it answers; when the standard library throws, answers what
// `failed` makes of the kind thrown. The forms below are this with a contract's answers; an edge
// whose contract keeps its failure elsewhere (a condition code in the callee) uses it directly.
template <class R, class Body, class Failed>
R CatchStandard(Body&& body, Failed&& failed)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return failed(Thrown::OutOfMemory);
    } catch (const std::exception&) {
        return failed(Thrown::Other);
    }
}

// A code contract's answers to the two kinds thrown.
template <class Code>
struct ThrownCodes {
    Code outOfMemory;
    Code other;

    constexpr Code For(Thrown thrown) const { return thrown == Thrown::OutOfMemory ? outOfMemory : other; }
};

// BOOL, a handle or a count with a last error: answers `failure`, with ERROR_NOT_ENOUGH_MEMORY
// or ERROR_GEN_FAILURE as the last error.
//     BOOL WINAPI FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr)
//     {
//         return kernel::ExportBoundary(FALSE, [&] { ... return TRUE; });
//     }
template <class R, class Body>
R ExportBoundary(R failure, Body&& body)
{
    return CatchStandard<R>(body, [&](Thrown thrown) {
        SetLastError(thrown == Thrown::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_GEN_FAILURE);
        return failure;
    });
}

// The same for an export that answers nothing.
template <class Body>
void ExportBoundary(Body&& body)
{
    CatchStandard<void>(body, [](Thrown thrown) {
        SetLastError(thrown == Thrown::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_GEN_FAILURE);
    });
}

// A code returned as the result (a kit code, a TWAIN return code): answers the code for the kind
// thrown.
//     int WINAPI ReadImageInfo(...)
//     {
//         return kernel::CodeBoundary(imagingkit::kThrownCodes, [&] { ... return kOk; });
//     }
template <class Code, class Body>
Code CodeBoundary(ThrownCodes<Code> codes, Body&& body)
{
    return CatchStandard<Code>(body, [&](Thrown thrown) { return codes.For(thrown); });
}

// An HRESULT: E_OUTOFMEMORY when memory runs out, else E_FAIL, unless the interface names its
// own codes (the storage calls answer STG_E_INSUFFICIENTMEMORY).
inline constexpr ThrownCodes<HRESULT> kComThrownCodes { E_OUTOFMEMORY, E_FAIL };

template <class Body>
HRESULT HResultBoundary(ThrownCodes<HRESULT> codes, Body&& body)
{
    return CodeBoundary(codes, body);
}

template <class Body>
HRESULT HResultBoundary(Body&& body)
{
    return CodeBoundary(kComThrownCodes, body);
}

// An int* error out-parameter beside the result: answers `failure` and stores the code for the
// kind thrown where `error` points, when it points anywhere.
//     HGLOBAL WINAPI TWAcquireImages(CTwain* twain, int* error, int modal)
//     {
//         return kernel::ErrorOutBoundary(HGLOBAL(nullptr), error, imagingkit::kThrownCodes, [&] { ... });
//     }
template <class R, class Body>
R ErrorOutBoundary(R failure, int* error, ThrownCodes<int> codes, Body&& body)
{
    return CatchStandard<R>(body, [&](Thrown thrown) {
        if (error)
            *error = codes.For(thrown);
        return failure;
    });
}

} // namespace kernel
