/*
 * Takes the Prefs store through opening, setting, deleting, saving and reopening, and checks both
 * the values and the log messages. Prefs is used through static calls, so its state is shared by
 * the whole process and the fixture closes it after each test. To prove that something reached the
 * disk, a test closes the store, which forgets the keys in memory, and opens the same file again.
 * Bad files and failed saves are expected to end in log entries, which the fixture's capture
 * records, and not in exceptions.
 */
#include "engine/Storage/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/Core/Log.h"
#include "engine/Storage/AtomicFile.h"

namespace {

using Engine::LogLevel;
using Engine::Prefs;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests provoke warnings on purpose. Turning the console off keeps them out of the
        // test output, while the capture still receives them.
        Engine::Log::SetConsoleEnabled(false);
        folder_ = fs::temp_directory_path() /
                  ("shinebox-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        // Close comes before the folder is deleted because it can write the file, and saving
        // creates folders that do not exist. It also clears the keys for the next test.
        Prefs::Close();
        fs::remove_all(folder_);
        Engine::Log::SetConsoleEnabled(true);
    }
    void WriteFile(const std::string& text) { Engine::AtomicFile::Write(file_, text); }

    fs::path folder_;
    fs::path file_;
    Engine::LogCapture log_;
};

TEST_F(PrefsTest, KeepsEveryTypeAcrossCloseAndOpen) {
    Prefs::Open(file_);
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::SetInt("coins", 42);
    // The lowest int has no positive counterpart, so reading the digits first and negating
    // afterwards would overflow.
    Prefs::SetInt("lowest", std::numeric_limits<int>::min());
    // 0.1f has no exact binary form and is compared with exact equality below, so the saved text
    // must carry enough digits to give back the same float.
    Prefs::SetFloat("volume", 0.1f);
    // This rounds to the smallest positive float, a subnormal, and would come back as 0 if such
    // values were flushed.
    Prefs::SetFloat("tiny", 1e-45f);
    // Quotes, a backslash and a newline must be escaped inside a JSON string. The two hex bytes
    // form a single UTF-8 character.
    Prefs::SetString("name", "Zo\xc3\xab \"the\" \\ best\n");
    Prefs::SetString("empty", "");
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("coins")) << "Close forgets the keys";
    ASSERT_TRUE(fs::exists(file_));

    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("coins"), 42);
    EXPECT_EQ(Prefs::GetInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1e-45f);
    EXPECT_EQ(Prefs::GetString("name"), "Zo\xc3\xab \"the\" \\ best\n");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // A stored empty string counts as a value, so the default is not used.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(PrefsTest, ATypeMismatchGivesTheDefaultAndASetReplacesTheType) {
    Prefs::SetString("key", "text");
    EXPECT_EQ(Prefs::GetInt("key", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("key", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("key"), "text");
    Prefs::SetInt("key", 3);
    // A key holds one type at a time: SetInt removed the string, so GetString falls back to its
    // default.
    EXPECT_EQ(Prefs::GetString("key", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("key"), 3);
    EXPECT_EQ(Prefs::GetFloat("key", -1.0f), -1.0f) << "an int is not read as a float";
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterReopening) {
    Prefs::Open(file_);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "3");
    Prefs::Close();

    Prefs::Open(file_);
    // This key came from the file, so the deletion lasts only if Close writes the file again
    // without it.
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("not there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    Prefs::Close();

    Prefs::Open(file_);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    Prefs::Close();

    Prefs::Open(file_);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, ACorruptFileIsLoggedAndTreatedAsEmpty) {
    // The first text is cut off after a complete entry for "a", so the HasKey check below shows
    // that nothing is salvaged from a broken file. The second is valid JSON, but an array instead
    // of an object.
    for (const std::string text : {"{\"int\":{\"a\":1", "[1,2]", "\xff\xfe", ""}) {
        WriteFile(text);
        // Without this, warnings from the previous round would satisfy the checks.
        log_.Clear();
        Prefs::Open(file_);
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, file_.string())) << text;
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, "corrupt")) << text;
        Prefs::Close();
    }
    // The next save replaces it with a good file.
    Prefs::Open(file_);
    Prefs::SetInt("a", 7);
    Prefs::Close();
    log_.Clear();
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("a"), 7);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(PrefsTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    // The file keeps one object per type. Five entries do not fit theirs: b is a string, c exceeds
    // the int maximum of 2147483647, d has a fraction, g is null and u is a number. The unknown
    // section "later" is tolerated and not counted.
    WriteFile(R"({"int":{"a":1,"b":"x","c":3000000000,"d":1.5},"float":{"f":0.5,"g":null,)"
              R"("h":2},"string":{"s":"t","u":4},"later":{}})");
    Prefs::Open(file_);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("h"), 2.0f) << "an integral number is fine for a float";
    EXPECT_EQ(Prefs::GetString("s"), "t");
    for (const char* key : {"b", "c", "d", "g", "u"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "skipped 5"));
}

TEST_F(PrefsTest, ASaveFailureIsLoggedNotThrown) {
    fs::create_directory(file_);  // a folder where the file should go
    Prefs::Open(file_);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "cannot read"));
    Prefs::SetInt("a", 1);
    // An exception from Save would fail the test at this call, as nothing here catches it.
    Prefs::Save();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Prefs: cannot save"));
    EXPECT_EQ(Prefs::GetInt("a"), 1) << "the value stays in memory";
}

TEST_F(PrefsTest, SaveCreatesTheFolderAndNotOpenStaysInMemory) {
    // No file has been opened, so Save has nowhere to write and the folder must stay empty.
    Prefs::SetInt("memory", 1);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("memory"), 1);
    EXPECT_TRUE(fs::is_empty(folder_));

    fs::path nested = folder_ / "a" / "b" / "prefs.json";
    Prefs::Open(nested);
    EXPECT_FALSE(Prefs::HasKey("memory")) << "Open replaces what memory held";
    Prefs::SetInt("x", 1);
    Prefs::Save();
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(PrefsTest, ManyThreadsAtOnce) {
    Prefs::Open(file_);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread cycles through 50 keys of its own, setting each one 10 times. The
                // last value of key 49 comes from i = 499, since 499 % 50 is 49.
                std::string key = "k" + std::to_string(t) + "-" + std::to_string(i % 50);
                Prefs::SetInt(key, i);
                Prefs::GetInt(key);
                // All four threads compete for this key. Which one wins depends on timing, so the
                // end of the test checks only that the key exists.
                Prefs::SetString("shared", key);
                // True for i = 0, 100, 200, 300 and 400, so each thread saves five times while the
                // others may be changing keys.
                if (i % 100 == 0) {
                    Prefs::Save();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Prefs::Close();
    Prefs::Open(file_);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(Prefs::GetInt("k" + std::to_string(t) + "-49"), 499);
    }
    EXPECT_TRUE(Prefs::HasKey("shared"));
}

}  // namespace
