/*
 * Pins down the text of an error box: the message is taken from the deepest failure in a nested
 * chain that has one, then closed with a period where its ending calls for it.
 */
#include "app/error_message.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "text/failure.h"

namespace {

// Only an ending in a letter or digit, or the colon of "name:", gains a period here; other endings
// and the empty text stay as they are.
TEST(ErrorBoxText, PeriodRule) {
  const struct {
    std::u16string text;
    std::u16string shown;
  } cases[] = {
      {u"Table unknown", u"Table unknown."},
      {u"code 42", u"code 42."},
      {u"name:", u"name:."},
      {u"done.", u"done."},
      {u"trailing ", u"trailing "},
      {u"stop!", u"stop!"},
      {u"a,", u"a,"},
      {u"a-", u"a-"},
      {u"(x)", u"(x)"},
      {u"", u""},
      {u"\u017c\u00f3\u0142w", u"\u017c\u00f3\u0142w."},
  };
  for (const auto& c : cases) EXPECT_EQ(WithPeriod(c.text), c.shown);
}

TEST(ErrorBoxText, InnermostNonEmptyMessageOfNestedFailures) {
  auto nested = [](std::u16string outer, std::u16string inner) {
    try {
      try {
        throw Failure(std::move(inner));
      } catch (...) {
        // Must run inside the handler: it attaches the exception being handled, so `inner` becomes
        // the nested one.
        std::throw_with_nested(Failure(std::move(outer)));
      }
    } catch (...) {
      return std::current_exception();
    }
  };
  EXPECT_EQ(ErrorBoxText(nested(u"outer", u"inner")), u"inner.");
  EXPECT_EQ(ErrorBoxText(nested(u"outer", u"")), u"outer.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(std::runtime_error("plain"))), u"plain.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(std::bad_alloc())), u"Out of memory.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(42)), u"Unknown failure.");
}

}  // namespace
