// libsane under the source: started once per load, devices opened by name.
#include "SaneDevice.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>

namespace sanesource {

namespace {

// A read's chunk, as much as the backends hand over at once.
constexpr size_t kReadChunk = 32 * 1024;
// A frame's bytes are reserved from its parameters up to this much; past it they grow as read.
constexpr size_t kMaxReserve = size_t { 1 } << 30;
// Lives on the stack in SaneDevice::Read, which turns to it when a frame's reserved room is full.
constexpr size_t kSpillChunk = 4096;

// libsane is started once per process and never ended: the manager loads this module afresh
// for each session, and a second start after an end would load the backends again, while
// ending it unloads backends whose state outlives their end (SANE's test backend keeps a
// string it never frees). The module stays loaded so that the started library stays with it.
class SaneLibrary {
public:
    // The static runs the constructor on the first call and keeps its outcome: a failed start is
    // not tried again. The object is never deleted, so nothing runs for it at exit.
    static bool Ready()
    {
        static const auto* library = new SaneLibrary();
        return library->m_ready;
    }
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;

private:
    SaneLibrary()
    {
        // dladdr gives the path of the module holding this code. RTLD_NOLOAD finds the copy
        // already loaded rather than loading another, and RTLD_NODELETE marks it to stay after a
        // dlclose. The handle is not needed after that.
        Dl_info info {};
        if (dladdr(reinterpret_cast<void*>(&SaneLibrary::Ready), &info) != 0 && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        m_ready = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
    }
    bool m_ready = false;
};

// The whole text has to match, in either case. Other text, the empty one too, gives nothing rather
// than false, so that a misspelt setting is not sent as "no".
std::optional<bool> BoolText(const std::string& text)
{
    for (const char* yes : { "yes", "true", "on", "1" })
        if (strcasecmp(text.c_str(), yes) == 0)
            return true;
    for (const char* no : { "no", "false", "off", "0" })
        if (strcasecmp(text.c_str(), no) == 0)
            return false;
    return std::nullopt;
}

std::optional<double> NumberText(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number has to fill the text: "300dpi" stops at the "d" and is refused. An empty text
    // needs its own test, since strtod stops at its terminator as if all had been read.
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool FitsWord(double value, bool fixed)
{
    // A fixed-point word keeps 16 bits for the fraction: 32767 becomes 32767 * 65536 = 2147418112,
    // which still fits 32 bits, while 32768 would not.
    const double limit = fixed ? 32767.0 : 2147483647.0;
    return value >= -limit && value <= limit;
}

} // namespace

// An empty list can mean no devices, a library that did not start or a failed query. The names are
// copied because the array belongs to libsane, which may replace it at the next query.
std::vector<DeviceLabel> ListDevices()
{
    std::vector<DeviceLabel> devices;
    const SANE_Device** list = nullptr;
    if (!SaneLibrary::Ready() || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    for (; *list; ++list) {
        if ((*list)->name)
            devices.push_back({ (*list)->name, (*list)->model ? (*list)->model : "" });
    }
    return devices;
}

std::unique_ptr<SaneDevice> SaneDevice::Open(const std::string& name, SANE_Status& status)
{
    // The status a caller sees when libsane did not start and no open was tried.
    status = SANE_STATUS_INVAL;
    if (!SaneLibrary::Ready())
        return nullptr;
    SANE_Handle handle = nullptr;
    status = sane_open(name.c_str(), &handle);
    if (status != SANE_STATUS_GOOD)
        return nullptr;
    // The constructor is private, out of make_unique's reach. The object owns the handle from here
    // and closes it in its destructor.
    return std::unique_ptr<SaneDevice>(new SaneDevice(name, handle));
}

SaneDevice::SaneDevice(std::string name, SANE_Handle handle)
    : m_name(std::move(name))
    , m_handle(handle)
{
}

SaneDevice::~SaneDevice()
{
    // A started scan is cancelled while the handle is still valid; sane_close ends the handle.
    Cancel();
    sane_close(m_handle);
}

std::optional<std::pair<SANE_Int, const SANE_Option_Descriptor*>> SaneDevice::Find(
    const std::string& option) const
{
    // Option 0 holds the number of options, itself included, so the named ones run from 1 to count
    // - 1. Descriptors without a name, such as group headings, are passed over. Callers look an
    // option up anew each time, since setting one can make others active or inactive.
    SANE_Int count = 0;
    if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(m_handle, i);
        if (descriptor && descriptor->name && option == descriptor->name
            && SANE_OPTION_IS_ACTIVE(descriptor->cap))
            return std::make_pair(i, descriptor);
    }
    return std::nullopt;
}

bool SaneDevice::HasOption(const std::string& option) const
{
    return Find(option).has_value();
}

// `value` points to a buffer of the option's full size, which the backend may overwrite with the
// value it really took. No info flags are asked for, so success can also mean a rounded value.
bool SaneDevice::SetValue(SANE_Int index, void* value)
{
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, value, nullptr) == SANE_STATUS_GOOD;
}

// `why` is written only on failure and has to come in empty: the boolean case reads it to tell
// whether the setting succeeded.
bool SaneDevice::SetOptionText(const std::string& option, const std::string& value, std::string& why)
{
    const auto found = Find(option);
    if (!found) {
        why = "no such active option";
        return false;
    }
    const auto [index, descriptor] = *found;
    if (!SANE_OPTION_IS_SETTABLE(descriptor->cap)) {
        why = "the option cannot be set";
        return false;
    }
    switch (descriptor->type) {
    case SANE_TYPE_BOOL: {
        const std::optional<bool> flag = BoolText(value);
        SANE_Bool word = flag && *flag ? SANE_TRUE : SANE_FALSE;
        // Text that is neither yes nor no stops here, so the SANE_FALSE it left in `word` is not
        // sent.
        if (!flag)
            why = "not yes or no";
        else if (!SetValue(index, &word))
            why = "refused by the device";
        return flag && why.empty();
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        const std::optional<double> number = NumberText(value);
        if (!number) {
            why = "not a number";
            return false;
        }
        // Looks the option up again and refuses arrays and values too large for a word, so the
        // reason below covers these as well as the device's own refusal.
        if (!SetNumberOption(option, *number)) {
            why = "refused by the device";
            return false;
        }
        return true;
    }
    case SANE_TYPE_STRING: {
        // The size counts the terminator: an option of size 6 takes five characters, not six.
        if (descriptor->size <= 0 || value.size() >= static_cast<size_t>(descriptor->size)) {
            why = "longer than the option takes";
            return false;
        }
        // The buffer has the option's full size, as the backend may use all of it, and its zeros
        // end the text.
        std::vector<char> text(static_cast<size_t>(descriptor->size), '\0');
        std::memcpy(text.data(), value.data(), value.size());
        if (!SetValue(index, text.data())) {
            why = "refused by the device";
            return false;
        }
        return true;
    }
    // Buttons and groups end here.
    default:
        why = "the option takes no value";
        return false;
    }
}

std::optional<std::string> SaneDevice::StringOption(const std::string& option) const
{
    const auto found = Find(option);
    if (!found || found->second->type != SANE_TYPE_STRING || found->second->size <= 0)
        return std::nullopt;
    // The extra byte keeps the text terminated even when the backend fills the whole size.
    std::vector<char> text(static_cast<size_t>(found->second->size) + 1, '\0');
    if (sane_control_option(m_handle, found->first, SANE_ACTION_GET_VALUE, text.data(), nullptr)
        != SANE_STATUS_GOOD)
        return std::nullopt;
    return std::string(text.data());
}

// Empty both when the option is missing or inactive and when it is not limited to a list.
std::vector<std::string> SaneDevice::StringChoices(const std::string& option) const
{
    std::vector<std::string> choices;
    const auto found = Find(option);
    if (!found || found->second->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return choices;
    for (const SANE_String_Const* item = found->second->constraint.string_list; item && *item; ++item)
        choices.emplace_back(*item);
    return choices;
}

std::optional<double> SaneDevice::NumberOption(const std::string& option) const
{
    const auto found = Find(option);
    if (!found || found->second->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return std::nullopt;
    const SANE_Value_Type type = found->second->type;
    if (type != SANE_TYPE_INT && type != SANE_TYPE_FIXED)
        return std::nullopt;
    // Array options give their first value.
    std::vector<SANE_Word> words(static_cast<size_t>(found->second->size) / sizeof(SANE_Word) + 1);
    // The backend writes the whole option, so the buffer covers all of its bytes. The one word
    // more makes up for the division's remainder: a size of 10 gives 2 + 1 words, 12 bytes.
    if (sane_control_option(m_handle, found->first, SANE_ACTION_GET_VALUE, words.data(), nullptr)
        != SANE_STATUS_GOOD)
        return std::nullopt;
    // Fixed-point words count 65536ths: 19660800 reads as 300.
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(words[0]) : static_cast<double>(words[0]);
}

// Takes options of exactly one word; an array, which NumberOption reads by its first value, is
// refused here.
bool SaneDevice::SetNumberOption(const std::string& option, double value)
{
    const auto found = Find(option);
    if (!found || found->second->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
        return false;
    const bool fixed = found->second->type == SANE_TYPE_FIXED;
    // The range is tested before the conversion below, because casting a double that does not fit
    // an integer is undefined.
    if ((!fixed && found->second->type != SANE_TYPE_INT) || !FitsWord(value, fixed))
        return false;
    // Integers are rounded to the nearest, 299.6 to 300, while SANE_FIX drops what is below a
    // 65536th: 0.1 becomes 6553, not 6554.
    SANE_Word word = fixed ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
    return SetValue(found->first, &word);
}

// Gives the bounds only: a value between them may still miss the range's step or the list's
// entries. It reads the descriptor and leaves the option's current value alone.
std::optional<std::pair<double, double>> SaneDevice::NumberRange(const std::string& option) const
{
    const auto found = Find(option);
    if (!found)
        return std::nullopt;
    const SANE_Option_Descriptor& descriptor = *found->second;
    const auto number = [&descriptor](SANE_Word word) {
        return descriptor.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
    };
    if (descriptor.constraint_type == SANE_CONSTRAINT_RANGE && descriptor.constraint.range)
        return std::make_pair(
            number(descriptor.constraint.range->min), number(descriptor.constraint.range->max));
    // The length has to be above 0 before list[1] is read. The list need not be sorted, so all of
    // it is searched: { 3, 300, 75, 600 } gives 75 and 600.
    if (descriptor.constraint_type == SANE_CONSTRAINT_WORD_LIST && descriptor.constraint.word_list
        && descriptor.constraint.word_list[0] > 0) {
        // The list's first word is its length.
        const SANE_Word* list = descriptor.constraint.word_list;
        double least = number(list[1]);
        double greatest = least;
        for (SANE_Word i = 2; i <= list[0]; ++i) {
            least = std::min(least, number(list[i]));
            greatest = std::max(greatest, number(list[i]));
        }
        return std::make_pair(least, greatest);
    }
    return std::nullopt;
}

// Can be asked before a start, when the parameters are the device's forecast for its present
// options. False also when the device gives no parameters.
bool SaneDevice::SendsColourInPasses() const
{
    SANE_Parameters parameters {};
    return sane_get_parameters(m_handle, &parameters) == SANE_STATUS_GOOD
        && (parameters.format == SANE_FRAME_RED || parameters.format == SANE_FRAME_GREEN
            || parameters.format == SANE_FRAME_BLUE);
}

SANE_Status SaneDevice::Start()
{
    const SANE_Status status = sane_start(m_handle);
    // A failed start does not clear the flag: when the feeder runs empty after a good sheet,
    // Cancel still has to reach the backend to end the batch.
    m_started = status == SANE_STATUS_GOOD || m_started;
    return status;
}

SANE_Status SaneDevice::Parameters(FrameParameters& frame)
{
    SANE_Parameters parameters {};
    const SANE_Status status = sane_get_parameters(m_handle, &parameters);
    if (status != SANE_STATUS_GOOD)
        return status;
    // Tested before `frame` is touched, so the caller's parameters stay as they were on any
    // failure.
    if (parameters.format != SANE_FRAME_GRAY && parameters.format != SANE_FRAME_RGB)
        return SANE_STATUS_UNSUPPORTED;
    frame.kind = parameters.format == SANE_FRAME_RGB ? FrameKind::Rgb : FrameKind::Gray;
    frame.depth = parameters.depth;
    frame.bytesPerLine = parameters.bytes_per_line;
    frame.pixelsPerLine = parameters.pixels_per_line;
    frame.lines = parameters.lines;
    return SANE_STATUS_GOOD;
}

SANE_Status SaneDevice::Read(ReadFrame& frame)
{
    SANE_Status status = Parameters(frame.parameters);
    if (status != SANE_STATUS_GOOD)
        return status;
    const FrameParameters& parameters = frame.parameters;
    // Forgets the bytes but keeps the block, so a frame used again need not allocate for a page of
    // the same size.
    frame.Clear();
    // The promised size first, so a page comes with one allocation; more as it comes.
    size_t expected = kReadChunk;
    if (parameters.lines > 0 && parameters.bytesPerLine > 0) {
        // Multiplied as doubles, since 40000 lines of 60000 bytes make 2.4 billion, past a 32-bit
        // integer. The clamp then brings that down to kMaxReserve before it becomes a size.
        const double promised = static_cast<double>(parameters.lines) * parameters.bytesPerLine;
        expected = static_cast<size_t>(
            std::clamp(promised, static_cast<double>(kReadChunk), static_cast<double>(kMaxReserve)));
    }
    frame.Room(expected);
    // Past the reserved bytes (a device sending more than it promised, or the end of file read
    // after a full page) reads go through a small buffer, so the page is not copied for nothing.
    std::array<uint8_t, kSpillChunk> spill;
    do {
        // Asking for 0 bytes never grows the block; it returns what is left of it, empty when
        // full.
        std::span<uint8_t> room = frame.Room(0);
        const bool spilling = room.empty();
        if (spilling)
            room = spill;
        size_t got = 0;
        status = ReadSome(room, got);
        // Only now, with bytes in hand, does the block grow. An end of file after an exactly
        // filled page brings none and so costs no copy; after a real spill the next reads go
        // straight into the new room.
        if (spilling && got)
            std::memcpy(frame.Room(got).data(), spill.data(), got);
        // Counted before the status is looked at, so bytes that come with the last status are
        // kept.
        frame.Grow(got);
    } while (status == SANE_STATUS_GOOD);
    return status == SANE_STATUS_EOF ? SANE_STATUS_GOOD : status;
}

// `got` is set whatever the status. A count of -1 becomes 0 before the cast, which would make it
// huge, and 5000 reported for 4096 asked becomes 4096.
SANE_Status SaneDevice::ReadSome(std::span<uint8_t> room, size_t& got)
{
    const size_t wanted = std::min(room.size(), kReadChunk);
    SANE_Int length = 0;
    const SANE_Status status = sane_read(m_handle, room.data(), static_cast<SANE_Int>(wanted), &length);
    // A backend's count is not trusted past what was asked.
    got = std::min(static_cast<size_t>(std::max(length, 0)), wanted);
    return status;
}

// Returns all the free space, often more than `count`, and leaves the size alone: the caller
// writes, then calls Grow. Growing replaces the block, so spans taken earlier no longer hold.
std::span<uint8_t> ReadFrame::Room(size_t count)
{
    if (m_capacity - m_size < count) {
        // At least doubled, so that many small additions do not copy the data each time: a full
        // block of 100 asked for 10 more becomes 200, not 110.
        const size_t capacity = std::max(m_size + count, m_capacity * 2);
        auto bytes = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (m_size)
            std::memcpy(bytes.get(), m_bytes.get(), m_size);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    return { m_bytes.get() + m_size, m_capacity - m_size };
}

// SANE wants a cancel after the last frame even when it was read to its end. The flag makes
// further calls do nothing until the next good Start, so the destructor may call this again.
void SaneDevice::Cancel()
{
    if (m_started)
        sane_cancel(m_handle);
    m_started = false;
}

} // namespace sanesource
