// PNG files, read and written with libpng's simplified interface. Every image of the game is a
// PNG; a general image library would bring TIFF, JPEG and WebP decoders (and their libraries) into
// every process for nothing. Internal to platform/.
#pragma once
#include <string>

struct SDL_Surface;

namespace sky {

// The image as a new RGBA32 surface (8 bits a channel, straight alpha), whatever the file's own
// pixel format; nullptr and the reason in `error` when the file is missing, not a PNG, damaged or
// larger than kMaxPngSide on a side.
SDL_Surface* ReadPngSurface(const std::string& path, std::string& error);
// Writes `width` x `height` RGBA pixels, rows `pitch` bytes apart, as a compressed PNG; false and
// the reason in `error` when it cannot.
bool WritePngFile(const std::string& path, const void* rgba, int width, int height, int pitch,
                  std::string& error);

// Wider than any texture a renderer takes, and small enough that a damaged header cannot ask for
// gigabytes.
constexpr int kMaxPngSide = 16384;

} // namespace sky
