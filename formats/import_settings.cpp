#include "formats/import_settings.h"

namespace tv {

TopographyColumns topography_columns;
AsciiShotColumns ascii_shot_columns;
int import_choice = 1;

void reset_import_settings() {
    topography_columns = TopographyColumns{};
    ascii_shot_columns = AsciiShotColumns{};
    import_choice = 1;
}

}  // namespace tv
