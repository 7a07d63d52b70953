// Speed of the wire codec beside OpenSSL's: the request envelope of a 64 B,
// 256 B and 4 KiB line both ways (into a reused buffer and into a new one),
// Base64 alone both ways, and MD5. Compare the bytes/s of each pair in one run;
// every rate counts the line's bytes. The *VsOpenSsl pairs take turns in
// short bursts, so a busy machine slows both sides alike; their counters give
// each side's GB/s and the ratio (above 1: the envelope is faster).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "game/net/VxBase64.h"
#include "game/net/VxCodec.h"
#include "game/net/VxMD5.h"

namespace {

// A request-like line: printable fields joined by "^".
std::string makeLine(size_t n) {
    // The fixed seed makes the text depend on n alone, so separate benchmarks with the same Arg,
    // such as EnvelopeEncode and OpenSslEncodeBlock, work on identical bytes.
    std::mt19937 rng(7);
    std::string line;
    while (line.size() < n) {
        if (!line.empty()) line.push_back('^');
        // A field is 3 to 22 characters long, drawn from '0' (48) to 'z' (122). That range
        // includes '^' (94), so a field can itself hold a separator.
        size_t len = 3 + rng() % 20;
        for (size_t k = 0; k < len; ++k) line.push_back(static_cast<char>('0' + rng() % 75));
    }
    // The loop ends only after a whole field, so the text can overshoot n by up to 22 characters.
    // Cutting it here gives exactly the length that the byte counts rely on.
    line.resize(n);
    return line;
}

// Seeded like makeLine, so Md5 and OpenSslMd5 hash the same bytes at each size. Each byte keeps
// the low 8 bits of one 32-bit draw.
std::vector<uint8_t> randomBytes(size_t n) {
    std::mt19937 rng(11);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// The Base64 text of the scrambled line, as a server body would carry it.
std::string makeBody(size_t n) {
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(makeLine(n));
    // Building the string from a bare pointer copies up to the first zero byte. This depends on
    // EncodeForHttp ending its text with a zero, and it leaves that zero out of the string, so
    // body.size() is the length of the text alone.
    return std::string(reinterpret_cast<const char*>(body.data()));
}

size_t lineSize(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

void countBytes(benchmark::State& state) {
    // Call this after the timing loop, when iterations() holds the final count. The decoders use
    // it too: they count the bytes of the line, not of the longer Base64 text they read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void EnvelopeEncode(benchmark::State& state) {
    const std::string line = makeLine(lineSize(state));
    // Declared outside the loop, so the storage grown in the first pass can serve the later ones;
    // EnvelopeEncodeNew shows the cost without that.
    std::vector<uint8_t> body;
    for (auto _ : state) {
        VxCodec::EncodeForHttp(line, body);
        // Passing the pointer out makes the buffer visible to the optimizer's outside world, and
        // ClobberMemory then counts as a read of it. Both are needed, or the compiler could drop
        // the stores into the buffer.
        benchmark::DoNotOptimize(body.data());
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

void EnvelopeDecode(benchmark::State& state) {
    const std::string body = makeBody(lineSize(state));
    std::string line;
    for (auto _ : state) {
        // The returned value is kept alive here, while the decoded text lands in the line that all
        // passes share.
        benchmark::DoNotOptimize(VxCodec::DecodeForHttp(body, line));
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

void EnvelopeEncodeNew(benchmark::State& state) {
    const std::string line = makeLine(lineSize(state));
    // The returned vector is a temporary that dies within the pass, so its allocation and release
    // are part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(VxCodec::EncodeForHttp(line));
    countBytes(state);
}

void EnvelopeDecodeNew(benchmark::State& state) {
    const std::string body = makeBody(lineSize(state));
    for (auto _ : state) benchmark::DoNotOptimize(VxCodec::DecodeForHttp(body));
    countBytes(state);
}

void Base64Encode(benchmark::State& state) {
    const std::string line = makeLine(lineSize(state));
    const auto* data = reinterpret_cast<const uint8_t*>(line.data());
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Takes the same line as EnvelopeEncode but skips the scrambling, so the gap between the
        // two rates shows what the envelope adds to plain Base64.
        VxBase64::VxBase64Encode(data, line.size(), out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

// OpenSSL's Base64 on the same line and into a buffer made once.
void OpenSslEncodeBlock(benchmark::State& state) {
    const std::string line = makeLine(lineSize(state));
    const auto* data = reinterpret_cast<const uint8_t*>(line.data());
    // EVP_EncodeBlock is given no buffer size. It writes 4 characters for each started group of 3
    // bytes and then a zero, so a 64-byte line needs 22 * 4 + 1 = 89 bytes here.
    std::vector<uint8_t> out(VxBase64::encodedBufferSize(line.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), data, static_cast<int>(line.size())));
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

void Base64Decode(benchmark::State& state) {
    const std::string body = makeBody(lineSize(state));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // The result is the scrambled bytes, not the line; only DecodeForHttp goes on to the
        // readable text.
        benchmark::DoNotOptimize(VxBase64::VxBase64Decode(body.data(), body.size(), out));
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

// The body without its zero tail, which EVP_DecodeBlock would refuse.
void OpenSslDecodeBlock(benchmark::State& state) {
    const std::string body = makeBody(lineSize(state));
    // EVP_DecodeBlock writes 3 bytes for every 4 characters and counts padding as zero bytes, so
    // 88 characters fill 66 bytes even when only 64 carry data. The buffer must have room for the
    // padded size.
    std::vector<uint8_t> out(VxBase64::decodedBufferSize(body.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_DecodeBlock(
            out.data(), reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size())));
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

// Runs a burst of each side in every pass and times the two apart with its own clock. The time
// that the framework reports for a pass covers both sides together, so only the counters set below
// can tell them apart.
template <typename Ours, typename Theirs>
void turnByTurn(benchmark::State& state, Ours ours, Theirs theirs) {
    using Clock = std::chrono::steady_clock;
    // One pair of clock reads is shared by 32 calls, which keeps the cost of reading the clock
    // small beside short calls.
    constexpr int kBurst = 32;
    Clock::duration oursTime{}, theirsTime{};
    int64_t calls = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < kBurst; ++k) {
            ours();
            benchmark::ClobberMemory();
        }
        const auto middle = Clock::now();
        for (int k = 0; k < kBurst; ++k) {
            theirs();
            benchmark::ClobberMemory();
        }
        oursTime += middle - start;
        // The clock is read before this sum is stored, but after the line above, so that one
        // addition is charged to the second side.
        theirsTime += Clock::now() - middle;
        // Counts the calls of one side. Both sides make the same number, so one byte total serves
        // both rates: 10 passes give 320 calls each, or 1,310,720 bytes for a 4096-byte line.
        calls += kBurst;
    }
    const double bytes = static_cast<double>(calls) * static_cast<double>(state.range(0));
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["envelope_GBps"] = bytes / seconds(oursTime) / 1e9;
    state.counters["openssl_GBps"] = bytes / seconds(theirsTime) / 1e9;
    // The byte total cancels out, which leaves time against time: 3 ms for OpenSSL and 2 ms for
    // the envelope give 1.5.
    state.counters["ratio"] = seconds(theirsTime) / seconds(oursTime);
}

void EncodeVsOpenSsl(benchmark::State& state) {
    const std::string line = makeLine(lineSize(state));
    const auto* data = reinterpret_cast<const uint8_t*>(line.data());
    std::vector<uint8_t> body;
    // Each side writes to its own buffer but reads the same line, and both buffers outlive the
    // bursts because the lambdas hold them by reference.
    std::vector<uint8_t> out(VxBase64::encodedBufferSize(line.size()));
    turnByTurn(
        state, [&] { benchmark::DoNotOptimize(VxCodec::EncodeForHttp(line, body)); },
        [&] { benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), data, static_cast<int>(line.size()))); });
}

void DecodeVsOpenSsl(benchmark::State& state) {
    const std::string body = makeBody(lineSize(state));
    const auto* text = reinterpret_cast<const unsigned char*>(body.data());
    std::string line;
    std::vector<uint8_t> out(VxBase64::decodedBufferSize(body.size()));
    // The two sides do unequal work: ours goes on to the readable line, while OpenSSL stops at the
    // scrambled bytes.
    turnByTurn(
        state, [&] { benchmark::DoNotOptimize(VxCodec::DecodeForHttp(body, line)); },
        [&] { benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), text, static_cast<int>(body.size()))); });
}

void Md5(benchmark::State& state) {
    const std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
    uint8_t out[16];
    for (auto _ : state) {
        VxMD5::getMD5(out, data.data(), data.size());
        // Marks the whole 16-byte digest as used, so the hashing cannot be removed as dead code.
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void OpenSslMd5(benchmark::State& state) {
    const std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
    uint8_t out[16];
    for (auto _ : state) {
        MD5(data.data(), data.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

// Each Arg registers a separate run and reaches the function as state.range(0), here the length of
// the line.
BENCHMARK(EnvelopeEncode)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(EnvelopeEncodeNew)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(Base64Encode)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(OpenSslEncodeBlock)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(EnvelopeDecode)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(EnvelopeDecodeNew)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(Base64Decode)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(OpenSslDecodeBlock)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(EncodeVsOpenSsl)->Arg(64)->Arg(256)->Arg(4096);
BENCHMARK(DecodeVsOpenSsl)->Arg(64)->Arg(256)->Arg(4096);
// For the hashes the argument is the size of the message, up to 1 << 20 = 1,048,576 bytes.
BENCHMARK(Md5)->Arg(4096)->Arg(8192)->Arg(1 << 20);
BENCHMARK(OpenSslMd5)->Arg(4096)->Arg(8192)->Arg(1 << 20);
