#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// The program parameters, in the order of the command-line arguments.
struct TParamWejProg {
  std::u16string KodOperacji;   // operation code: relation or selectable procedure
  std::u16string NazwaBazy;     // database path on the server
  std::u16string Host;          // server host; empty selects the fallback profile
  std::u16string Login;         // database user name
  std::u16string haslo;         // database password
  std::u16string PlikCsvSrc;    // scratch file for the Cyrillic recovery
  std::u16string plikCsvDest;   // label data file
  std::u16string cNumerPaczki;  // package number as text
};

/// The word of the command line that holds the password (`haslo`).
inline constexpr size_t kPasswordWord = 5;

/// The one parameter record, alive for the whole process.
extern TParamWejProg ParamWejProg;

/// Empties the record, then fills fields 1 to 8 from words 1 to 8 (word 0 is the
/// program's name); a ninth and later words are neither read nor kept.
void FillProgramParameters(TParamWejProg& params, const std::vector<std::u16string>& words);
