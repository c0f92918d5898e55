#pragma once
// GRMPARMS: the parameters of the automatic GRM interpretation. One instance
// lives for the whole run. The settings file keeps fields 1-12 in its
// "[GRM Parameters]" section; fields 13-15 (the kind of velocity analysis
// and the X-Y value per layer) live for the run only and are stored nowhere.
//
// Each kept field is declared once, beside it (tv::Setting, library/setting.h):
// its key, form and start value, and the range the parameters dialog brings
// it into before it shows it (tv::normalise_grm_parms, over for_each_kept).
// A start value may lie outside its range: the fields the main program does
// not set start at zero, which the settings file writes as it stands, and
// the dialog shows such a field with its replacement (MINTI starts at 0 and
// is offered as 4).

#include <vector>

#include "library/setting.h"

struct GRMPARMS {
    // 1  largest fit error of a direct-arrival segment, ms
    static constexpr auto kDAFIT = tv::real_setting("DAFIT=", 10, 6, 4.5f).replaced_outside(0.1f, 100.0f, 5.5f);
    float DAFIT = kDAFIT.start;
    // 2  largest fit error of a velocity-analysis segment, ms
    static constexpr auto kVAFIT = tv::real_setting("VAFIT=", 10, 6, 4.5f).replaced_outside(0.1f, 100.0f, 5.5f);
    float VAFIT = kVAFIT.start;
    // 3  time each graph of the segments used stays on screen, ms
    static constexpr auto kPLOTTIME = tv::real_setting("PLOTTIME=", 10, 6, 250.0f);
    float PLOTTIME = kPLOTTIME.start;
    // 4  fewest points of a direct-arrival segment
    static constexpr auto kMINDA = tv::integer_setting("MINDA=", 2, 3).replaced_outside(1, 100, 3);
    int MINDA = kMINDA.start;
    // 5  fewest points of a velocity-analysis segment
    static constexpr auto kMINVA = tv::integer_setting("MINVA=", 2, 8).replaced_outside(3, 100, 8);
    int MINVA = kMINVA.start;
    // 6  duplicate points: 1 combine and shift, 2 combine and average
    static constexpr auto kISHIFT = tv::integer_setting("ISHIFT=", 2, 0).replaced_outside(1, 2, 2);
    int ISHIFT = kISHIFT.start;
    // 7  wait for the user's confirmation
    static constexpr auto kLWAIT = tv::logical_setting("LWAIT=", false);
    bool LWAIT = kLWAIT.start;
    // 8  display graphs of the segments used
    static constexpr auto kLPLOT = tv::logical_setting("LPLOT=", true);
    bool LPLOT = kLPLOT.start;
    // 9  ignore segments whose velocity exceeds VELMAX
    static constexpr auto kLIGNV = tv::logical_setting("LIGNV=", false);
    bool LIGNV = kLIGNV.start;
    // 10 largest fit error of a time-intercept segment, ms
    static constexpr auto kTIFIT = tv::real_setting("TIFIT=", 10, 6, 0.0f).replaced_outside(0.1f, 100.0f, 5.5f);
    float TIFIT = kTIFIT.start;
    // 11 velocity ceiling, in the spread's unit per second
    static constexpr auto kVELMAX =
        tv::real_setting("VELMAX=", 10, 1, 0.0f).replaced_outside(100.0f, 500000.0f, 15000.0f);
    float VELMAX = kVELMAX.start;
    // 12 fewest points of a time-intercept segment
    static constexpr auto kMINTI = tv::integer_setting("MINTI=", 2, 0).replaced_outside(2, 100, 4);
    int MINTI = kMINTI.start;

    // Calls visit(declaration, field) for each kept field, 1 to 12: the one
    // list of them that a routine over every kept field walks
    // (tv::normalise_grm_parms).
    template <class Visit>
    void for_each_kept(Visit&& visit) {
        visit(kDAFIT, DAFIT);
        visit(kVAFIT, VAFIT);
        visit(kPLOTTIME, PLOTTIME);
        visit(kMINDA, MINDA);
        visit(kMINVA, MINVA);
        visit(kISHIFT, ISHIFT);
        visit(kLWAIT, LWAIT);
        visit(kLPLOT, LPLOT);
        visit(kLIGNV, LIGNV);
        visit(kTIFIT, TIFIT);
        visit(kVELMAX, VELMAX);
        visit(kMINTI, MINTI);
    }

    int IVATYPE = 0;             // 13 1 full GRM, 2 partial (constant X-Y), 3 optimum X-Y, 4 time-delay
    int NXY = 0;                 // 14 number of values in XYLAYER
    std::vector<float> XYLAYER;  // 15 constant X-Y of each layer (element i-1 for layer i)
};

// The run's instance, with the start values above until the settings file is read.
extern GRMPARMS grm_parms;
