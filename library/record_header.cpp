// Tagged record headers and the container of the two binary files: the
// header writer, the whole-file writer and the one read loop.
#include "library/record_header.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "kit/kit.h"
#include "library/strings.h"

namespace {

// Sizes must agree as well as bytes, so a table key has to carry its trailing blanks to match a
// key from a file. The first match wins, and the pointer refers to the caller's table.
const tv::RecordKind* find_kind(std::span<const tv::RecordKind> kinds, std::string_view key) {
    for (const tv::RecordKind& k : kinds)
        if (k.key.size() == key.size() && std::memcmp(k.key.data(), key.data(), key.size()) == 0)
            return &k;
    return nullptr;
}

// An empty function means the caller wants no message; the text is then dropped.
void show(const std::function<void(std::string_view)>& box, const std::string& text) {
    if (box) box(text);
}

}  // namespace

// Writes the key and then version, item and byte count as 4-byte words, the order in which
// RecordReader::next takes them apart. The first shortfall ends the writing and is returned; 0
// means all was written.
int IRITHEAD(int handle, std::string_view key, int version, int item, int n) {
    if (int s = IRITFIL(handle, key.substr(0, 8), 8)) return s;
    const std::int32_t words[3] = {version, item, n};
    for (const std::int32_t& w : words)
        if (int s = JRITFIL(handle, &w, 4)) return s;
    return 0;
}

