// IMPORT: one shot-record file through the reader of its format, and the
// hooks the imports call up through.

#include "formats/import.h"

#include <cstdint>
#include <limits>

#include "formats/abem.h"
#include "formats/bison.h"
#include "formats/egg.h"
#include "formats/format_detect.h"
#include "formats/oyo.h"
#include "formats/seg2.h"
#include "formats/segy.h"
#include "formats/suspens.h"
#include "formats/wqm.h"
#include "library/message_box.h"
#include "storage/project_file.h"

namespace tv {

namespace {

struct ImportState {
    int last_format = 0;
    float prompt_value = 0.0f;
};
ImportState g_state;

ImportHooks g_hooks;

std::string_view trimmed_right(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}


// The reader of a format code; status by the reader's own rule.
int read_by_code(int code, SHOTREC& sr, const std::string& name, int& record, bool option,
                 bool use_given, bool segy_forced) {
    switch (code) {
        case SEIS_ABEM: return ABEMIN(sr, name, option);
        case SEIS_BISON1: return BISON(sr, name, option);
        case SEIS_BISON2: return BISON2(sr, name, option);
        case SEIS_EGG: return EGG(sr, name, option, 0);
        case SEIS_EGG_V1: return EGG(sr, name, option, 1);
        case SEIS_EGG2401: WINMSG(kEgg2401Unsupported); return -1;
        case SEIS_OYO: return OYOIN(sr, name, option);
        case SEIS_SCINTREX: WINMSG(kScintrexUnsupported); return -1;
        case SEIS_SEG2: return SEG2IN(sr, name, option);
        case SEIS_SEGY: {
            int status = 0;
            SEGYIN(sr, name, record, status,
                   {.count_only = option,
                    .given_record = use_given,
                    .trace_headers = !segy_forced});
            return status;
        }
        case SEIS_TF: WINMSG(kTfUnsupported); return -1;
        case SEIS_DOLANG: WINMSG(kDolangUnsupported); return -1;
        case SEIS_WQM: return WQMIN(sr, name);
        case SEIS_SUSPENS: return SUSPENSIN(sr, name);
        default: WINMSG(kUnknownFormat); return -1;
    }
}

}  // namespace

void set_import_hooks(ImportHooks hooks) {
    if (hooks.choose_input) g_hooks.choose_input = std::move(hooks.choose_input);
    if (hooks.real_number) g_hooks.real_number = std::move(hooks.real_number);
    if (hooks.pick_record) g_hooks.pick_record = std::move(hooks.pick_record);
    if (hooks.read_mavrel) g_hooks.read_mavrel = std::move(hooks.read_mavrel);
}

void reset_import_hooks() { g_hooks = ImportHooks{}; }

int import_choose_input(int& choice, int& page, std::string& units, std::span<const int> greyed,
                        bool create) {
    if (!g_hooks.choose_input) return -1;
    return g_hooks.choose_input(choice, page, units, greyed, create);
}

int import_real_number(std::string_view prompt, float& value) {
    if (!g_hooks.real_number) return -1;
    return g_hooks.real_number(prompt, value);
}

bool import_pick_record(SHOTREC& sr, RecordPicking& told) {
    told = RecordPicking{};
    if (!g_hooks.pick_record) return false;
    return g_hooks.pick_record(sr, told);
}

bool mavrel_reader_installed() { return static_cast<bool>(g_hooks.read_mavrel); }

int import_read_mavrel(PICKFILE& pf, LAYERMODEL& model) {
    if (!g_hooks.read_mavrel) return -1;
    return g_hooks.read_mavrel(pf, model);
}

int last_import_format() { return g_state.last_format; }
float import_prompt_value() { return g_state.prompt_value; }
void reset_import_state() { g_state = ImportState{}; }

int ask_sample_interval(SHOTREC& sr) {
    // A zero or negative interval would divide later (the picker's window,
    // the pick times), so the prompt is asked until the value is positive.
    while (!(sr.DT > 0.0f)) {
        float value = g_state.prompt_value;
        if (import_real_number(kSampleIntervalPrompt, value) != 0) return 1;
        if (value > 0.0f) {
            sr.DT = value;
            g_state.prompt_value = value;
        }
    }
    return 0;
}

std::string import_record_name(std::string_view name) {
    name = trimmed_right(name);
    // 1-based positions, 0 when absent.
    const std::size_t sep0 = name.find_last_of("/\\");
    const std::size_t dot0 = name.find_last_of('.');
    const std::size_t sep = sep0 == std::string_view::npos ? 0 : sep0 + 1;
    const std::size_t dot = dot0 == std::string_view::npos ? 0 : dot0 + 1;
    std::string result;
    if (dot > sep + 2)
        result = std::string(name.substr(sep, dot - sep - 1));
    else
        result = std::string(name.substr(sep));
    if (result.size() > kSrNameChars) result.resize(kSrNameChars);
    return result;
}

int digits_number(std::string_view text) {
    bool any = false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    }
    return any ? static_cast<int>(value) : -1;
}

int complete_import(SHOTREC& sr, std::string_view name, int code) {
    sr.SRNAME = import_record_name(name);
    sr.IFORMAT = code;

    const int n = sr.NTRACE;
    if (sr.GEOSPACE <= 0.0f && n > 1 && static_cast<int>(sr.GEOLOC.size()) >= n) {
        const float span = sr.GEOLOC[n - 1] - sr.GEOLOC[0];
        sr.GEOSPACE = span / static_cast<float>(n - 1);
    }

    if (sr.ISHOT <= 0) {
        const int digits = digits_number(sr.SRNAME);
        if (digits >= 0) sr.ISHOT = digits;
    }

    return ask_sample_interval(sr);
}

}  // namespace tv

void IMPORT(SHOTREC& sr, std::string_view name, int& record, int& status, bool reader_option,
            bool use_given_record, bool segy_forced) {
    using namespace tv;
    status = 0;
    std::string work(trimmed_right(name));

    int code = SEIS_SEGY;
    if (!segy_forced) {
        std::string found;
        code = ISEISFT(work, last_project_folder(), found);
        if (!found.empty()) work = std::string(trimmed_right(found));
    }
    g_state.last_format = code;
    if (code <= 0) {
        status = -1;
        return;
    }

    sr.ISHOT = 0;
    status = read_by_code(code, sr, work, record, reader_option, use_given_record, segy_forced);
    if (status != 0) return;

    status = complete_import(sr, work, code);
}
