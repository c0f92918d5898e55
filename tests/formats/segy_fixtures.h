#pragma once
// Hand-made SEG-Y files for the reader and writer tests, built byte by byte
// from the layout (independently of the code under test), and a test base
// that captures messages and scripts the dialogs and the cancel poll.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/segy.h"
#include "formats/trace_file_ui.h"
#include "storage/shot_record.h"
#include "tests/common/testdata.h"
#include "tests/formats/trace_file_message.h"

namespace tv::test {

// What the reader says, once a file, of a file whose traces give every
// receiver of a record the same group x.
inline constexpr const char* kNoPositions =
    "The traces of this file give the receivers no positions: group x (trace bytes 81-84) is the same in every "
    "trace of a record. They are placed 1 apart from 1 on, and each shot at its source x (trace bytes 73-76); the "
    "geometry is set in Edit > Shot Headers or the Travel Time Editor.";

// The 32-bit IBM float of x, truncated (exact for the values the tests use).
inline std::uint32_t ibm_word(double x) {
    if (x == 0.0) return 0;
    const std::uint32_t sign = x < 0 ? 0x80000000u : 0u;
    x = std::fabs(x);
    int e = 0;
    while (x >= 1.0) {
        x /= 16.0;
        ++e;
    }
    while (x < 1.0 / 16.0) {
        x *= 16.0;
        --e;
    }
    const auto f = static_cast<std::uint32_t>(x * 16777216.0);
    return sign | static_cast<std::uint32_t>(e + 64) << 24 | f;
}

inline std::uint32_t ieee_bits(float v) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    return w;
}

// Writes v in `bytes` bytes at p in the given order.
inline void put_be_le(std::uint8_t* p, std::uint64_t v, int bytes, bool big_endian) {
    for (int k = 0; k < bytes; ++k) {
        const auto byte = static_cast<std::uint8_t>(v >> (8 * k));
        p[big_endian ? bytes - 1 - k : k] = byte;
    }
}
inline std::int64_t get_be_le(const std::uint8_t* p, int bytes, bool big_endian, bool is_signed) {
    std::uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | p[big_endian ? k : bytes - 1 - k];
    if (is_signed && (v >> (8 * bytes - 1)) & 1) return static_cast<std::int64_t>(v) - (std::int64_t{1} << (8 * bytes));
    return static_cast<std::int64_t>(v);
}

// A SEG-Y file under construction: textual header, binary header and
// traces. Positions are 1-based as in the layout.
struct SegyBuilder {
    bool big_endian = true;
    bool ebcdic = true;
    int encoding = 1;  // how samples are stored: 1 IBM, 2 int32, 3 int16, 5 IEEE
    int ns = 0;
    std::array<std::string, 40> cards;
    std::array<std::uint8_t, 400> binary{};
    std::vector<std::array<std::uint8_t, 240>> headers;
    std::vector<std::vector<double>> samples;

    // format code, byte order, samples per trace, data traces, auxiliary
    // traces, interval in microseconds, traces in the file (all of the
    // record by default); sample s of trace j holds j + s / 1024 (integer
    // formats: 100 j + s). Every word, IBM floats too, is stored in the
    // file's byte order.
    SegyBuilder(int format, bool big, int n_samples, int ntr, int na = 0, int dt_us = 4000,
                int n_traces = -1)
        : big_endian(big), encoding(format), ns(n_samples) {
        for (int k = 1; k <= 40; ++k) {
            std::string c = "C" + std::string(k < 10 ? " " : "") + std::to_string(k) + " CARD " +
                            std::to_string(k);
            c.resize(80, ' ');
            cards[static_cast<std::size_t>(k - 1)] = c;
        }
        bin16(13, ntr);
        bin16(15, na);
        bin16(17, dt_us);
        bin16(21, n_samples);
        bin16(25, format);
        const int traces = n_traces >= 0 ? n_traces : ntr + na;
        headers.assign(static_cast<std::size_t>(traces), {});
        samples.assign(static_cast<std::size_t>(traces), std::vector<double>(static_cast<std::size_t>(n_samples)));
        for (int j = 1; j <= traces; ++j) {
            tr16(j, 115, n_samples);
            tr16(j, 117, dt_us);
            for (int s = 1; s <= n_samples; ++s)
                sample(j, s) = encoding == 2 || encoding == 3 ? j * 100 + s : j + s / 1024.0;
        }
    }

    void bin16(int pos, std::int64_t v) { put_be_le(&binary[pos - 1], static_cast<std::uint64_t>(v), 2, big_endian); }
    void bin32(int pos, std::int64_t v) { put_be_le(&binary[pos - 1], static_cast<std::uint64_t>(v), 4, big_endian); }
    void tr16(int j, int pos, std::int64_t v) {
        put_be_le(&headers[j - 1][pos - 1], static_cast<std::uint64_t>(v), 2, big_endian);
    }
    void tr32(int j, int pos, std::int64_t v) {
        put_be_le(&headers[j - 1][pos - 1], static_cast<std::uint64_t>(v), 4, big_endian);
    }
    void tr_text(int j, int pos, const std::string& t) {
        std::memcpy(&headers[j - 1][pos - 1], t.data(), t.size());
    }
    void all16(int pos, std::int64_t v) {
        for (int j = 1; j <= static_cast<int>(headers.size()); ++j) tr16(j, pos, v);
    }
    void all32(int pos, std::int64_t v) {
        for (int j = 1; j <= static_cast<int>(headers.size()); ++j) tr32(j, pos, v);
    }
    double& sample(int j, int s) { return samples[j - 1][s - 1]; }
    // Gives trace j's receiver the group x j (bytes 81-84): the positions
    // the reader places a file's receivers at when the traces give none.
    void number_receivers() {
        for (int j = 1; j <= static_cast<int>(headers.size()); ++j) tr32(j, 81, j);
    }
    // Gives trace j n samples of its own (its header says so), valued as
    // the constructor values them.
    void resize_trace(int j, int n) {
        std::vector<double>& t = samples[static_cast<std::size_t>(j - 1)];
        t.resize(static_cast<std::size_t>(n));
        for (int s = 1; s <= n; ++s) t[static_cast<std::size_t>(s - 1)] = encoding == 2 || encoding == 3 ? j * 100 + s : j + s / 1024.0;
        tr16(j, 115, n);
    }

