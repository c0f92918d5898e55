#pragma once
// Values a file will hold only rounded, and the question the writer asks
// before it writes them: the first value named, with what it becomes and
// why, then how many more there are and by how much at most.

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A value a file holds only rounded: what it is ("the receiver x of trace
// 2"), the value as the program holds it, the value the file reads back as,
// its unit (" ms", or "" for a length in the record's unit) and why the file
// cannot hold it ("the trace header holds it in whole milliseconds (bytes
// 103-104)").
struct RoundedValue {
    std::string what;
    float value = 0.0f;
    float becomes = 0.0f;
    std::string unit;
    std::string why;
};

// The question, for Yes to write `file` ("the file", "the geometry file")
// with the values rounded: "The receiver x of trace 2, 12.125, will be
// written as 12.13: <why>. 3 more values will be written rounded too, by up
// to 0.005." and "Write <file> with the value rounded?" after an empty line
// (CR LF breaks). `rounded` holds at least one value.
std::string rounded_values_question(const std::vector<RoundedValue>& rounded, std::string_view file);

// The shortest text without an exponent that reads back as v ("12.125",
// "0.001", "3000000"); "nan" and "inf" as such.
std::string shortest_decimal(float v);

}  // namespace tv
