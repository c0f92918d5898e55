#pragma once
// Pair pick files: the arrivals of every usable shot fired at one position
// merged into one travel-time branch sorted by position. The GRM builds its
// shot pairs from them (grm/pairs.h) and the reciprocal-time estimate its
// tables (model/reciprocal_times.h).
//
// A pair pick file is a PICKFILE with two SHOTTIMES elements: element 1 the
// forward half (the arrivals at and beyond the forward shot position),
// element 2 the reverse half (at and before the reverse shot position).
//
// A shot position x is at a position p when |x - p| / dx <= 0.25, a quarter
// of the spread's geophone spacing dx (GEOSPACE).

#include <vector>

#include "storage/pick_file.h"

namespace tv {

// Points of a shot that its arrays hold.
int held_points(const SHOTTIMES& shot);
// The spread's shots that feed a half: unmasked and holding points.
bool feeds_pairs(const SHOTTIMES& shot);
// Shots of the pick file that its array holds.
int held_shots(const PICKFILE& pf);
// The pair file holds its two halves.
bool holds_pair(const PICKFILE& pair);
// What both pair builders (build_pair and BUILDPAIR) begin with: the
// spread's NLAYERS and NGEOMAX, and two empty halves.
void start_pair(const PICKFILE& spread, PICKFILE& pair);

// Combines readings at one position in the forward half, walking away from
// the shot (upwards): the lower entry survives with its own layer; with shift
// it takes the later reading's time and every point beyond it moves by the
// same amount, without shift it takes the mean of the two.
void combine_forward(SHOTTIMES& half, bool shift);
// The same in the reverse half, walking away from the shot (downwards).
void combine_reverse(SHOTTIMES& half, bool shift);

// Builds the pair of the forward shot position xf and the reverse shot
// position xr into pair, as BUILDPAIR (grm/pairs.h) does without scaling the
// pair graph's axes: both halves gathered (gather_half), and readings at one
// position combined when neither half is empty. Returns 0, or -1 (both
// halves empty) when pair does not hold two shots or a half could not grow.
int build_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
               float tupf, float tupr, int& highest_layer, bool shift);

// The shots (0-based, in stored order) that feed the two halves of a pair:
// shots_at its forward and its reverse shot position.
struct PairShots {
    const std::vector<int>& forward;
    const std::vector<int>& reverse;
};
// build_pair with the shots at xf and xr given, as a calculation over many
// pairs finds them once (shots_by_position).
int build_pair(const PICKFILE& spread, PICKFILE& pair, float xf, float xr, float zf, float zr,
               float tupf, float tupr, int& highest_layer, bool shift, const PairShots& shots);

// The shot position x is at the position p for the spacing dx.
bool at_shot_position(float x, float p, float dx);

// The first unmasked shot of the spread at the position p (1-based), whose
// depth and uphole time stand for the position; 0 when no shot is there.
int first_shot_at(const PICKFILE& spread, float p);

// The spread's shots (0-based, in stored order) that feed a half at the
// position p: those that feed pairs and whose shot position is at p.
std::vector<int> shots_at(const PICKFILE& spread, float p);

// What a calculation over all pairs of a spread's shot positions needs of
// each position, found once: shots_at and first_shot_at the position.
struct PositionShots {
    std::vector<int> feeding;
    int first = 0;
};
// The entries for the positions SHOTPOS(1..NSHOTPOS), in that order.
std::vector<PositionShots> shots_by_position(const PICKFILE& spread);

// Builds the pairs of a calculation over many pairs of the spread's shot
// positions (the entries of shots_by_position, `at`), each as build_pair with
// the shots at its two positions builds it, entry for entry in every array:
// each position's half is gathered and combined once, kept, and copied into
// the pair from then on (the forward half of the one position last asked
// for, the reverse halves of every position). A pair one of whose halves is
// empty, whose halves are therefore not combined, is built by build_pair
// itself. Returns as build_pair does: -1, both halves empty, also when a
// half cannot be kept for want of memory.
class PairBuilder {
public:
    PairBuilder(const PICKFILE& spread, const std::vector<PositionShots>& at, bool shift)
        : spread_(spread), at_(at), shift_(shift), reverse_(at.size()) {}

    // build_pair of the forward position i and the reverse position j
    // (1-based entries of `at`) at xf and xr.
    int build(PICKFILE& pair, int i, int j, float xf, float xr, float zf, float zr, float tupf, float tupr,
              int& highest_layer);

private:
    // A half as gathering and combining leave it: its points, and the
    // entries from them to the last one gathered as the combining left them.
    struct Half {
        bool made = false;   // gathered (false also when it could not be kept)
        int gathered = 0;    // points gathered, before combining
        int count = 0;       // points after combining
        int need = 0;        // the points the half grows to hold first
        int top = 0;         // the largest layer gathered; INT_MIN when none
        std::vector<float> x, t;
        std::vector<int> layer;
    };
    // The half of position p (1-based), made on the first call; nullptr when
    // it cannot be kept.
    const Half* half(int p, bool forward);
    static bool copy_into(const Half& h, SHOTTIMES& half);

    const PICKFILE& spread_;
    const std::vector<PositionShots>& at_;
    bool shift_;
    int forward_at_ = 0;  // the position of forward_; 0 none
    Half forward_;
    std::vector<Half> reverse_;
    SHOTTIMES work_;  // where a half is gathered and combined
};

// Fills the half (emptied first) with the unmasked points of every unmasked
// shot with points at p, in stored order: forward, each shot's points at or
// beyond its own position; reverse, its points at or before it, taken from
// the last to the first. Each point goes where it keeps the half ascending:
// before the first entry when that is not below the point's position, after
// the last when the position is not below it, else before the first entry
// not below it (so the half counts as ascending also while all its positions
// are equal); readings at one position are kept. The half grows first to
// hold them all. Raises highest to the largest layer taken. False, with the
// half empty, when it cannot grow.
bool gather_half(const PICKFILE& spread, SHOTTIMES& half, float p, bool forward, int& highest);
// The same from the given shots (shots_at the position).
bool gather_half(const PICKFILE& spread, const std::vector<int>& shots, SHOTTIMES& half, bool forward,
                 int& highest);

// Makes pair a pair pick file for the spread: a blank name, two shots whose
// geophone arrays hold NGEOMAX entries, the spread's spacing, layer count
// and per-shot length. Returns 0, or -1 when it cannot be allocated (pair
// is then as it was).
int make_pair_file(const PICKFILE& spread, PICKFILE& pair);

}  // namespace tv
