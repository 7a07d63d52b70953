// A tiny additive synthesiser (plucked strings, flute, drums, noise) and the
// lame runner.
#include "artgen/SoundArt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace artgen {
namespace {

// Generates the sound samples in memory and has an external encoder turn them into MP3. The small
// generators (pluck, flute, drum, noiseSweep) return float buffers at kRate; music() adds them
// into a circular buffer of fixed length, while effect() mixes them into a buffer that grows. Both
// finish in toPcm(), which scales to a common peak, so gains matter relative to one another.
// Random choices come from Noise objects seeded by track, beat or effect number, so the same
// number gives the same samples. encodeAll() then writes WAV files, runs the encoders as child
// processes and reads their output back.
constexpr float kPi = 3.14159265f;
constexpr float kRate = static_cast<float>(SoundArt::kRate);

// A deterministic noise source (xorshift), so every build makes the same bytes.
class Noise {
public:
    // The + 1 matters for seed 0, which the first drum beat of a battle track uses: xorshift
    // started from state 0 would stay at 0 and give no noise.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 16 bits map to the range from -1 up to just below 1: 0 gives -1, 32768 gives 0
        // and 65535 gives about 0.99997.
        return static_cast<float>(state_ & 0xFFFF) / 32768.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 Hz.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Adds into a circular buffer so a loop's tails wrap to its start.
void addLooped(std::vector<float>& buf, size_t at, const std::vector<float>& sound, float gain) {
    // The modulo applies to at + i, so a start beyond the end wraps as well. The buffer must not
    // be empty.
    for (size_t i = 0; i < sound.size(); ++i) buf[(at + i) % buf.size()] += sound[i] * gain;
}

// Sums six harmonics. Harmonic h starts at brightness^(h-1)/h and decays at rate 2.2 + 1.3h, so
// the upper ones die first (3.5 for h = 1, 10 for h = 6) and the tone darkens as a string's does.
// The t * 400 ramp is a 2.5 ms attack that avoids a click at the start.
std::vector<float> pluck(float hz, float seconds, float brightness) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        float v = 0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(2 * kPi * hz * h * t) * std::pow(brightness, static_cast<float>(h - 1)) / h *
                 std::exp(-t * (2.2f + h * 1.3f));
        out[i] = v * std::min(1.0f, t * 400);
    }
    return out;
}

std::vector<float> flute(float hz, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        // Rises over 1/12 s and falls over the last 1/6 s, so the note begins and ends near zero.
        const float env = std::min(1.0f, t * 12) * std::min(1.0f, (seconds - t) * 6);
        const float vib = 1 + 0.004f * std::sin(2 * kPi * 5.5f * t);
        out[i] = env * (std::sin(2 * kPi * hz * vib * t) + 0.25f * std::sin(4 * kPi * hz * vib * t));
    }
    return out;
}

std::vector<float> drum(float pitch, float seconds, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    Noise noise(seed);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate;
        // The phase is summed sample by sample because the pitch changes: it starts at 2.5 times
        // the given pitch and drops quickly towards it, 137.5 Hz to 55 Hz for the low battle drum.
        phase += 2 * kPi * (pitch * (1 + 1.5f * std::exp(-t * 30))) / kRate;
        out[i] = std::sin(phase) * std::exp(-t * 9) + 0.25f * noise.next() * std::exp(-t * 60);
    }
    return out;
}

std::vector<float> noiseSweep(float seconds, float lowpass0, float lowpass1, float decay, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    Noise noise(seed);
    float y = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = i / kRate, f = lowpass0 + (lowpass1 - lowpass0) * (t / seconds);
        // Coefficient of a one-pole low-pass filter. At 1 the noise passes unfiltered, which
        // happens from about 3509 Hz upwards; the clamp keeps the filter from overshooting beyond
        // that.
        const float k = std::clamp(2 * kPi * f / kRate, 0.0f, 1.0f);
        y += k * (noise.next() - y);
        out[i] = y * std::exp(-t * decay) * std::min(1.0f, t * 200);
    }
    return out;
}

