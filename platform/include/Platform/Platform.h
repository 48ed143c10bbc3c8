// Umbrella header of the platform layers that stand in for the services the application expects.
#pragma once

#include "Platform/LogFactory.h"
#include "Platform/QtLogSink.h"
#include "Platform/FileSystemError.h"
#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/SQLiteError.h"
#include "Platform/sqlite/Statement.h"
#include "Platform/sqlite/Transaction.h"