namespace tv {

std::string record_key(std::string_view key) {
    std::string k(key.substr(0, 8));
    k.resize(8, ' ');
    return k;
}

std::string position_text(std::int64_t position) {
    std::string text = IFmtWriteI(position, 8);
    // A number too wide for the field comes back as asterisks. 123456789 needs nine places, so it
    // is written at its natural width instead.
    if (text.find('*') != std::string::npos) text = std::to_string(position);
    return text;
}

// ---------------------------------------------------------------- writing

ContainerWriter::ContainerWriter(std::string_view target, std::string_view signature)
    : file_(target), created_(file_.is_open()), current_key_(record_key(signature)) {
    if (created_) check(IRITFIL(file_.handle(), signature, 8));
}

// The single place where a short write is recorded. failed_ is not cleared here, and header, data
// and text refuse to write once it is set, so the shortfall and position kept are those of the
// first failure.
bool ContainerWriter::check(int shortfall) {
    if (shortfall == 0) return true;
    failed_ = true;
    fail_shortfall_ = shortfall;
    IADVFIL(file_.handle(), 0, fail_position_);
    return false;
}

bool ContainerWriter::header(std::string_view key, int version, int item, int n) {
    if (failed_ || !file_.is_open()) return false;
    // Set before writing, so that a failure in the header itself is already put down to this
    // record.
    current_key_ = record_key(key);
    return check(IRITHEAD(file_.handle(), key, version, item, n));
}

bool ContainerWriter::data(const void* bytes, int n) {
    if (failed_ || !file_.is_open()) return false;
    return check(file_write(file_.handle(), bytes, n));
}

bool ContainerWriter::text(std::string_view chars, int n) {
    if (failed_ || !file_.is_open()) return false;
    return check(IRITFIL(file_.handle(), chars, n));
}

bool ContainerWriter::record(std::string_view key, int version, int item, const void* bytes,
                             int n) {
    return header(key, version, item, n) && data(bytes, n);
}

bool ContainerWriter::finish() {
    // header() also returns false when an earlier write failed, so an incomplete file ends in
    // abandon() and is not committed.
    if (!header(kEndFileKey, 1, 0, 0)) {
        file_.abandon();
        return false;
    }
    current_key_ = std::string(kEndFileKey);
    // The end position is read before the commit, to be reported if the commit fails.
    std::int64_t end = -1;
    IADVFIL(file_.handle(), 0, end);
    if (file_.commit() != 0) {
        failed_ = true;
        // A shortfall of 0 together with failed_ marks a failed commit; check() records only
        // nonzero shortfalls.
        fail_shortfall_ = 0;
        fail_position_ = end;
        return false;
    }
    finished_ = true;
    return true;
}

// ---------------------------------------------------------------- reading

RecordReader::Opened RecordReader::open(std::string_view name, std::string_view signature) {
    // A reader can be used for several files in turn: the previous one is closed and its state
    // reset first. After ReadError or WrongSignature the handle stays open until close() or the
    // next open().
    close();
    last_key_ = "NOTHING ";
    head_ = RECHEAD{};
    remaining_ = 0;
    read_failed_ = false;
    skipped_records_ = 0;
    InfoError(2);  // the reason below is this open's
    handle_ = IOPNRLY(name);
    not_a_file_ = handle_ < 0 && InfoError(2) == FILE_REASON_NOT_A_FILE;
    if (handle_ < 0) return Opened::CannotOpen;
    // Kept as the limit against which next() tests each record's byte count.
    file_size_ = IOsFileSize(name);
    char sig[8];
    if (IREDFIL(handle_, sig, 8) != 0) {
        read_failed_ = true;
        return Opened::ReadError;
    }
    // The expected signature is padded to 8 characters first, so a shorter one matches a file that
    // has blanks after it.
    return record_key(signature) == std::string_view(sig, 8) ? Opened::Ok : Opened::WrongSignature;
}

void RecordReader::close() {
    if (handle_ >= 0) ICLSFIL(handle_);
    handle_ = -1;
}

std::int64_t RecordReader::position() const {
    std::int64_t at = -1;
    if (handle_ >= 0) IADVFIL(handle_, 0, at);
    return at;
}

bool RecordReader::next() {
    read_failed_ = false;
    skipped_ = false;
    remaining_ = 0;
    unsigned char image[RECHEAD_BYTES];
    // The image starts as the previous header and the bytes actually read are laid over it. If
    // only 5 bytes of a header arrive, the key shown with the read error has 5 new characters and
    // 3 old ones.
    std::memcpy(image, head_.KEY.data(), 8);
    std::memcpy(image + 8, &head_.IVERSION, 4);
    std::memcpy(image + 12, &head_.ITEM, 4);
    std::memcpy(image + 16, &head_.NBYTES, 4);
    unsigned char got_bytes[RECHEAD_BYTES];
    int missing = JREDFIL(handle_, got_bytes, RECHEAD_BYTES);
    int got = missing <= RECHEAD_BYTES ? RECHEAD_BYTES - missing : 0;
    std::memcpy(image, got_bytes, static_cast<std::size_t>(got));
    std::memcpy(head_.KEY.data(), image, 8);
    std::memcpy(&head_.IVERSION, image + 8, 4);
    std::memcpy(&head_.ITEM, image + 12, 4);
    std::memcpy(&head_.NBYTES, image + 16, 4);
    if (missing != 0) {
        read_failed_ = true;
        return false;
    }
    // The end record carries no data: its count is not tested and remaining_ stays 0.
    if (head_.key() == kEndFileKey) return true;
    // A count that is negative or reaches past the end of the file cannot be
    // the size of data that follow: refuse it before it sizes anything.
    std::int64_t at = position();
    // In a file of 1000 bytes with the position at 900, a count of 100 is accepted and 101
    // refused.
    if (head_.NBYTES < 0 || at < 0 || head_.NBYTES > file_size_ - at) {
        read_failed_ = true;
        return false;
    }
    remaining_ = head_.NBYTES;
    return true;
}

bool RecordReader::data(void* target, std::int64_t size) {
    auto* out = static_cast<unsigned char*>(target);
    // Reads no further than the record's end. If the record holds fewer than size bytes, the rest
    // of target is left untouched and the result is still true, so callers that need the full size
    // must compare it with what remains.
    std::int64_t take = std::min(remaining_, std::max<std::int64_t>(size, 0));
    while (take > 0) {
        // file_read takes an int count, hence the pieces: 1.5 * 2^30 bytes are read as 2^30 and
        // then 2^29.
        int chunk = static_cast<int>(std::min<std::int64_t>(take, 1 << 30));
        int missing = file_read(handle_, out, chunk);
        if (missing != 0) {
            read_failed_ = true;
            return false;
        }
        out += chunk;
        take -= chunk;
        remaining_ -= chunk;
    }
    return true;
}

bool RecordReader::skip_rest() {
    // Nothing left is a success, so calling this after a record was read in full or already
    // skipped does no harm.
    if (remaining_ <= 0) return true;
    std::int64_t at = -1;
    if (IADVFIL(handle_, remaining_, at) != 0) {
        read_failed_ = true;
        return false;
    }
    remaining_ = 0;
    return true;
}

bool RecordReader::skip_new_version(const ContainerMessages& texts) {
    skipped_ = true;
    ++skipped_records_;
    show(texts.message, std::string(texts.new_version) + std::string(key()));
    return skip_rest();
}

bool RecordReader::skip_unknown_key(const ContainerMessages& texts) {
    skipped_ = true;
    ++skipped_records_;
    // Cleaned in a copy for display; the header keeps the key as read.
    std::string shown(key());
    NCHRCK(shown, 8);
    show(texts.warning, std::string(texts.unknown_key) + shown +
                            std::string(texts.unknown_key_last) + last_read_key());
    return skip_rest();
}

void RecordReader::show_read_error(const ContainerMessages& texts) const {
    show(texts.message, std::string(texts.read_error) + position_text(position()) +
                            std::string(texts.read_error_key) + std::string(key()));
}

ContainerEnd read_records(RecordReader& reader, std::span<const RecordKind> kinds,
                          const ContainerMessages& texts) {
    // Shows the message while the reader still stands at the point of failure, then gives the
    // result to return.
    auto read_error = [&] {
        reader.show_read_error(texts);
        return ContainerEnd::ReadError;
    };
    for (;;) {
        if (!reader.next()) return read_error();
        std::string_view key = reader.key();
        if (key == kEndFileKey) return ContainerEnd::Complete;
        const RecordKind* kind = find_kind(kinds, key);
        if (!kind) {
            if (!reader.skip_unknown_key(texts)) return read_error();
            continue;
        }
        if (kind->version != kAnyVersion && reader.header().IVERSION != kind->version) {
            if (!reader.skip_new_version(texts)) return read_error();
            continue;
        }
        // next() cleared the failure flag, so a set flag belongs to this record. A read routine
        // that returns false without it ends the loop as Stopped, with no message from here.
        if (!kind->read(reader)) return reader.read_failed() ? read_error() : ContainerEnd::Stopped;
        // Bytes the read routine left unread are passed over, so that next() starts on a header.
        if (!reader.skip_rest()) return read_error();
        // The skipping branches above continue the loop, so a set flag here comes from the read
        // routine itself. Such a record does not count as the last one read, which the unknown-key
        // warning names.
        if (!reader.skipped()) reader.set_last_read_key(key);
    }
}

}  // namespace tv