std::vector<int16_t> toPcm(const std::vector<float>& buf, float level) {
    // The small floor keeps an all-zero buffer from dividing by zero below.
    float peak = 1e-6f;
    for (float v : buf) peak = std::max(peak, std::abs(v));
    std::vector<int16_t> out(buf.size());
    // The loudest sample lands on level * 32000, so 0.8 gives 25600, inside the 16-bit range.
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i] / peak * level, -1.0f, 1.0f) * 32000.0f));
    return out;
}

}  // namespace

std::vector<int16_t> SoundArt::music(int track) {
    // Track 0 is calm and major; the battle tracks are minor, faster and drummed.
    const bool battle = track != 0;
    // Track 0 lasts 32 beats at 96 bpm, which is 20 s; track 1 lasts 44 beats at 138 bpm, about
    // 19.1 s. The beat counts must stay multiples of four, since the loop below works in whole
    // bars.
    const float bpm = battle ? 132.0f + 6.0f * track : 96.0f;
    const int beats = battle ? 44 : 32;
    const float beat = 60.0f / bpm;
    const int rootNote = battle ? 50 + (track * 5) % 12 : 55;
    static const int major[5] = {0, 2, 4, 7, 9}, minor[5] = {0, 3, 5, 7, 10};
    const int* scale = battle ? minor : major;
    std::vector<float> buf(static_cast<size_t>(beats * beat * kRate), 0.0f);
    // The tune depends on the order of draws from this one source: adding or dropping a draw
    // changes the notes that follow it.
    Noise choice(static_cast<uint32_t>(track * 7919 + 17));

    // Melody: a walk on the scale in phrases of eight half-beats, the second
    // phrase of each pair answering the first.
    std::vector<int> phrase(8);
    int degree = 5;
    for (int bar = 0; bar < beats / 4; ++bar) {
        // Even bars draw a new phrase and odd bars reuse it. A battle track has 11 bars, so its
        // last phrase gets no answer before the loop restarts.
        if (bar % 2 == 0) {
            for (int& d : phrase) {
                // The draw rounds to a step between -2 and 2, and the clamp keeps the melody
                // within 12 degrees, a little over two octaves of a five-note scale.
                degree = std::clamp(degree + static_cast<int>(std::lround(choice.next() * 2.2f)), 0, 11);
                d = degree;
            }
        }
        for (int step = 0; step < 8; ++step) {
            // An answering bar rests on its last half-beat. The calm track also drops its fourth
            // and eighth half-beats in about 35% of the draws.
            const bool rest = (bar % 2 == 1 && step == 7) || (!battle && step % 4 == 3 && choice.next() > 0.3f);
            if (rest) continue;
            int d = phrase[step];
            if (bar % 2 == 1 && step >= 5) d = std::max(0, d - (step - 4));  // the answer falls home
            // Five degrees make an octave: on track 0, degree 7 is one octave plus scale[2], so 55
            // + 12 + 12 + 4 = 83.
            const int note = rootNote + 12 + 12 * (d / 5) + scale[d % 5];
            const size_t at = static_cast<size_t>((bar * 4 + step * 0.5f) * beat * kRate);
            addLooped(buf, at, battle ? pluck(midiToHz(note), beat * 1.5f, 0.55f) : pluck(midiToHz(note), beat * 2.5f, 0.45f),
                      0.32f);
        }
        // Bass and, in battle, drums.
        const int bass = rootNote - 12 + scale[(bar * 3) % 5 == 4 ? 3 : ((bar % 4) == 2 ? 3 : 0)];
        // The bass holds one note for nearly the whole bar: scale[3], seven semitones above the
        // root, in bars 2, 3, 6, 8 and 10, and the root in the others.
        addLooped(buf, static_cast<size_t>(bar * 4 * beat * kRate), flute(midiToHz(bass), beat * 3.8f), battle ? 0.18f : 0.22f);
        if (!battle && bar % 2 == 0) {
            const int high = rootNote + 24 + scale[(bar / 2) % 5];
            addLooped(buf, static_cast<size_t>((bar * 4 + 1) * beat * kRate), flute(midiToHz(high), beat * 2.5f), 0.08f);
        }
        if (battle) {
            for (int b = 0; b < 4; ++b) {
                const size_t at = static_cast<size_t>((bar * 4 + b) * beat * kRate);
                addLooped(buf, at, drum(b % 2 == 0 ? 55.0f : 80.0f, beat * 0.9f, static_cast<uint32_t>(bar * 4 + b)),
                          b % 2 == 0 ? 0.5f : 0.3f);
                // Even tracks get a light off-beat hit after all four beats, odd tracks just after
                // the last one.
                if (track % 2 == 0 || b == 3)
                    addLooped(buf, at + static_cast<size_t>(beat * 0.5f * kRate),
                              drum(140.0f, beat * 0.3f, static_cast<uint32_t>(bar * 9 + b)), 0.16f);
            }
        }
    }
    return toPcm(buf, 0.8f);
}

