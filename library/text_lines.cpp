#include "library/text_lines.h"

#include <algorithm>
#include <new>

namespace tv {

namespace {
constexpr int kChunk = 1 << 16;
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
        buffer_.resize(old + kChunk);
    } catch (const std::bad_alloc&) {
        error_ = true;
        return false;
    }
    const int shortfall = IREDFIL(handle_, buffer_.data() + old, kChunk);
    if (shortfall > kChunk) {
        buffer_.resize(old);
        error_ = true;
        return false;
    }
    buffer_.resize(old + static_cast<std::size_t>(kChunk - shortfall));
    if (shortfall > 0) eof_ = true;
    return buffer_.size() > old;
}

TextLineReader::Result TextLineReader::next(std::string& line) {
    for (;;) {
        const std::size_t lf = buffer_.find('\n', pos_);
        if (lf != std::string::npos) {
            line.assign(buffer_, pos_, lf - pos_);
            pos_ = lf + 1;
            break;
        }
        if (!fill()) {
            if (error_) return Result::Error;
            if (pos_ >= buffer_.size()) return Result::End;
            line.assign(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            break;
        }
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kTextLineChars) line.resize(kTextLineChars);
    return Result::Line;
}

bool TextLineReader::rewind() {
    buffer_.clear();
    base_ = 0;
    pos_ = 0;
    eof_ = false;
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
