#pragma once
// Picture comparison of the GRM tests: a grab against its reference image in
// tests/data/grm/ (made once and checked by eye), a few differing pixels
// allowed. With TARNOVAL_WRITE_REFERENCE set the grab replaces the reference.

#include <string>

namespace tv::test {

void expect_grab_like_reference(const std::string& grab, const std::string& name);

}  // namespace tv::test
