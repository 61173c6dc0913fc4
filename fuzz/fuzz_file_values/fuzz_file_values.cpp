// Reads arbitrary files through jv32's file-value readers: a program of reads taken from the
// back of the input (strings with counts of either sign, into a buffer of exactly the room the
// count gives or skipped, longs, words, bytes, string lengths, seeks) over the file at its front.
// A read never writes past the room it was given, answers what its contract says, and a string
// length leaves the position where it was and agrees with skipping the string.
#include <jv32/Services.h>
#include <windows.h>

#include <FuzzInput.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMostSteps = 64;

LONG Position(HFILE file)
{
    return _llseek(file, 0, FILE_CURRENT);
}

void ReadString(HFILE file, int count, bool skip)
{
    if (count == 0 && !skip) {
        // Without a limit only skipping is allowed; a buffer is refused whatever it is.
        char one = 0;
        if (S_ReadString(file, &one, 0) != -1)
            std::abort();
        return;
    }
    const size_t room
        = count < 0 ? static_cast<size_t>(-static_cast<int64_t>(count)) : static_cast<size_t>(count);
    const std::unique_ptr<char[]> buffer = skip ? nullptr : std::make_unique<char[]>(room);
    const int got = S_ReadString(file, buffer.get(), count);
    if (got == -1)
        return;
    if (count < 0) {
        if (got != -count)
            std::abort();
        return;
    }
    if (got < 1 || (count > 0 && got > count))
        std::abort();
    // Short of the limit, the string ended at its zero.
    if (buffer && got < count && buffer[static_cast<size_t>(got) - 1] != '\0')
        std::abort();
}

void CheckStringLength(HFILE file)
{
    const LONG before = Position(file);
    const int length = FileStringLength(file);
    if (Position(file) != before || length < 0)
        std::abort();
    const int skipped = S_ReadString(file, nullptr, 0);
    if (skipped != -1 && skipped != length)
        std::abort();
    _llseek(file, before, FILE_BEGIN);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const int steps = input.TakeByte() % kMostSteps;
    struct Step {
        uint8_t op;
        int16_t count;
    };
    Step program[kMostSteps];
    for (int i = 0; i < steps; ++i) {
        program[i].op = input.TakeByte();
        const uint8_t low = input.TakeByte();
        program[i].count = static_cast<int16_t>(low | input.TakeByte() << 8);
    }
    const fuzz::ScratchFile scratch("fuzz_file_values", input.Rest());
    const HFILE file = _lopen(scratch.Path().c_str(), OF_READ);
    if (file == HFILE_ERROR)
        std::abort();
    for (int i = 0; i < steps; ++i) {
        const Step& step = program[i];
        switch (step.op % 7) {
        case 0:
        case 1:
            ReadString(file, step.count, step.op % 7 == 1);
            break;
        case 2: {
            LONG value = 0;
            const int got = S_ReadLong(file, &value);
            if (got != 4 && got != -1)
                std::abort();
            break;
        }
        case 3: {
            WORD value = 0;
            const int got = S_ReadWord(file, &value);
            if (got != 2 && got != -1)
                std::abort();
            break;
        }
        case 4: {
            char value = 0;
            const int got = S_ReadByte(file, &value);
            if (got != 1 && got != -1)
                std::abort();
            break;
        }
        case 5:
            CheckStringLength(file);
            break;
        case 6:
            _llseek(file, static_cast<uint16_t>(step.count), FILE_BEGIN);
            break;
        }
    }
    _lclose(file);
    return 0;
}
