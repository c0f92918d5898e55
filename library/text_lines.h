#pragma once
// Plain-text lines for every text import and text file writer: a reader that
// takes a file line by line (LF or CR LF ends a line; carriage returns at the
// end of a line are dropped, so a line holding only a CR is blank; a last line
// without its end still counts; a line is its first 256 bytes, the rest of a
// longer one is skipped), and a writer that ends every line with CR LF,
// writes through the safe writer and names the first line whose write failed.

#include <cstdint>
#include <string>
#include <string_view>

#include "library/binary_file.h"

namespace tv {

// The bytes of a line that the reader keeps.
inline constexpr std::size_t kTextLineChars = 256;

class TextLineReader {
  public:
    enum class Result { Line, End, Error };
    // Reads from an open handle (not closed by the reader).
    explicit TextLineReader(int handle) : handle_(handle) {}
    // The next line without its end, cut to kTextLineChars. End at the end
    // of the file, Error when the file cannot be read (and from then on).
    Result next(std::string& line);
    // Back to the start of the file. False when the file cannot be positioned.
    bool rewind();
    // Bytes of the file taken so far by the lines handed out, line ends
    // included (for a progress bar).
    std::int64_t consumed() const { return base_ + static_cast<std::int64_t>(pos_); }

  private:
    bool fill();
    int handle_;
    std::string buffer_;
    std::int64_t base_ = 0;  // the file offset of buffer_[0]
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool error_ = false;
};

class TextLineWriter {
  public:
    // Starts a safe write of `path` (the target stays as it was until finish()).
    explicit TextLineWriter(std::string_view path) : file_(path) {}
    bool is_open() const { return file_.is_open(); }
    CreateFailure failure() const { return file_.failure(); }
    // Appends one line and its CR LF. After a failure nothing more is written.
    void line(std::string_view text);
    // Writes what is held and renames the file over the target. 0, or -1
    // when a write or the close failed (the target is then as it was).
    int finish();
    // Lines given so far (the first is line 1).
    int lines() const { return lines_; }
    // The line whose write failed (0 while none failed).
    int failed_line() const { return failed_line_; }

  private:
    bool flush();
    SafeFile file_;
    std::string held_;
    std::int64_t held_first_line_ = 1;  // the line that held_ starts with
    int lines_ = 0;
    int failed_line_ = 0;
};

}  // namespace tv
