#pragma once
// A CAD script read as a CAD program runs it: every blank and every line end
// ends one input (an Enter), so "1, 2" is the two inputs "1," and "2", and a
// line holding one blank is two Enters. At the command prompt an empty input
// repeats the last command. Known commands: PLINEGEN (then its value, 0 or
// 1) and PLINE (then points "x,y", one input each, until an empty input).
// Anything else where a command or a point is due is a fault, as the CAD
// program would refuse it.

#include <string>
#include <utility>
#include <vector>

namespace tv::test {

struct CadScriptRun {
    int plinegen = -1;  // the value set, -1 when never set
    std::vector<std::vector<std::pair<double, double>>> polylines;  // as drawn
    std::vector<std::string> faults;  // what the program would refuse, in order
};

CadScriptRun run_cad_script(const std::string& bytes);

}  // namespace tv::test
