#pragma once
// A foundation header that reaches up into online: the layer check must refuse it.
#include "online/nakama/nakama_manager.h"
