// SPDX-License-Identifier: MIT
// A record kind given as functions of its record struct, beside the struct: how the record
// plays, how tests see it, how it is written to enhanced-metafile files and read back.
//
//   const RecordKindRegistration<rec::LineTo> kLineTo({"LineTo",
//       [](HDC__& dc, const rec::LineTo& r, const RecordAt&) { ::LineTo(&dc, r.x, r.y); },
//       [](const rec::LineTo& r, const RecordAt&, RecordInfo& i) { i.args = {r.x, r.y}; },
//       [](EmfWriter& w, const rec::LineTo& r, const RecordAt&) { w.Emit(emr::LINETO, EmfBody(r.x, r.y)); },
//       {emr::LINETO},
//       [](EmfReader& in, DWORD, std::span<const std::byte> body) { ... in.Output().Add(...); }});
#pragma once

#include "platform/gdi/MetafileFormat_p.h"
#include "platform/gdi/Records_p.h"

#include <initializer_list>

namespace platform {

// Where a record lies: its buffer (the resources its indices name) and its bytes (the
// trailing parts after its struct).
struct RecordAt {
    const RecordBuffer& buffer;
    const RecordView& view;
};

// Appends arguments to what a test sees of a record.
inline void Args(RecordInfo& info, std::initializer_list<std::int64_t> values)
{
    info.args.insert(info.args.end(), values.begin(), values.end());
}

// The resource a record's index names, or null.
template <class T> const T* Resource(const RecordBuffer& buffer, std::uint32_t index)
{
    return index < buffer.resources.size() ? static_cast<const T*>(buffer.resources[index].get()) : nullptr;
}

template <class R> struct TypedRecordKind {
    const char* name = nullptr;
    void (*play)(HDC__& dc, const R& record, const RecordAt& at) = nullptr;
    void (*describe)(const R& record, const RecordAt& at, RecordInfo& info) = nullptr;
    // Null: the record is left out of files.
    void (*write)(EmfWriter& writer, const R& record, const RecordAt& at) = nullptr;
    // The file's record types the kind is read from (0: none), and the reader of one of them.
    std::array<std::uint32_t, 8> emfTypes{};
    EmfReadFn read = nullptr;
};

template <class R> void RegisterRecordKind(const TypedRecordKind<R>& kind)
{
    // The typed functions travel to the table's untyped ones through this one copy per R.
    static TypedRecordKind<R> typed;
    typed = kind;
    RecordKind untyped{typed.name,
                       [](HDC__& dc, const RecordBuffer& b, const RecordView& v) {
                           typed.play(dc, v.As<R>(), {b, v});
                       },
                       nullptr, std::uint32_t(sizeof(R))};
    if (typed.describe)
        untyped.describe = [](const RecordBuffer& b, const RecordView& v, RecordInfo& info) {
            typed.describe(v.As<R>(), {b, v}, info);
        };
    if (typed.write)
        untyped.writeEmf = [](EmfWriter& w, const RecordBuffer& b, const RecordView& v) {
            typed.write(w, v.As<R>(), {b, v});
        };
    untyped.emfTypes = typed.emfTypes;
    untyped.readEmf = typed.read;
    RegisterRecordKind(RecordTypeOf<R>::value, untyped);
}

// Registers the kind of R at static initialisation: one object per kind, beside its functions.
template <class R> struct RecordKindRegistration {
    explicit RecordKindRegistration(const TypedRecordKind<R>& kind) { RegisterRecordKind(kind); }
};

} // namespace platform
