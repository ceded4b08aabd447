// SPDX-License-Identifier: MIT
// The checksum the sheet journal keeps of a printer stream: SHA-256, from
// the system's message-digest library (libmd), written as 64 lower-case hex
// digits.
#ifndef DRILLSMITH_PLATFORM_SHA256_H_
#define DRILLSMITH_PLATFORM_SHA256_H_

#include <string>
#include <string_view>

namespace drillsmith {

std::string Sha256Hex(std::string_view bytes);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_SHA256_H_
