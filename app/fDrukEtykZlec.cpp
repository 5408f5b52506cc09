#include "app/fDrukEtykZlec.h"

#include <utility>

TfmDrukEtykZlec* fmDrukEtykZlec = nullptr;

TfmDrukEtykZlec::TfmDrukEtykZlec(UserInterface& ui, std::u16string application_title)
    : ui_(ui), application_title_(std::move(application_title)) {}

TfmDrukEtykZlec::~TfmDrukEtykZlec() = default;

void TfmDrukEtykZlec::FormShow() {
  // The job sequence is not built yet: a shown window has nothing to run.
  job_completed_ = true;
  ui_.CloseMainWindow();
}

void TfmDrukEtykZlec::BitBtn1Click() { ui_.CloseMainWindow(); }