std::vector<int16_t> SoundArt::effect(int number) {
    const uint32_t seed = static_cast<uint32_t>(number * 131 + 7);
    std::vector<float> buf;
    // Unlike addLooped(), this extends the buffer to fit the sound, so an effect lasts until its
    // latest part ends.
    auto mixIn = [&](const std::vector<float>& s, float gain, float delay) {
        const size_t at = static_cast<size_t>(delay * kRate);
        if (buf.size() < at + s.size()) buf.resize(at + s.size(), 0.0f);
        for (size_t i = 0; i < s.size(); ++i) buf[at + i] += s[i] * gain;
    };
    if (number >= 1 && number <= 6) {
        // Strikes by troop kind: a swish, then the blow.
        mixIn(noiseSweep(0.22f, 600.0f + number * 250, 4000.0f + number * 300, 8, seed), 0.7f, 0);
        // The blow starts at 0.14 s, before the 0.22 s swish is over, and its pitch rises with the
        // number: 85 Hz for 1, 160 Hz for 6.
        mixIn(drum(70.0f + number * 15, 0.3f, seed), 0.8f, 0.14f);
    } else if (number == 7) {
        // A parry: metal on metal.
        for (float partial : {1.0f, 2.76f, 5.4f, 8.9f}) mixIn(pluck(620 * partial, 0.5f, 0.1f), 0.6f / partial, 0);
        mixIn(noiseSweep(0.08f, 5000, 3000, 30, seed), 0.4f, 0);
    } else if (number >= 11 && number <= 14) {
        // From 11 to 14 the drum climbs from 50 to 104 Hz while the noise starts duller, at 3000
        // down to 1500 Hz.
        mixIn(drum(50.0f + (number - 11) * 18, 0.45f, seed), 1.0f, 0);
        mixIn(noiseSweep(0.35f, 3000.0f - (number - 11) * 500, 400, 7, seed), 0.6f, 0);
    } else if (number == 31) {
        // A heal: a rising chime.
        for (int i = 0; i < 4; ++i) mixIn(pluck(midiToHz(79.0f + std::array<int, 4>{0, 4, 7, 12}[i]), 0.6f, 0.3f), 0.5f, i * 0.08f);
    } else if (number == 32) {
        // A stratagem: a low roll and a glitter.
        mixIn(noiseSweep(0.9f, 200, 1200, 3, seed), 1.0f, 0);
        mixIn(drum(40, 0.8f, seed), 0.8f, 0);
        for (int i = 0; i < 3; ++i) mixIn(pluck(midiToHz(84.0f + i * 5), 0.4f, 0.2f), 0.25f, 0.3f + i * 0.07f);
    } else if (number == 0) {
        mixIn(pluck(midiToHz(81), 0.25f, 0.2f), 0.7f, 0);
    } else {
        // A general's cry of triumph (even numbers) or defeat (odd): a short motif.
        static const int up[4] = {0, 4, 7, 12}, down[4] = {7, 5, 3, 0};
        const bool triumph = number % 2 == 0;
        // The remainder shifts the motif's key. Number 40 gives base 67 and, being even, the
        // rising notes 67, 71, 74 and 79.
        const float base = 62.0f + static_cast<float>(number % 7);
        for (int i = 0; i < 4; ++i)
            mixIn(pluck(midiToHz(base + (triumph ? up[i] : down[i])), 0.45f, 0.5f), 0.5f, i * 0.11f);
        mixIn(drum(triumph ? 90.0f : 60.0f, 0.3f, seed), 0.4f, 0);
    }
    // A short fade so no effect ends in a click.
    for (size_t i = 0; i < std::min<size_t>(buf.size(), 200); ++i) buf[buf.size() - 1 - i] *= i / 200.0f;
    return toPcm(buf, 0.7f);
}

