// SPDX-License-Identifier: MIT
// For the tests of qvprev-view: the fixture pictures it reads (an enhanced metafile written by
// the toolkit, a Windows metafile built record by record), what the toolkit's renderer draws
// for them, and a run of the program.
#pragma once

#include <QImage>
#include <QRectF>

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

// An A4 page image (210 x 297 mm) with a frame, a red disc, a blue box and a line of text,
// saved as an enhanced metafile.
void WriteEmfFixture(const std::filesystem::path& file);
// A placeable Windows metafile of 2 x 1 inches: a red square on the left half, a blue
// triangle on the right.
void WriteWmfFixture(const std::filesystem::path& file);

// The picture in `file` played by the toolkit's renderer into `target` of a white image of
// `size` pixels.
QImage RenderFixture(const std::filesystem::path& file, QSize size, const QRectF& target);

// The share of pixels (0..1) of a whose grey value differs by more than `tolerance` from
// every pixel of b at most one pixel away, over the area both images cover.
double DifferingShare(const QImage& a, const QImage& b, int tolerance = 48);
// The share of pixels that are not white.
double InkShare(const QImage& image);

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};
// Runs `program` with `args` (60 seconds at most) in the test's environment, with the
// variables `env` ("NAME=value") added.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});

} // namespace qvtest
