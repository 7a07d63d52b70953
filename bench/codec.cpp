// Speed of the wire codec beside OpenSSL's: the request envelope of a 4 KiB
// line both ways, Base64 alone both ways, and MD5. Compare the bytes/s of each
// pair in one run.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <random>
#include <string>
#include <vector>

#include "game/net/VxBase64.h"
#include "game/net/VxCodec.h"
#include "game/net/VxMD5.h"

namespace {

constexpr size_t kLine = 4096;

// A request-like line: printable fields joined by "^".
std::string makeLine(size_t n) {
    std::mt19937 rng(7);
    std::string line;
    while (line.size() < n) {
        if (!line.empty()) line.push_back('^');
        size_t len = 3 + rng() % 20;
        for (size_t k = 0; k < len; ++k) line.push_back(static_cast<char>('0' + rng() % 75));
    }
    line.resize(n);
    return line;
}

std::vector<uint8_t> randomBytes(size_t n) {
    std::mt19937 rng(11);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// The Base64 text of the scrambled line, as a server body would carry it.
std::string makeBody() {
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(makeLine(kLine));
    return std::string(reinterpret_cast<const char*>(body.data()));
}

void EnvelopeEncode(benchmark::State& state) {
    const std::string line = makeLine(kLine);
    for (auto _ : state) benchmark::DoNotOptimize(VxCodec::EncodeForHttp(line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void EnvelopeDecode(benchmark::State& state) {
    const std::string body = makeBody();
    for (auto _ : state) benchmark::DoNotOptimize(VxCodec::DecodeForHttp(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void Base64Encode(benchmark::State& state) {
    const std::vector<uint8_t> data = randomBytes(kLine);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        VxBase64::VxBase64Encode(data.data(), data.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void OpenSslEncodeBlock(benchmark::State& state) {
    const std::vector<uint8_t> data = randomBytes(kLine);
    std::vector<uint8_t> out(VxBase64::encodedBufferSize(kLine));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void Base64Decode(benchmark::State& state) {
    const std::string body = makeBody();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VxBase64::VxBase64Decode(body.data(), body.size(), out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void OpenSslDecodeBlock(benchmark::State& state) {
    const std::string body = makeBody();
    std::vector<uint8_t> out(VxBase64::decodedBufferSize(body.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_DecodeBlock(
            out.data(), reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine));
}

void Md5(benchmark::State& state) {
    const std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
    uint8_t out[16];
    for (auto _ : state) {
        VxMD5::getMD5(out, data.data(), data.size());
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

BENCHMARK(EnvelopeEncode);
BENCHMARK(EnvelopeDecode);
BENCHMARK(Base64Encode);
BENCHMARK(OpenSslEncodeBlock);
BENCHMARK(Base64Decode);
BENCHMARK(OpenSslDecodeBlock);
BENCHMARK(Md5)->Arg(4096)->Arg(1 << 20);
BENCHMARK(OpenSslMd5)->Arg(4096)->Arg(1 << 20);
