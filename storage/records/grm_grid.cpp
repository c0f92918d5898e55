/*
 * Holds the run's one GRM grid and empties it on request.
 */
#include "storage/records/grm_grid.h"

namespace tv {

GRMGRID grm_grid;

void clear_grm_grid(GRMGRID& g) {
    // Swapping with an empty vector frees the memory; clear() would keep it.
    std::vector<float>().swap(g.XGRM);
    g.ZGRM.clear();
    g.VGRM.clear();
    g.NLGRM = 0;
    g.NXGRM = 0;
}

}  // namespace tv

int NOGRM() {
    tv::clear_grm_grid(tv::grm_grid);
    return 0;
}
