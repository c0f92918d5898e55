#pragma once
// GRMPARMS: the parameters of the automatic GRM interpretation. One instance
// lives for the whole run. The settings file keeps fields 1-12 in its
// "[GRM Parameters]" section; fields 13-15 (the kind of velocity analysis
// and the X-Y value per layer) live for the run only and are stored nowhere.

#include <vector>

struct GRMPARMS {
    float DAFIT = 4.5f;      // 1  largest fit error of a direct-arrival segment, ms ("DAFIT=")
    float VAFIT = 4.5f;      // 2  largest fit error of a velocity-analysis segment, ms ("VAFIT=")
    float PLOTTIME = 250.0f; // 3  time each graph of the segments used stays on screen, ms
    int MINDA = 3;           // 4  fewest points of a direct-arrival segment ("MINDA=")
    int MINVA = 8;           // 5  fewest points of a velocity-analysis segment ("MINVA=")
    int ISHIFT = 0;          // 6  duplicate points: 1 combine and shift, 2 combine and average
    bool LWAIT = false;      // 7  wait for the user's confirmation
    bool LPLOT = true;       // 8  display graphs of the segments used
    bool LIGNV = false;      // 9  ignore segments whose velocity exceeds VELMAX
    float TIFIT = 0.0f;      // 10 largest fit error of a time-intercept segment, ms
    float VELMAX = 0.0f;     // 11 velocity ceiling, in the spread's unit per second
    int MINTI = 0;           // 12 fewest points of a time-intercept segment
    int IVATYPE = 0;         // 13 1 full GRM, 2 partial (constant X-Y), 3 optimum X-Y, 4 time-delay
    int NXY = 0;             // 14 number of values in XYLAYER
    std::vector<float> XYLAYER;  // 15 constant X-Y of each layer (element i-1 for layer i)
};

// The run's instance, with the start values above until the settings file is read.
extern GRMPARMS grm_parms;
