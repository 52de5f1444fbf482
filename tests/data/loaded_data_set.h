// Tests of the built data set: each starts on a fresh headless machine with the
// build folder as the program's folder and the start-up resources loaded from
// its "dt/dataf.le7". Skipped when the build makes no data set.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/resources.h"
#include "platform/headless/headless.h"

class LoadedDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MORVANE_DATA_BUILT) GTEST_SKIP() << "the data set is not built (MORVANE_DATA is off)";
        headless::Reset();
        CloseDataArchive();
        const std::string dir = std::string(MORVANE_BINARY_DIR) + "/";
        std::strcpy(gExeDir, dir.c_str());
        ASSERT_EQ(LoadBaseResources(), 0);
    }
    void TearDown() override { CloseDataArchive(); }
};
