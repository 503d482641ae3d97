// SPDX-License-Identifier: MIT
#include "platform/pdf/PdfFile_p.h"

#include "platform/pdf/PdfSyntax_p.h"

#include <cstdio>
#include <stdexcept>

namespace platform::pdf {

namespace {

// The bytes gathered before they go to the device: a page or two, never more.
constexpr std::size_t kFlushSize = 1 << 16;

} // namespace

PdfFile::PdfFile(QIODevice& device) : device_(device)
{
    buffer_.reserve(kFlushSize);
    // The binary comment tells transfer programs that the file is not text.
    Put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::Reserve()
{
    offsets_.push_back(-1);
    return int(offsets_.size());
}

void PdfFile::Start(int number)
{
    if (number < 1 || std::size_t(number) > offsets_.size() || offsets_[std::size_t(number) - 1] >= 0)
        throw std::logic_error("PDF object written twice or never reserved");
    offsets_[std::size_t(number) - 1] = offset_ + std::int64_t(buffer_.size());
    std::string head;
    AppendInteger(head, number);
    head.append(" 0 obj\n");
    Put(head);
}

void PdfFile::WriteObject(int number, std::string_view body)
{
    Start(number);
    Put(body);
    Put("\nendobj\n");
}

void PdfFile::WriteStream(int number, std::string_view dictionary, std::string_view data)
{
    Start(number);
    std::string head("<<");
    head.append(dictionary);
    head.append("/Length ");
    AppendInteger(head, std::int64_t(data.size()));
    head.append(">>\nstream\n");
    Put(head);
    Put(data);
    Put("\nendstream\nendobj\n");
}

void PdfFile::Put(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kFlushSize)
        Flush();
    if (bytes.size() >= kFlushSize) {
        if (device_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            failed_ = true;
        offset_ += std::int64_t(bytes.size());
        return;
    }
    buffer_.append(bytes);
}

void PdfFile::Flush()
{
    if (buffer_.empty())
        return;
    if (device_.write(buffer_.data(), qint64(buffer_.size())) != qint64(buffer_.size()))
        failed_ = true;
    offset_ += std::int64_t(buffer_.size());
    buffer_.clear();
}

bool PdfFile::Finish(int catalog, int info)
{
    for (const std::int64_t offset : offsets_)
        if (offset < 0)
            throw std::logic_error("PDF object reserved but never written");
    const std::int64_t xref = offset_ + std::int64_t(buffer_.size());
    std::string table("xref\n0 ");
    AppendInteger(table, std::int64_t(offsets_.size()) + 1);
    table.append("\n0000000000 65535 f \n");
    Put(table);
    // Entries go out as they are formatted: the table of a long document is not held whole.
    char entry[21];
    for (const std::int64_t offset : offsets_) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        Put(std::string_view(entry, 20));
    }
    table.assign("trailer\n<</Size ");
    AppendInteger(table, std::int64_t(offsets_.size()) + 1);
    table.append("/Root ");
    AppendReference(table, catalog);
    table.append("/Info ");
    AppendReference(table, info);
    table.append(">>\nstartxref\n");
    AppendInteger(table, xref);
    table.append("\n%%EOF\n");
    Put(table);
    Flush();
    return !failed_;
}

} // namespace platform::pdf
