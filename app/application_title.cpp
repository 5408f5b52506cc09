/*
 * Derives a title from a program path, narrowing a view so that only the final name is copied.
 */
#include "app/application_title.h"

#include "text/letter_case.h"

std::u16string ApplicationTitle(std::u16string_view program_file) {
  const size_t slash = program_file.find_last_of(u"/\\");
  std::u16string_view name =
      slash == std::u16string_view::npos ? program_file : program_file.substr(slash + 1);
  // Without a period, find returns npos and substr keeps the whole name.
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  for (size_t i = 1; i < title.size(); ++i) title[i] = ToLowerCase(title[i]);
  return title;
}
