/*
 * Keeps one GRM state record, built when first asked for.
 */
#include "grm/grm_state.h"

namespace tv {

namespace {
GrmState& the_state() {
    static GrmState state;
    return state;
}
}  // namespace

GrmState& grm_state() { return the_state(); }

void reset_grm_state() { the_state() = GrmState{}; }

}  // namespace tv
