// SPDX-License-Identifier: MIT
#include "platform/sha256.h"

#include <nettle/sha2.h>

#include <cstdint>

namespace drillsmith {

// Hashes all the bytes in one pass with nettle and spells the digest as hex text, keeping no state
// between calls.
std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * SHA256_DIGEST_SIZE);
  for (const uint8_t byte : digest) {
    // The high half goes first, so 0x0a gives "0a", its leading zero kept.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xf];
  }
  return hex;
}

}  // namespace drillsmith
