// SPDX-License-Identifier: MIT
#include "platform/gdi/Records_p.h"

#include <lz4.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace platform {

Recorder::Recorder() : buffer_(std::make_unique<RecordBuffer>()) {}

void Recorder::AddRaw(RecordType type, const void* payload, std::size_t size,
                      std::span<const std::byte> integers, std::span<const std::byte> trailing)
{
    const std::size_t words = (size + integers.size()) / 4;
    const std::size_t most = sizeof type + (2 + words) * records::kMaxVarint + trailing.size();
    auto& bytes = buffer_->bytes;
    if (bytes.size() < used_ + most)
        bytes.resize(std::max({used_ + most, 2 * bytes.size(), std::size_t(4096)}));
    std::byte* out = bytes.data() + used_;
    std::memcpy(out, &type, sizeof type);
    out += sizeof type;
    out = records::PutVarint(out, std::uint32_t(words));
    out = records::PutVarint(out, std::uint32_t(trailing.size()));
    const auto putWords = [&](const std::byte* in, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, in += 4) {
            std::uint32_t word;
            std::memcpy(&word, in, 4);
            out = records::PutVarint(out, records::ZigZag(word));
        }
    };
    putWords(static_cast<const std::byte*>(payload), size / 4);
    putWords(integers.data(), integers.size() / 4);
    if (!trailing.empty())
        std::memcpy(out, trailing.data(), trailing.size());
    out += trailing.size();
    used_ = std::size_t(out - bytes.data());
    ++buffer_->count;
}

std::uint32_t Recorder::AddResource(std::shared_ptr<const void> resource)
{
    // An object added again straight away (a pattern brush filling a region's rectangles)
    // keeps its index.
    if (!buffer_->resources.empty() && buffer_->resources.back() == resource)
        return std::uint32_t(buffer_->resources.size() - 1);
    buffer_->resources.push_back(std::move(resource));
    return std::uint32_t(buffer_->resources.size() - 1);
}

namespace {

// Recordings shorter than this are kept as they are: packing one would save a KB or two and
// cost a fifth of the time of recording it.
constexpr std::size_t kPackFrom = 4096;

// Packs bytes in place (LZ4: a page packs and unpacks in microseconds) when that saves at
// least a quarter; returns the unpacked size, or 0 when bytes stay as they were.
std::size_t Pack(std::vector<std::byte>& bytes)
{
    if (bytes.size() < kPackFrom || bytes.size() > std::size_t(LZ4_MAX_INPUT_SIZE))
        return 0;
    std::vector<std::byte> packed(std::size_t(LZ4_compressBound(int(bytes.size()))));
    const int size =
        LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()),
                             reinterpret_cast<char*>(packed.data()), int(bytes.size()), int(packed.size()));
    if (size <= 0 || std::size_t(size) > bytes.size() - bytes.size() / 4)
        return 0;
    packed.resize(std::size_t(size));
    packed.shrink_to_fit();
    const std::size_t unpacked = bytes.size();
    bytes = std::move(packed);
    return unpacked;
}

} // namespace

std::span<const std::byte> records::Unpacked(const RecordBuffer& buffer, std::vector<std::byte>& scratch)
{
    if (buffer.unpackedSize == 0)
        return buffer.bytes;
    scratch.resize(buffer.unpackedSize);
    const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(buffer.bytes.data()),
                                         reinterpret_cast<char*>(scratch.data()), int(buffer.bytes.size()),
                                         int(scratch.size()));
    // The bytes were packed by Finish from memory that nothing else writes.
    if (size < 0 || std::size_t(size) != scratch.size())
        throw std::logic_error("page records do not unpack");
    return scratch;
}

std::shared_ptr<const RecordBuffer> Recorder::Finish()
{
    buffer_->bytes.resize(used_);
    buffer_->unpackedSize = Pack(buffer_->bytes);
    buffer_->bytes.shrink_to_fit();
    buffer_->resources.shrink_to_fit();
    std::shared_ptr<const RecordBuffer> done = std::move(buffer_);
    buffer_ = std::make_unique<RecordBuffer>();
    used_ = 0;
    return done;
}

namespace {

std::array<RecordKind, kRecordKindCount>& Kinds()
{
    static std::array<RecordKind, kRecordKindCount> kinds{};
    return kinds;
}

std::map<std::uint32_t, RecordType>& EmfKinds()
{
    static std::map<std::uint32_t, RecordType> kinds;
    return kinds;
}

} // namespace

void RegisterRecordKind(RecordType type, const RecordKind& kind)
{
    if (type >= kRecordKindCount || !kind.play)
        throw EInvalidOperation(u"a record kind outside the list of kinds");
    if (Kinds()[type].play)
        throw EInvalidOperation(u"the record kind " + FromAscii(kRecordKindNames[type]) +
                                u" is registered twice");
    if (kind.readEmf)
        for (const std::uint32_t emfType : kind.emfTypes)
            if (emfType != 0 && !EmfKinds().emplace(emfType, type).second)
                throw EInvalidOperation(u"two record kinds read the file's record type " +
                                        FromAscii(std::to_string(emfType)));
    Kinds()[type] = kind;
}

const RecordKind* FindEmfRecordKind(std::uint32_t emfType)
{
    const auto it = EmfKinds().find(emfType);
    return it == EmfKinds().end() ? nullptr : FindRecordKind(it->second);
}

const RecordKind* FindRecordKind(RecordType type)
{
    if (type >= kRecordKindCount || !Kinds()[type].play)
        return nullptr;
    return &Kinds()[type];
}

std::vector<RecordInfo> DescribeRecords(const RecordBuffer& buffer)
{
    std::vector<RecordInfo> out;
    out.reserve(buffer.count);
    ForEachRecord(buffer, [&](const RecordView& record) {
        RecordInfo info;
        if (const RecordKind* kind = FindRecordKind(record.type)) {
            info.name = kind->name;
            if (kind->describe)
                kind->describe(buffer, record, info);
        } else {
            info.name = "Unknown";
            info.args.push_back(record.type);
        }
        out.push_back(std::move(info));
    });
    return out;
}

void PlayRecords(HDC__& dc, const RecordBuffer& buffer)
{
    ForEachRecord(buffer, [&](const RecordView& record) {
        if (const RecordKind* kind = FindRecordKind(record.type); kind && record.size >= kind->minSize)
            kind->play(dc, buffer, record);
    });
}

} // namespace platform
