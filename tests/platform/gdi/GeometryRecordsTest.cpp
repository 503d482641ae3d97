// SPDX-License-Identifier: MIT
// Enhanced-metafile header fields and the geometry records (curves, paths, world transforms,
// clip regions, gradients): how files are read, what the calls draw, and that the files the
// toolkit writes read back the same.
#include "RasterFixture.h"

#include "platform/gdi/ClipRegions_p.h"
#include "platform/gdi/MetafileFormat_p.h"
#include "platform/gdi/WindowsMetafile_p.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsQt_p.h"

#include "support/EmfFileBytes.h"
#include "support/MetafileBytes.h"
#include "support/WmfBytes.h"

#include <gtest/gtest.h>

using platform::RecordInfo;
using qvtest::EmfFileBuilder;

namespace {

// Builds the record a test expects, with its third member left empty. The arguments are whole
// numbers, so a world transform's factors stand in thousandths: 0.5 is expected as 500. An arc's
// angles stand as they are: 30 degrees is 30.
RecordInfo Info(const char* name, std::vector<std::int64_t> args)
{
    return RecordInfo{name, std::move(args), {}};
}

// Describes the records of a file held in memory. A reader that refuses the file throws through
// this helper, which the test of bad counts relies on.
std::vector<RecordInfo> Read(const QByteArray& file)
{
    return platform::DescribeRecords(*platform::ReadEnhancedMetafile(file).records);
}

// Plays a file onto the raster, into its whole area.
void Play(Raster& raster, const QByteArray& file, int width, int height)
{
    const platform::PageContent content = platform::ReadEnhancedMetafile(file);
    // The target starts at the raster's origin. A file whose frame has as many pixels as this
    // rectangle is therefore played one pixel to one.
    platform::PlayPage(*raster.dc(), content, RECT{0, 0, width, height});
}

TEST(EmfHeader, SizeInMicrometresOnlyWhereTheHeaderHasIt)
{
    // 1000 pixels on 100 mm: 254 dpi; 50000 micrometres would make it 508.
    struct Case {
        // The description's text is counted in 2-byte characters, so 20 of them take 40 bytes.
        // Placed at 88 they end a header of 128 bytes, and placed at 108 one of 148.
        int headerSize, descriptionAt, chars;
        int expectedDpi;
    } cases[] = {
        {88, 0, 0, 254},    // the fixed part only
        {100, 0, 0, 254},   // with the pixel-format fields
        {108, 0, 0, 508},   // with the size in micrometres
        {128, 88, 20, 254}, // the description where the extensions would be: its text is no size
        {148, 108, 20, 508},
    };
    for (const Case& c : cases) {
        // The same two sizes go into every row, 100 millimetres and 50000 micrometres for 1000
        // pixels. What differs is the header's length and where the description starts, so these
        // alone decide between 1000 / 100 * 25.4 = 254 and 1000 / 50 * 25.4 = 508.
        const QByteArray file = EmfFileBuilder()
                                    .Device(1000, 1000, 100, 100)
                                    .Header(c.headerSize, c.descriptionAt, c.chars, 50000, 50000)
                                    .Bytes();
        const platform::PageContent content = platform::ReadEnhancedMetafile(file);
        EXPECT_EQ(content.dpiX, c.expectedDpi) << c.headerSize << " " << c.descriptionAt;
        EXPECT_EQ(content.dpiY, c.expectedDpi) << c.headerSize << " " << c.descriptionAt;
    }
}

// A frame that holds little of the drawing its bounds give (put at the origin while the
// records draw above it) is the bounds' rectangle instead; a frame that holds most of it, and
// bounds left unset, keep the frame.
TEST(EmfHeader, AFrameBesideTheDrawingIsTakenFromTheBounds)
{
    struct Case {
        // Left, top, right and bottom in device pixels, with the last row and column included: -96
        // to 9 is 106 pixels.
        int bounds[4];
        // The origin is in pixels, the height in hundredths of a millimetre. The device has 960
        // pixels on 254 mm, so 106 pixels are 28.05 mm, or 2805, and the 96 pixels of the frame
        // are 2540.
        int originY, mmHeight;
    } cases[] = {
        {{0, -96, 95, 9}, -96, 2805}, // 106 pixels high, 10 of them in the frame
        {{0, -20, 95, 95}, 0, 2540},  // most of it in the frame
        {{0, 0, 0, 0}, 0, 2540},      // unset
        {{0, 0, -1, -1}, 0, 2540},    // empty
    };
    for (const Case& c : cases) {
        const QByteArray file = EmfFileBuilder()
                                    .Frame(0, 0, 2539, 2539)
                                    .Device(960, 960, 254, 254)
                                    .Bounds(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3])
                                    .Bytes();
        const platform::PageContent content = platform::ReadEnhancedMetafile(file);
        EXPECT_EQ(content.originY, c.originY) << c.bounds[1];
        EXPECT_EQ(content.mmHeight, c.mmHeight) << c.bounds[1];
        // The width stays the same in every row, because bounds from 0 to 95 are 96 pixels across,
        // just as the frame is.
        EXPECT_EQ(content.mmWidth, 2540) << c.bounds[1];
    }
}

