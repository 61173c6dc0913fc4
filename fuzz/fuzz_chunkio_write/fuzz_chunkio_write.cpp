// Fuzz target for block-file writing: a hostile file is opened (mostly for reading and writing)
// and a program of block calls decoded from the input walks it, appends to it and makes blocks
// inside it. The input's back holds the program, its front the file.
//
// The program runs twice: once as it is, where the block functions may do their commonest steps
// on the buffer directly, and once with a fault armed that never fires, which makes them take
// every step one by one. Both runs must give the same results and leave the same file. A third
// run honours the program's injected file faults and then checks that, with the faults gone,
// every level can be left and the file closed.
#include <chunkio32/chunkio32.h>

#include <FuzzInput.h>
#include <pravane/kernel/Faults.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

enum class Op : uint8_t {
    Enter,
    Next,
    Exit,
    Find,
    Read,
    OpenNew,
    Close,
    Make,
    Append,
    MakeLarge, // past the buffer, so the write goes to the file directly
    Reopen, // close the file and open it again for reading and writing
    InjectFault, // honoured only by the fault run
    Count
};

struct Step {
    Op op = Op::Enter;
    DWORD id = 0;
    DWORD length = 0;
    UINT flags = 0;
    std::vector<char> data;
    kernel::Fault fault = kernel::Fault::FileWrite;
    int nth = 1;
};

struct Program {
    DWORD openFlags = MMIO_READWRITE;
    std::vector<Step> steps;
};

constexpr size_t kMaxSteps = 48;
constexpr DWORD kLargeLength = 64 * 1024 + 3;
constexpr int kMaxLarge = 2;

DWORD TakeId(fuzz::FuzzInput& in)
{
    static constexpr std::array<const char*, 6> kIds = { "RIFF", "LIST", "data", "fmt ", "JUNK", "abc" };
    uint8_t pick = in.TakeByte() % (kIds.size() + 1);
    return pick < kIds.size() ? BIO_GetBlockID(kIds[pick]) : in.TakeU32();
}

DWORD TakeOpenFlags(fuzz::FuzzInput& in)
{
    switch (in.TakeByte() % 8) {
    case 5:
        return MMIO_WRITE;
    case 6:
        return MMIO_READ;
    case 7:
        return MMIO_READWRITE | MMIO_CREATE;
    default:
        return MMIO_READWRITE;
    }
}

Program Decode(fuzz::FuzzInput& in)
{
    Program program;
    program.openFlags = TakeOpenFlags(in);
    size_t count = in.TakeByte() % (kMaxSteps + 1);
    int large = 0;
    for (size_t i = 0; i < count; ++i) {
        Step step;
        step.op = static_cast<Op>(in.TakeByte() % static_cast<uint8_t>(Op::Count));
        switch (step.op) {
        case Op::Find:
            step.id = TakeId(in);
            break;
        case Op::Read:
            step.length = in.TakeByte();
            break;
        case Op::OpenNew: {
            static constexpr UINT kFlags[] = { 0, MMIO_CREATERIFF, MMIO_CREATELIST };
            step.id = TakeId(in);
            step.flags = kFlags[in.TakeByte() % 3];
            break;
        }
        case Op::Make:
        case Op::Append: {
            step.id = TakeId(in);
            std::span<const uint8_t> bytes = in.TakeBytes(in.TakeByte() % 40);
            step.data.assign(bytes.begin(), bytes.end());
            step.length = static_cast<DWORD>(step.data.size());
            break;
        }
        case Op::MakeLarge:
            step.id = TakeId(in);
            // Two are enough to move the buffer along; more would only make the runs slow.
            step.length = large++ < kMaxLarge ? kLargeLength : 1;
            step.data.assign(step.length, static_cast<char>(in.TakeByte()));
            break;
        case Op::InjectFault: {
            static constexpr kernel::Fault kFaults[]
                = { kernel::Fault::FileRead, kernel::Fault::FileWrite, kernel::Fault::FileSeek };
            step.fault = kFaults[in.TakeByte() % 3];
            step.nth = 1 + in.TakeByte() % 16;
            break;
        }
        default:
            break;
        }
        program.steps.push_back(std::move(step));
    }
    return program;
}

enum class Run { Direct, StepByStep, Faults };

