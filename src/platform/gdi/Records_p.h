// SPDX-License-Identifier: MIT
// Page-image records: small typed structs appended to one byte arena, replayed, described,
// written to files and read back through a table of record kinds.
//
// Adding a record kind (the text layer's text runs, for instance):
//  1. Add its name to the list in RecordTypes_p.h (one line), and define the trivially
//     copyable struct of that name in platform::rec, in the layer that records it. Variable
//     parts (UTF-16 runs, advances) follow the struct as trailing bytes; shared objects (a font
//     description, an image) go into the buffer's resources and the record keeps their index.
//  2. When a DC records (RecorderOf(dc) is not null), append it with Recorder::Add(record,
//     trailing) instead of painting.
//  3. Register the kind once, beside its functions in the layer's .cpp (RecordKind_p.h):
//       const RecordKindRegistration<MyRecord> kMyRecord({"MyCall", &Play, &Describe, &Write,
//                                                       {emr::MYCALL}, &Read});
//     Play re-issues the call on the target DC (whose state is the image's own, scaled into the
//     destination); Describe lists the arguments for tests; Write gives the record's
//     enhanced-metafile records, and Read makes the record again from those records.
#pragma once

#include "platform/gdi/RecordTypes_p.h"
#include "platform/rtl/System.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

struct HDC__;

namespace platform {

// A record in the arena, compactly: its type (2 bytes), the number of its 4-byte words and of
// its trailing bytes, then the words and then the bytes. The words are the record struct's,
// followed by any trailing integers (advances, points); each is stored as a zigzag varint, so
// the small coordinates and counts of a page take a byte or two. Reading gives back the
// payload exactly as it was added: struct, integers, bytes.
namespace records {

// Appends v in 7-bit groups, low group first; the high bit marks that another follows.
inline std::byte* PutVarint(std::byte* out, std::uint32_t v)
{
    while (v >= 0x80) {
        *out++ = std::byte(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    *out++ = std::byte(std::uint8_t(v));
    return out;
}

inline std::uint32_t GetVarint(const std::byte*& in)
{
    std::uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = std::uint8_t(*in++);
        v |= std::uint32_t(b & 0x7F) << shift;
        if (b < 0x80)
            return v;
    }
}

// Words as signed numbers, small in magnitude either way: 0, -1, 1, -2 ... -> 0, 1, 2, 3 ...
inline std::uint32_t ZigZag(std::uint32_t word)
{
    return (word << 1) ^ std::uint32_t(std::int32_t(word) >> 31);
}
inline std::uint32_t UnZigZag(std::uint32_t v)
{
    return (v >> 1) ^ (0u - (v & 1u));
}

constexpr std::size_t kMaxVarint = 5;

} // namespace records

// A finished recording: immutable and shared by every copy of the image. A long recording is
// kept packed (a report's pages repeat their words and coordinates, so a page packs to a
// fraction); `unpackedSize` is then the size of the records, 0 when bytes are the records.
struct RecordBuffer {
    std::vector<std::byte> bytes;
    std::vector<std::shared_ptr<const void>> resources;
    std::size_t count = 0;
    std::size_t unpackedSize = 0;
};

namespace records {
// The records of a buffer: its bytes, or scratch filled with them unpacked.
std::span<const std::byte> Unpacked(const RecordBuffer& buffer, std::vector<std::byte>& scratch);
} // namespace records

class Recorder {
public:
    Recorder();

    template <class R> void Add(const R& record, std::span<const std::byte> trailing = {})
    {
        AddWithIntegers(record, {}, trailing);
    }
    // The same with trailing integers (4-byte words: advances, points) before the trailing
    // bytes; they are kept as compactly as the struct's own words.
    template <class R>
    void AddWithIntegers(const R& record, std::span<const std::byte> integers,
                         std::span<const std::byte> trailing = {})
    {
        static_assert(std::is_trivially_copyable_v<R>);
        static_assert(sizeof(R) % 4 == 0, "a record struct is made of 4-byte words");
        AddRaw(RecordTypeOf<R>::value, &record, sizeof(R), integers, trailing);
    }
    // Size and Integers.size() are multiples of 4.
    void AddRaw(RecordType type, const void* payload, std::size_t size, std::span<const std::byte> integers,
                std::span<const std::byte> trailing);
    // Keeps a shared object alive with the image; returns its index for the record (the last
    // one's index when it is the same object).
    std::uint32_t AddResource(std::shared_ptr<const void> resource);

