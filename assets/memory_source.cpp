// The memory source: the whole resource is the only buffer; past its end lies an end-of-image
// marker, so a cut stream reads as one that ends there.
#include "assets/memory_source.h"

#include <algorithm>

namespace {

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    // Only reached once the decoder has used up every byte of the resource.
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) {
        return;
    }
    // A marker whose length runs past the data is skipped only as far as the data goes.
    jpeg_source_mgr* source = cinfo->src;
    const std::size_t skipped = std::min(static_cast<std::size_t>(count), source->bytes_in_buffer);
    source->next_input_byte += skipped;
    source->bytes_in_buffer -= skipped;
}

void termSource(j_decompress_ptr) {}

}  // namespace

void installMemorySource(j_decompress_ptr cinfo, const ResourceBlock& block) {
    if (cinfo->src == nullptr) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    }
    jpeg_source_mgr* source = cinfo->src;
    source->init_source = initSource;
    source->fill_input_buffer = fillInputBuffer;
    source->skip_input_data = skipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = termSource;
    source->next_input_byte = block.data;
    source->bytes_in_buffer = block.size;
}
