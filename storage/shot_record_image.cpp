// The 136-byte leading block of the shot record's header, as the binary trace
// file stores it: one table of its fields in byte order (storage/byte_image.h),
// proved by a compile-time check to tile the image exactly.

#include "storage/byte_image.h"
#include "storage/shot_record.h"

namespace {

using tv::image::field;
using tv::image::text;

using R = SHOTREC;
constexpr std::array kSrHead = {
    text<R>(0, tv::kSrNameChars, &R::SRNAME),
    field<R>(32, &R::DT),
    field<R>(36, &R::IRESERVED1),
    field<R>(40, &R::DELAY),
    field<R>(44, &R::UPHOLE),
    field<R>(48, &R::SHOTX),
    field<R>(52, &R::SHOTDEPTH),
    field<R>(56, &R::SHOTELEV),
    field<R>(60, &R::GEOSPACE),
    field<R>(64, &R::AMPMIN),
    field<R>(68, &R::AMPMAX),
    field<R>(72, &R::NSAMP),
    field<R>(76, &R::NTRACE),
    field<R>(80, &R::ISHOT),
    text<R>(84, tv::kSrUnitsChars, &R::UNITS),
    field<R>(88, &R::LPICKS),
    field<R>(92, &R::SHOTY),
    field<R>(96, &R::LRADAR),
    field<R>(100, &R::IFORMAT),
    field<R>(104, &R::NMOT0),
    field<R>(108, &R::NMOVEL),
    field<R>(112, &R::NAUX),
    field<R>(116, &R::REFT0),
    field<R>(120, &R::REFVEL),
    field<R>(124, &R::IRESERVED2),
    field<R>(128, &R::HYPX0),
    field<R>(132, &R::IRESERVED3),
};
static_assert(tv::image::tiles_image(kSrHead, tv::kSrHeadBytes),
              "the leading block's fields must tile 136 bytes");

}  // namespace

tv::SrHeadImage tv::pack_srhead(const SHOTREC& sr) {
    SrHeadImage image{};
    image::pack(kSrHead, sr, image);
    return image;
}

void tv::unpack_srhead(std::span<const std::uint8_t> bytes, SHOTREC& sr) {
    image::overlay<SHOTREC, kSrHead.size(), kSrHeadBytes>(kSrHead, bytes, sr);
}
