// The two stored header images of the pick file, "MAINHEAD" (120 bytes) and
// "SHOTHEAD" (352 bytes), each one table of its fields in byte order
// (storage/byte_image.h); a compile-time check proves that the fields tile
// the image exactly.

#include "storage/pick_file.h"

#include "storage/byte_image.h"

namespace {

using tv::image::field;
using tv::image::number_field;
using tv::image::text;
using tv::image::tiles_image;
using tv::image::overlay;
using tv::image::pack;

using P = PICKFILE;
// Each entry pairs a byte offset with a member, and a text entry also gives its width: PFNAME
// fills bytes 0 to 31, so NSHOTS starts at 32. The offsets are the stored layout; moving one makes
// existing files read into the wrong members.
constexpr std::array kMainHead = {
    text<P>(0, tv::kPfNameChars, &P::PFNAME),
    field<P>(32, &P::NSHOTS),
    field<P>(tv::kMainHeadNgeomaxOffset, &P::NGEOMAX),
    field<P>(40, &P::RMSERR),
    field<P>(44, &P::AVGERR),
    field<P>(48, &P::GEOSPACE),
    field<P>(52, &P::XFIRST),
    field<P>(56, &P::XLAST),
    field<P>(60, &P::NLAYERS),
    field<P>(64, &P::NSHOTPOS),
    field<P>(68, &P::NGEOPOS),
    field<P>(72, &P::NSPARE),
    field<P>(76, &P::NSPANMAX),
    field<P>(80, &P::LASSIGNED),
    field<P>(84, &P::LRECIP),
    text<P>(88, tv::kUnitsChars, &P::UNITS),
    field<P>(96, &P::TIEEAST),
    field<P>(100, &P::TIENORTH),
    field<P>(104, &P::TIEDIST),
    field<P>(108, &P::TIEAZIM),
    field<P>(112, &P::ENDEAST),
    field<P>(116, &P::ENDNORTH),
};
// ENDNORTH starts at 116 and ends the image at 120. Swapping two members of equal width would
// still tile, so their pairing with offsets must be kept by hand.
static_assert(tiles_image(kMainHead, tv::kMainHeadBytes), "MAINHEAD fields must tile 120 bytes");

using S = SHOTTIMES;
// Coordinates do not stand in pairs: SHOTX is at 4 but SHOTY at 28, and SHOTYREC at 8 precedes
// SHOTXREC at 24.
constexpr std::array kShotHead = {
    field<S>(0, &S::NGEO),
    field<S>(4, &S::SHOTX),
    field<S>(8, &S::SHOTYREC),
    field<S>(12, &S::SHOTDEPTH),
    field<S>(16, &S::UPHOLE),
    field<S>(20, &S::SHOTNO),
    field<S>(24, &S::SHOTXREC),
    field<S>(28, &S::SHOTY),
    field<S>(32, &S::GEOX1),
    field<S>(36, &S::GEOY1),
    field<S>(40, &S::GEOXN),
    field<S>(44, &S::GEOYN),
    text<S>(48, tv::kSrFileChars, &S::SRFILE),
    field<S>(304, &S::IRECORD),
    field<S>(308, &S::GEOMIN),
    field<S>(312, &S::GEOMAX),
    field<S>(316, &S::SHOTELEV),
    field<S>(320, &S::GEOINT),
    number_field<&S::IFILEKIND>(324),
    field<S>(328, &S::LSHOTMASK),
    field<S>(332, &S::DELAY),
    field<S>(336, &S::XLIM1),
    field<S>(340, &S::XLIM2),
    field<S>(344, &S::IMPCHOICE),
    field<S>(348, &S::LPICKED),
};
// SRFILE takes 256 of these bytes, from 48 up to IRECORD at 304; first_shot_path_too_long finds
// the paths that exceed it.
static_assert(tiles_image(kShotHead, tv::kShotHeadBytes), "SHOTHEAD fields must tile 352 bytes");

}  // namespace

tv::MainHeadImage tv::pack_mainhead(const PICKFILE& pf) {
    MainHeadImage image{};
    pack(kMainHead, pf, image);
    return image;
}

// Goes through the same table as pack_mainhead, so an offset changed there changes for both
// directions.
void tv::unpack_mainhead(std::span<const std::uint8_t> bytes, PICKFILE& pf) {
    overlay<PICKFILE, kMainHead.size(), kMainHeadBytes>(kMainHead, bytes, pf);
}

tv::ShotHeadImage tv::pack_shothead(const SHOTTIMES& shot) {
    ShotHeadImage image{};
    pack(kShotHead, shot, image);
    return image;
}

void tv::unpack_shothead(std::span<const std::uint8_t> bytes, SHOTTIMES& shot) {
    // The entry count comes from the table itself, so a new entry needs no edit here.
    overlay<SHOTTIMES, kShotHead.size(), kShotHeadBytes>(kShotHead, bytes, shot);
}
