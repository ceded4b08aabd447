// SPDX-License-Identifier: MIT
// The journal's checksum is standard SHA-256 in lower-case hex, and the
// checksums of printer streams are those an earlier build stored in its
// journal: a record keeps reprinting only while they stay the same.
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace drillsmith {
namespace {

// Published SHA-256 test vectors, and inputs that end at the edges of the
// 64-byte block's padding (55 bytes is the longest one block holds with its
// length, 56 the shortest that needs a second block).
TEST(Sha256, GivesTheStandardDigestsInLowerCaseHex) {
  const struct {
    std::string input;
    const char* digest;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opq"
       "rsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Sha256Hex(c.input), c.digest) << "input of " << c.input.size() << " bytes";
  }
}

TEST(Sha256, TakesEveryByteValueAndStopsAtNoNul) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes += static_cast<char>(byte);
  EXPECT_EQ(Sha256Hex(all_bytes),
            "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880");
  EXPECT_EQ(Sha256Hex(std::string_view("a\0b", 3)), Sha256Hex(std::string("a") + '\0' + "b"));
  EXPECT_NE(Sha256Hex(std::string_view("a\0b", 3)), Sha256Hex("a"));
}

// tests/platform/sha256_streams/ holds the text printer streams of four
// sheets and their answer keys, as version 2.3.0 printed them (then built
// with OpenSSL's SHA-256), and here are the checksums that version stored
// for them in its journal (sheet_sha256 and key_sha256). Between them they
// hold CR LF lines, form feeds, DC2 and ESC codes and the CP437 bytes of the
// fraction bars.
TEST(Sha256, GivesTheChecksumsAnEarlierJournalStoredForItsStreams) {
  const struct {
    const char* file;
    const char* recorded;
  } kCases[] = {
      {"sheet-whole-add-923", "eda965f47d524fc6d07abdcc3ab1c8384d59c4cae03c28e11932d0768f6ec3cb"},
      {"key-whole-add-923", "229b24a89092f0bf9e6bab2776b2892b8711f65af2f2fb3d703cd9ca2686e8bf"},
      {"sheet-fraction-divide-750",
       "cf98315662638290ed9c24703f6f43df342b40fb0530c1d36e6c2b51abf0e021"},
      {"key-fraction-divide-750",
       "57439b9a69fe63d87fcadedd6888191099126a1b01411f70a7b7f569250f8b1e"},
      {"sheet-decimal-divide-554",
       "4f926d3fcee1fc0f3788601af2246849c9e245f0e8a189dd46803b95039b310f"},
      {"key-decimal-divide-554",
       "aa62d0dce51e0f88923871c93133bb1303b1271aef772d9253e62b54fdfe4383"},
      {"sheet-integer-multiply-431",
       "2b2cc92c86d80ec43dc2301f2190ba339ea0bbee947ac9947fd08844ed20e087"},
      {"key-integer-multiply-431",
       "470ea1ff59d5c19682dbf01b7324c5af0e745ddb5a374a1f8906b7ef27bbfd1b"},
  };
  for (const auto& c : kCases) {
    const std::string path =
        std::string(DRILLSMITH_TESTS_DIR) + "/platform/sha256_streams/" + c.file + ".stream";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    const std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(stream.size(), 100u) << path;
    EXPECT_EQ(Sha256Hex(stream), c.recorded) << path;
  }
}

}  // namespace
}  // namespace drillsmith
