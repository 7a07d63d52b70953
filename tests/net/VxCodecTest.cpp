// Scrambling and the request envelope.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "game/net/CodecSettings.h"
#include "game/net/VxBase64.h"
#include "game/net/VxCodec.h"

namespace {

// Checks the scrambling alone, then the envelope that EncodeForHttp and DecodeForHttp put around
// it. A line is cut at its first zero byte, scrambled with key type 3 and written as Base64 with a
// zero tail; decoding takes the steps backwards. Encode subtracts a key character from each byte
// and Decode adds it, modulo 256, so the two undo each other in either order. Environment
// variables can replace the keys, so the golden test first makes sure that none is set.
bool keysOverridden() {
    for (const char* v : {"OSTREVALE_KEY_1", "OSTREVALE_KEY_2", "OSTREVALE_KEY_3"}) {
        // Presence alone counts: a variable whose text resolveKey would turn down is reported too.
        if (std::getenv(v) != nullptr) return true;
    }
    return false;
}

TEST(VxCodec, ScrambleRoundTripsForEveryKeyType) {
    std::mt19937 rng(99);
    std::vector<uint8_t> data(1000);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    for (int type = 1; type <= 3; ++type) {
        std::vector<uint8_t> scrambled(data.size()), back(data.size());
        // The result matches the key length, not the 1000 bytes processed; an unknown key type
        // gives 0 instead.
        EXPECT_EQ(VxCodec::Encode(data.data(), scrambled.data(), data.size(), type), 40);
        EXPECT_NE(scrambled, data);
        EXPECT_EQ(VxCodec::Decode(scrambled.data(), back.data(), back.size(), type), 40);
        EXPECT_EQ(back, data) << "key type " << type;
        EXPECT_EQ(VxCodec::Decode(VxCodec::Encode(data, type), type), data);
        // Built from a range, so random zero bytes stay in the text and the string forms have to
        // carry them through.
        const std::string text(data.begin(), data.end());
        EXPECT_EQ(VxCodec::Encode(text, type), std::string(scrambled.begin(), scrambled.end()));
        EXPECT_EQ(VxCodec::Decode(VxCodec::Encode(text, type), type), text);
    }
}

TEST(VxCodec, ByteIUsesKeyCharacterIModulo40) {
    for (int type = 1; type <= 3; ++type) {
        const std::string& key = CodecSettings::key(type);
        // Zeros lay the key bare: adding yields k itself and subtracting 256 - k, so 65 comes back
        // as 191. As 173 is no multiple of 40, the last pass breaks off at key position 12.
        std::vector<uint8_t> zeros(173, 0);
        std::vector<uint8_t> plus = VxCodec::Decode(zeros, type);
        std::vector<uint8_t> minus = VxCodec::Encode(zeros, type);
        for (size_t i = 0; i < zeros.size(); ++i) {
            auto k = static_cast<uint8_t>(key[i % 40]);
            EXPECT_EQ(plus[i], k) << i;
            EXPECT_EQ(minus[i], static_cast<uint8_t>(256 - k)) << i;
        }
    }
}

TEST(VxCodec, WorksInPlaceAndWrapsModulo256) {
    // 0xFF passes 255 as soon as a key character is added, so it must wrap and return. Input and
    // output are the same memory in both calls.
    std::vector<uint8_t> data = {0x00, 0xFF, 0x80, 0x01};
    std::vector<uint8_t> copy = data;
    VxCodec::Decode(data.data(), data.data(), data.size(), 2);
    VxCodec::Encode(data.data(), data.data(), data.size(), 2);
    EXPECT_EQ(data, copy);
}

TEST(VxCodec, UnknownKeyTypeChangesNothing) {
    // The nines would reveal any write: an unknown key type must leave the output as it was.
    std::vector<uint8_t> in = {1, 2, 3}, out = {9, 9, 9};
    EXPECT_EQ(VxCodec::Encode(in.data(), out.data(), in.size(), 0), 0);
    EXPECT_EQ(VxCodec::Decode(in.data(), out.data(), in.size(), 4), 0);
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_TRUE(VxCodec::Encode(in, 7).empty());
}

TEST(VxCodec, GoldenRequestEnvelope) {
    // Stops the test at once, since with another key the comparisons below would fail though the
    // codec had not changed.
    ASSERT_FALSE(keysOverridden()) << "the golden envelope is written with the default keys: unset OSTREVALE_KEY_1…3";
    const std::string line =
        "army@example.org^pass1234^Ostrevale^7^119-7-20240501093000-04211^119^1500^320^3";
    const std::string text =
        "8B42VsoZCy/1IvUvCvYoNusLGgtBDL3o/"
        "+7+Ej1M+BzvNDv53yvO28jZAAq85MUCuOe5+wzA6f+9y+bIAg285inB4NgnC8jWviYJzdgr0A==";
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(line);
    ASSERT_EQ(body.size(), 109u);  // 79 bytes scrambled: 108 characters and one zero byte
    EXPECT_EQ(std::string(body.begin(), body.begin() + 108), text);
    EXPECT_EQ(body[108], 0);
    EXPECT_EQ(VxCodec::DecodeForHttp(text), line);
}

TEST(VxCodec, EnvelopeRoundTripAndZeroBytes) {
    const std::string line = "0^ok^12^a b c^";
    std::vector<uint8_t> body = VxCodec::EncodeForHttp(line);
    // The whole body, zero tail included, decodes back: the text ends at its first zero.
    EXPECT_EQ(
        VxCodec::DecodeForHttp(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())),
        line);
    // Like a C text, the line to encode ends at a zero byte.
    EXPECT_EQ(VxCodec::EncodeForHttp(std::string("ab\0cd", 5)), VxCodec::EncodeForHttp("ab"));
    EXPECT_EQ(VxCodec::EncodeForHttp("").size(), 5u);
    EXPECT_EQ(VxCodec::DecodeForHttp(""), "");
    // This form returns an empty text both for an empty line and for a failed decode; the form
    // that fills a given string also returns a bool, which tells them apart.
    EXPECT_EQ(VxCodec::DecodeForHttp("Zm9vY="), "");
}

