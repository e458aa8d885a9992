// Lays the logo's letters out across the strip, strokes them with soft edges, and adds a glow.
#include "logo_mask.h"

#include <algorithm>
#include <cmath>

#include "stroke_font.h"

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 32;
constexpr float kLetterHeight = 16.0f;  // pixels from baseline to cap height
constexpr float kBaseline = 24.0f;      // pixel row of the baseline, rows counted downwards
constexpr float kMargin = 22.0f;        // free columns at either end
constexpr float kStretch = 1.45f;       // letters wider than tall: a broad, even strip
constexpr float kStrokeHalfWidth = 1.5f;

struct Segment {
    Vec2 a;
    Vec2 b;
};

// Every stroke segment of `text`, in pixels, spaced so that the text fills the strip.
std::vector<Segment> layOut(const char* text) {
    std::vector<Glyph> glyphs;
    float lettersWidth = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        glyphs.push_back(strokeGlyph(*c, kStretch));
        lettersWidth += glyphs.back().width * kLetterHeight;
    }
    const float gaps = static_cast<float>(std::max<std::size_t>(glyphs.size(), 2) - 1);
    const float gap = (kWidth - 2 * kMargin - lettersWidth) / gaps;
    std::vector<Segment> segments;
    float left = kMargin;
    for (const Glyph& glyph : glyphs) {
        for (const std::vector<Vec2>& stroke : glyph.strokes) {
            for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
                const Vec2 a{left + stroke[i].x * kLetterHeight, kBaseline - stroke[i].y * kLetterHeight};
                const Vec2 b{left + stroke[i + 1].x * kLetterHeight,
                             kBaseline - stroke[i + 1].y * kLetterHeight};
                segments.push_back({a, b});
            }
        }
        left += glyph.width * kLetterHeight + gap;
    }
    return segments;
}

float strokeCoverage(const std::vector<Segment>& segments, Vec2 p) {
    float nearest = 1e9f;
    for (const Segment& segment : segments) {
        nearest = std::min(nearest, segmentDistance(p, segment.a, segment.b));
    }
    return softEdge(nearest - kStrokeHalfWidth, 1.0f);
}

}  // namespace

GreyImage drawLogoMask(const char* text) {
    const std::vector<Segment> segments = layOut(text);
    GreyImage strokes(kWidth, kHeight);
    const int samples = 4;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    sum += strokeCoverage(segments, {x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples});
                }
            }
            strokes.at(x, y) = sum / (samples * samples);
        }
    }
    const GreyImage soft = gaussianBlur(strokes, 0.7f);
    const GreyImage glow = gaussianBlur(strokes, 3.0f);
    GreyImage logo(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float halo = std::min(1.0f, 0.9f * glow.at(x, y));
            const float value = 1.0f - (1.0f - soft.at(x, y)) * (1.0f - halo);
            // Fade out along the border so the strip's quad never shows an edge.
            const float border = std::min({x + 0.5f, kWidth - x - 0.5f, y + 0.5f, kHeight - y - 0.5f});
            logo.at(x, y) = value * smoothStep(0.0f, 4.0f, border);
        }
    }
    return logo;
}
