/*
 * Holds the process-wide parameter record and fills it from command-line words.
 */
#include "app/unit1.h"

TParamWejProg ParamWejProg;

void FillProgramParameters(TParamWejProg& params, const std::vector<std::u16string>& words) {
  // Clearing first keeps values of an earlier, longer list from surviving.
  for (auto field : kFieldsInWordOrder) (params.*field).clear();
  for (size_t i = 1; i < words.size() && i <= kFieldsInWordOrder.size(); ++i) {
    params.*kFieldsInWordOrder[i - 1] = words[i];
  }
}
