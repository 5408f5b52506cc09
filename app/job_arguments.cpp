/*
 * Turns command-line words into job arguments and, when no host was given, swaps in the fallback
 * profile. Parsing comes first and accepts short lists, since resolving decides later whether the
 * result is used.
 */
#include "app/job_arguments.h"

#include "platform/settings.h"
#include "text/utf.h"

namespace {

// The fallback profile: a test server's database, used when no host is given.
constexpr char16_t kFallbackDatabase[] = u"d:\\siec\\bazy\\a\\pondo\\test.gdb";
constexpr char16_t kFallbackUser[] = u"SYSDBA";
constexpr char16_t kFallbackOperation[] = u"TEMP_DOETZL";
constexpr char16_t kFallbackScratch[] = u"d:\\ETYKIETY.CSV";
constexpr char16_t kFallbackLabelFile[] = u"d:\\ETYKIETAx.CSV";

std::u16string SettingText(const char* name) {
  const auto value = ReadSetting(name);
  return value ? FromUtf8(*value) : std::u16string();
}

}  // namespace

JobArguments ParseJobArguments(const std::vector<std::u16string>& words) {
  JobArguments arguments;
  // Both bounds are needed: with words {program, A, B}, only operation and database are filled,
  // host stays empty, and ResolveFallbackProfile then discards A and B.
  for (size_t i = 1; i < words.size() && i <= kFieldsInWordOrder.size(); ++i) {
    arguments.*kFieldsInWordOrder[i - 1] = words[i];
  }
  return arguments;
}

JobArguments ResolveFallbackProfile(JobArguments given) {
  // A given host returns the arguments unchanged, even when other fields are empty.
  if (!given.host.empty()) return given;
  // Every field is replaced: the test is on the host alone.
  return JobArguments{
      .operation = kFallbackOperation,
      .database = kFallbackDatabase,
      .host = SettingText("ETYKIETY_FALLBACK_HOST"),
      .user = kFallbackUser,
      .password = SettingText("ETYKIETY_FALLBACK_PASSWORD"),
      .scratch_file = kFallbackScratch,
      .label_file = kFallbackLabelFile,
      .package_number = u"",
  };
}
