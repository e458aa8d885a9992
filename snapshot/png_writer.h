// The snapshot's PNG: an 8-bit RGB image with its title, author and description. The picture is
// encoded once into memory and written to as many files as asked for it, each with its own title.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A PNG in memory without its Title: signature and IHDR, then Author, Description, the image
// data and IEND.
class EncodedPng {
public:
    EncodedPng() = default;
    ~EncodedPng();
    EncodedPng(const EncodedPng&) = delete;
    EncodedPng& operator=(const EncodedPng&) = delete;

    // Appends; false when there is no memory for it.
    bool append(const unsigned char* bytes, std::size_t count);
    const unsigned char* data() const { return bytes; }
    std::size_t size() const { return used; }

private:
    unsigned char* bytes = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

// Encodes the `width` x `height` RGB picture in `bottomUpRgb` (rows packed, bottom row first, as
// GL reads them) into `png`, which is empty on the way in. On failure returns false with `reason`
// (empty on the way in) saying why.
bool encodeSnapshotPng(int width, int height, const unsigned char* bottomUpRgb, EncodedPng* png,
                       std::string* reason);

// Writes `png` to `file` with a tEXt chunk "Title" holding `title` right after the header, the
// order libpng itself gives the chunks. On failure returns false with the stream's error as
// `reason`. The file stays open for the caller to close.
bool writeTitledPng(std::FILE* file, const EncodedPng& png, const char* title, std::string* reason);
