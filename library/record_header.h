#pragma once
// The container of the program's two binary files (the project file and the
// binary trace file): an 8-byte signature, then tagged records back to back,
// each a 20-byte header and exactly the number of data bytes the header
// announces, no padding between them; the last record is "ENDFILE " with
// version 1, item 0 and no data.
//
// Header, all integers signed 32-bit little-endian:
//   0  8  key: ASCII record name blank-padded to 8 characters, compared as all
//         8 bytes (case and blanks included)
//   8  4  layout version of the data (1 unless the file says otherwise)
//  12  4  item: shot or trace number, 0 in all other records
//  16  4  byte count n of the data that follow
//
// Record data are little-endian memory images: 4-byte integers and reals,
// 2-byte integers, 8-byte doubles, character fields as blank-padded bytes.
//
// tv::ContainerWriter writes a whole file through the safe writer, so a
// failed write leaves the previous file as it was. tv::RecordReader with
// tv::read_records is the one read loop of both files: it checks the
// signature, dispatches each record by key and version to the file's own
// reader, reads at most what the target holds and skips the rest, skips
// unknown keys and versions not accepted by their byte count, and refuses
// byte counts that are negative or reach past the end of the file.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/binary_file.h"

constexpr int RECHEAD_BYTES = 20;

// One record header as it is held in memory.
struct RECHEAD {
    std::array<char, 8> KEY{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::int32_t IVERSION = 0;
    std::int32_t ITEM = 0;
    std::int32_t NBYTES = 0;
    std::string_view key() const { return {KEY.data(), KEY.size()}; }
};

// Writes a record header: the key (blank-padded or cut to 8 bytes), then
// version, item and n. 0 when all 20 bytes were written, otherwise the
// shortfall of the first write that fell short (nothing after it is written).
// The caller writes the n data bytes next.
int IRITHEAD(int handle, std::string_view key, int version, int item, int n);

namespace tv {

// The key of the last record of every container.
inline constexpr std::string_view kEndFileKey = "ENDFILE ";

// A key as 8 bytes: cut, or padded with blanks.
std::string record_key(std::string_view key);

// A byte position as the messages show it: right-aligned in 8 characters,
// wider when it does not fit.
std::string position_text(std::int64_t position);

// ---------------------------------------------------------------- writing

// Writes one container file to a temporary file beside the target; finish()
// renames it over the target. Every call after the first failure writes
// nothing and answers false, so a writer may write all its records and test
// once; the failure's position, shortfall and record key stay available for
// the file's own message. A writer that is destroyed without finish(), or
// whose writing failed, leaves the target as it was.
class ContainerWriter {
  public:
    // Creates the temporary file and writes the signature (8 bytes).
    ContainerWriter(std::string_view target, std::string_view signature);

    // False when the file could not be created; failure_reason() says why.
    bool is_open() const { return created_; }
    CreateFailure failure_reason() const { return file_.failure(); }

    // One record: header and n data bytes (count elements of a typed array).
    bool record(std::string_view key, int version, int item, const void* data, int n);
    template <FileImage T>
    requires(!std::is_void_v<T>) bool record(std::string_view key, int version, int item,
                                             const T* data, int count) {
        return record(key, version, item, static_cast<const void*>(data),
                      count * static_cast<int>(sizeof(T)));
    }
    // A header alone, its data following in one or more data() calls.
    bool header(std::string_view key, int version, int item, int n);
    bool data(const void* bytes, int n);
    bool text(std::string_view chars, int n);

    // Writes "ENDFILE " and replaces the target. True when the target now
    // holds the whole file; false when any write, the close or the rename
    // failed (the target is then as it was).
    bool finish();
    // Stops writing; the target is left as it was.
    void abandon() { file_.abandon(); }

    bool failed() const { return failed_; }
    // After a failure: the absolute position where writing stopped, the
    // shortfall of the failing write (0 when the close or rename failed), and
    // the key of the record being written.
    std::int64_t failure_position() const { return fail_position_; }
    int failure_shortfall() const { return fail_shortfall_; }
    const std::string& failure_key() const { return current_key_; }
    int handle() const { return file_.handle(); }

  private:
    bool check(int shortfall);

