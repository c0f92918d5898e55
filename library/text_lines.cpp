#include "library/text_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tv {

namespace {

constexpr int kChunk = 1 << 16;

void put_utf8(unsigned c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr unsigned kReplacement = 0xFFFD;
bool high_surrogate(unsigned u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool low_surrogate(unsigned u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

void TextDecoder::feed(std::string_view bytes, bool last, std::string& out) {
    if (form_ == Form::Unknown) {
        // The mark is told by the first three bytes; without one, UTF-16 by
        // its first units.
        held_.append(bytes);
        if (held_.size() < 3 && !last) return;
        std::string_view head = held_;
        Form form = Form::Bytes;
        if (head.starts_with("\xEF\xBB\xBF")) {
            head.remove_prefix(3);
        } else if (head.starts_with("\xFF\xFE")) {
            form = Form::Utf16Le;
            head.remove_prefix(2);
        } else if (head.starts_with("\xFE\xFF")) {
            form = Form::Utf16Be;
            head.remove_prefix(2);
        } else {
            const Form unmarked = unmarked_form(head, last);
            if (unmarked == Form::Unknown) return;
            form = unmarked;
        }
        form_ = form;
        const std::string first(head);
        std::string().swap(held_);
        feed(first, last, out);
        return;
    }
    if (form_ == Form::Bytes) {
        out.append(bytes);
        return;
    }
    decode(bytes, last, out);
}

// A file without a mark is UTF-16 when its first kUnmarkedUnits units (or
// all of a shorter file, two at least) are each a character of the first 256
// that text holds (a printable one, a tab or a line end) and a zero byte,
// the zero first (big-endian) or second (little-endian): text in a single
// byte holds no zero byte. Unknown while the bytes held do not tell yet.
TextDecoder::Form TextDecoder::unmarked_form(std::string_view head, bool last) {
    auto text_char = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x20 || u == '\t' || u == '\r' || u == '\n';
    };
    bool little = true, big = true;
    std::size_t units = 0;
    for (std::size_t i = 0; i + 1 < head.size() && units < kUnmarkedUnits && (little || big); i += 2, ++units) {
        little = little && head[i + 1] == '\0' && text_char(head[i]) && head[i] != '\0';
        big = big && head[i] == '\0' && text_char(head[i + 1]) && head[i + 1] != '\0';
    }
    if (!little && !big) return Form::Bytes;
    if (units < kUnmarkedUnits && !last) return Form::Unknown;
    if (units < 2) return Form::Bytes;
    return little ? Form::Utf16Le : Form::Utf16Be;
}

void TextDecoder::decode(std::string_view bytes, bool last, std::string& out) {
    const bool little = form_ == Form::Utf16Le;
    auto unit = [little](char a, char b) {
        const unsigned first = static_cast<unsigned char>(a),
                       second = static_cast<unsigned char>(b);
        return little ? first | second << 8 : first << 8 | second;
    };
    auto take = [this, &out](unsigned u) {
        if (high_ != 0) {
            if (low_surrogate(u)) {
                put_utf8(0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00), out);
                high_ = 0;
                return;
            }
            put_utf8(kReplacement, out);
            high_ = 0;
        }
        if (high_surrogate(u))
            high_ = u;
        else
            put_utf8(low_surrogate(u) ? kReplacement : u, out);
    };
    out.reserve(out.size() + bytes.size() / 2 + 4);
    std::size_t i = 0;
    if (!carry_.empty() && !bytes.empty()) {
        take(unit(carry_[0], bytes[0]));
        carry_.clear();
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) take(unit(bytes[i], bytes[i + 1]));
    if (i < bytes.size()) carry_.assign(1, bytes[i]);
    if (!last) return;
    if (high_ != 0) put_utf8(kReplacement, out);
    if (!carry_.empty()) put_utf8(kReplacement, out);
    high_ = 0;
    carry_.clear();
}

std::string decoded_text(std::string_view bytes, bool whole) {
    TextDecoder decoder;
    std::string text;
    decoder.feed(bytes, whole, text);
    // Fewer than three bytes of a longer file: too few to tell a mark.
    if (text.empty() && !whole) text = bytes;
    return text;
}

bool TextLineReader::fill() {
    if (eof_ || error_) return false;
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        base_ += static_cast<std::int64_t>(pos_);
        pos_ = 0;
    }
    const std::size_t old = buffer_.size();
    try {
        // Room for a chunk and a line carried over, so that short lines never
        // make the buffer grow again.
        if (buffer_.capacity() < 2 * static_cast<std::size_t>(kChunk)) buffer_.reserve(2 * kChunk);
        // Reads until text comes (the first bytes of a file may only tell
        // its mark) or the file ends. Once a file is known to pass as it is,
        // its bytes go straight into the buffer.
        while (buffer_.size() == old && !eof_) {
            const bool direct = decoder_.passes_bytes();
            char* into = nullptr;
            if (direct) {
                buffer_.resize(old + kChunk);
                into = buffer_.data() + old;
            } else {
                raw_.resize(kChunk);
                into = raw_.data();
            }
            const int shortfall = IREDFIL(handle_, into, kChunk);
            if (shortfall > kChunk) {
                buffer_.resize(old);
                error_ = true;
                return false;
            }
            const int got = kChunk - shortfall;
            read_ += got;
            if (shortfall > 0) eof_ = true;
            if (direct)
                buffer_.resize(old + static_cast<std::size_t>(got));
            else
                decoder_.feed(std::string_view(raw_.data(), static_cast<std::size_t>(got)), eof_,
                              buffer_);
        }
    } catch (const std::bad_alloc&) {
        error_ = true;
        return false;
    }
    return buffer_.size() > old;
}

TextLineReader::Result TextLineReader::next(std::string& line) {
    for (;;) {
        const char* const begin = buffer_.data() + pos_;
        const std::size_t left = buffer_.size() - pos_;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
        const std::size_t to_lf = lf ? static_cast<std::size_t>(lf - begin) : left;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', to_lf));
        if (cr) {
            // CRs just before an LF belong to its line end; a CR followed by
            // anything else, or by the end of the file, ends its line alone.
            const std::size_t at = pos_ + static_cast<std::size_t>(cr - begin);
            std::size_t after = at;
            while (after < buffer_.size() && buffer_[after] == '\r') ++after;
            if (after == buffer_.size() && !eof_) {
                if (!fill() && error_) return Result::Error;
                continue;
            }
            line.assign(buffer_, pos_, std::min(at - pos_, kTextLineChars));
            pos_ = after < buffer_.size() && buffer_[after] == '\n' ? after + 1 : at + 1;
            ended_ = true;
            return Result::Line;
        }
        if (lf) {
            line.assign(buffer_, pos_, std::min(to_lf, kTextLineChars));
            pos_ += to_lf + 1;
            ended_ = true;
            return Result::Line;
        }
        if (!fill()) {
            if (error_) return Result::Error;
            if (pos_ >= buffer_.size()) return Result::End;
            line.assign(buffer_, pos_, std::min(buffer_.size() - pos_, kTextLineChars));
            pos_ = buffer_.size();
            ended_ = false;
            return Result::Line;
        }
    }
}

std::int64_t TextLineReader::consumed() const {
    const auto at = base_ + static_cast<std::int64_t>(pos_);
    const auto text = base_ + static_cast<std::int64_t>(buffer_.size());
    if (text <= 0) return eof_ ? read_ : 0;  // a file of only a mark
    if (text == read_) return at;
    // A dropped mark or a decoded file: the file's bytes in proportion.
    return static_cast<std::int64_t>(static_cast<double>(at) / static_cast<double>(text) *
                                     static_cast<double>(read_));
}

bool TextLineReader::rewind() {
    buffer_.clear();
    decoder_ = TextDecoder();
    base_ = 0;
    pos_ = 0;
    read_ = 0;
    eof_ = false;
    ended_ = true;
    if (error_) return false;
    if (ISETFIL(handle_, 0) != 0) {
        error_ = true;
        return false;
    }
    return true;
}

bool TextLineWriter::flush() {
    if (held_.empty() || failed_line_ != 0) return failed_line_ == 0;
    const int n = static_cast<int>(held_.size());
    const int shortfall = IRITFIL(file_.handle(), held_, n);
    if (shortfall != 0) {
        // The line holding the first byte that did not reach the file.
        const std::size_t written = shortfall > n ? 0 : static_cast<std::size_t>(n - shortfall);
        const auto before = std::count(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(written), '\n');
        failed_line_ = static_cast<int>(held_first_line_ + before);
        held_.clear();
        return false;
    }
    held_first_line_ = lines_ + 1;
    held_.clear();
    return true;
}

void TextLineWriter::line(std::string_view text) {
    if (failed_line_ != 0 || !file_.is_open()) return;
    ++lines_;
    held_.append(text);
    held_.append("\r\n");
    if (held_.size() >= static_cast<std::size_t>(kChunk)) flush();
}

int TextLineWriter::finish() {
    if (!file_.is_open() && failed_line_ == 0) return -1;
    if (!flush()) {
        file_.abandon();
        return -1;
    }
    if (file_.commit() != 0) {
        failed_line_ = std::max(lines_, 1);
        return -1;
    }
    return 0;
}

}  // namespace tv
