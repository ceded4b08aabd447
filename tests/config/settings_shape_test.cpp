// SPDX-License-Identifier: MIT
// The check before parsing: what no settings file needs is refused with the
// line; everything a settings file may hold passes, whatever its strings
// and comments contain.
#include "config/settings_shape.h"

#include <gtest/gtest.h>

#include <string>

#include "config/settings_file.h"

namespace drillsmith {
namespace {

TEST(SettingsShape, WhatASettingsFileMayHoldPasses) {
  const char* const kDocuments[] = {
      "",
      "credit_line = \"Made in Room 4\"\nprice = \"$5\"\n",
      "print_command = [\"lp\", \"-d\", \"classroom\"]\n",
      "print_command = [\n  \"lp\",  # the queue\n  \"-o\", \"media=a4\",\n]\n",
      // Dots and brackets inside strings and comments are text.
      "advert = \"a.b.c.d.e.f.g [[[[[[ {{{{{{\"\n",
      "advert = 'a.b.c.d.e.f.g [[[[[[ {{{{{{'\n",
      "# a.b.c.d.e.f [[[[[[[[ {{{{{{{{\nprice = \"$5\"\n",
      "payee = \"a \\\" b.c.d.e.f.g [[[[[\"\n",
      "advert = \"\"\"\nline.one.two.three.four.five\n[[[[[[[[\n\"\"\"\n",
      "advert = '''\n[[[[[[ x.y.z.w.v.u\n'''\n",
      "advert = \"\"\"ends in quotes\"\"\"\"\"\nprice = \"$5\"\n",
      "\"a.b.c.d.e.f\" = \"x\"\n",  // one quoted part
      // Numbers and times have dots of their own.
      "a = 1.5\nb = [1.5, 2.5, 3.5, 4.5, 5.5]\nc = 1979-05-27T07:32:00.999\n",
      // Within the limits.
      "a.b.c.d = \"x\"\n[w.x.y.z]\n[[p.q.r.s]]\n",
      "a = [[[[\"x\"]]]]\nb = {c = {d = [\"e\"]}}\n",
      "t = {a.b.c.d = 1, e.f.g.h = [1.5, 2.5]}\n",
      // CR LF line ends.
      "price = \"$5\"\r\npayee = \"Oak Press\"\r\n",
  };
  for (const char* document : kDocuments) {
    EXPECT_NO_THROW(CheckSettingsShape(document, "drillsmith.toml")) << document;
  }
  EXPECT_NO_THROW(CheckSettingsShape(std::string(kMaxSettingsBytes, ' '), "drillsmith.toml"));
}

TEST(SettingsShape, WhatNoSettingsFileNeedsIsRefusedWithItsLine) {
  const std::string kKey =
      "a key or table name of more than 4 dotted parts; a setting's key is "
      "one name";
  const std::string kNesting =
      "arrays or inline tables nested more than 4 deep; a setting holds at most a list of texts";
  const struct {
    std::string document;
    int line;
    std::string problem;
  } kCases[] = {
      {std::string(kMaxSettingsBytes + 1, ' '), 0,
       "file of 65537 bytes is too large for a settings file; at most 65536"},
      {"a.b.c.d.e = \"x\"\n", 1, kKey},
      {"a . b . c . d . e = \"x\"\n", 1, kKey},
      {"\"a\".'b'.\"c\".d.e = \"x\"\n", 1, kKey},
      {"price = \"$5\"\n[a.b.c.d.e]\n", 2, kKey},
      {"[[a.b.c.d.e]]\n", 1, kKey},
      {"t = {x = 1, a.b.c.d.e = 2}\n", 1, kKey},
      {"a = [[[[[\"x\"]]]]]\n", 1, kNesting},
      {"a = {b = {c = {d = {e = {f = 1}}}}}\n", 1, kNesting},
      {"a = [\n [\n  [\n   [\n    [\n", 5, kNesting},
      // Lines inside multi-line strings and comments are counted.
      {"advert = \"\"\"\n\n\"\"\"\n# note\na.b.c.d.e = 1\n", 5, kKey},
      {"advert = '''\r\n'''\r\na.b.c.d.e = 1\r\n", 3, kKey},
      {"advert = \"x\\\\\"\na.b.c.d.e = 1\n", 2, kKey},
  };
  for (const auto& c : kCases) {
    try {
      CheckSettingsShape(c.document, "drillsmith.toml");
      ADD_FAILURE() << c.document.substr(0, 80) << ": no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.line(), c.line) << c.document.substr(0, 80);
      const std::string where = c.line > 0 ? ", line " + std::to_string(c.line) : "";
      EXPECT_EQ(std::string(error.what()),
                "Bad file data: drillsmith.toml" + where + ": " + c.problem)
          << c.document.substr(0, 80);
    }
  }
}

}  // namespace
}  // namespace drillsmith
