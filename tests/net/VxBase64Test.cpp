// Base64 of the wire format: texts, exact buffer sizes and the decoding rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "game/net/VxBase64.h"

namespace {

// Checks the encoder and decoder against fixed tables, random round trips and a slow reference
// encoder. Both fill a vector given by the caller, size it from the input length alone and leave
// zero bytes behind the result. The vector's size is therefore not the length of the content:
// encoding returns the whole buffer size, decoding the number of real bytes. A decode that fails
// returns 0 and an empty vector.
std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

struct EncodeCase {
    std::string input;
    std::string text;
    // Counts the zero tail too and follows (n / 3 + 1) * 4 + 1 with whole-number division: 2 bytes
    // give 5, and 3 bytes give 9 although their text has only 4 characters.
    size_t bufferSize;
};

TEST(VxBase64, EncodesIntoZeroFilledBufferOfTheWireSize) {
    const EncodeCase cases[] = {
        {"", "", 5},        {"f", "Zg==", 5},        {"fo", "Zm8=", 5},        {"ab", "YWI=", 5},
        {"abc", "YWJj", 9}, {"foob", "Zm9vYg==", 9}, {"fooba", "Zm9vYmE=", 9}, {"foobar", "Zm9vYmFy", 13},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buf;
        size_t size = VxBase64::VxBase64Encode(bytesOf(c.input), buf);
        EXPECT_EQ(size, c.bufferSize) << c.input;
        ASSERT_EQ(buf.size(), c.bufferSize) << c.input;
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<long>(c.text.size())), c.text);
        for (size_t k = c.text.size(); k < buf.size(); ++k) EXPECT_EQ(buf[k], 0) << c.input << " byte " << k;
    }
}

TEST(VxBase64, ZeroTailIsFiveBytesForWholeGroupsAndOneOtherwise) {
    for (size_t n = 0; n < 40; ++n) {
        std::vector<uint8_t> buf;
        VxBase64::VxBase64Encode(std::vector<uint8_t>(n, 0xA5), buf);
        // Base64 text contains no zero byte, so reading it as a C string stops at the tail: 3
        // bytes leave 9 - 4 = 5, and 4 bytes leave 9 - 8 = 1.
        size_t text = std::string(reinterpret_cast<const char*>(buf.data())).size();
        EXPECT_EQ(buf.size() - text, n % 3 == 0 ? 5u : 1u) << n;
    }
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::string bytes;
};

TEST(VxBase64, DecodingRules) {
    // Padding decides whether a partial group counts: Zm8= gives fo, but a final Ym without = is
    // dropped. Skipped characters do not break up a group. The explicit length 9 keeps the zero
    // byte inside its text.
    const DecodeCase cases[] = {
        {"whole groups", "Zm9vYmFy", "foobar"},
        {"two characters before =", "Zg==", "f"},
        {"three characters before =", "Zm8=", "fo"},
        {"incomplete group without = is dropped", "Zm9vYm", "foo"},
        {"single trailing character without = is dropped", "Zm9vY", "foo"},
        {"stops at the first =", "Zm8=Zm9v", "fo"},
        {"= right after a whole group", "YWJj=", "abc"},
        {"foreign characters are skipped", "Z m\n9*v\r\nY-m!F~y", "foobar"},
        {"zero bytes are skipped", std::string("Zm9v\0YmFy", 9), "foobar"},
        {"empty", "", ""},
        {"only foreign characters", "!!##  \n", ""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buf;
        size_t n = VxBase64::VxBase64Decode(c.text, buf);
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<long>(n)), c.bytes) << c.name;
        // Skipped characters count towards the buffer size, so only n tells how many bytes are
        // real.
        EXPECT_EQ(buf.size(), VxBase64::decodedBufferSize(c.text.size())) << c.name;
        for (size_t k = n; k < buf.size(); ++k) EXPECT_EQ(buf[k], 0) << c.name;
    }
}

TEST(VxBase64, SingleCharacterBeforePaddingIsAnError) {
    // One character carries six bits, too few for a byte. The whole text then fails: Zm9vY= does
    // not even return the foo of its first group.
    for (std::string text : {"Z=", "Zm9vY=", "Zm9vY==", "Zm9v Y ="}) {
        // Starts filled, so the check below shows that a failure clears old content.
        std::vector<uint8_t> buf(3, 7);
        EXPECT_EQ(VxBase64::VxBase64Decode(text, buf), 0u) << text;
        EXPECT_TRUE(buf.empty()) << text;
    }
}

TEST(VxBase64, RoundTripsRandomBytesOfEveryLength) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (size_t n = 0; n < 300; ++n) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> text;
        VxBase64::VxBase64Encode(data, text);
        std::vector<uint8_t> back;
        // The zero tail is passed in as well and must not change the decoded length.
        size_t len = VxBase64::VxBase64Decode(reinterpret_cast<const char*>(text.data()), text.size(), back);
        ASSERT_EQ(len, n);
        // back can be longer than data, so the comparison covers the length of data only.
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin())) << n;
    }
}

// Six bits at a time, the plain way: what every fast path must agree with.
std::string referenceText(const std::vector<uint8_t>& data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < data.size(); i += 3) {
        const size_t have = std::min<size_t>(3, data.size() - i);
        uint32_t v = 0;
        // Missing bytes enter as zeros, which keeps v at 24 bits and the shifts below the same for
        // a short group.
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < have ? data[i + k] : 0);
        // One byte needs two characters and two bytes need three, hence k <= have. For f, v is
        // 0x660000: the indexes 25 and 32 give Z and g, then two = follow.
        for (size_t k = 0; k < 4; ++k) text += k <= have ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

TEST(VxBase64, EncodingAgreesWithTheBitByBitTextAtEveryLength) {
    std::mt19937 rng(77);
    std::vector<uint8_t> text;  // reused, as a caller's buffer is
    for (size_t n = 0; n < 300; ++n) {
        std::vector<uint8_t> data(n);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        const std::string expected = referenceText(data);
        ASSERT_EQ(VxBase64::VxBase64Encode(data, text), VxBase64::encodedBufferSize(n));
        ASSERT_EQ(std::string(text.begin(), text.begin() + static_cast<long>(expected.size())), expected) << n;
        EXPECT_TRUE(std::all_of(text.begin() + static_cast<long>(expected.size()), text.end(),
                                [](uint8_t b) { return b == 0; }))
            << n;
    }
}

}  // namespace
