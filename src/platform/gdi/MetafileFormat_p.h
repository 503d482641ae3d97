// Page images as enhanced-metafile data (the platform's documented record format: a header,
// then records of a type and a size, ending with an end-of-file record).
//
// Writing turns each record into standard records. Pens and brushes become objects created
// once per distinct value and selected by handle; FillRect and FrameRect become region fills
// and frames of one rectangle; a page image played into another is written inline, its mapping
// composed with the rectangle it was played into. A record kind of another layer writes
// itself through RecordKind::writeEmf, and reads its records back through
// RegisterEmfReader (and its stock objects through RegisterEmfStockObject).
//
// Reading accepts the records this layer draws and skips the others, as a player would;
// data that is not a metafile, or whose records overrun their bounds, is rejected.
#pragma once

#include "platform/gdi/PageImage_p.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace platform {

// Record types of the format.
namespace emr {
constexpr DWORD HEADER = 1;
constexpr DWORD POLYLINE = 4;
constexpr DWORD SETWINDOWEXTEX = 9;
constexpr DWORD SETWINDOWORGEX = 10;
constexpr DWORD SETVIEWPORTEXTEX = 11;
constexpr DWORD SETVIEWPORTORGEX = 12;
constexpr DWORD EOF_ = 14;
constexpr DWORD SETPIXELV = 15;
constexpr DWORD SETMAPMODE = 17;
constexpr DWORD SETBKMODE = 18;
constexpr DWORD SETTEXTALIGN = 22;
constexpr DWORD SETTEXTCOLOR = 24;
constexpr DWORD SETBKCOLOR = 25;
constexpr DWORD MOVETOEX = 27;
constexpr DWORD INTERSECTCLIPRECT = 30;
constexpr DWORD SAVEDC = 33;
constexpr DWORD RESTOREDC = 34;
constexpr DWORD SELECTOBJECT = 37;
constexpr DWORD CREATEPEN = 38;
constexpr DWORD CREATEBRUSHINDIRECT = 39;
constexpr DWORD DELETEOBJECT = 40;
constexpr DWORD ELLIPSE = 42;
constexpr DWORD RECTANGLE = 43;
constexpr DWORD LINETO = 54;
constexpr DWORD GDICOMMENT = 70;
constexpr DWORD FILLRGN = 71;
constexpr DWORD FRAMERGN = 72;
constexpr DWORD BITBLT = 76;
constexpr DWORD STRETCHBLT = 77;
constexpr DWORD STRETCHDIBITS = 81;
constexpr DWORD EXTCREATEFONTINDIRECTW = 82;
constexpr DWORD EXTTEXTOUTW = 84;
constexpr DWORD POLYLINE16 = 87;
constexpr DWORD EXTCREATEPEN = 95;
constexpr DWORD STOCK_OBJECT = 0x80000000; // SELECTOBJECT of stock object n: STOCK_OBJECT | n
constexpr DWORD PATCOPY = 0x00F00021;
} // namespace emr

// What a writer hook gets: a sink for records and object handles.
class EmfWriter {
public:
    // Appends a record; body is what follows the type and size (padded to four bytes).
    virtual void Emit(DWORD type, std::span<const std::byte> body) = 0;
    // A new object handle (index into the file's object table).
    virtual DWORD NewObject() = 0;
    // The handle of an object made by a creation record of type `create` whose body is the
    // handle followed by `description`: the record is written the first time a description
    // is seen, later uses share the object (as pens and brushes do).
    virtual DWORD SharedObject(DWORD create, std::span<const std::byte> description) = 0;

protected:
    ~EmfWriter() = default;
};

// What a reader hook gets: the recording being built and the file's object table.
class EmfReader {
public:
    virtual Recorder& Output() = 0;
    // Objects a hook created (a font): when SELECTOBJECT names the handle, select is called
    // with the object.
    virtual void SetObject(DWORD handle, std::shared_ptr<const void> object,
                           void (*select)(EmfReader& reader, const void* object)) = 0;

protected:
    ~EmfReader() = default;
};

// Reads records of one type into the recording; body is the record after type and size
// (its length checked against the record's size). A hook raises EInvalidGraphic for a record
// it finds damaged.
using EmfReadFn = void (*)(EmfReader& reader, std::span<const std::byte> body);
void RegisterEmfReader(DWORD type, EmfReadFn read);
// A stock object of another layer (a stock font): when SELECTOBJECT names stock object
// `index`, select is called with the object.
void RegisterEmfStockObject(int index, std::shared_ptr<const void> object,
                            void (*select)(EmfReader& reader, const void* object));

QByteArray WriteEnhancedMetafile(const PageContent& content);
// EInvalidGraphic for data that is not an enhanced metafile, or that is damaged.
PageContent ReadEnhancedMetafile(const QByteArray& data);

} // namespace platform