// The fixed mapping modes measure the file's reference device: on a 1200-dpi device, 1000
// MM_HIENGLISH units are an inch whatever the resolution of the DC the file is played on; so
// are 254 units of MM_ISOTROPIC, which starts with MM_LOMETRIC's extents.
TEST(EmfHeader, FixedMappingModesMeasureTheReferenceDevice)
{
    const struct {
        // The mode's number and how many of its units make an inch. MM_LOMETRIC counts tenths of a
        // millimetre, hence 254.
        int mode, inch;
    } cases[] = {{5, 1000}, {7, 254}}; // MM_HIENGLISH, MM_ISOTROPIC
    for (const auto& c : cases) {
        EmfFileBuilder b;
        // The 108-byte header carries the size in micrometres, and 1200 pixels on 25400 are
        // exactly 1200 dpi. The whole millimetres would give 1200 / 25 * 25.4, about 1219. The
        // frame is one inch by half an inch, so the rectangle drawn below should fill the picture.
        b.Frame(0, 0, 2540, 1270).Device(1200, 600, 25, 12).Header(108, 0, 0, 25400, 12700);
        b.Add(17, {c.mode});                    // SETMAPMODE
        b.Add(39, {1, 0, 0x0000FF, 0});         // CREATEBRUSHINDIRECT: red
        b.Add(37, {1});                         // SELECTOBJECT
        // The high bit marks a stock object, as opposed to a handle from the file's own table.
        // Without a pen, the red found below comes from the brush.
        b.Add(37, {std::int64_t(0x80000008)});  // NULL_PEN
        // The height is negative because y grows upwards in these modes, so the rectangle runs
        // down from the origin into the picture.
        b.Add(43, {0, 0, c.inch, -c.inch / 2}); // RECTANGLE: the inch by half an inch
        Raster raster(20, 10);
        Play(raster, b.Bytes(), 20, 10);
        // The far corner shows that the inch has its full length. Measured as 96 pixels of the
        // 1200, it would cover less than 2 of the 20 columns.
        EXPECT_EQ(raster.PixelAt(18, 8), RGB(255, 0, 0)) << c.mode;
        EXPECT_EQ(raster.PixelAt(1, 1), RGB(255, 0, 0)) << c.mode;
    }
}

