#pragma once
// The Plot Colors dialog (253): the colour numbers of the plots, chosen by
// name from the sixteen colours of the plotter's table.

// Edits the colour members of display_flags (axes, traces, breaks, trace
// background, elevation, labels, spectrum, boreholes, rays, arcs and the ten
// shot/layer colours; not the fault colour). status 0 OK (the choices
// stored), -1 Cancel (every colour as it was). The caller redraws.
void COLORDLG(int& status);
