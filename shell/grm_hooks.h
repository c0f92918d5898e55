#pragma once
// Fills the GRM routines' calls up into the shell and the dialogs
// (tv::grm_services, grm/grm_services.h). The start-up and the test fixtures
// of the GRM windows call it.

namespace tv {
void install_grm_services();
}  // namespace tv
