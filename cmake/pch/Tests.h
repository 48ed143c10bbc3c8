// The test executables' precompiled headers: the common set and the test frameworks.
#pragma once

#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if __has_include(<QTest>)
#include <QSignalSpy>
#include <QTest>
#endif
