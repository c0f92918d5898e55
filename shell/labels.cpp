#include "shell/labels.h"

namespace tv {
LABELLIST label_list;
}  // namespace tv
