// SPDX-License-Identifier: MIT
// World transforms: setting and combining the transform from world to page space, their
// records and their enhanced-metafile form.
#include "platform/gdi/DeviceContext_p.h"
#include "platform/gdi/GeometryRecords_p.h"
#include "platform/gdi/RecordKind_p.h"

#include <cmath>

using namespace platform;

namespace {

// Sets, combines and reads the world transform of a device context, and registers how the two
// changing calls are recorded, played, written to and read from an enhanced metafile. Both setters
// validate first, then add a record if the context has a recorder, then store the matrix and call
// MappingChanged. Playback and the EMF writer go through the same public functions, the writer on
// its shadow context, so one set of checks serves them all.
constexpr DWORD kEmrSetWorldTransform = 35;
constexpr DWORD kEmrModifyWorldTransform = 36;

// The fields match one to one because both types treat a point as a row vector: x' = x * eM11 + y
// * eM21 + eDx.
QTransform ToQt(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

XFORM FromQt(const QTransform& t)
{
    return XFORM{float(t.m11()), float(t.m12()), float(t.m21()),
                 float(t.m22()), float(t.dx()),  float(t.dy())};
}

// A transform that maps points somewhere: finite, and not flattening the plane.
bool Usable(const XFORM& x)
{
    for (float v : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
        if (!std::isfinite(v))
            return false;
    // The determinant is computed in double because float products could vanish or overflow: 1e-30
    // * 1e-30 would be zero in float.
    return double(x.eM11) * x.eM22 - double(x.eM12) * x.eM21 != 0;
}

void ArgsXform(RecordInfo& info, const XFORM& x)
{
    // In thousandths, so that tests can state them as integers.
    for (float v : {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy})
        info.args.push_back(std::llround(double(v) * 1000));
}

XFORM ReadXform(const EmfFields& f)
{
    float v[6];
    for (int i = 0; i < 6; ++i) {
        const DWORD bits = f.U32(std::size_t(4 * i));
        // Copies the bit pattern, since the field holds a float stored as four bytes and a cast
        // would convert its integer value.
        std::memcpy(&v[i], &bits, 4);
    }
    return XFORM{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The variable exists so that its initializer runs the registrations during static initialization.
const bool registered = [] {
    RegisterRecordKind<rec::SetWorldTransform>(
        {"SetWorldTransform",
         [](HDC__& dc, const rec::SetWorldTransform& r, const RecordAt&) {
             ::SetWorldTransform(&dc, &r.xform);
         },
         [](const rec::SetWorldTransform& r, const RecordAt&, RecordInfo& i) { ArgsXform(i, r.xform); },
         [](EmfWriter& w, const rec::SetWorldTransform& r, const RecordAt&) {
             ::SetWorldTransform(&w.Shadow(), &r.xform);
             w.Emit(kEmrSetWorldTransform, EmfBody(r.xform));
         },
         {kEmrSetWorldTransform},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             in.Output().Add(rec::SetWorldTransform{ReadXform(EmfFields(body))});
         }});
    RegisterRecordKind<rec::ModifyWorldTransform>(
        {"ModifyWorldTransform",
         [](HDC__& dc, const rec::ModifyWorldTransform& r, const RecordAt&) {
             ::ModifyWorldTransform(&dc, &r.xform, r.mode);
         },
         [](const rec::ModifyWorldTransform& r, const RecordAt&, RecordInfo& i) {
             ArgsXform(i, r.xform);
             Args(i, {r.mode});
         },
         [](EmfWriter& w, const rec::ModifyWorldTransform& r, const RecordAt&) {
             ::ModifyWorldTransform(&w.Shadow(), &r.xform, r.mode);
             w.Emit(kEmrModifyWorldTransform, EmfBody(r.xform, r.mode));
         },
         {kEmrModifyWorldTransform},
         [](EmfReader& in, DWORD, std::span<const std::byte> body) {
             const EmfFields f(body);
             // The mode follows six 4-byte floats, hence offset 24. It is taken as read;
             // ModifyWorldTransform rejects one out of range at playback.
             in.Output().Add(rec::ModifyWorldTransform{ReadXform(f), f.U32(24)});
         }});
    return true;
}();

} // namespace

BOOL SetWorldTransform(HDC dc, const XFORM* xform)
{
    if (!dc || !xform || !Usable(*xform))
        return FALSE_;
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::SetWorldTransform{*xform});
    dc->state.world = *xform;
    dc->MappingChanged();
    return TRUE_;
}

BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode)
{
    // The matrix is ignored for MWT_IDENTITY and may be null there.
    if (!dc || mode < MWT_IDENTITY || mode > MWT_SET || (mode != MWT_IDENTITY && (!xform || !Usable(*xform))))
        return FALSE_;
    XFORM result;
    switch (mode) {
    case MWT_IDENTITY:
        // Leaves result as XFORM's default, so this mode relies on that default being the
        // identity.
        break;
    case MWT_LEFTMULTIPLY:
        // In a Qt product the left factor applies first. With a world that doubles and an xform
        // that moves by 10, x = 1 becomes 22 here and 12 under MWT_RIGHTMULTIPLY.
        result = FromQt(ToQt(*xform) * ToQt(dc->state.world));
        break;
    case MWT_RIGHTMULTIPLY:
        result = FromQt(ToQt(dc->state.world) * ToQt(*xform));
        break;
    default:
        result = *xform;
        break;
    }
    // Two usable transforms can still have an unusable product once narrowed to float. Checking
    // before the recorder keeps a failed call out of both the record and the state.
    if (!Usable(result))
        return FALSE_;
    // Puts a default XFORM in the record for MWT_IDENTITY, where dereferencing xform could hit
    // null.
    if (Recorder* recorder = RecorderOf(*dc))
        recorder->Add(rec::ModifyWorldTransform{mode == MWT_IDENTITY ? XFORM{} : *xform, mode});
    dc->state.world = result;
    dc->MappingChanged();
    return TRUE_;
}

BOOL GetWorldTransform(HDC dc, XFORM* xform)
{
    if (!dc || !xform)
        return FALSE_;
    *xform = dc->state.world;
    return TRUE_;
}
