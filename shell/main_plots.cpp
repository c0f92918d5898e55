#include "shell/main_plots.h"

#include "library/axis.h"
#include "model/layer_model.h"
#include "storage/pick_file.h"

void PLTTVX(AXISREC&, const PICKFILE&, int& status) { status = 0; }

void PLOTBODIES(AXISREC&, LAYERMODEL&) {}

void PLOTBH(AXISREC&, const PICKFILE&, const LAYERMODEL&, bool) {}

void PLOTDIFF(AXISREC&) {}

void DRAWLABELS(int, AXISREC&) {}
