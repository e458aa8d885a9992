// Small JPEG streams for the mask tests, made with libjpeg on the spot, and helpers to take
// streams apart: the embedded masks' bytes and the offsets of their markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

#include "app/platform/win32_api.h"

using Bytes = std::vector<unsigned char>;

// A `width` × `height` JPEG with `components` components (1 grey, 3 colour, 4 CMYK) of a smooth
// pattern, baseline with a restart marker every MCU row, or progressive.
inline Bytes encodeTestJpeg(int width, int height, int components, bool progressive = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);  // a broken fixture ends the test process loudly
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 3 ? JCS_RGB : JCS_CMYK);
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    cinfo.restart_in_rows = 1;
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                row[static_cast<std::size_t>(x) * components + c] =
                    static_cast<JSAMPLE>((x * 255 / width + y * 255 / height + c * 80) / 2 % 256);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// A copy of an embedded resource's bytes; empty when there is no such resource.
inline Bytes embeddedBytes(const char* name) {
    HRSRC resource = FindResourceA(nullptr, name, RT_RCDATA);
    if (resource == nullptr) {
        return {};
    }
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, resource)));
    return Bytes(data, data + SizeofResource(nullptr, resource));
}

// The offset of the first marker `code` (the byte after 0xFF) at or after `from`; size() if none.
inline std::size_t findMarker(const Bytes& bytes, unsigned char code, std::size_t from = 0) {
    for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == code) {
            return i;
        }
    }
    return bytes.size();
}
