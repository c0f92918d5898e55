#pragma once
// The text of a trace reader's message as it names the file it is about,
// shared by the SEG-Y and SEG-2 reader tests, whose readers lay it out alike.

#include <string>

namespace tv::test {

// A reader's message naming its file: its heading (the first line), a blank
// line and the file, then the rest of the text after another blank line;
// `line_break` as the messages are compared ("\n" where the harness has made
// the box's breaks one character).
inline std::string of_file(const std::string& text, const std::string& file,
                           const std::string& line_break = "\r\n") {
    const std::size_t heading_end = text.find(line_break);
    std::string m = text.substr(0, heading_end) + line_break + line_break + file;
    if (heading_end != std::string::npos) m += line_break + line_break + text.substr(heading_end + line_break.size());
    return m;
}

}  // namespace tv::test