TEST(GeometryRecords, FileRecordsReadAsTheirCalls)
{
    // The drawing records that carry a bounding rectangle have it before their own fields. It is
    // not part of the call, so the expected arguments leave it out.
    const std::int64_t bounds[4] = {0, 0, 10, 10};
    auto withBounds = [&](std::vector<std::int64_t> fields) {
        fields.insert(fields.begin(), bounds, bounds + 4);
        return fields;
    };
    const auto P = EmfFileBuilder::Pair;
    const auto F = EmfFileBuilder::Float;
    struct Case {
        std::uint32_t type;
        // The record's 32-bit fields after its type and size. P packs two 16-bit values into one
        // field, as in the curve of type 85, while type 5 gives each coordinate a field of its
        // own. Both read as plain coordinates.
        std::vector<std::int64_t> fields;
        // Raw bytes that follow the fields, used by the PolyDraw row for its point types. The
        // reader gives each point its type: the bytes 6 and 3 come out as 1, 1, 6 and 5, 5, 3.
        QByteArray bytes;
        // Clip regions are expected with their combine mode first, and a region of size 0 with
        // mode 5 has no rectangles. Gradient colours are expected in 8 bits, so 0xFF00 becomes
        // 255, and the vertices' alpha is dropped.
        RecordInfo expected;
    } cases[] = {
        {85,
         withBounds({4, P(0, 0), P(10, 0), P(10, 10), P(0, 10)}),
         {},
         Info("PolyBezier", {0, 0, 10, 0, 10, 10, 0, 10})},
        {5, withBounds({3, 1, 2, 3, 4, 5, 6}), {}, Info("PolyBezierTo", {1, 2, 3, 4, 5, 6})},
        {89, withBounds({2, P(1, 2), P(-3, 4)}), {}, Info("PolylineTo", {1, 2, -3, 4})},
        {90,
         withBounds({2, 4, 2, 2, P(0, 0), P(1, 1), P(2, 2), P(3, 3)}),
         {},
         Info("PolyPolyline", {2, 2, 2, 0, 0, 1, 1, 2, 2, 3, 3})},
        {92, withBounds({2, P(1, 1), P(5, 5)}), QByteArray("\x06\x03", 2),
         Info("PolyDraw", {1, 1, 6, 5, 5, 3})},
        {45, {0, 0, 20, 20, 20, 10, 0, 10}, {}, Info("Arc", {0, 0, 20, 20, 20, 10, 0, 10})},
        {55, {0, 0, 20, 20, 20, 10, 0, 10}, {}, Info("ArcTo", {0, 0, 20, 20, 20, 10, 0, 10})},
        {46, {0, 0, 20, 20, 20, 10, 0, 10}, {}, Info("Chord", {0, 0, 20, 20, 20, 10, 0, 10})},
        {47, {0, 0, 20, 20, 20, 10, 0, 10}, {}, Info("Pie", {0, 0, 20, 20, 20, 10, 0, 10})},
        {41, {5, 6, 7, F(30), F(90)}, {}, Info("AngleArc", {5, 6, 7, 30, 90})},
        {44, {0, 0, 20, 10, 4, 2}, {}, Info("RoundRect", {0, 0, 20, 10, 4, 2})},
        {57, {2}, {}, Info("SetArcDirection", {2})},
        {58, {4}, {}, Info("SetMiterLimit", {4})},
        {59, {}, {}, Info("BeginPath", {})},
        {62, withBounds({}), {}, Info("FillPath", {})},
        {67, {4}, {}, Info("SelectClipPath", {4})},
        {35,
         {F(1), F(0), F(0), F(2), F(5), F(0)},
         {},
         Info("SetWorldTransform", {1000, 0, 0, 2000, 5000, 0})},
        {36,
         {F(0.5), F(0), F(0), F(1), F(0), F(0), 3},
         {},
         Info("ModifyWorldTransform", {500, 0, 0, 1000, 0, 0, 3})},
        {75, {48, 1, 32, 1, 1, 16, 2, 3, 4, 5, 2, 3, 4, 5}, {}, Info("SelectClipRects", {1, 0, 2, 3, 4, 5})},
        {75, {0, 5}, {}, Info("SelectClipRects", {5, 0})},
        {29, {1, 2, 3, 4}, {}, Info("ExcludeClipRect", {1, 2, 3, 4})},
        {26, {-3, 4}, {}, Info("OffsetClipRgn", {-3, 4})},
        // PAINTRGN: a region of one rectangle painted with the selected brush (the first, white).
        {74,
         withBounds({48, 32, 1, 1, 16, 2, 3, 4, 5, 2, 3, 4, 5}),
         {},
         Info("FillRect", {2, 3, 4, 5, 0, 0xFFFFFF, 0})},
        {118,
         withBounds({2, 1, 0, 0, 0, P(0xFF00, 0), P(0, 0), 10, 5, P(0, 0xFF00), P(0, 0), 0, 1}),
         {},
         Info("GradientFill", {0, 0, 0, 255, 0, 0, 10, 5, 0, 255, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        // Each file holds one record of the table, and its header adds nothing to the list. The
        // size is asserted first, because records[0] must not be read from an empty list.
        const std::vector<RecordInfo> records = Read(EmfFileBuilder().Add(c.type, c.fields, c.bytes).Bytes());
        ASSERT_EQ(records.size(), 1u) << c.type;
        EXPECT_EQ(records[0], c.expected) << c.type;
    }
}

TEST(GeometryRecords, CountsBeyondTheirRecordAreRejected)
{
    const auto P = EmfFileBuilder::Pair;
    struct Case {
        std::uint32_t type;
        // In the rows of types 85, 90, 92 and 118 the first four fields are the bounds, so the
        // counts start at the fifth. In type 90, two polylines of 2 points need 4 where the total
        // says 2. The rows of type 75 start with the region's size in bytes: 48 is a header of 32
        // and one rectangle of 16, yet the last of them claims 9 rectangles.
        std::vector<std::int64_t> fields;
    } cases[] = {
        {85, {0, 0, 1, 1, 100, P(0, 0)}},                    // more points than the record holds
        {90, {0, 0, 1, 1, 2, 2, 2, 2, P(0, 0), P(1, 1)}},    // polylines with more points than the total
        {92, {0, 0, 1, 1, 2, P(0, 0), P(1, 1)}},             // no room for the point types
        {75, {400, 1, 32, 1, 1, 16, 0, 0, 1, 1}},            // a region larger than its record
        {75, {48, 1, 32, 1, 9, 16, 0, 0, 1, 1, 0, 0, 1, 1}}, // more rectangles than the region
        {118, {0, 0, 1, 1, 50, 1, 0}},                       // vertices beyond the record
    };
    // One bad count fails the whole file; the record is neither skipped nor cut down to what fits.
    for (const Case& c : cases)
        EXPECT_THROW(Read(EmfFileBuilder().Add(c.type, c.fields).Bytes()), EInvalidGraphic) << c.type;
}

// ---- What the calls draw ------------------------------------------------------------------------

class Drawing : public ::testing::Test {
protected:
    // Black pen and brush are selected for the tests of this fixture, so both outlines and fills
    // show as ink on the white raster.
    Drawing() : raster(20, 20)
    {
        SelectObject(raster.dc(), GetStockObject(BLACK_PEN));
        SelectObject(raster.dc(), GetStockObject(BLACK_BRUSH));
    }
    // Whatever is not pure white counts as ink, so a pixel of another colour or shade does too.
    bool Ink(int x, int y) const { return raster.PixelAt(x, y) != RGB(255, 255, 255); }
    int InkCount() const
    {
        int n = 0;
        // The limits repeat the size given to the raster in the constructor, and the two must
        // change together.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                n += Ink(x, y);
        return n;
    }
    Raster raster;
};

TEST_F(Drawing, LinesInsideAPathDrawOnlyWhenThePathIsUsed)
{
    HDC dc = raster.dc();
    ASSERT_TRUE(BeginPath(dc));
    MoveToEx(dc, 2, 2, nullptr);
    LineTo(dc, 17, 2);
    LineTo(dc, 17, 17);
    // Three points are enough, since the curve starts at the current position (17, 17). It ends at
    // (2, 17), from where CloseFigure goes back to the figure's start at (2, 2) along x = 2.
    const POINT curve[] = {{10, 20}, {5, 20}, {2, 17}};
    PolyBezierTo(dc, curve, 3);
    ASSERT_TRUE(CloseFigure(dc));
    // The path has to be ended before it can be used. Up to here nothing may have reached the
    // raster, which the ink count confirms.
    ASSERT_TRUE(EndPath(dc));
    EXPECT_EQ(InkCount(), 0);
    ASSERT_TRUE(StrokePath(dc));
    EXPECT_TRUE(Ink(10, 2));
    EXPECT_TRUE(Ink(2, 10)); // the line that closes the figure
    // Stroking draws the outline alone: the inside stays white although a black brush is selected.
    EXPECT_FALSE(Ink(10, 10));
    EXPECT_FALSE(StrokePath(dc)) << "the path is used up";
}

TEST_F(Drawing, FilledPathsAndPathsThatClip)
{
    HDC dc = raster.dc();
    // With a white pen an outline leaves no ink, so what is found inside the rectangle comes from
    // the brush.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    BeginPath(dc);
    Rectangle(dc, 5, 5, 15, 15);
    EndPath(dc);
    ASSERT_TRUE(FillPath(dc));
    EXPECT_TRUE(Ink(10, 10));
    EXPECT_FALSE(Ink(3, 10));

    raster.Clear();
    BeginPath(dc);
    Ellipse(dc, 0, 0, 20, 20);
    EndPath(dc);
    // The path becomes the clip, and the fill of the whole raster then reaches the ellipse but not
    // the corners.
    ASSERT_TRUE(SelectClipPath(dc, RGN_COPY));
    HBRUSH black = CreateSolidBrush(0);
    const RECT all{0, 0, 20, 20};
    FillRect(dc, &all, black);
    DeleteObject(black);
    EXPECT_TRUE(Ink(10, 10));
    EXPECT_FALSE(Ink(0, 0)) << "outside the ellipse";

    // An aborted path is thrown away, so there is nothing left for FillPath and it reports
    // failure.
    BeginPath(dc);
    LineTo(dc, 5, 5);
    ASSERT_TRUE(AbortPath(dc));
    EXPECT_FALSE(FillPath(dc));
}

TEST_F(Drawing, ArcsRunInTheArcDirectionAsSeenOnTheDevice)
{
    struct Case {
        int direction;
        bool mirrored; // y up in logical units
        bool overTheTop;
    } cases[] = {{AD_COUNTERCLOCKWISE, false, true},
                 {AD_CLOCKWISE, false, false},
                 {AD_COUNTERCLOCKWISE, true, true},
                 {AD_CLOCKWISE, true, false}};
    HDC dc = raster.dc();
    for (const Case& c : cases) {
        raster.Clear();
        // The mirrored mapping must not leak into the next case, as the unmirrored ones set no
        // mapping of their own.
        SaveDC(dc);
        SetArcDirection(dc, c.direction);
        if (c.mirrored) {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 20, 20, nullptr);
            SetViewportExtEx(dc, 20, -20, nullptr);
            // Together with the negative extent this maps y to 19 - y: the arc's start at (19, 9)
            // lands on (19, 10). The direction is judged after this mapping, so a counterclockwise
            // arc passes over the top in both cases.
            SetViewportOrgEx(dc, 0, 19, nullptr);
        }
        // From the right end of the circle to its left end.
        Arc(dc, 0, 0, 19, 19, 19, 9, 0, 9);
        RestoreDC(dc, -1);
        // Two rows are accepted at the top and at the bottom, because the mirroring can move the
        // arc by a pixel.
        EXPECT_EQ(Ink(9, 0) || Ink(9, 1), c.overTheTop) << c.direction << c.mirrored;
        EXPECT_EQ(Ink(9, 18) || Ink(9, 19), !c.overTheTop) << c.direction << c.mirrored;
    }
}

TEST_F(Drawing, CurvesAndTheCurrentPosition)
{
    HDC dc = raster.dc();
    // Halfway along, x is (0 + 3 * 0 + 3 * 19 + 19) / 8 = 9.5 and y is (16 + 0 + 0 + 16) / 8 = 4,
    // which is why columns 9 and 10 are both looked at.
    const POINT bezier[] = {{0, 16}, {0, 0}, {19, 0}, {19, 16}};
    ASSERT_TRUE(PolyBezier(dc, bezier, 4));
    EXPECT_TRUE(Ink(9, 4) || Ink(10, 4)) << "the curve's top, at three quarters of its controls";
    EXPECT_FALSE(Ink(9, 16));

    raster.Clear();
    // ArcTo first draws a line from this position to the arc's start. From (0, 0) to (20, 10) it
    // passes (10, 5), and the position then moves on to the arc's end at (10, 0).
    MoveToEx(dc, 0, 0, nullptr);
    ArcTo(dc, 0, 0, 20, 20, 20, 10, 10, 0); // the quarter from the right to the top
    POINT at;
    GetCurrentPositionEx(dc, &at);
    EXPECT_EQ(at.X, 10);
    EXPECT_EQ(at.Y, 0);
    EXPECT_TRUE(Ink(12, 0)) << "the arc";
    EXPECT_TRUE(Ink(10, 5)) << "the line from the old position to the arc's start";

    raster.Clear();
    MoveToEx(dc, 10, 10, nullptr);
    // Angles run counterclockwise from the right, so a sweep of 90 degrees ends straight above the
    // centre, at y = 10 - 8 = 2.
    AngleArc(dc, 10, 10, 8, 0, 90);
    GetCurrentPositionEx(dc, &at);
    EXPECT_EQ(at.X, 10);
    EXPECT_EQ(at.Y, 2);

    raster.Clear();
    const POINT lines[] = {{0, 2}, {19, 2}, {0, 15}, {19, 15}};
    // The points are taken in turn, so the first two make the upper line and the next two the
    // lower one.
    const DWORD counts[] = {2, 2};
    ASSERT_TRUE(PolyPolyline(dc, lines, counts, 2));
    EXPECT_TRUE(Ink(9, 2));
    EXPECT_TRUE(Ink(9, 15));
    EXPECT_FALSE(Ink(19, 9)) << "no line joins the polylines";

    raster.Clear();
    // Counterclockwise from the right to the top is the upper right quarter. (14, 6) lies in it
    // and (6, 14) in the quarter opposite.
    Pie(dc, 0, 0, 20, 20, 20, 10, 10, 0);
    EXPECT_TRUE(Ink(14, 6)) << "filled";
    EXPECT_FALSE(Ink(6, 14));
}

TEST_F(Drawing, WorldTransformsMoveTurnAndAreSaved)
{
    HDC dc = raster.dc();
    SaveDC(dc);
    const XFORM turn{0, 1, -1, 0, 19, 0}; // a quarter turn: (x, y) -> (19 - y, x)
    ASSERT_TRUE(SetWorldTransform(dc, &turn));
    HBRUSH black = CreateSolidBrush(0);
    // Turned, the bar covers x from 16 to 19 and y from 0 to 15. (18, 10) is inside that, while
    // (10, 1) would be inked had the bar stayed lying.
    const RECT bar{0, 0, 15, 3};
    FillRect(dc, &bar, black);
    DeleteObject(black);
    RestoreDC(dc, -1);
    XFORM now;
    GetWorldTransform(dc, &now);
    // The turn has 0 here and 19 in eDx, so 1 and 0 show that RestoreDC brought the identity back.
    EXPECT_EQ(now.eM11, 1);
    EXPECT_EQ(now.eDx, 0);
    EXPECT_TRUE(Ink(18, 10)) << "the bar stands upright at the right";
    EXPECT_FALSE(Ink(10, 1));

    struct Case {
        DWORD mode;
        // The scale by 2 is set first and then combined with a shift by 1. Multiplied from the
        // left, the shift is applied before the scale: 0, 1, 2. From the right it comes after: 0,
        // 0, 1. MWT_SET leaves the shift alone, and MWT_IDENTITY drops both.
        POINT origin; // where (0, 0) lands
    } cases[] = {
        {MWT_IDENTITY, {0, 0}}, {MWT_LEFTMULTIPLY, {2, 0}}, {MWT_RIGHTMULTIPLY, {1, 0}}, {MWT_SET, {1, 0}}};
    const XFORM scale{2, 0, 0, 2, 0, 0}, shift{1, 0, 0, 1, 1, 0};
    for (const Case& c : cases) {
        SaveDC(dc);
        SetWorldTransform(dc, &scale);
        ASSERT_TRUE(ModifyWorldTransform(dc, &shift, c.mode));
        POINT p{0, 0};
        LPtoDP(dc, &p, 1);
        RestoreDC(dc, -1);
        EXPECT_EQ(p.X, c.origin.X) << c.mode;
    }
    // The determinant is 1 * 1 - 1 * 1 = 0, so the matrix squeezes the plane onto a line and
    // cannot be inverted. It is refused.
    const XFORM flat{1, 1, 1, 1, 0, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &flat));
}

// A geometric pen of a file keeps its ends: a line from x = 4 to 16 with a pen 6 pixels wide
// reaches x = 1 with round and square ends, and stops at 4 with flat ones. A file written from
// the records keeps the pen.
TEST(GeometryRecords, ExtCreatePenEndsReachAsTheyAreShaped)
{
    const struct {
        std::int64_t shape;
        bool reaches;
    } cases[] = {{0x000, true}, {0x100, true}, {0x200, false}}; // round, square, flat
    for (const auto& c : cases) {
        EmfFileBuilder b;
        b.Frame(0, 0, 529, 529).Device(960, 960, 254, 254); // 20 x 20 pixels
        // EMR_EXTCREATEPEN: handle, no bitmap, PS_GEOMETRIC | ends, width 6, a solid black brush.
        b.Add(95, {1, 52, 0, 52, 0, 0x10000 | c.shape, 6, 0, 0, 0, 0});
        b.Add(37, {1});                             // SELECTOBJECT
        b.Add(4, {0, 0, 20, 20, 2, 4, 10, 16, 10}); // POLYLINE (4,10)-(16,10)
        Raster raster(20, 20);
        Play(raster, b.Bytes(), 20, 20);
        EXPECT_EQ(raster.PixelAt(1, 10) == RGB(0, 0, 0), c.reaches) << c.shape;
        // The middle of the line is black whatever its ends, so a missing line cannot pass for a
        // flat end.
        EXPECT_EQ(raster.PixelAt(10, 10), RGB(0, 0, 0)) << c.shape;
        const platform::PageContent read = platform::ReadEnhancedMetafile(b.Bytes());
        // The records read from the file are written out and read again; the two descriptions must
        // agree, the pen's included.
        EXPECT_EQ(platform::DescribeRecords(
                      *platform::ReadEnhancedMetafile(platform::WriteEnhancedMetafile(read)).records),
                  platform::DescribeRecords(*read.records))
            << c.shape;
    }
}

class ClipRow : public ::testing::Test {
protected:
    // With a raster one pixel high, the clip can be read off as a string of ten characters.
    ClipRow() : raster(10, 1) {}
    // Paints the whole row black through the current clip and returns it, so each # is a column
    // the clip lets through. It does not clear first: ink from an earlier call stays unless the
    // test clears the raster.
    std::string FillAll()
    {
        HBRUSH black = CreateSolidBrush(0);
        const RECT all{0, 0, 10, 1};
        FillRect(raster.dc(), &all, black);
        DeleteObject(black);
        return raster.Row(0);
    }
    Raster raster;
};

TEST_F(ClipRow, RegionsCombineWithTheClipInEveryMode)
{
    // Columns 4 to 7, combined with a clip of columns 0 to 5. RGN_AND keeps 4 and 5, RGN_OR gives
    // 0 to 7, and RGN_XOR leaves out the shared 4 and 5.
    const RECT area{4, 0, 8, 1};
    struct Case {
        int mode;
        const char* row;
    } cases[] = {{RGN_AND, "....##...."},
                 {RGN_OR, "########.."},
                 {RGN_XOR, "####..##.."},
                 {RGN_DIFF, "####......"},
                 {RGN_COPY, "....####.."}};
    for (const Case& c : cases) {
        raster.Clear();
        // Intersecting can but narrow a clip, so each mode needs the unclipped state back before
        // it sets its own.
        SaveDC(raster.dc());
        IntersectClipRect(raster.dc(), 0, 0, 6, 1);
        platform::SelectClipRects(*raster.dc(), std::span(&area, 1), c.mode, false);
        EXPECT_EQ(FillAll(), c.row) << c.mode;
        RestoreDC(raster.dc(), -1);
    }
    raster.Clear();
    SaveDC(raster.dc());
    ExcludeClipRect(raster.dc(), 2, 0, 4, 1);
    IntersectClipRect(raster.dc(), 0, 0, 6, 1);
    // The clip holds columns 0, 1, 4 and 5 by now; moved by one it holds 1, 2, 5 and 6.
    OffsetClipRgn(raster.dc(), 1, 0);
    EXPECT_EQ(FillAll(), ".##..##...");
    RestoreDC(raster.dc(), -1);
}

TEST_F(ClipRow, AResetInsideAPlayedImageKeepsTheClipItWasPlayedInto)
{
    // The image resets its clip, then fills all of itself.
    const QByteArray file = EmfFileBuilder()
                                .Frame(0, 0, 1000, 100)
                                .Device(10, 1, 10, 1)
                                .Add(30, {0, 0, 2, 1})
                                .Add(75, {0, 5})
                                .Add(39, {1, 0, 0, 0})
                                .Add(37, {1})
                                .Add(43, {-5, -5, 50, 50})
                                .Bytes();
    // The file narrows its clip to two columns and then resets it. If the reset were ignored, 2
    // columns would be black; if it also removed this outer clip, all 10 would.
    IntersectClipRect(raster.dc(), 0, 0, 5, 1);
    Play(raster, file, 10, 1);
    EXPECT_EQ(raster.Row(0), "#####.....");
}

TEST_F(ClipRow, WindowsMetafilesResetAndExcludeFromTheClip)
{
    namespace wmf = platform::wmf;
    qvtest::WmfBuilder b;
    b.Placeable(0, 0, 10, 1, 96);
    b.Add(wmf::CREATEBRUSHINDIRECT, {0, 0, 0, 0}); // slot 0: black
    b.Add(wmf::SELECTOBJECT, {0});
    b.Add(wmf::INTERSECTCLIPRECT, {1, 3, 0, 0}); // bottom, right, top, left
    b.Add(0x012C, {0});                          // SELECTCLIPREGION of no region: the clip is reset
    b.Add(0x0415, {1, 8, 0, 6});                 // EXCLUDECLIPRECT
    // The raster operation comes low word first, 0x00F00021 or PATCOPY, then height, width, top
    // and left. The fill spans the row: columns from 3 on show that the clip was reset, and the
    // gap at 6 and 7 is the excluded box.
    b.Add(wmf::PATBLT, {0x0021, 0x00F0, 1, 10, 0, 0});
    const platform::PageContent content = platform::ReadWindowsMetafile(b.Bytes());
    platform::PlayPage(*raster.dc(), content, RECT{0, 0, 10, 1});
    EXPECT_EQ(raster.Row(0), "######..##");
}

TEST(GeometryRecords, WindowsMetafileArcsAreTheArcCalls)
{
    namespace wmf = platform::wmf;
    qvtest::WmfBuilder b;
    b.Placeable(0, 0, 100, 100, 96);
    // Last parameter first: the end, the start, then bottom, right, top, left.
    b.Add(wmf::ARC, {50, 0, 50, 100, 100, 100, 0, 0});
    b.Add(wmf::PIE, {50, 0, 50, 100, 100, 100, 0, 0});
    b.Add(wmf::CHORD, {50, 0, 50, 100, 100, 100, 0, 0});
    b.Add(wmf::ROUNDRECT, {10, 20, 90, 80, 10, 20}); // corner height, width, then the box
    std::vector<RecordInfo> shapes;
    for (const RecordInfo& info :
         platform::DescribeRecords(*platform::ReadWindowsMetafile(b.Bytes()).records))
        if (info.name == "Arc" || info.name == "Pie" || info.name == "Chord" || info.name == "RoundRect")
            shapes.push_back(info);
    // The calls take their arguments in the opposite order to the file: box, start, end. The
    // corner of the rounded rectangle, 10 high and 20 wide in the file, becomes width 20, height
    // 10.
    const std::vector<RecordInfo> expected = {
        Info("Arc", {0, 0, 100, 100, 100, 50, 0, 50}), Info("Pie", {0, 0, 100, 100, 100, 50, 0, 50}),
        Info("Chord", {0, 0, 100, 100, 100, 50, 0, 50}), Info("RoundRect", {20, 10, 80, 90, 20, 10})};
    EXPECT_EQ(shapes, expected);
}

TEST_F(Drawing, GradientsBlendTheirCorners)
{
    HDC dc = raster.dc();
    const TRIVERTEX ends[] = {{0, 0, 0, 0, 0, 0}, {20, 20, 0xFF00, 0xFF00, 0xFF00, 0}};
    // Meshes name their vertices by index. Here vertex 0 is the upper left corner and vertex 1 the
    // lower right.
    const GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(GradientFill(dc, ends, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    EXPECT_LT(GetRValue(raster.PixelAt(0, 10)), 30);
    EXPECT_GT(GetRValue(raster.PixelAt(19, 10)), 220);
    EXPECT_LT(GetRValue(raster.PixelAt(5, 10)), GetRValue(raster.PixelAt(14, 10)));
    EXPECT_EQ(raster.PixelAt(5, 2), raster.PixelAt(5, 17)) << "horizontal: the same down a column";

    raster.Clear();
    // The three corners have the same red, so blending must give exactly that red inside. The long
    // side runs where x + y = 19: (4, 4) is within it, (17, 17) beyond.
    const TRIVERTEX corners[] = {{0, 0, 0xFF00, 0, 0, 0}, {19, 0, 0xFF00, 0, 0, 0}, {0, 19, 0xFF00, 0, 0, 0}};
    const GRADIENT_TRIANGLE triangle{0, 1, 2};
    ASSERT_TRUE(GradientFill(dc, corners, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(raster.PixelAt(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(raster.PixelAt(17, 17), RGB(255, 255, 255));
}

// ---- Files the toolkit writes --------------------------------------------------------------------

TEST(GeometryRecords, WrittenFilesReadBackTheSameRecords)
{
    TMetafile page;
    page.SetMMWidth(2540);
    page.SetMMHeight(2540);
    {
        // The recording goes into the page when the canvas is destroyed, so this block has to end
        // before the page is saved.
        TMetafileCanvas canvas(page, nullptr);
        HDC dc = canvas.Handle();
        const POINT bezier[] = {{0, 0}, {5, 10}, {10, 10}, {15, 0}};
        PolyBezier(dc, bezier, 4);
        // The forms that start at the current position take one point less, hence the three points
        // from the second on.
        PolyBezierTo(dc, bezier + 1, 3);
        PolylineTo(dc, bezier, 2);
        const DWORD counts[] = {2, 2};
        PolyPolyline(dc, bezier, counts, 2);
        const BYTE types[] = {PT_MOVETO, PT_LINETO | PT_CLOSEFIGURE};
        PolyDraw(dc, bezier, types, 2);
        SetArcDirection(dc, AD_CLOCKWISE);
        Arc(dc, 0, 0, 20, 20, 20, 10, 0, 10);
        ArcTo(dc, 0, 0, 20, 20, 20, 10, 0, 10);
        Chord(dc, 0, 0, 20, 20, 20, 10, 0, 10);
        Pie(dc, 0, 0, 20, 20, 20, 10, 0, 10);
        AngleArc(dc, 10, 10, 5, 45, 180);
        RoundRect(dc, 0, 0, 30, 20, 6, 4);
        SetMiterLimit(dc, 4, nullptr);
        BeginPath(dc);
        MoveToEx(dc, 1, 1, nullptr);
        LineTo(dc, 9, 1);
        CloseFigure(dc);
        EndPath(dc);
        StrokeAndFillPath(dc);
        BeginPath(dc);
        Rectangle(dc, 0, 0, 5, 5);
        EndPath(dc);
        SelectClipPath(dc, RGN_AND);
        const XFORM turn{0, 1, -1, 0, 19, 0};
        SetWorldTransform(dc, &turn);
        const XFORM half{0.5f, 0, 0, 0.5f, 0, 0};
        ModifyWorldTransform(dc, &half, MWT_LEFTMULTIPLY);
        // MWT_IDENTITY takes no matrix, so a null pointer is valid here.
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        const RECT rects[] = {{0, 0, 10, 10}, {20, 0, 30, 10}};
        platform::SelectClipRects(*dc, rects, RGN_OR, false);
        // An empty list with RGN_COPY resets the clip, and that has to survive the file just as a
        // list with rectangles does.
        platform::SelectClipRects(*dc, {}, RGN_COPY, false);
        ExcludeClipRect(dc, 1, 2, 3, 4);
        OffsetClipRgn(dc, 5, 6);
        const TRIVERTEX vertices[] = {{0, 0, 0xFF00, 0, 0, 0}, {10, 10, 0, 0, 0xFF00, 0}};
        const GRADIENT_RECT mesh{0, 1};
        GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    }
    TMetafile loaded;
    qvtest::LoadMetafile(loaded, qvtest::SaveMetafile(page));
    // The page's own records are the expectation, so a call added above is covered without a list
    // to keep in step.
    EXPECT_EQ(platform::DescribeRecords(loaded), platform::DescribeRecords(page));
}

} // namespace
