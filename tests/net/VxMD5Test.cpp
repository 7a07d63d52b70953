// MD5 against the reference test suite, and incremental input.
#include <gtest/gtest.h>

#include "game/net/VxMD5.h"

namespace {

// Compares digests with known values by three routes: hexDigest over a whole span, getMD5 into a
// 16-byte array, and update calls closed by finish. toHex turns the raw bytes of the last two into
// lower-case hex, so one expected text serves them all. bytesOf copies nothing, so its text must
// outlive the span.
std::span<const uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(VxMD5, ReferenceVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(VxMD5::hexDigest(bytesOf(text)), hex) << text;
        uint8_t out[16];
        VxMD5::getMD5(out, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        EXPECT_EQ(VxMD5::toHex(out), hex);
    }
}

// Lengths around the 56- and 64-byte edges of the final block, given whole
// and in two pieces cut at several places.
TEST(VxMD5, PaddingBoundariesWholeAndPiecewise) {
    // Padding adds one marker byte and eight length bytes: 55 + 1 + 8 fills a 64-byte block
    // exactly, while 56 needs another block. 119 and 120 meet the same edge one block later.
    const std::pair<size_t, std::string> cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},  {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},  {65, "c743a45e0d2e6a95cb859adae0248435"},
        {119, "8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"}, {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& [n, hex] : cases) {
        const std::vector<uint8_t> data(n, 'a');
        EXPECT_EQ(VxMD5::hexDigest(data), hex) << n;
        // For 64 the cuts are 0, 1, 21 and 63: first an empty piece, then second pieces that must
        // complete a partly filled block.
        for (size_t cut : {size_t{0}, size_t{1}, n / 3, n - 1}) {
            // A new object for each cut, so nothing from the previous digest is carried over.
            VxMD5 md5;
            md5.update(data.data(), cut);
            md5.update(data.data() + cut, n - cut);
            EXPECT_EQ(VxMD5::toHex(md5.finish()), hex) << n << " cut at " << cut;
        }
    }
}

}  // namespace
