/*
 * Splits a script's bytes into inputs, then feeds them one by one to a small state machine that
 * collects polylines, the PLINEGEN value and faults. A fault does not stop the run, so one call
 * reports everything refused, each with its input's position counted from 1. The state left by one
 * input decides how the next is read.
 */
#include "tests/common/cad_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tv::test {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The whole string must be consumed, so "5x" is refused. strtod uses the C locale's decimal point:
// under a decimal comma, "1.5" stops at the dot and fails.
bool number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// "x,y" as one point.
bool point(const std::string& input, std::pair<double, double>& p) {
    const std::size_t comma = input.find(',');
    if (comma == std::string::npos || input.find(',', comma + 1) != std::string::npos) return false;
    return number(input.substr(0, comma), p.first) && number(input.substr(comma + 1), p.second);
}

}  // namespace

CadScriptRun run_cad_script(const std::string& bytes) {
    // The inputs: each blank and each line end (LF, CR LF) ends one.
    std::vector<std::string> inputs;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (c == ' ' || c == '\n') {
            // Empty inputs are kept because they carry meaning: "PLINE 0,0 5,0", then two line
            // ends, gives a fourth, empty input that closes the polyline.
            inputs.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) inputs.push_back(current);

    CadScriptRun run;
    enum class State { Command, PlinegenValue, PlineStart, PlineNext } state = State::Command;
    std::string last_command;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const std::string& in = inputs[k];
        const std::string where = "input " + std::to_string(k + 1) + " \"" + in + "\"";
        switch (state) {
            case State::Command: {
                const std::string command = in.empty() ? last_command : upper(in);
                if (command.empty()) break;  // Enter with no command before: nothing
                if (command == "PLINEGEN") {
                    state = State::PlinegenValue;
                } else if (command == "PLINE") {
                    state = State::PlineStart;
                    // Added before any point is read, so a PLINE ended at once leaves an empty
                    // polyline in the result.
                    run.polylines.emplace_back();
                } else {
                    run.faults.push_back(where + ": unknown command");
                    break;
                }
                // One Enter too many after a polyline lands here: it starts PLINE again and is
                // reported.
                if (in.empty()) run.faults.push_back(where + ": an Enter repeats " + command);
                last_command = command;
                break;
            }
            case State::PlinegenValue:
                if (in == "0" || in == "1") run.plinegen = in[0] - '0';
                else run.faults.push_back(where + ": PLINEGEN takes 0 or 1");
                state = State::Command;
                break;
            case State::PlineStart:
            case State::PlineNext: {
                if (in.empty()) {
                    if (state == State::PlineStart) run.faults.push_back(where + ": PLINE without a start point");
                    state = State::Command;
                    break;
                }
                std::pair<double, double> p;
                if (!point(in, p)) {
                    run.faults.push_back(where + ": not a point");
                    // The state stays as it was, so the next input is still read as a point: "1,
                    // 2" gives two faults, not one.
                    break;
                }
                run.polylines.back().push_back(p);
                state = State::PlineNext;
                break;
            }
        }
    }
    if (state != State::Command) run.faults.push_back("the script ends inside a command");
    return run;
}

}  // namespace tv::test
