/*
 * Dialog, formatting and parsing helpers that keep no state; the overwrite answer lives with the
 * caller. On input, a line goes through words_line, is split by the caller, and its words reach
 * read_real_word or read_int_word.
 */
#include "reports/file_common.h"

#include "kit/kit.h"
#include "library/interpolation.h"
#include "library/message_box.h"
#include "library/strings.h"

namespace tv::reports {

bool select_file(std::string_view filter, int flags, std::string_view title, std::string& name) {
    WSelectFile(filter, flags, name, title);
    if (WInfoDialog(DIALOG_INFO_RESULT) != 1) return false;
    return INDSTR(name, static_cast<int>(name.size())) > 0;
}

int choose_output_file(std::string_view filter, std::string_view title, bool& remembered,
                       std::string& name) {
    if (!select_file(filter, FILE_SAVE_ASK, title, name)) return 1;
    if (IOsFileExists(name)) {
        // Cancelling the file dialog leaves remembered alone; a refusal here is stored too.
        bool answer = remembered;
        WINQUE(kFileExistsOverwrite, answer);
        remembered = answer;
        if (!answer) return 1;
    }
    return 0;
}

std::string line_number_field(int n, int width) {
    std::string s = IFmtWriteI(n, 5);
    // Pads but never cuts: 42 at width 8 gives three blanks, 42, three blanks; width 3 still gives
    // five characters.
    if (static_cast<int>(s.size()) < width) s.append(static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

float surface_elevation(const LAYERMODEL& model, float x) {
    // TERPOL gets bare pointers, so both arrays must hold NTOPO points first.
    if (model.NTOPO < 1 || model.XTOPO.size() < static_cast<std::size_t>(model.NTOPO) ||
        model.ZTOPO.size() < static_cast<std::size_t>(model.NTOPO))
        return 0.0f;
    return TERPOL(model.XTOPO.data(), model.ZTOPO.data(), model.NTOPO, x);
}

std::string words_line(std::string_view line, std::size_t width) {
    std::string s(line.substr(0, std::min(line.size(), width)));
    // One-for-one replacement keeps every column in place.
    for (char& c : s)
        if (c == '\t' || c == ',') c = ' ';
    return s;
}

bool read_real_word(std::string_view word, float& value) {
    // Callers that must tell a missing word from 0 have to test for blank themselves.
    if (INDSTR(word, static_cast<int>(word.size())) == 0) {
        value = 0.0f;
        return true;
    }
    return IFmtReadF(word, 0, value);
}

bool read_int_word(std::string_view word, int& value) {
    if (INDSTR(word, static_cast<int>(word.size())) == 0) {
        value = 0;
        return true;
    }
    return IFmtReadI(word, value);
}

}  // namespace tv::reports
