/*
 * Reads and writes PNG files as 8-bit RGBA. Reading has two stages: the header comes first, so
 * that the dimensions are checked before a surface is allocated and the pixels are decoded
 * straight into it. Failures come back as nullptr or false with the reason in `error`; a returned
 * surface is the caller's to free.
 */
#include "backends/render/Png.h"

#include <SDL.h>
#include <png.h>

namespace sky {

SDL_Surface* ReadPngSurface(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    // Also makes the casts to int below lossless. A 20000x10 image is refused here, before any
    // pixel memory is requested.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide) {
        error = "the image is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels, outside 1.." + std::to_string(kMaxPngSide) + " a side";
        png_image_free(&image);
        return nullptr;
    }
    // Straight 8-bit RGBA in memory order, as SDL_PIXELFORMAT_RGBA32 lays it out.
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    // libpng counts the row stride in components, which at 8 bits a channel equals SDL's pitch in
    // bytes.
    if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool WritePngFile(const std::string& path, const void* rgba, int width, int height, int pitch,
                  std::string& error) {
    // A pitch below width * 4 would make rows overlap: 10 pixels need at least 40 bytes.
    if (width <= 0 || height <= 0 || pitch < width * 4) {
        error = "the image has no pixels";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace sky
