// The 40-byte image of the trace display parameters' first ten fields, one
// table in byte order (storage/byte_image.h).

#include "storage/trace_params.h"

#include "storage/byte_image.h"

namespace {

using tv::image::field;

using T = TRPARMS;
constexpr std::array kTrParms = {
    field<T>(0, &T::TRCLIP),    field<T>(4, &T::TRWIDTH),     field<T>(8, &T::AGCLEN),
    field<T>(12, &T::IGAIN),    field<T>(16, &T::ITIMELINES), field<T>(20, &T::LVERTICAL),
    field<T>(24, &T::LVARAREA), field<T>(28, &T::LPLOTPICKS), field<T>(32, &T::LGEOPOS),
    field<T>(36, &T::PIXSCALE),
};
static_assert(tv::image::tiles_image(kTrParms, tv::kTrParmsBytes),
              "the stored trace parameters must tile 40 bytes");

}  // namespace

tv::TrParmsImage tv::pack_trparms(const TRPARMS& tp) {
    TrParmsImage image{};
    image::pack(kTrParms, tp, image);
    return image;
}

void tv::unpack_trparms(std::span<const std::uint8_t> bytes, TRPARMS& tp) {
    image::overlay<TRPARMS, kTrParms.size(), kTrParmsBytes>(kTrParms, bytes, tp);
}