    SafeFile file_;
    bool created_ = false;
    std::string current_key_;
    bool failed_ = false;
    bool finished_ = false;
    std::int64_t fail_position_ = -1;
    int fail_shortfall_ = 0;
};

// ---------------------------------------------------------------- reading

// The texts of one file kind's messages, and the boxes that show them. Each
// message is composed as: first text + position or key + second text + key.
struct ContainerMessages {
    std::string_view read_error;                    // before the byte position
    std::string_view read_error_key;                // between the position and the key
    std::string_view unknown_key;                   // before an unknown key
    std::string_view unknown_key_last;              // between it and the last key read
    std::string_view new_version;                   // before the key of a version not accepted
    std::function<void(std::string_view)> message;  // information box
    std::function<void(std::string_view)> warning;  // warning box
};

// An open container file, read record by record.
class RecordReader {
  public:
    enum class Opened { Ok, CannotOpen, ReadError, WrongSignature };

    RecordReader() = default;
    ~RecordReader() { close(); }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Opens the file for reading only (read-only files open too) and compares
    // its first 8 bytes with the signature. After CannotOpen nothing is open;
    // after the others the file stays open until close() or destruction.
    Opened open(std::string_view name, std::string_view signature);
    // After CannotOpen: the name is no regular file (a folder, a named pipe,
    // a device or a socket), which the kit refuses to open.
    bool not_a_file() const { return not_a_file_; }
    void close();
    bool is_open() const { return handle_ >= 0; }
    int handle() const { return handle_; }

    // Reads the next header. False on a short read or failure, and for a byte
    // count that is negative or larger than the rest of the file (except for
    // "ENDFILE ", whose data are never read).
    bool next();
    const RECHEAD& header() const { return head_; }
    std::string_view key() const { return head_.key(); }
    // Data bytes of the current record not yet read or skipped.
    std::int64_t remaining() const { return remaining_; }

    // Reads min(remaining, size) bytes of the current record into target;
    // the rest of target keeps its bytes. False on a short read (a read error).
    bool data(void* target, std::int64_t size);
    template <FileImage T>
    requires(!std::is_void_v<T>) bool data(T* target, std::int64_t count) {
        return data(static_cast<void*>(target), count * static_cast<std::int64_t>(sizeof(T)));
    }
    // Moves past the data not yet read. False when the move failed.
    bool skip_rest();
    // Shows the "new version" message for the current record and skips it.
    bool skip_new_version(const ContainerMessages& texts);
    // Shows the "unknown key" warning for the current record (its key's
    // non-printable characters as blanks) and skips it.
    bool skip_unknown_key(const ContainerMessages& texts);
    // Shows the read-error message: the position and the key of the header
    // in hand (what its key field holds after a header cut short).
    void show_read_error(const ContainerMessages& texts) const;

    // The current absolute byte position (-1 when not open).
    std::int64_t position() const;
    // The key of the last record read (not skipped), "NOTHING " at first.
    const std::string& last_read_key() const { return last_key_; }
    void set_last_read_key(std::string_view key) { last_key_ = record_key(key); }

    // A read of the current record failed (set by next, data and skip_rest).
    bool read_failed() const { return read_failed_; }
    // The record was skipped rather than read (set by skip_new_version).
    bool skipped() const { return skipped_; }
    // Records skipped since the file was opened, for an unknown key or a
    // version not accepted: the file holds data that a reading of it lacks.
    int skipped_records() const { return skipped_records_; }

  private:
    int handle_ = -1;
    std::int64_t file_size_ = 0;
    RECHEAD head_;
    std::int64_t remaining_ = 0;
    std::string last_key_ = "NOTHING ";
    bool read_failed_ = false;
    bool not_a_file_ = false;
    bool skipped_ = false;
    int skipped_records_ = 0;
};

// How a file kind reads one of its records. The reader is called with the
// header in hand and reads the data with RecordReader::data; whatever it does
// not read is skipped afterwards. It answers false to end the reading: after
// a failed data() the loop reports the read error, otherwise the reader has
// shown its own message (an allocation failure).
struct RecordKind {
    std::string_view key;  // 8 bytes
    int version;           // the version read; kAnyVersion reads every version
    std::function<bool(RecordReader&)> read;
};
inline constexpr int kAnyVersion = -2147483647 - 1;

enum class ContainerEnd {
    Complete,   // "ENDFILE " was reached
    ReadError,  // a header or data were cut short, a count refused, a skip failed (shown)
    Stopped,    // a record's reader ended the reading (it showed its message)
};

// Reads records until "ENDFILE " or a failure. A known key with an accepted
// version goes to its reader and becomes the last key read; a known key with
// another version gets the new-version message and is skipped; an unknown key
// gets the warning (non-printable characters shown as blanks) and is skipped.
// The reader counts the records skipped (RecordReader::skipped_records).
// A read error is shown with the position and the key of the record in hand.
ContainerEnd read_records(RecordReader& reader, std::span<const RecordKind> kinds,
                          const ContainerMessages& texts);

}  // namespace tv