    static std::string to_ebcdic(const std::string& ascii) {
        std::string e = ascii;
        for (char& c : e) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u >= 'A' && u <= 'I') c = static_cast<char>(0xC1 + (u - 'A'));
            else if (u >= 'J' && u <= 'R') c = static_cast<char>(0xD1 + (u - 'J'));
            else if (u >= 'S' && u <= 'Z') c = static_cast<char>(0xE2 + (u - 'S'));
            else if (u >= '0' && u <= '9') c = static_cast<char>(0xF0 + (u - '0'));
            else c = '\x40';
        }
        return e;
    }

    std::string bytes() const {
        std::string out;
        for (const std::string& c : cards) out += ebcdic ? to_ebcdic(c) : c;
        out.append(reinterpret_cast<const char*>(binary.data()), binary.size());
        const int b = encoding == 3 ? 2 : 4;
        for (std::size_t j = 0; j < headers.size(); ++j) {
            out.append(reinterpret_cast<const char*>(headers[j].data()), headers[j].size());
            const int n = static_cast<int>(samples[j].size());
            std::vector<std::uint8_t> data(static_cast<std::size_t>(n * b));
            for (int s = 0; s < n; ++s) {
                const double v = samples[j][static_cast<std::size_t>(s)];
                std::uint64_t w = 0;
                switch (encoding) {
                case 1: w = ibm_word(v); break;
                case 2: w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); break;
                case 3: w = static_cast<std::uint16_t>(static_cast<std::int32_t>(v)); break;
                default: w = ieee_bits(static_cast<float>(v)); break;
                }
                put_be_le(&data[static_cast<std::size_t>(s * b)], w, b, big_endian);
            }
            out.append(reinterpret_cast<const char*>(data.data()), data.size());
        }
        return out;
    }

    // Writes the file into a fresh temporary folder and returns its path.
    std::string write(const std::string& name = "test.sgy") const { return write_bytes(bytes(), name); }

    static std::string write_bytes(const std::string& content, const std::string& name = "test.sgy") {
        const std::string path = temp_dir() + "/" + name;
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }
};

inline std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Resets the reader's and writer's state and the hooks; records messages,
// integer questions, start-byte questions and the writer's questions;
// scripts the answers.
class SegyTest : public ::testing::Test {
  protected:
    std::vector<std::string> messages;
    std::vector<std::string> prompts;
    std::deque<int> answers;           // answers to integer questions; empty: OK with the preset
    int integer_status = 0;            // status of the integer questions
    int start_bytes_status = 0;        // status of the start-byte dialogs
    int start_byte_questions = 0;
    int polls = 0;
    std::vector<int> cancel_on_polls;  // poll numbers (1-based, resets excluded) that see a cancel
    int progress_shown = 0;
    std::vector<int> progress_bars;
    std::vector<std::string> questions;  // the writer's questions, answered by question_answer
    bool question_answer = true;

    void SetUp() override {
        reset_segy_reader_state();
        reset_segy_writer_state();
        reset_segy_dialogs();
        reset_trace_file_ui();
        SEGYNSBYTES = SEGYSTARTBYTES{};
        TraceFileUi ui;
        ui.message = [this](std::string_view t) { messages.emplace_back(t); };
        ui.warning = ui.message;
        ui.cancel_poll = [this](int reset) {
            if (reset != 0) return false;
            ++polls;
            for (int p : cancel_on_polls)
                if (p == polls) return true;
            return false;
        };
        ui.progress_show = [this](std::string_view) { ++progress_shown; };
        ui.progress_set = [this](int percent) { progress_bars.push_back(percent); };
        set_trace_file_ui(ui);
        SegyDialogs d;
        d.integer = [this](std::string_view prompt, int& value) {
            prompts.emplace_back(prompt);
            if (integer_status != 0) return integer_status;
            if (!answers.empty()) {
                value = answers.front();
                answers.pop_front();
            }
            return 0;
        };
        auto bytes = [this](SEGYSTARTBYTES&) {
            ++start_byte_questions;
            return start_bytes_status;
        };
        d.input_start_bytes = bytes;
        d.output_start_bytes = bytes;
        d.question = [this](std::string_view text) {
            questions.emplace_back(text);
            return question_answer;
        };
        set_segy_dialogs(d);
    }
    void TearDown() override {
        reset_segy_writer_state();
        reset_segy_dialogs();
        reset_trace_file_ui();
        SEGYNSBYTES = SEGYSTARTBYTES{};
    }

    // The import's call: trace headers used, with the record question.
    int read(SHOTREC& sr, const std::string& path, int& record) {
        int status = 99;
        SEGYIN(sr, path, record, status);
        return status;
    }
    int read(SHOTREC& sr, const std::string& path) {
        int record = 1;
        return read(sr, path, record);
    }
};

}  // namespace tv::test