// Everything a run saw, in order: each call's result and out values, and what reads returned.
class Trace {
public:
    void Add(DWORD value) { m_text.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Add(const char* bytes, size_t count) { m_text.append(bytes, count); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

void RunStep(BIO_HANDLE& file, const std::string& path, Step& step, Run run, Trace& trace)
{
    DWORD id = 0xCCCCCCCC;
    DWORD size = 0xCCCCCCCC;
    switch (step.op) {
    case Op::Enter:
        trace.Add(BIO_EnterIntoBlock(file, &id, &size));
        break;
    case Op::Next:
        trace.Add(BIO_NextBlock(file, &id, &size));
        break;
    case Op::Exit:
        trace.Add(BIO_ExitFromBlock(file));
        break;
    case Op::Find:
        trace.Add(BIO_FindBlock(file, step.id, &size));
        break;
    case Op::Read: {
        char buffer[256];
        std::memset(buffer, 0xA5, sizeof buffer);
        trace.Add(BIO_ReadBlock(file, buffer, step.length));
        trace.Add(buffer, step.length);
        break;
    }
    case Op::OpenNew:
        trace.Add(BIO_OpenNewBlock(file, step.id, step.flags));
        break;
    case Op::Close:
        trace.Add(BIO_CloseBlock(file));
        break;
    case Op::Make:
    case Op::MakeLarge:
        trace.Add(BIO_MakeBlock(file, step.id, step.data.data(), step.length));
        break;
    case Op::Append:
        trace.Add(BIO_WriteToBlock(file, step.data.data(), step.length));
        break;
    case Op::Reopen: {
        DWORD closed = BIO_CloseFile(file);
        trace.Add(closed);
        if (closed == 0)
            file = BIO_OpenFile(path.c_str(), MMIO_READWRITE);
        break;
    }
    case Op::InjectFault:
        if (run == Run::Faults)
            kernel::InjectFault(step.fault, step.nth);
        break;
    case Op::Count:
        break;
    }
    trace.Add(id);
    trace.Add(size);
}

// Runs the program over a new copy of the image; the trace and the file's bytes at the end, or
// nothing when the file could not be opened at all.
std::optional<std::string> RunProgram(std::span<const uint8_t> image, Program& program, Run run, Trace& trace)
{
    fuzz::ScratchFile scratch("fuzz_chunkio_write", image);
    if (run == Run::StepByStep)
        kernel::InjectFault(kernel::Fault::RegistryWrite, INT_MAX); // armed, never reached here
    BIO_HANDLE file = BIO_OpenFile(scratch.Path().c_str(), program.openFlags);
    for (Step& step : program.steps) {
        if (!file)
            break;
        RunStep(file, scratch.Path(), step, run, trace);
    }
    kernel::ClearFaults();
    if (!file)
        return std::nullopt;
    // Every level can be left once faults are gone, and the file closes: what a failed step could
    // not write stayed buffered and goes out now.
    for (int level = 0; BIO_ExitFromBlock(file) != BIO_ERR_NOTOPEN; ++level) {
        if (level > static_cast<int>(kMaxSteps)) {
            std::fprintf(stderr, "more levels than the program could have entered\n");
            std::abort();
        }
    }
    if (DWORD closed = BIO_CloseFile(file); closed != 0) {
        std::fprintf(stderr, "closing failed with %u after the faults were cleared\n", closed);
        std::abort();
    }
    return fuzz::ReadWholeFile(scratch.Path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    Program program = Decode(in);
    std::span<const uint8_t> image = in.Rest();

    Trace direct;
    Trace stepByStep;
    std::optional<std::string> directFile = RunProgram(image, program, Run::Direct, direct);
    std::optional<std::string> stepFile = RunProgram(image, program, Run::StepByStep, stepByStep);
    if (direct.Text() != stepByStep.Text() || directFile != stepFile) {
        const std::string& a = direct.Text();
        const std::string& b = stepByStep.Text();
        size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
        std::fprintf(stderr, "steps on the buffer and one by one differ: trace at byte %zu, files %s\n", at,
            directFile == stepFile ? "equal" : "differ");
        std::abort();
    }

    bool injects = false;
    for (const Step& step : program.steps)
        injects |= step.op == Op::InjectFault;
    if (injects) {
        Trace faults;
        RunProgram(image, program, Run::Faults, faults);
    }
    return 0;
}
