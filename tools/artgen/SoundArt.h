// The sounds of the pack, made by a small synthesiser: music "mu00.mp3" (the
// base theme) and "mu01.mp3" ... "mu06.mp3" (battle tracks), loops of about
// 20 seconds on a pentatonic scale, and short effects "ef%02d.mp3". Encoding
// to MP3 is Debian's lame, run directly (no shell) on temporary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Sound {
    std::string name;  // "mu00.mp3"
    std::vector<int16_t> samples;
};

class SoundArt {
public:
    static constexpr int kRate = 22050;
    static constexpr int kMusicTracks = 7;

    static std::vector<int16_t> music(int track);
    static std::vector<int16_t> effect(int number);

    // The lame program: $OSTREVALE_LAME, else /usr/bin/lame, else the PATH.
    static std::string encoderPath();
    // Encodes every sound at once (one encoder process per sound, a few at a
    // time). workDir receives the temporary files. Empty with a reason on failure.
    static std::vector<std::vector<uint8_t>> encodeAll(const std::vector<Sound>& sounds, const std::string& workDir,
                                                       std::string& error);
};

}  // namespace artgen
