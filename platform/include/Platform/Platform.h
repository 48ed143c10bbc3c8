// Umbrella header of the platform layers that stand in for the services the application expects.
#pragma once

#include "Platform/LogFactory.h"
#include "Platform/QtLogSink.h"
