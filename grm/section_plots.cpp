#include "grm/section_plots.h"

#include "grm/section.h"
#include "library/axis.h"
#include "model/layer_model.h"

void PLOTVELOCITYC(AXISREC&, const DDSECTION&) {}

void PLOTTIMEDEPTHC(AXISREC&, const DDSECTION&, const LAYERMODEL&, int&) {}

void PLOTDEPTHC(AXISREC&, const DDSECTION&, const LAYERMODEL&, int&) {}

void PLOTELEVATIONC(AXISREC&, const DDSECTION&, int&, const LAYERMODEL&) {}
