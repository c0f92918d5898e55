#include "storage/records/labels.h"

namespace tv {
LABELLIST label_list;
}  // namespace tv
