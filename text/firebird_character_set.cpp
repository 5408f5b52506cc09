/*
 * Finds character sets by number and keeps one code page for each set asked for, shared by all
 * threads.
 */
#include "text/firebird_character_set.h"

#include <map>
#include <mutex>

#include "text/code_page.h"

const FirebirdCharacterSet* FindFirebirdCharacterSet(int number) {
  for (const FirebirdCharacterSet& set : FirebirdCharacterSets()) {
    if (set.number == number) return &set;
  }
  return nullptr;
}

const CodePage& SingleByteCodePage(const FirebirdCharacterSet& set) {
  // As CodePage::ForNumber: map entries never move, so the references stay valid.
  static std::mutex mutex;
  static std::map<int, CodePage> pages;
  const std::lock_guard<std::mutex> lock(mutex);
  // Builds a page only for a new number, but dereferences characters on every call, so it must not
  // be null.
  return pages.try_emplace(set.number, set.number, *set.characters).first->second;
}
