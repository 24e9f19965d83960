// The font files the game draws its text with, found the way the desktop finds fonts: fontconfig
// is asked for DejaVu Sans (regular and bold). What fontconfig offers in its place when DejaVu is
// not installed is taken too, so a system without it still shows text in its own sans font.
#pragma once
#include <optional>
#include <string>

namespace sky {

struct FontFiles {
    std::string regular, bold; // bold may be the regular file when there is no bold face
};

// Looked up once per process. nullopt, with the reason in `why`, when fontconfig finds no font.
const std::optional<FontFiles>& FindFontFiles(std::string* why = nullptr);

} // namespace sky
