// libjpeg compression of the masks, with a recovery point that releases the compressor and the
// file on every exit.
#include "jpeg_writer.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

namespace {

// Writes a greyscale JPEG with two metadata segments built from the mask's title and description.
// writeMaskJpeg first assembles both byte strings, then sets up libjpeg, writes the markers and
// feeds in the rows. A libjpeg error does not return through the calls: writerErrorExit jumps back
// to the setjmp point, where the compressor and the file are released and false is returned.
struct WriterErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, and writerErrorExit casts that
    // pointer back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

// libjpeg requires this handler not to return, and its default one ends the process.
[[noreturn]] void writerErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<WriterErrorManager*>(cinfo->err)->recovery, 1);
}

std::string xmpPacket(const MaskJpegText& text) {
    return std::string("http://ns.adobe.com/xap/1.0/") + '\0' +
           "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
           text.title +
           "</rdf:li></rdf:Alt></dc:title>"
           "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
           text.description +
           "</rdf:li></rdf:Alt></dc:description>"
           "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='r'?>";
}

// Writes the highest byte first: 300 in two bytes becomes 0x01, 0x2C.
void appendBigEndian(std::string& out, unsigned value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A Photoshop image resource block holding one IPTC record: the caption (2:120).
std::string photoshopIptc(const MaskJpegText& text) {
    std::string iptc;
    iptc += "\x1C\x02";
    // Appended on its own because adding a string literal stops at its first zero byte.
    iptc += '\0';
    appendBigEndian(iptc, 2, 2);
    appendBigEndian(iptc, 4, 2);  // record version 4
    iptc += "\x1C\x02\x78";
    const std::string caption = text.description;
    // The length counts bytes, not characters, so a caption in UTF-8 can have a larger number here
    // than it has letters.
    appendBigEndian(iptc, static_cast<unsigned>(caption.size()), 2);
    iptc += caption;
    std::string block = std::string("Photoshop 3.0") + '\0' + "8BIM";
    appendBigEndian(block, 0x0404, 2);
    block += std::string(2, '\0');  // empty resource name, padded to even length
    appendBigEndian(block, static_cast<unsigned>(iptc.size()), 4);
    block += iptc;
    // The data is padded to an even length, but the size written above leaves the padding byte
    // out.
    if (iptc.size() % 2 != 0) {
        block += '\0';
    }
    return block;
}

void writeMarker(j_compress_ptr cinfo, int marker, const std::string& data) {
    // libjpeg rejects a marker with more than 65533 bytes of data, which ends in the error
    // handler.
    jpeg_write_marker(cinfo, marker, reinterpret_cast<const JOCTET*>(data.data()),
                      static_cast<unsigned>(data.size()));
}

}  // namespace

bool writeMaskJpeg(const char* path, const std::vector<std::uint8_t>& samples, int width, int height,
                   const MaskJpegText& text, int quality) {
    // The metadata is built before the recovery point: no object with a destructor may be live
    // across a longjmp.
    const std::string xmp = xmpPacket(text);
    const std::string iptc = photoshopIptc(text);
    jpeg_compress_struct cinfo;
    WriterErrorManager errorManager;
    // The pointer itself is volatile because it changes after setjmp; otherwise its value would be
    // indeterminate after the jump.
    std::FILE* volatile file = nullptr;
    // The error manager must be in place before the compressor is created, since creation can
    // already report an error. jpeg_std_error fills in the defaults, so the own handler is set
    // after it.
    cinfo.err = jpeg_std_error(&errorManager.pub);
    errorManager.pub.error_exit = writerErrorExit;
    if (setjmp(errorManager.recovery) != 0) {
        jpeg_destroy_compress(&cinfo);
        if (file != nullptr) {
            std::fclose(file);
        }
        return false;
    }
    jpeg_create_compress(&cinfo);
    file = std::fopen(path, "wb");
    if (file == nullptr) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that is set before, and they overwrite
    // other parameters, so the choices below come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.write_JFIF_header = TRUE;
    cinfo.write_Adobe_marker = TRUE;
    // Rounded up to whole blocks: a width of 512 gives 64, and 100 gives 13.
    cinfo.restart_interval = static_cast<unsigned>((width + 7) / 8);  // one MCU row of 8 × 8 blocks
    jpeg_start_compress(&cinfo, TRUE);
    // Extra markers are accepted only between the start of compression and the first row.
    writeMarker(&cinfo, JPEG_APP0 + 1, xmp);
    writeMarker(&cinfo, JPEG_APP0 + 13, iptc);
    // libjpeg advances next_scanline itself. The samples must hold at least width × height bytes,
    // row after row without padding.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * static_cast<std::size_t>(width));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes buffered data, so a full disk may show up only here. No libjpeg call
    // follows, so the recovery branch can't close the file a second time.
    const bool closed = std::fclose(file) == 0;
    return closed;
}
