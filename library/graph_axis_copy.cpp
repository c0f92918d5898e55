// Axis copies between axis records.
#include "library/graph_axis_copy.h"

namespace {

// The fields of one axis of a record.
struct AxisFields {
    float *orig, *len, *start, *step, *off, *scale;
    int *n, *kdec;
    bool* log;
};

AxisFields x_axis(AXISREC& a) {
    return {&a.XORIG, &a.XLEN, &a.XSTART, &a.XSTEP, &a.XOFF, &a.XSCALE, &a.NX, &a.KXDEC, &a.LXLOG};
}
AxisFields y_axis(AXISREC& a) {
    return {&a.YORIG, &a.YLEN, &a.YSTART, &a.YSTEP, &a.YOFF, &a.YSCALE, &a.NY, &a.KYDEC, &a.LYLOG};
}

// Copies field by field; the callers pass a copy of the source record, so
// that a record may be copied onto itself.
void copy_axis(const AxisFields& to, const AxisFields& from) {
    *to.orig = *from.orig;
    *to.len = *from.len;
    *to.start = *from.start;
    *to.step = *from.step;
    *to.off = *from.off;
    *to.scale = *from.scale;
    *to.n = *from.n;
    *to.kdec = *from.kdec;
    *to.log = *from.log;
}

}  // namespace

void COPYXAXIS(AXISREC& a, const AXISREC& b) {
    AXISREC src = b;
    copy_axis(x_axis(a), x_axis(src));
}

void COPYYAXIS(AXISREC& a, const AXISREC& b) {
    AXISREC src = b;
    copy_axis(y_axis(a), y_axis(src));
    a.YRES1 = src.YRES1;
    a.YRES2 = src.YRES2;
}

void COPYXAXISY(AXISREC& a, const AXISREC& b) {
    AXISREC src = b;
    copy_axis(x_axis(a), y_axis(src));
}

void COPYYAXISX(AXISREC& a, const AXISREC& b) {
    AXISREC src = b;
    copy_axis(y_axis(a), x_axis(src));
}
