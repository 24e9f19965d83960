// How long a sound file plays, read from its headers without decoding it: PCM WAV (the desktop
// build's sounds) and Ogg Vorbis (the browser build's, a seventh of the size).
#pragma once
#include <optional>
#include <string>

namespace sky {
// Seconds of an Ogg Vorbis file: its last page's sample position over the stream's rate. nullopt
// when the file is missing, not Ogg Vorbis, or holds no finished page.
std::optional<float> OggVorbisSeconds(const std::string& file);
// WAV or Ogg Vorbis, told apart by the file's first bytes; nullopt for anything else.
std::optional<float> SoundSeconds(const std::string& file);
} // namespace sky