std::string SoundArt::encoderPath() {
    if (const char* env = std::getenv("OSTREVALE_LAME"); env != nullptr && *env != '\0') return env;
    if (access("/usr/bin/lame", X_OK) == 0) return "/usr/bin/lame";
    // Without a slash in the name, execvp() searches the PATH for it.
    return "lame";
}

std::vector<std::vector<uint8_t>> SoundArt::encodeAll(const std::vector<Sound>& sounds, const std::string& workDir,
                                                      std::string& error) {
    const std::string lame = encoderPath();
    std::vector<std::string> raws, mp3s;
    for (const Sound& s : sounds) {
        // The sound name becomes part of both paths, "mu00.mp3.wav" and "mu00.mp3", so names must
        // differ within one call.
        raws.push_back(workDir + "/" + s.name + ".wav");
        mp3s.push_back(workDir + "/" + s.name);
        // The stream closes at the end of each pass, so the WAV files are complete before the
        // first encoder starts.
        std::ofstream out(raws.back(), std::ios::binary | std::ios::trunc);
        // A plain 16-bit mono WAV header, little-endian.
        const uint32_t dataBytes = static_cast<uint32_t>(s.samples.size() * 2);
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
        auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, hence 36
        // plus the data.
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        // The format block: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes
        // per sample frame and bits per sample. A change of channels or sample width must change
        // the last four together with dataBytes.
        u32(16);
        u16(1);
        u16(1);
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        for (int16_t v : s.samples) u16(static_cast<uint16_t>(v));
        if (!out) {
            error = "cannot write " + raws.back();
            return {};
        }
    }
    // A handful of encoders at a time keeps the build quick without flooding the machine.
    const size_t parallel = 6;
    // running and order go in step: the same slot holds an encoder's process id and the index of
    // its sound.
    std::vector<pid_t> running;
    std::vector<size_t> order;
    // Counts a failed wait, death by a signal and a non-zero exit as failure. The first message is
    // kept, and the caller goes on so that the other children are still waited for.
    auto waitOne = [&](size_t slot) {
        int status = 0;
        if (waitpid(running[slot], &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (error.empty()) error = "the MP3 encoder failed on " + sounds[order[slot]].name + " (is Debian's lame installed?)";
        }
    };
    for (size_t i = 0; i < sounds.size(); ++i) {
        // With six running, waits for the oldest rather than for whichever ends first: sound 6
        // starts once sound 0 is done.
        if (running.size() == parallel) {
            waitOne(0);
            running.erase(running.begin());
            order.erase(order.begin());
        }
        std::vector<std::string> argv = {lame, "--quiet", "-m", "m", "-b", "64", raws[i], mp3s[i]};
        std::vector<char*> cargs;
        // The pointers refer into argv's strings, so argv must stay unchanged until the fork.
        for (std::string& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Returns only on failure. _exit() then ends the child without flushing the buffers it
            // shares a copy of with the parent, and waitOne() reports the 127.
            execvp(cargs[0], cargs.data());
            _exit(127);
        }
        // Leaves the loop but not the function, so encoders already started are still waited for
        // below.
        if (pid < 0) {
            error = "cannot start the MP3 encoder";
            break;
        }
        running.push_back(pid);
        order.push_back(i);
    }
    for (size_t slot = 0; slot < running.size(); ++slot) waitOne(slot);
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < sounds.size() && error.empty(); ++i) {
        std::ifstream in(mp3s[i], std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A missing output file also reads as empty, so this catches both cases.
        if (out.back().empty()) error = "the MP3 encoder wrote nothing for " + sounds[i].name;
    }
    // Runs after success and failure alike, once no encoder is using the files.
    for (size_t i = 0; i < sounds.size(); ++i) {
        std::remove(raws[i].c_str());
        std::remove(mp3s[i].c_str());
    }
    if (!error.empty()) return {};
    return out;
}

}  // namespace artgen