TEST(VxCodec, EnvelopeIntoReusedBuffersMatchesTheTwoStepsAtEveryLength) {
    std::mt19937 rng(5);
    std::vector<uint8_t> body;
    std::string line;
    // Lengths on both sides of the encoder's chunk, longer and shorter in turn.
    for (size_t n : {0, 1, 2, 3, 64, 479, 480, 481, 959, 960, 961, 5, 1500, 256, 4096, 7}) {
        std::string text(n, ' ');
        // Yields 1 to 255 and never 0, because a zero byte would end the line early and the rest
        // would be lost.
        for (char& c : text) c = static_cast<char>(1 + rng() % 255);
        std::vector<uint8_t> scrambled(n);
        // Scrambling and Base64 done separately give the reference for the combined call.
        VxCodec::Encode(reinterpret_cast<const uint8_t*>(text.data()), scrambled.data(), n, 3);
        std::vector<uint8_t> expected;
        VxBase64::VxBase64Encode(scrambled, expected);

        ASSERT_EQ(VxCodec::EncodeForHttp(text, body), expected.size()) << n;
        // Compares whole vectors, so when 7 bytes follow 4096 the reused body must shrink to the
        // size of the short text.
        EXPECT_EQ(body, expected) << n;
        EXPECT_EQ(VxCodec::EncodeForHttp(text), expected) << n;
        // Only a view into body, so body must stay unchanged until both decodes are done.
        const std::string_view wire(reinterpret_cast<const char*>(body.data()), body.size());
        ASSERT_TRUE(VxCodec::DecodeForHttp(wire, line)) << n;
        EXPECT_EQ(line, text) << n;
        // The text ends at its zero byte even when more of the alphabet follows.
        ASSERT_TRUE(VxCodec::DecodeForHttp(std::string(wire) + "QUJD", line)) << n;
        EXPECT_EQ(line, text) << n;
    }
    // A text that does not decode leaves the reused line empty.
    EXPECT_FALSE(VxCodec::DecodeForHttp("Zm9vY=", line));
    EXPECT_EQ(line, "");
}

}  // namespace
