#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

/// What a job is run with: the eight command-line arguments, in their order.
struct JobArguments {
  std::u16string operation;       // relation or selectable procedure of the label rows
  std::u16string database;        // database path on the server
  std::u16string host;            // server host; empty selects the fallback profile
  std::u16string user;            // database user name
  std::u16string password;        // database password
  std::u16string scratch_file;    // scratch file for the Cyrillic recovery
  std::u16string label_file;      // label data file
  std::u16string package_number;  // package number as text

  bool operator==(const JobArguments&) const = default;
};

/// The fields in the order of the command-line words that fill them, word 1 first.
inline constexpr std::array<std::u16string JobArguments::*, 8> kFieldsInWordOrder = {
    &JobArguments::operation,  &JobArguments::database,      &JobArguments::host,
    &JobArguments::user,       &JobArguments::password,      &JobArguments::scratch_file,
    &JobArguments::label_file, &JobArguments::package_number};

/// The word of the command line that fills `field`.
constexpr size_t WordOf(std::u16string JobArguments::*field) {
  for (size_t i = 0; i < kFieldsInWordOrder.size(); ++i) {
    if (kFieldsInWordOrder[i] == field) return i + 1;
  }
  return 0;
}

/// The word of the command line that holds the password.
inline constexpr size_t kPasswordWord = WordOf(&JobArguments::password);

/// Fields 1 to 8 from words 1 to 8 (word 0 is the program's name), the missing
/// ones empty; a ninth and later words are neither read nor kept.
JobArguments ParseJobArguments(const std::vector<std::u16string>& words);

/// The arguments a job connects and exports with: `given` itself, or, when
/// its host is empty, the fallback profile, a test server's database whose
/// host and password come from the settings ETYKIETY_FALLBACK_HOST and
/// ETYKIETY_FALLBACK_PASSWORD.
JobArguments ResolveFallbackProfile(JobArguments given);
