#pragma once
// The refraction window's part of the main program's print and graphics
// export: draws the window's flat-layer picture into the open hardcopy (its
// window current), then directs output back to the main window.

namespace tv {

// The refraction window is not built yet: this draws nothing, so a print or
// export chosen there gives an empty page (which the kit drops) or an empty
// picture; only the main window is selected again.
void draw_refraction_window_for_hardcopy();

}  // namespace tv
