#pragma once
// The program as a user whose desktop writes 1,5 runs it: the C library's
// locale (which Qt takes from LC_ALL, LC_NUMERIC and LANG at its start) and
// Qt's default locale switched to de_DE.UTF-8, and the resources parsed again
// under it, as the program parses them when it starts. Everything goes back
// at the end of the scope. Without the locale on the machine the test skips:
//
//     DecimalCommaLocale comma;
//     TV_SKIP_WITHOUT_DECIMAL_COMMA(comma);

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "kit/testing.h"

namespace tv::test {

class DecimalCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    DecimalCommaLocale() {
        if (!tv::testing::use_locale(kName)) return;
        // A locale of that name that does not write a comma would prove nothing.
        const std::lconv* conventions = std::localeconv();
        if (!conventions || std::strcmp(conventions->decimal_point, ",") != 0) {
            tv::testing::restore_locale();
            return;
        }
        active_ = true;
        tv::testing::reload_resources();
    }
    ~DecimalCommaLocale() {
        if (!active_) return;
        tv::testing::restore_locale();
        tv::testing::reload_resources();
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace tv::test

#define TV_SKIP_WITHOUT_DECIMAL_COMMA(guard)                                                      \
    if (!(guard).active())                                                                      \
    GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (enable it in /etc/locale.gen and " \
                    "run locale-gen): the decimal-comma run is not tried"
