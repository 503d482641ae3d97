// SPDX-License-Identifier: MIT
// A PDF file written front to back: objects go out as they are finished, their offsets are
// kept for the cross-reference table at the end. Object numbers can be taken before the
// object is written (a page names its fonts, which are written last).
#pragma once

#include <QIODevice>

#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

class PdfFile {
public:
    // Writes the header to device, which stays the caller's.
    explicit PdfFile(QIODevice& device);

    // A new object number.
    int Reserve();
    // Writes object `number` (from Reserve) with the given body ("<< ... >>", a number...).
    void WriteObject(int number, std::string_view body);
    // Writes a stream object: dictionary entries (without << >> and /Length) and the data as
    // it is stored (already filtered).
    void WriteStream(int number, std::string_view dictionary, std::string_view data);
    // Writes the cross-reference table and the trailer; every reserved number must have been
    // written. False when the device failed at any point.
    bool Finish(int catalog, int info);
    bool Failed() const { return failed_; }

private:
    void Put(std::string_view bytes);
    void Flush();
    void Start(int number);

    QIODevice& device_;
    std::string buffer_;
    std::int64_t offset_ = 0;
    std::vector<std::int64_t> offsets_; // by number - 1; -1 until written
    bool failed_ = false;
};

} // namespace platform::pdf
