// SPDX-License-Identifier: MIT
#pragma once

#include "files/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace zkt::test {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised tests have "/" in their names: one folder, not a folder within one.
        std::string name = "zkt_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(path, bytes, std::size_t(1) << 30), FileStatus::Ok) << path;
        return bytes;
    }
    std::size_t Entries() const {
        return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    }

    std::filesystem::path dir;
};

// Runs `write` with the file size limit at `limit` bytes, as a disk that fills up half-way.
template <class F>
auto WithFileSizeLimit(rlim_t limit, F write) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = limit;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

} // namespace zkt::test