    std::size_t Count() const { return buffer_->count; }
    // Ends the recording; the recorder is empty afterwards.
    std::shared_ptr<const RecordBuffer> Finish();

private:
    // The bytes in use; buffer_->bytes is grown ahead of them and cut to them at Finish.
    std::size_t used_ = 0;
    std::unique_ptr<RecordBuffer> buffer_;
};

// A record's payload as it lies in the arena.
struct RecordView {
    RecordType type;
    const std::byte* payload;
    std::uint32_t size;

    template <class R> R As() const
    {
        R record;
        std::memcpy(&record, payload, sizeof(R));
        return record;
    }
    // The bytes after the record struct R.
    template <class R> std::span<const std::byte> Trailing() const
    {
        return {payload + sizeof(R), size - sizeof(R)};
    }
};

// What a test sees of a record: the call's name and its arguments in order.
struct RecordInfo {
    std::string name;
    std::vector<std::int64_t> args;
    String text;
    friend bool operator==(const RecordInfo&, const RecordInfo&) = default;
};

class EmfWriter;
class EmfReader;

struct RecordKind {
    const char* name = nullptr;
    // Re-issues the recorded call on dc; buffer gives access to the resources.
    void (*play)(HDC__& dc, const RecordBuffer& buffer, const RecordView& record) = nullptr;
    // Fills the arguments (name is preset from the kind).
    void (*describe)(const RecordBuffer& buffer, const RecordView& record, RecordInfo& info) = nullptr;
    // The smallest payload a record of this kind can have (its struct's size).
    std::uint32_t minSize = 0;
    // Writes the record as enhanced-metafile records (see MetafileFormat_p.h); null: the
    // record is left out of files.
    void (*writeEmf)(EmfWriter& writer, const RecordBuffer& buffer, const RecordView& record) = nullptr;
    // The enhanced-metafile record types this kind is read from (0: none), and the function
    // that reads one of them (body: the record after its type and size).
    std::array<std::uint32_t, 8> emfTypes{};
    void (*readEmf)(EmfReader& reader, std::uint32_t type, std::span<const std::byte> body) = nullptr;
};

// Enters a kind into the table; a second kind for the same type, or for the same file record
// type, is refused (EInvalidOperation, at the library's load).
void RegisterRecordKind(RecordType type, const RecordKind& kind);
const RecordKind* FindRecordKind(RecordType type);
// The kind that reads enhanced-metafile records of the given type; null for none.
const RecordKind* FindEmfRecordKind(std::uint32_t emfType);

// Calls visit(view) for every record of the buffer, in order. The view's payload lives until
// visit returns.
template <class Visit> void ForEachRecord(const RecordBuffer& buffer, Visit&& visit)
{
    std::vector<std::byte> scratch;
    const std::span<const std::byte> bytes = records::Unpacked(buffer, scratch);
    std::vector<std::byte> payload;
    const std::byte* p = bytes.data();
    const std::byte* end = p + bytes.size();
    while (p < end) {
        RecordType type;
        std::memcpy(&type, p, sizeof type);
        p += sizeof type;
        const std::uint32_t words = records::GetVarint(p);
        const std::uint32_t bytes = records::GetVarint(p);
        payload.resize(std::size_t(words) * 4 + bytes);
        std::byte* out = payload.data();
        for (std::uint32_t i = 0; i < words; ++i, out += 4) {
            const std::uint32_t word = records::UnZigZag(records::GetVarint(p));
            std::memcpy(out, &word, 4);
        }
        if (bytes > 0)
            std::memcpy(out, p, bytes);
        p += bytes;
        visit(RecordView{type, payload.data(), std::uint32_t(payload.size())});
    }
}

std::vector<RecordInfo> DescribeRecords(const RecordBuffer& buffer);
// Plays every record on dc (whose state the caller has prepared).
void PlayRecords(HDC__& dc, const RecordBuffer& buffer);

} // namespace platform
