/*
 * Converts the head of a composite section to and from its 24-byte image, and allocates and
 * releases the section's arrays.
 */
#include "grm/section.h"

#include <algorithm>
#include <utility>

#include "storage/byte_image.h"

namespace {

using tv::image::field;

using D = DDSECTION;
// One table drives both packing and unpacking, so an offset is changed in one place: six fields of
// 4 bytes at 0 to 20.
constexpr std::array kDdHead = {
    field<D>(0, &D::LPRESENT), field<D>(4, &D::NR),  field<D>(8, &D::NP),
    field<D>(12, &D::DX),      field<D>(16, &D::X1), field<D>(20, &D::X2),
};
static_assert(tv::image::tiles_image(kDdHead, tv::kDdHeadBytes), "DDHEAD fields must tile 24 bytes");

}  // namespace

namespace tv {

DdHeadImage pack_ddhead(const DDSECTION& s) {
    DdHeadImage out{};
    image::pack(kDdHead, s, out);
    return out;
}

void unpack_ddhead(std::span<const std::uint8_t> bytes, DDSECTION& s) {
    image::overlay<D, kDdHead.size(), kDdHeadBytes>(kDdHead, bytes, s);
}

void allocate_section_arrays(DDSECTION& s) {
    // A negative count becomes 0; cast to size_t as it is, it would ask for an enormous array.
    const int np = std::max(s.NP, 0);
    const int nr = std::max(s.NR, 0);
    std::vector<float> pos(static_cast<std::size_t>(np), 0.0f);
    std::vector<float> vavg(static_cast<std::size_t>(nr), 0.0f);
    std::vector<int> navg(static_cast<std::size_t>(nr), 0);
    Array2<float> td(np, nr), dpth(np, nr), tde(np, nr), derr(np, nr);
    // Velocities have one column more than the depths: NP 50 and NR 3 give 50 by 4 here.
    Array2<float> vel(np, nr + 1), vele(np, nr + 1);
    // Moves start only after the last allocation, so std::bad_alloc leaves s unchanged.
    s.DDPOS = std::move(pos);
    s.DDVAVG = std::move(vavg);
    s.DDNAVG = std::move(navg);
    s.DDTD = std::move(td);
    s.DDDPTH = std::move(dpth);
    s.DDVEL = std::move(vel);
    s.DDTDE = std::move(tde);
    s.DDDERR = std::move(derr);
    s.DDVELE = std::move(vele);
}

void release_section(DDSECTION& s) {
    s.LPRESENT = false;
    std::vector<float>().swap(s.DDPOS);
    std::vector<float>().swap(s.DDVAVG);
    std::vector<int>().swap(s.DDNAVG);
    for (Array2<float>* a : {&s.DDTD, &s.DDDPTH, &s.DDVEL, &s.DDTDE, &s.DDDERR, &s.DDVELE})
        a->clear();
}

}  // namespace tv
