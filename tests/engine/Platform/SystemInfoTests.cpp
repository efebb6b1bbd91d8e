/*
 * Checks where the device identifier comes from: the environment variable first, then the
 * machine's file, then an identifier generated and stored in the data folder. The result is cached
 * in static state, so tests call ResetForTests to make the next call look again. The fixture gives
 * each test its own temporary folder and starts with the variable unset.
 */
#include "engine/Platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "ScopedEnv.h"
#include "engine/Core/Log.h"
#include "engine/Storage/AtomicFile.h"

namespace {

using Engine::AtomicFile;
using Engine::SystemInfo;
using Engine::Testing::ScopedEnv;
namespace fs = std::filesystem;

class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs out of each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("shinebox-device-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Never created, so by default the lookup finds no machine file and does not read the real
        // one.
        noMachineId_ = folder_ / "no-machine-id";
        SystemInfo::SetDataFolder(folder_ / "data");
        SystemInfo::ResetForTests(noMachineId_);
    }
    void TearDown() override {
        SystemInfo::ResetForTests();
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path noMachineId_;
    // Unset before SetUp runs and put back after TearDown, as members outlive both.
    ScopedEnv forced_{"SHINEBOX_DEVICE_ID", nullptr};
};

TEST_F(SystemInfoTest, TheEnvironmentVariableWinsAndIsCached) {
    AtomicFile::Write(folder_ / "machine-id", "machine\n");
    SystemInfo::ResetForTests(folder_ / "machine-id");
    // Set after the reset but still seen, because the variable is read on the first call.
    forced_.Set("qa-device-7");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "qa-device-7");
    forced_.Set("changed");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "qa-device-7") << "cached after the first call";

    // An empty value counts as unset.
    forced_.Set("");
    SystemInfo::ResetForTests(folder_ / "machine-id");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "machine");
}

TEST_F(SystemInfoTest, TheMachineIdentifierIsTrimmed) {
    fs::path machineId = folder_ / "machine-id";
    AtomicFile::Write(machineId, "  0123456789abcdef0123456789abcdef \n");
    SystemInfo::ResetForTests(machineId);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(fs::exists(folder_ / "data" / "device-id")) << "nothing generated";

    // A blank or placeholder file counts as missing.
    for (const char* unusable : {" \n", "uninitialized\n"}) {
        // The first round generates and stores an identifier, and the second finds device-id
        // already there.
        AtomicFile::Write(machineId, unusable);
        SystemInfo::ResetForTests(machineId);
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier().size(), 32u) << "a generated one";
        EXPECT_TRUE(fs::exists(folder_ / "data" / "device-id"));
    }
}

TEST_F(SystemInfoTest, AGeneratedIdentifierIsStoredAndReadBack) {
    std::string first = SystemInfo::deviceUniqueIdentifier();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    // The file holds the identifier and a line end, which reading trims off again.
    EXPECT_EQ(AtomicFile::Read(folder_ / "data" / "device-id"), first + "\n");

    // Stands for a new run: the cached value is gone but the stored file remains.
    SystemInfo::ResetForTests(noMachineId_);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first) << "the same on the next run";

    // Another data folder (another install) makes another identifier.
    SystemInfo::SetDataFolder(folder_ / "other");
    SystemInfo::ResetForTests(noMachineId_);
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);

    // One stored by hand is used as it stands, trimmed.
    AtomicFile::Write(folder_ / "other" / "device-id", " kept-id\n");
    // Without this reset the cached identifier would hide the edited file.
    SystemInfo::ResetForTests(noMachineId_);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "kept-id");
}

TEST_F(SystemInfoTest, AnUnwritableFolderStillGivesAnIdentifierForThisRun) {
    // The error is expected here, so it is kept off the console and captured instead.
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture log;
    AtomicFile::Write(folder_ / "file", "");
    SystemInfo::SetDataFolder(folder_ / "file" / "data");  // below a file: cannot be made
    std::string id = SystemInfo::deviceUniqueIdentifier();
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(id.size(), 32u);
    // Nothing could be stored, so the same answer can come only from the cache.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot store the device identifier"));
}

}  // namespace
