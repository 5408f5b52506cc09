#include "platform/ansi_code_page.h"

#include <string>

#include "platform/settings.h"
#include "text/code_page_tables.h"
#include "text/failure.h"
#include "text/letter_case.h"
#include "text/utf.h"

namespace {

struct LanguagePage {
  const char* language;
  int page;
};

constexpr LanguagePage kLanguagePages[] = {
    {"cs", 1250}, {"hr", 1250}, {"hu", 1250}, {"pl", 1250}, {"ro", 1250}, {"sk", 1250},
    {"sl", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251}, {"be", 1251},
    {"bg", 1251}, {"mk", 1251}, {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"he", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"et", 1257}, {"lv", 1257}, {"lt", 1257},
    {"vi", 1258}, {"th", 874},
};

}  // namespace

int AnsiCodePageNumber() {
  if (auto setting = ReadSetting("ETYKIETY_ANSI_CODEPAGE")) {
    return ParseAnsiCodePageSetting(*setting);
  }
  // The system's page is taken as it is, and converted with the program's own
  // table of it: the Linux build writes the same bytes. A multi-byte page (the
  // East Asian ones, or UTF-8) has no such table.
  const int page = SystemAnsiCodePage();
  if (CodePageTable(page) == nullptr) {
    throw Failure(u"The system's ANSI code page " + FromUtf8(std::to_string(page)) +
                  u" is not a single-byte Windows code page; set ETYKIETY_ANSI_CODEPAGE to 874 or "
                  u"1250 to 1258");
  }
  return page;
}

int ParseAnsiCodePageSetting(std::string_view value) {
  int number = 0;
  bool digits = !value.empty() && value.size() <= 5;
  for (size_t i = 0; digits && i < value.size(); ++i) {
    digits = value[i] >= '0' && value[i] <= '9';
    number = number * 10 + (value[i] - '0');
  }
  if (!digits || CodePageTable(number) == nullptr) {
    throw Failure(u"ETYKIETY_ANSI_CODEPAGE=\"" + FromUtf8(value) +
                  u"\" is not a supported ANSI code page; use a single-byte Windows code "
                  u"page: 874 or 1250 to 1258");
  }
  return number;
}

int AnsiCodePageForLocale(std::string_view locale_name) {
  // language[_territory][.codeset][@modifier]
  const std::string name = LowerCaseAscii(locale_name);
  const std::string language = name.substr(0, name.find_first_of("_.@"));
  const size_t at = name.find('@');
  const std::string modifier = at == std::string::npos ? "" : name.substr(at + 1);
  // Serbian is written in both scripts; glibc's plain sr locales are Cyrillic.
  if (language == "sr") return modifier == "latin" ? 1250 : 1251;
  for (const LanguagePage& entry : kLanguagePages) {
    if (language == entry.language) return entry.page;
  }
  return 1252;
}
