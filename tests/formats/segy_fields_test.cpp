// The table of the SEG-Y header fields the reader and writer name: each
// field within its header, none over another or over the 4-byte sample
// counts' usual start bytes, and each read back whole from either byte
// order through the conversion the record's headers undergo.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <span>
#include <string>

#include "formats/segy.h"
#include "formats/segy_fields.h"

namespace {

namespace segy = tv::segy;

struct Table {
    std::span<const segy::Field* const> fields;
    segy::Header header;
    int bytes;
    const char* what;
};
const Table kTables[] = {
    {segy::kTraceFields, segy::Header::trace, segy::kTraceHeaderBytes, "trace"},
    {segy::kBinaryFields, segy::Header::binary, segy::kBinaryBytes, "binary"},
};

TEST(SegyFields, EachFieldLiesInItsHeaderAfterTheOneBeforeWithANameOfItsOwn) {
    const SEGYSTARTBYTES counts;  // the 4-byte sample counts' start bytes as the program starts
    for (const Table& t : kTables) {
        int end = 0;
        std::set<std::string_view> names;
        for (const segy::Field* f : t.fields) {
            SCOPED_TRACE(std::string(t.what) + " field " + std::string(f->name));
            EXPECT_EQ(f->header, t.header);
            EXPECT_GT(f->byte, end);  // in the order of the bytes, over none before
            EXPECT_LE(f->last_byte(), t.bytes);
            end = f->last_byte();
            EXPECT_FALSE(f->name.empty());
            EXPECT_TRUE(names.insert(f->name).second);
            const int count = t.header == segy::Header::trace ? counts.ITRACEBYTE : counts.IBINARYBYTE;
            EXPECT_TRUE(f->last_byte() < count || f->byte > count + 3) << "over the 4-byte sample count";
            if (t.header == segy::Header::binary) {
                EXPECT_EQ(f->scalar, segy::Scalar::none);
            }
        }
    }
    for (const segy::Scalar group : {segy::Scalar::elevations, segy::Scalar::coordinates})
        EXPECT_EQ(segy::scalar_field(group).kind, segy::Kind::s16);
}

// A value written in the file's order reads back in machine order once the
// header is converted as the reader converts it (the binary header's bytes
// 61-400 stay in the file's order, and so are read), and the program's tag
// stays as written.
TEST(SegyFields, EachFieldReadsBackWholeFromEitherByteOrder) {
    for (const bool big : {true, false}) {
        for (const segy::Field* f : segy::kTraceFields) {
            SCOPED_TRACE(std::string(f->name) + (big ? " big-endian" : " little-endian"));
            SegyTraceHeader h{};
            if (f->kind == segy::Kind::text) {
                std::copy_n("BRAK", 4, h.begin() + f->byte - 1);
                if (big) SWAPTRHEAD(h);
                EXPECT_EQ(std::string(h.begin() + f->byte - 1, h.begin() + f->byte + 3), "BRAK");
                continue;
            }
            const std::int32_t v = f->width() == 2 ? (f->kind == segy::Kind::u16 ? 0xFEDC : -0x1234) : -0x12345678;
            segy::put(h.data(), *f, v, big);
            if (big) SWAPTRHEAD(h);
            EXPECT_EQ(segy::get(h.data(), *f), v);
        }
        for (const segy::Field* f : segy::kBinaryFields) {
            SCOPED_TRACE(std::string(f->name) + (big ? " big-endian" : " little-endian"));
            SegyBinaryHeader h{};
            const std::int32_t v = f->width() == 2 ? (f->kind == segy::Kind::u16 ? 0xFEDC : -0x1234) : -0x12345678;
            segy::put(h.data(), *f, v, big);
            if (big) tv::swap_segy_binary_header(h);
            const bool kept_in_machine_order = f->last_byte() <= 60;
            EXPECT_EQ(segy::get(h.data(), *f, kept_in_machine_order ? false : big), v);
        }
    }
}

}  // namespace
