// SPDX-License-Identifier: MIT
#include "platform/pdf/Deflate_p.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace platform::pdf {

namespace {

// Levels by measurement on long reports: on page content level 5 writes the same bytes as
// level 6 in nine tenths of the time (level 8 saves under 2 % for 40 % more time, levels below
// 5 lose over 10 %); on pictures level 5 loses 6 %, so pictures and fonts, written once a
// document, take level 6.
constexpr int kPageLevel = 5;
constexpr int kDataLevel = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

template <int Level> libdeflate_compressor& ThreadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(Level));
    if (!compressor)
        throw std::bad_alloc();
    return *compressor;
}

std::string Compress(libdeflate_compressor& compressor, std::string_view data)
{
    std::string out(libdeflate_zlib_compress_bound(&compressor, data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(&compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        throw std::bad_alloc(); // the bound is always enough; nothing else can fail
    out.resize(size);
    return out;
}

} // namespace

std::string Deflate(std::string_view data)
{
    return Compress(ThreadCompressor<kDataLevel>(), data);
}

std::string DeflatePage(std::string_view content)
{
    return Compress(ThreadCompressor<kPageLevel>(), content);
}

} // namespace platform::pdf
