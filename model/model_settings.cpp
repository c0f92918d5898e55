#include "model/model_settings.h"

int IGSPACE = 0;
