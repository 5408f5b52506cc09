#pragma once

#include <array>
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

/// The fields in the order of the command-line words that fill them, word 1 first.
inline constexpr std::array<std::u16string TParamWejProg::*, 8> kFieldsInWordOrder = {
    &TParamWejProg::KodOperacji, &TParamWejProg::NazwaBazy,   &TParamWejProg::Host,
    &TParamWejProg::Login,       &TParamWejProg::haslo,       &TParamWejProg::PlikCsvSrc,
    &TParamWejProg::plikCsvDest, &TParamWejProg::cNumerPaczki};

/// The word of the command line that fills `field`.
constexpr size_t WordOf(std::u16string TParamWejProg::*field) {
  for (size_t i = 0; i < kFieldsInWordOrder.size(); ++i) {
    if (kFieldsInWordOrder[i] == field) return i + 1;
  }
  return 0;
}

/// The word of the command line that holds the password.
inline constexpr size_t kPasswordWord = WordOf(&TParamWejProg::haslo);

/// The one parameter record, alive for the whole process.
extern TParamWejProg ParamWejProg;

/// Empties the record, then fills fields 1 to 8 from words 1 to 8 (word 0 is the
/// program's name); a ninth and later words are neither read nor kept.
void FillProgramParameters(TParamWejProg& params, const std::vector<std::u16string>& words);
