#pragma once
// XYZPARMS: the output settings of the XYZ results file, chosen in the XYZ
// output dialog and read by the XYZ writer. One instance lives for the whole
// run; the switches start at the values below in every run and are kept in
// no file. Logicals are held as bool (-1 and 0 in the system's own terms).
// The way the line's easting and northing are given (tie point and
// direction, two tie points, or the coordinates carried by the topography)
// is not part of this record: it is the display flags' IAngle, which the
// settings file keeps.

struct XYZPARMS {
    bool LEASTNORTH = true;  // easting and northing columns (check box 1260)
    bool LSTATION = true;    // station column (1261)
    bool LVELOCITY = true;   // layer velocity columns (1263)
    bool LDEPTH = true;      // refractor depth columns (1265)
    bool LELEVATION = true;  // refractor elevation columns (1266)
    bool LTIMEDEPTH = true;  // refractor time-depth columns (1264)
    bool LMODEL = false;     // results from the two-dimensional model (1337), else the GRM section (1210)
};

// The run's instance.
extern XYZPARMS xyz_parms;
