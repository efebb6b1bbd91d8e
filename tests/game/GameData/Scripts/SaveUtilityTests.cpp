/*
 * Checks how save values travel between memory and disk: file names, JSON shapes, fallback on bad
 * content, deletion, reset and a kill in the middle of saving. The load tests put bytes into a
 * key's file through files_, call SaveGameData::LoadData, then compare the variable, the file's
 * new text and the captured log. Because files_ decodes the disk format by itself, a mistake
 * shared by the game's reader and writer still shows. FreshFiles is the reference for keys and
 * defaults, and CheckLoad runs the JSON suite's files against several stored types. The device
 * identifier is static state, so files_ and the game find the same files only while both use the
 * same one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "SaveFiles.h"
#include "TestData.h"
#include "engine/Core/Utf8Sequence.h"
#include "game/GameData/Scripts/DataField.h"
#include "game/GameData/Scripts/GameDataControl.h"
#include "game/GameData/Scripts/SaveGameData.h"
#include "game/GameData/Scripts/SaveGameManager.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/GameData/Scripts/eData.h"

using namespace Halvek::SaveData;
using Engine::LogLevel;

namespace {

// Every stored key with the JSON its file holds on a fresh start.
const std::vector<std::pair<std::string, std::string>>& FreshFiles() {
    // The order counts: KeysAreVisitedInAscendingOrderWithTheirNames compares this list by index
    // with the ascending eData order, so a new key goes at its enum position. The texts are
    // compared character by character, which is why whole floats are spelled 1.0 and integers 1.
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"FirstOpen", R"({"value":false})"},
        {"FirstPlay", R"({"value":false})"},
        {"Rated", R"({"value":false})"},
        {"GDPR", R"({"value":true})"},
        {"GDPRShowed", R"({"value":false})"},
        {"MuteAll", R"({"value":false})"},
        {"Music", R"({"value":true})"},
        {"SoundFX", R"({"value":true})"},
        {"Vibrate", R"({"value":true})"},
        {"MasterVolume", R"({"value":1.0})"},
        {"MusicVolume", R"({"value":1.0})"},
        {"SoundFXVolume", R"({"value":1.0})"},
        {"Coin", R"({"value":0})"},
        {"Diamond", R"({"value":0})"},
        {"VictoryCount", R"({"value":0})"},
        {"LoseCount", R"({"value":0})"},
        {"CurrentLevel", R"({"value":0})"},
        {"LevelUnlocked", R"({"value":0})"},
        {"ListLevelUnlockID", R"({"value":[0]})"},
        {"DictLevelPlayInfoData", R"({"value":{"list":[]}})"},
        {"ReachFullLevel", R"({"value":false})"},
        {"SkinSelectedID", R"({"value":0})"},
        {"TrySkinSelectedID", R"({"value":-1})"},
        {"LastSkinSelectedID", R"({"value":0})"},
        {"ListSkinUnlockedID", R"({"value":[0]})"},
        {"ListSkinAdsID", R"({"value":[]})"},
        {"GunSelectedID", R"({"value":0})"},
        {"ListGunUnlockedID", R"({"value":[0]})"},
        {"KnifeSelectedID", R"({"value":0})"},
        {"ListKnifeUnlockedID", R"({"value":[0]})"},
        {"HammerSelectedID", R"({"value":0})"},
        {"ListHammerUnlockedID", R"({"value":[0]})"},
        {"DayLogin", R"({"value":1})"},
        {"DayDailyReward", R"({"value":0})"},
        {"FirstDay", R"({"value":0})"},
        {"IndexOfDayDaily", R"({"value":0})"},
        {"DayClamReward", R"({"value":0})"},
        {"StartAngleSpin", R"({"value":0.0})"},
        {"CanSpin", R"({"value":true})"},
        {"TimeSpin", R"({"value":1})"},
        {"CountDownTimeSpin", R"({"value":-1.0})"},
        {"ListIdSkinSpin", R"({"value":[]})"},
        {"ProgressSpinRewardCurrentCount", R"({"value":0})"},
        {"ProgressSkinVictoryCurrentCount", R"({"value":0})"},
        {"ListIdSkinVictoryProgressDisplayed", R"({"value":[]})"},
        {"CurrentLanguage", R"({"value":0})"},
        {"itemColors", R"({"value":[]})"},
        {"ListItemCollectedID", R"({"value":[]})"},
        {"CabinetCollectionCount", R"({"value":1})"},
        {"ListCabinetItemCount", R"({"value":[12]})"},
        {"ListItemColor", R"({"value":[]})"},
        {"ShowDecorTut", R"({"value":false})"},
        {"CurrentTheme", R"({"value":1})"},
        {"SpinRewardProgressType", R"({"value":0})"},
    };
    return files;
}

// Adds nothing to the fixture but a suite name. The base constructor and destructor clear the
// static device identifier, so a test may set its own without passing it on to the next one.
class SaveStoreTest : public SaveFiles::SaveTest {};

// The table size and the number of .dat files are both held to 54. A key missing from the table
// fails the first check, and a file no key accounts for fails the second. Adding a key means
// changing both numbers here and the one in ClearDataResetsTheRecordAndEveryFile.
TEST_F(SaveStoreTest, FreshStartWritesOneFilePerKeyHoldingItsDefault) {
    MakeGameData();
    ASSERT_EQ(FreshFiles().size(), 54u);
    EXPECT_EQ(files_.DatFiles().size(), 54u);
    for (const auto& [key, json] : FreshFiles()) {
        // Json gives nullopt when the file is absent, which compares unequal to any text, so a
        // missing file fails here under its key name.
        EXPECT_EQ(files_.Json(key), json) << key;
    }
    // Starting with no files at all is a normal start, not a load error.
    EXPECT_EQ(test_.log().Count(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, KeysAreVisitedInAscendingOrderWithTheirNames) {
    std::vector<std::string> names;
    // Starting from 0 with a strict comparison means the first key must be above 0 and no two
    // visited keys may share a number.
    int previous = 0;
    DataField data;
    GameDataControl::ForEachKey(data, [&](eData key, const auto&) {
        EXPECT_GT(static_cast<int>(key), previous);
        previous = static_cast<int>(key);
        names.emplace_back(ToString(key));
    });
    // Must stop the test on a mismatch, since the loop below indexes FreshFiles with positions
    // taken from names.
    ASSERT_EQ(names.size(), FreshFiles().size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], FreshFiles()[i].first);
    }
}

// The identifier is repeated along the key name, so 'i' meets '3' again and 'n' meets '!'. That
// gives 90 and 79, and the whole name is 112789079.dat, with no padding or separator between the
// numbers.
TEST_F(SaveStoreTest, FileNameIsTheScrambledKeyNameInDecimalBytes) {
    // "Co" scrambled with "3!": 'C'^'3' = 112, 'o'^'!' = 78.
    SaveUtilityBase::sDeviceUDID = "3!";
    EXPECT_EQ(SaveUtilityBase::FileName(eData::Coin),
              "11278" + std::to_string('i' ^ '3') + std::to_string('n' ^ '!') + ".dat");
    // With the override gone, the name is expected to follow the test world's device identifier
    // again, the one files_ was built with.
    SaveUtilityBase::sDeviceUDID.clear();
    EXPECT_EQ(SaveUtilityBase::FileName(eData::Coin), SaveFiles::FileName("Coin", files_.device));
}

// The identifier changes between two calls for the same key, so a file name remembered from the
// first call would make both names equal and fail.
TEST_F(SaveStoreTest, TwoDevicesGiveTheSameKeyTwoNames) {
    SaveUtilityBase::sDeviceUDID = "abc";
    const std::string a = SaveUtilityBase::FileName(eData::Coin);
    SaveUtilityBase::sDeviceUDID = "xyz";
    const std::string b = SaveUtilityBase::FileName(eData::Coin);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, SaveFiles::FileName("Coin", "abc"));
    EXPECT_EQ(b, SaveFiles::FileName("Coin", "xyz"));
}

// Loads into a fresh T{} rather than the saved variable, so a failed load leaves T{} behind and
// shows up as a difference for any value other than T{}. The key's file stays on disk, which lets
// callers check its text afterwards. T has to be the type stored under that key.
template <class T>
T RoundTrip(eData key, const T& value) {
    SaveGameData::SaveData(key, value);
    T back{};
    SaveGameData::LoadData(key, back);
    return back;
}

TEST_F(SaveStoreTest, EveryStoredTypeRoundTripsInTheFileShapes) {
    EXPECT_EQ(RoundTrip(eData::Rated, true), true);
    EXPECT_EQ(files_.Json("Rated"), R"({"value":true})");
    // The lowest 32-bit value, -2147483648, has no positive counterpart in 32 bits, so a reader
    // that parses the digits first and negates afterwards in that type would overflow.
    EXPECT_EQ(RoundTrip(eData::Coin, std::numeric_limits<std::int32_t>::min()),
              std::numeric_limits<std::int32_t>::min());
    // Far beyond the 32-bit range, so this key must stay 64 bits wide on the whole way to disk and
    // back.
    const std::int64_t ticks = 638712863990000000;
    EXPECT_EQ(RoundTrip(eData::DayLogin, ticks), ticks);
    EXPECT_EQ(files_.Json("DayLogin"), R"({"value":638712863990000000})");
    EXPECT_EQ(RoundTrip(eData::CountDownTimeSpin, -1.0f), -1.0f);
    // The float nearest to 0.1 is about 0.100000001 when widened to double. The file must still
    // hold the short form 0.1, and reading that must give back the same float.
    EXPECT_EQ(RoundTrip(eData::StartAngleSpin, 0.1f), 0.1f);
    EXPECT_EQ(files_.Json("StartAngleSpin"), R"({"value":0.1})");

    EXPECT_EQ(RoundTrip(eData::ListIdSkinSpin, std::vector<std::int32_t>{}),
              std::vector<std::int32_t>{});
    EXPECT_EQ(RoundTrip(eData::ListItemCollectedID, std::vector<std::int32_t>{0, 3, 7}),
              (std::vector<std::int32_t>{0, 3, 7}));
    EXPECT_EQ(files_.Json("ListItemCollectedID"), R"({"value":[0,3,7]})");

    const std::vector<SkinAdsProgress> ads{{2, 1}};
    EXPECT_EQ(RoundTrip(eData::ListSkinAdsID, ads), ads);
    EXPECT_EQ(files_.Json("ListSkinAdsID"), R"({"value":[{"id":2,"currentProgress":1}]})");

    const std::vector<Halvek::Color> colors{{1.0f, 0.5f, 0.0f, 1.0f}};
    EXPECT_EQ(RoundTrip(eData::itemColors, colors), colors);
    EXPECT_EQ(files_.Json("itemColors"), R"({"value":[{"r":1.0,"g":0.5,"b":0.0,"a":1.0}]})");

    // One record holding one colour, which checks a list inside a record inside a list. The
    // whole-number components come out as 1.0, as floats do elsewhere.
    const std::vector<ItemColorData> itemColors{ItemColorData({{1, 1, 1, 1}})};
    EXPECT_EQ(RoundTrip(eData::ListItemColor, itemColors), itemColors);
    EXPECT_EQ(files_.Json("ListItemColor"),
              R"({"value":[{"colors":[{"r":1.0,"g":1.0,"b":1.0,"a":1.0}]}]})");
}

// The keys go in as 4, 0, 9 on purpose. Keys() must return them in that order after loading, so
// the dictionary keeps insertion order through the file and a sorted container would fail.
TEST_F(SaveStoreTest, LevelDictionarySavesItsPairRecordsAndLoadsThemBack) {
    GameData::LevelDict levels;
    levels.Add(4, LevelPlayInfoData(4, 1, 1, 0, 0, 0, 0, 0, 0));
    levels.Add(0, LevelPlayInfoData(0, 3, 1, 0, 0, 0, 2, 1, 0));
    levels.Add(9, LevelPlayInfoData(9, 1, 0, 0, 0, 0, 0, 0, 50));
    const GameData::LevelDict back = RoundTrip(eData::DictLevelPlayInfoData, levels);
    EXPECT_EQ(back, levels);
    EXPECT_EQ(back.Keys(), (std::vector<std::int32_t>{4, 0, 9}));
    const std::string json = *files_.Json("DictLevelPlayInfoData");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It pins the first record in full, member order included, and that key 0 comes second.
    EXPECT_EQ(json.rfind(R"({"value":{"list":[{"key":4,"value":{"levelId":4,"playCount":1,)"
                         R"("victoryCount":1,"loseCount":0,"deadCount":0,"reviveCount":0,)"
                         R"("skipCount":0,"replayCount":0,"score":0}},{"key":0,)",
                         0),
              0u)
        << json;
}

TEST_F(SaveStoreTest, ReaderAcceptsAnyNumberFormIgnoresUnknownMembersAndKeepsWrapperDefaults) {
    // The unknown member comes first and holds an array, so the reader has to skip a whole nested
    // value before it reaches 5E-1, which is 0.5.
    files_.WriteJson("MasterVolume", R"({"other":[1,2],"value":5E-1})");
    float volume = 1.0f;
    SaveGameData::LoadData(eData::MasterVolume, volume);
    EXPECT_EQ(volume, 0.5f);
    // volume still holds 0.5 from the load above, so reading 1.0 proves that an integer in the
    // file is accepted for a float.
    files_.WriteJson("MusicVolume", R"({"value":1})");
    SaveGameData::LoadData(eData::MusicVolume, volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(test_.log().Count(LogLevel::Error), 0);
}

// A file that parses but has no `value` member (empty, or one byte of the name flipped) would
// load as 0, false or an empty list: it is corrupt, so the current value stays and is written.
TEST_F(SaveStoreTest, AFileWithoutItsValueMemberIsCorrupt) {
    // Member names must match exactly: one changed letter, a capital or a trailing space makes a
    // different name. The 15 in these files equals the current level, so the rewritten text and
    // the logged error are what show that the file was rejected.
    for (const char* json : {R"({})", R"({"valve":15})", R"({"Value":15})", R"({"value ":15})"}) {
        SCOPED_TRACE(json);
        // An error left from the previous case would otherwise satisfy the log check of this one.
        test_.log().Clear();
        files_.WriteJson("CurrentLevel", json);
        std::int32_t level = 15;
        SaveGameData::LoadData(eData::CurrentLevel, level);
        EXPECT_EQ(level, 15);
        EXPECT_EQ(files_.Json("CurrentLevel"), R"({"value":15})");
        EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "CurrentLevel : ")) << json;
    }
    // The same rule for a bool, a list and a float. Each variable starts at something other than
    // its type's zero value, so a silent reset to false, empty or 0 would be noticed.
    files_.WriteJson("Music", R"({"vblue":false})");
    bool music = true;
    SaveGameData::LoadData(eData::Music, music);
    EXPECT_TRUE(music);
    files_.WriteJson("ListItemCollectedID", R"({"valuE":[1,2]})");
    std::vector<std::int32_t> collected{4, 9};
    SaveGameData::LoadData(eData::ListItemCollectedID, collected);
    EXPECT_EQ(collected, (std::vector<std::int32_t>{4, 9}));
    EXPECT_EQ(files_.Json("ListItemCollectedID"), R"({"value":[4,9]})");
    files_.WriteJson("MasterVolume", R"({"other":0.5})");
    float volume = 0.75f;
    SaveGameData::LoadData(eData::MasterVolume, volume);
    EXPECT_EQ(volume, 0.75f);
}

TEST_F(SaveStoreTest, FileScrambledForAnotherDeviceFallsBackAndIsRewritten) {
    // Only its device string is used, as the other key for scrambling; no file is looked up
    // through it.
    const SaveFiles::Folder otherDevice{files_.path, "someone-elses-phone"};
    // The right file name, but content scrambled with the other identifier.
    SaveFiles::WriteBytes(files_.PathOf("Coin"),
                          SaveFiles::Xor(R"({"value":900})", otherDevice.device));
    std::int32_t coins = 0;
    SaveGameData::LoadData(eData::Coin, coins);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(files_.Json("Coin"), R"({"value":0})");
    // The load announces the key at Info level before it reports the failure, so the order of the
    // first two lines is part of the check. The size assertion keeps the indexing in range.
    const auto lines = test_.log().Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Coin");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[1].text.rfind("Coin : ", 0), 0u) << lines[1].text;
}

TEST_F(SaveStoreTest, CorruptFilesFallBackToTheCurrentValueAndAreRewritten) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    // 100000 nested arrays, balanced and therefore well formed. A reader that recursed once per
    // level without a limit could exhaust the stack; the load must end in an ordinary logged error
    // instead.
    const std::string deep =
        R"({"value":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* what;
        std::string json;  // scrambled before writing, unless raw
        bool raw = false;
    };
    // The cases fail at different stages: some are not JSON, some have the wrong type, some do not
    // fit. 4294967296 is 2 to the power 32, which would turn into 0 if it were simply cut to 32
    // bits, and 1e999 is beyond the range of a double.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"value":12)"},
        {"random bytes", noise, true},
        {"string for a number", R"({"value":"12"})"},
        {"boolean for a number", R"({"value":true})"},
        {"null", R"({"value":null})"},
        {"array at the top", R"([{"value":1}])"},
        {"deeply nested arrays", deep},
        {"huge number", R"({"value":1e999})"},
        {"beyond 32 bits", R"({"value":4294967296})"},
        {"fraction for a whole number", R"({"value":1.5})"},
        {"invalid UTF-8", "{\"value\":1,\"\xff\xfe\":2}"},
        {"trailing garbage", R"({"value":1}x)"},
    };
    for (const Case& c : cases) {
        test_.log().Clear();
        if (c.raw) {
            SaveFiles::WriteBytes(files_.PathOf("Coin"), c.json);
        } else {
            files_.WriteJson("Coin", c.json);
        }
        // 25 occurs in none of the files and is not zero, so a partly loaded or reset value cannot
        // pass for the kept one.
        std::int32_t coins = 25;
        SaveGameData::LoadData(eData::Coin, coins);
        EXPECT_EQ(coins, 25) << c.what;
        EXPECT_EQ(files_.Json("Coin"), R"({"value":25})") << c.what;
        EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "Coin : ")) << c.what;
        // The reader's message may quote the file's bytes; the log line stays valid UTF-8.
        for (const Engine::LogLine& line : test_.log().Lines()) {
            EXPECT_TRUE(Engine::IsWellFormedUtf8(line.text)) << c.what << ": " << line.text;
        }
    }
}

// One bad member rejects the whole list: the record's valid currentProgress of 1 is not taken
// over, and the earlier list stays complete.
TEST_F(SaveStoreTest, ListOfRecordsWithWrongMemberTypesFallsBack) {
    files_.WriteJson("ListSkinAdsID", R"({"value":[{"id":"two","currentProgress":1}]})");
    std::vector<SkinAdsProgress> ads{{5, 5}};
    SaveGameData::LoadData(eData::ListSkinAdsID, ads);
    EXPECT_EQ(ads, (std::vector<SkinAdsProgress>{{5, 5}}));
    EXPECT_EQ(files_.Json("ListSkinAdsID"), R"({"value":[{"id":5,"currentProgress":5}]})");
    EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "ListSkinAdsID : "));
}

// SaveData has to deal with its own failures. An exception leaving it would fail the test before
// the log is checked.
TEST_F(SaveStoreTest, FailedWriteIsLoggedAndTheGameGoesOn) {
    std::filesystem::create_directory(files_.PathOf("Coin"));  // a folder where the file goes
    SaveGameData::SaveData(eData::Coin, std::int32_t{5});
    EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "Coin : "));
    // JSON has no way to write NaN, so this save fails while producing the text, whereas the one
    // above fails at the file system.
    SaveGameData::SaveData(eData::CountDownTimeSpin, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(test_.log().Contains(LogLevel::Error, "CountDownTimeSpin : "));
}

// One survivor has the right extension but lies in a subfolder, the other lies in the folder with
// another extension. Deletion must therefore neither descend nor ignore the extension.
TEST_F(SaveStoreTest, DeleteAllSaveRemovesOnlyDatFilesOfTheFolderItself) {
    MakeGameData();
    std::filesystem::create_directory(files_.path / "sub");
    SaveFiles::WriteBytes(files_.path / "sub" / "kept.dat", "x");
    SaveFiles::WriteBytes(files_.path / "notes.txt", "x");
    SaveGameManager::DeleteAllSave();
    EXPECT_TRUE(files_.DatFiles().empty());
    EXPECT_TRUE(std::filesystem::exists(files_.path / "sub" / "kept.dat"));
    EXPECT_TRUE(std::filesystem::exists(files_.path / "notes.txt"));
}

// The same data pointer is read after the call, so ClearData must reset the living component in
// place and not replace it.
TEST_F(SaveStoreTest, ClearDataResetsTheRecordAndEveryFile) {
    GameData* data = MakeGameData();
    data->SetCoin(300);
    data->UnlockGun(4);
    SaveGameData::ClearData();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->ListGunUnlockedID(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(files_.DatFiles().size(), 54u);
    for (const auto& [key, json] : FreshFiles()) {
        EXPECT_EQ(files_.Json(key), json) << key;
    }
}

// Loads `path` (JSON text, scrambled into the key's file) into a variable of the key's type and
// checks the load's contract: parsed (file untouched) or rejected (value kept, file rewritten).
template <class T>
void CheckLoad(SaveFiles::Folder& files, Engine::LogCapture& log, eData key,
               const std::string& text, bool mustReject, const std::string& label) {
    const std::string name(ToString(key));
    files.WriteJson(name, text);
    // Whether the load was rejected is read from the log below, so the log may hold lines of this
    // one load only.
    log.Clear();
    T value{};
    const T before = value;
    SaveGameData::LoadData(key, value);
    const bool rejected = log.Contains(LogLevel::Error, name + " : ");
    if (mustReject) {
        // Without mustReject both outcomes are allowed, but the checks below still demand that
        // value and file agree with the one that happened.
        EXPECT_TRUE(rejected) << label << " as " << name;
    }
    if (rejected) {
        EXPECT_TRUE(value == before) << label << " as " << name;
        std::string expected;
        {
            // Built with the game's own wrapper and JSON writer, so one template serves all the
            // types. For an int32 that starts at 0 the text is {"value":0}.
            SaveUtility<T> wrapper;
            wrapper.value = before;
            expected = Engine::Json::ToJson(wrapper);
        }
        EXPECT_EQ(files.Json(name), expected) << label << " as " << name;
    } else {
        // An accepted file keeps its exact bytes, unusual spacing and number forms included;
        // loading must not tidy it up.
        EXPECT_EQ(files.Json(name), text) << label << " as " << name;
    }
}

std::vector<std::filesystem::path> SuiteCases(std::string_view prefix) {
    std::vector<std::filesystem::path> cases;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SHINEBOX_TESTDATA_DIR) / "json")) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            cases.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order, so sorting keeps the sequence of cases the same
    // between runs and machines.
    std::sort(cases.begin(), cases.end());
    return cases;
}

TEST_F(SaveStoreTest, EveryInvalidJsonCaseFallsBackAndIsRewritten) {
    SKIP_WITHOUT_TESTDATA("json");
    const auto cases = SuiteCases("n_");
    // With few or no files the loop would pass while checking next to nothing, so a minimum count
    // is required first.
    ASSERT_GT(cases.size(), 150u) << "the JSON test suite is missing from " SHINEBOX_TESTDATA_DIR;
    for (const auto& path : cases) {
        const std::string text = *SaveFiles::ReadBytes(path);
        const std::string label = path.filename().string();
        // Each text is tried as a plain number and as the nested dictionary, so the rejection does
        // not depend on how simple the target type is.
        CheckLoad<std::int32_t>(files_, test_.log(), eData::Coin, text, true, label);
        CheckLoad<GameData::LevelDict>(files_, test_.log(), eData::DictLevelPlayInfoData, text,
                                       true, label);
    }
}

// Valid JSON need not be an object with a fitting value member, so mustReject is false throughout.
// Each text is loaded as nine different types, and either outcome must be a consistent one.
TEST_F(SaveStoreTest, EveryValidJsonCaseLoadsOrFallsBackWithoutACrash) {
    SKIP_WITHOUT_TESTDATA("json");
    const auto cases = SuiteCases("y_");
    ASSERT_GT(cases.size(), 80u);
    for (const auto& path : cases) {
        const std::string text = *SaveFiles::ReadBytes(path);
        const std::string label = path.filename().string();
        auto& log = test_.log();
        CheckLoad<bool>(files_, log, eData::FirstOpen, text, false, label);
        CheckLoad<std::int32_t>(files_, log, eData::Coin, text, false, label);
        CheckLoad<std::int64_t>(files_, log, eData::DayLogin, text, false, label);
        CheckLoad<float>(files_, log, eData::MasterVolume, text, false, label);
        CheckLoad<std::vector<std::int32_t>>(files_, log, eData::ListItemCollectedID, text, false,
                                             label);
        CheckLoad<std::vector<SkinAdsProgress>>(files_, log, eData::ListSkinAdsID, text, false,
                                                label);
        CheckLoad<std::vector<Halvek::Color>>(files_, log, eData::itemColors, text, false, label);
        CheckLoad<std::vector<ItemColorData>>(files_, log, eData::ListItemColor, text, false,
                                              label);
        CheckLoad<GameData::LevelDict>(files_, log, eData::DictLevelPlayInfoData, text, false,
                                       label);
    }
    // The suite's objects of a matching shape do parse.
    std::int32_t value = 0;
    // Spaces around the braces, the colon and the number are legal JSON, and value starts at 0, so
    // 42 can only come from the file.
    files_.WriteJson("Coin", R"( {"value" : 42 } )");
    SaveGameData::LoadData(eData::Coin, value);
    EXPECT_EQ(value, 42);
}

TEST_F(SaveStoreTest, KilledWhileSavingLeavesAValueItWroteNeverTheDefault) {
    // The child sends one byte after every 50 saves, which tells the parent how many saves are
    // certainly finished without the two sharing memory.
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(progress[0]);
        // Counts from 1 and never saves 0, so a 0 read back later would mean the default and not a
        // saved value. The loop has no exit of its own: the child must never return into the test
        // framework and run the rest of the tests a second time.
        for (std::int32_t coins = 1;; ++coins) {
            SaveGameData::SaveData(eData::Coin, coins);
            if (coins % 50 == 0) {
                const char tick = 1;
                if (::write(progress[1], &tick, 1) != 1) {
                    ::_exit(1);
                }
            }
        }
    }
    ::close(progress[1]);
    // Let it save a few hundred times, then kill it mid-stream.
    for (int ticks = 0; ticks < 6;) {
        char tick = 0;
        // Blocks until the next tick. The parent has closed its own write end, so if the child
        // dies early this returns 0 instead of waiting forever.
        const ssize_t got = ::read(progress[0], &tick, 1);
        ASSERT_EQ(got, 1) << "the saving child stopped early";
        ++ticks;
    }
    // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up the save it is
    // in.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child's end makes sure nobody is still writing the file when it is loaded
    // below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    // Tells a death by signal from the child's own exit after a failed pipe write.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::int32_t coins = 0;
    SaveGameData::LoadData(eData::Coin, coins);
    // Six ticks of 50 saves mean 300 was saved before the kill. Saves go upwards, so any later
    // complete one is larger.
    EXPECT_GE(coins, 300);
    // A half-written file would be rejected with an error and replaced by the starting value, so
    // no error means the kill left a whole file in place.
    EXPECT_EQ(test_.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(files_.Json("Coin"), R"({"value":)" + std::to_string(coins) + "}");
}

}  // namespace
