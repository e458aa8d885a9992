// Draws the program's two mask pictures and writes them as JPEG files:
//   mask_generator <output directory>   (the committed copies live in assets/)
#include <cstdio>
#include <string>

#include "disc_shapes.h"
#include "jpeg_writer.h"
#include "logo_mask.h"

// Exits with 2 on a wrong argument count, 1 at the first picture that cannot be written, and 0
// once both are done. The discs go first, so a failure on the logo comes after the disc picture
// was already written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const int quality = 92;

    const GreyImage discs = drawDiscMasks();
    const MaskJpegText discText{
        "Prismhollow disc masks",
        "Eight 64x64 disc masks: soft disc, ring, flower, star, gem, spiral, cross, bubble"};
    // The slash is added here, so the argument needs none: assets gives assets/discs_mask.jpg.
    const std::string discPath = directory + "/discs_mask.jpg";
    if (!writeMaskJpeg(discPath.c_str(), toSamples(discs), discs.width, discs.height, discText, quality)) {
        std::fprintf(stderr, "cannot write %s\n", discPath.c_str());
        return 1;
    }

    // Use letters strokeGlyph knows; an unknown one has no strokes and would leave just a gap.
    const GreyImage logo = drawLogoMask("PRISMHOLLOW");
    const MaskJpegText logoText{"Prismhollow logo mask", "The name PRISMHOLLOW as a soft strip"};
    const std::string logoPath = directory + "/logo_mask.jpg";
    if (!writeMaskJpeg(logoPath.c_str(), toSamples(logo), logo.width, logo.height, logoText, quality)) {
        std::fprintf(stderr, "cannot write %s\n", logoPath.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", discPath.c_str(), logoPath.c_str());
    return 0;
}
