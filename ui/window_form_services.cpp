/*
 * Builds the termination table by position, following the struct's field order.
 */
#include "ui/window_form_services.h"

#include "platform/termination.h"

WindowFormServices ProgramWindowFormServices() {
  return {&TerminationRequested, &RequestTermination};
}
