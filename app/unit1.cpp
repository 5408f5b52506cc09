#include "app/unit1.h"

#include <array>

TParamWejProg ParamWejProg;

void FillProgramParameters(TParamWejProg& params, const std::vector<std::u16string>& words) {
  const std::array<std::u16string*, 8> fields = {
      &params.KodOperacji, &params.NazwaBazy,  &params.Host,        &params.Login,
      &params.haslo,       &params.PlikCsvSrc, &params.plikCsvDest, &params.cNumerPaczki};
  for (auto* field : fields) field->clear();
  for (size_t i = 1; i < words.size() && i <= fields.size(); ++i) *fields[i - 1] = words[i];
}
