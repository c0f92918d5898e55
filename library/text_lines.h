#pragma once
// Plain-text lines for every text import and text file writer: a reader that
// takes a file line by line, and a writer that ends every line with CR LF,
// writes through the safe writer and names the first line whose write failed.
//
// The reader: LF, CR LF and a lone CR each end a line (carriage returns just
// before an LF belong to its line end, so "a\r\r\n" is the one line "a"; a
// CR followed by anything else ends its line, so "a\r\rb" is "a", "" and
// "b"); a last line without its end still counts; a line is its first 256
// bytes, the rest of a longer one is skipped. A UTF-8 byte-order mark at the
// start is dropped, and a file of UTF-16 (told by its byte-order mark, or
// without one by its first units) is read as text, decoded to UTF-8
// (tv::TextDecoder).

#include <cstdint>
#include <string>
#include <string_view>

#include "library/binary_file.h"

namespace tv {

// The bytes of a line that the reader keeps.
inline constexpr std::size_t kTextLineChars = 256;

// Turns the bytes of a text file, fed in order, into the bytes its lines
// hold: a UTF-8 byte-order mark at the start is dropped; a file that starts
// with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian), or
// without a mark whose first 16 units are characters of the first 256 each
// beside a zero byte, is decoded to UTF-8, a unit that is no character (an
// unpaired surrogate, an odd last byte) becoming U+FFFD; any other file
// passes as it is.
class TextDecoder {
  public:
    // Appends the text of the file's next bytes to `out`; `last` when no
    // bytes follow them.
    void feed(std::string_view bytes, bool last, std::string& out);
    // Whether the file's bytes, from here on, pass as they are (known once its
    // first bytes came).
    bool passes_bytes() const { return form_ == Form::Bytes; }

  private:
    enum class Form { Unknown, Bytes, Utf16Le, Utf16Be };
    static constexpr std::size_t kUnmarkedUnits = 16;
    static Form unmarked_form(std::string_view head, bool last);
    void decode(std::string_view bytes, bool last, std::string& out);
    Form form_ = Form::Unknown;
    std::string held_;   // the file's first bytes until the mark is known
    std::string carry_;  // an odd byte cut off by the end of the bytes fed
    unsigned high_ = 0;  // a high surrogate waiting for its low half
};

// The text of the first bytes of a file as the reader takes it (the preview
// of a column dialog); `whole` when they are the whole file.
std::string decoded_text(std::string_view bytes, bool whole);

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
    // included (for a progress bar; of a decoded file, in proportion).
    std::int64_t consumed() const;
    // Whether the last line handed out had its line end: false for a last
    // line that the end of the file cut (a file cut inside its last line).
    bool line_ended() const { return ended_; }

  private:
    bool fill();
    int handle_;
    TextDecoder decoder_;
    std::string raw_;        // the bytes of the last read
    std::string buffer_;     // the text decoded and not yet handed out
    std::int64_t base_ = 0;  // the text offset of buffer_[0]
    std::size_t pos_ = 0;
    std::int64_t read_ = 0;  // bytes of the file read
    bool eof_ = false;
    bool error_ = false;
    bool ended_ = true;  // the last line handed out had its line end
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
