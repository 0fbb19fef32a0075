#include "comm/Comm.h"
