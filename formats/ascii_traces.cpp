/*
 * Turns a shot record into a text table held one row at a time in a single string: labels and
 * positions if the options ask for them, then the samples. The label style is settled first, since
 * it decides whether a label row exists at all. Each row goes to the line writer as it is built,
 * and the result rests on the writer's finish.
 */
#include "formats/ascii_traces.h"

#include <algorithm>

#include "kit/kit.h"
#include "library/message_box.h"
#include "library/text_lines.h"

namespace tv {

namespace {

constexpr int kWidth = 15;

// Pads on the left, so "TRACE001" gets 7 blanks. Text of 15 characters or more still gets one,
// which keeps neighbouring columns apart.
std::string column(std::string_view text) {
    std::string c(kWidth > static_cast<int>(text.size()) ? kWidth - text.size() : 1, ' ');
    return c.append(text);
}

}  // namespace

AsciiTraceOptions ascii_trace_options;

void reset_ascii_trace_options() { ascii_trace_options = AsciiTraceOptions{}; }

std::string ascii_trace_label(int j, int ntrace, int style) {
    // At least three digits, more when the trace count needs them: with 1200 traces, style 2
    // labels trace 7 "TRACE0007".
    const int digits = std::max(3, static_cast<int>(std::to_string(std::max(ntrace, 1)).size()));
    std::string number = std::to_string(j);
    switch (style) {
        case 1: return "TRACE" + number;
        case 2: return "TRACE" + std::string(std::max(0, digits - static_cast<int>(number.size())), '0') + number;
        case 3: return "TRACE" + std::string(std::max(0, digits - static_cast<int>(number.size())), ' ') + number;
        default: return {};
    }
}

int write_ascii_traces(const SHOTREC& record, const AsciiTraceOptions& options, std::string_view path) {
    TextLineWriter out(path);
    if (!out.is_open()) {
        WINMSG(out.failure() == CreateFailure::ReadOnly
                   ? "File \"" + std::string(path) + "\" is Read-Only. Please change file attributes"
                   : "CANNOT OPEN FILE: " + std::string(path));
        return -1;
    }
    // Limited to what the array really holds, so a count larger than TRACES cannot index past it
    // and a negative one gives no columns.
    const int ntrace = std::min(std::max(record.NTRACE, 0), record.TRACES.cols());
    const int nsamp = std::min(std::max(record.NSAMP, 0), record.TRACES.rows());
    const int style = options.label_style >= 1 && options.label_style <= 3 ? options.label_style : 4;
    std::string line;
    if (style != 4) {
        if (options.time_column) line += column("TIME");
        for (int j = 1; j <= ntrace; ++j) line += column(ascii_trace_label(j, ntrace, style));
        out.line(line);
    }
    if (options.position_row) {
        line.clear();
        if (options.time_column) line += std::string(kWidth, ' ');
        for (int j = 1; j <= ntrace; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            const float x = k < record.GEOLOC.size() ? record.GEOLOC[k] : static_cast<float>(j);
            line += column(IFmtWriteF(x, kWidth, 4));
        }
        out.line(line);
    }
    // Row 1 carries the delay itself: delay 10 and interval 0.5 put row 3 at 11. A failed line
    // ends the loop early.
    for (int i = 1; i <= nsamp && out.failed_line() == 0; ++i) {
        line.clear();
        if (options.time_column)
            line += IFmtWriteF(double(record.DELAY) + double(i - 1) * double(record.DT), kWidth, 4);
        for (int j = 1; j <= ntrace; ++j) line += IFmtWriteE(record.TRACES(i, j), kWidth, 6, 1);
        out.line(line);
    }
    if (out.finish() != 0) {
        WINMSG("Error writing file " + std::string(path));
        return -1;
    }
    return 0;
}

}  // namespace tv
