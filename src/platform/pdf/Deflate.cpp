// SPDX-License-Identifier: MIT
#include "platform/pdf/Deflate_p.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace platform::pdf {

namespace {

// Level 6, zlib's default: the balance between speed and size that readers expect of PDFs.
constexpr int kLevel = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

libdeflate_compressor& ThreadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        throw std::bad_alloc();
    return *compressor;
}

} // namespace

std::string Deflate(std::string_view data)
{
    libdeflate_compressor& compressor = ThreadCompressor();
    std::string out(libdeflate_zlib_compress_bound(&compressor, data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(&compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        throw std::bad_alloc(); // the bound is always enough; nothing else can fail
    out.resize(size);
    return out;
}

} // namespace platform::pdf
