// UserData::save() on a full tree (every stage passed with stars, every
// upgrade at its top level, a custom layout). The main thread only
// serialises the tree and hands it to the writer thread: budget 0.05 ms.
// Beside it, a save waited for until both files are written (each to a
// temporary file, fsync-ed, renamed over the old one after the old one
// became the backup, and the directory synced), which is what save() cost
// the main thread when it wrote the files itself (budget 2 ms), and the
// serialisation alone, to show where time goes.
#include "app/GameConfigure.h"
#include "data/ControlButtonLayout.h"
#include "data/FilePasswordManager.h"
#include "data/JsonValueCodec.h"
#include "data/UserData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr unsigned kStages = 100;
constexpr int kStarsPerStage = 3;

std::string makeSaveDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quimbarra_bench_save_XXXXXX").string();
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

const std::string& saveDirectory() {
    static const std::string dir = makeSaveDirectory();
    return dir;
}

UserData* fullTree() {
    qe::FileUtils::getInstance()->setWritablePath(saveDirectory());
    FilePasswordManager::installReadHook();
    FilePasswordManager::getInstance()->setPasswordForFile(
        UserData::kSecondFileName, GameConfigure::getInstance()->getEncryptDataPassword().c_str());
    UserData* user = UserData::getInstance();
    for (unsigned stage = 1; stage <= kStages; ++stage) user->setStageStar(stage, kStarsPerStage, false);
    for (int i = 0; i < 6; ++i) {
        user->upgradeBoomerangLevel(false);
        user->upgradeLifeLevel(false);
        user->upgradeShieldLevel(false);
        user->upgradeMagnetLevel(false);
        user->upgradeMoveSpeedLevel(false);
        user->upgradeJumpHighLevel(false);
    }
    ControlButtonLayout* layout = user->getControlButtonLayout();
    layout->positions[0].set(101.12345f, 47.5f);
    layout->scales[1] = 0.75f;
    user->setControlButtonLayout(layout);
    qe::AutoreleasePool::getInstance()->clear();
    return user;
}

// Saves one after another, as coins taken in a row make them: most collapse
// into the newest while one is being written.
void BM_UserDataSave(benchmark::State& state) {
    UserData* user = fullTree();
    UserData::flushSaves();
    for (auto _ : state) user->save();
    UserData::flushSaves();
    state.SetLabel(std::to_string(JsonValueCodec::getStringFromValueMap(user->getData()).size()) + " bytes of JSON");
}
BENCHMARK(BM_UserDataSave)->Unit(benchmark::kMicrosecond);

void BM_UserDataSaveWritten(benchmark::State& state) {
    UserData* user = fullTree();
    for (auto _ : state) {
        user->save();
        benchmark::DoNotOptimize(UserData::flushSaves());
    }
}
BENCHMARK(BM_UserDataSaveWritten)->Unit(benchmark::kMillisecond);

void BM_UserDataSerialise(benchmark::State& state) {
    UserData* user = fullTree();
    for (auto _ : state) benchmark::DoNotOptimize(JsonValueCodec::getStringFromValueMap(user->getData()));
}
BENCHMARK(BM_UserDataSerialise)->Unit(benchmark::kMicrosecond);

// Start-up over four save files of 100 MB each (sparse, so the bench costs
// no disk): none is read, all four are kept aside, progress starts anew.
// Budget: under 10 ms and no memory for their contents (reading them took
// 2.9 s and 390 MB).
void BM_UserDataLoadOversizedSaves(benchmark::State& state) {
    constexpr std::uintmax_t kHundredMegabytes = 100u * 1024 * 1024;
    const std::filesystem::path dir = std::filesystem::path(saveDirectory()) / "oversized";
    qe::FileUtils::getInstance()->setWritablePath(dir.string());
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (std::string name : {UserData::kLegacyFileName, UserData::kSecondFileName}) {
            for (const std::string& path : {name, name + UserData::kBackupSuffix}) {
                std::ofstream(dir / path, std::ios::binary).put('x');
                std::filesystem::resize_file(dir / path, kHundredMegabytes);
            }
        }
        state.ResumeTiming();
        UserData::reloadForTesting();
        benchmark::DoNotOptimize(UserData::getInstance()->getPlayerDiamonds());
        UserData::flushSaves();
    }
    qe::FileUtils::getInstance()->setWritablePath(saveDirectory());
}
BENCHMARK(BM_UserDataLoadOversizedSaves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!saveDirectory().empty()) std::filesystem::remove_all(saveDirectory());
    return 0;
}
