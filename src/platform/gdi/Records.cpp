#include "platform/gdi/Records_p.h"

#include <array>
#include <map>

namespace platform {

Recorder::Recorder() : buffer_(std::make_unique<RecordBuffer>())
{
    buffer_->bytes.reserve(4096);
}

void Recorder::AddRaw(RecordType type, const void* payload, std::size_t size,
                      std::span<const std::byte> trailing)
{
    const std::size_t total = size + trailing.size();
    const RecordHeader header{type, 0, std::uint32_t(total)};
    auto& bytes = buffer_->bytes;
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof header + ((total + 3u) & ~std::size_t(3)));
    std::byte* p = bytes.data() + at;
    std::memcpy(p, &header, sizeof header);
    std::memcpy(p + sizeof header, payload, size);
    if (!trailing.empty())
        std::memcpy(p + sizeof header + size, trailing.data(), trailing.size());
    ++buffer_->count;
}

std::uint32_t Recorder::AddResource(std::shared_ptr<const void> resource)
{
    buffer_->resources.push_back(std::move(resource));
    return std::uint32_t(buffer_->resources.size() - 1);
}

std::shared_ptr<const RecordBuffer> Recorder::Finish()
{
    buffer_->bytes.shrink_to_fit();
    buffer_->resources.shrink_to_fit();
    std::shared_ptr<const RecordBuffer> done = std::move(buffer_);
    buffer_ = std::make_unique<RecordBuffer>();
    return done;
}

namespace {

constexpr std::size_t kMaxRecordTypes = 0x200;

std::array<RecordKind, kMaxRecordTypes>& Kinds()
{
    static std::array<RecordKind, kMaxRecordTypes> kinds{};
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
    if (type >= kMaxRecordTypes)
        return;
    Kinds()[type] = kind;
    if (kind.readEmf)
        for (const std::uint32_t emfType : kind.emfTypes)
            if (emfType != 0)
                EmfKinds()[emfType] = type;
}

const RecordKind* FindEmfRecordKind(std::uint32_t emfType)
{
    const auto it = EmfKinds().find(emfType);
    return it == EmfKinds().end() ? nullptr : FindRecordKind(it->second);
}

const RecordKind* FindRecordKind(RecordType type)
{
    if (type >= kMaxRecordTypes || !Kinds()[type].play)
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
