// The libjpeg data source that reads a JPEG stream straight from memory (an embedded resource),
// never past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

// The locked bytes of one resource for the time of one decode. The bytes belong to the module
// (or to whoever handed them in) and are never freed through this record.
struct ResourceBlock {
    std::uint32_t size;
    const unsigned char* data;
};

// Makes `block` the decompressor's one and only input buffer. The source record comes from the
// decompressor's permanent pool the first time and is reused after that, so it ends with the
// decompressor. Asked for bytes past the end, it hands over an end-of-image marker; it never
// skips past the end.
void installMemorySource(j_decompress_ptr cinfo, const ResourceBlock& block);
