// A writer killed at any moment of a save never leaves a file that fails to
// load where a good one stood: a child process writes one player file over and
// over and is killed with SIGKILL after a random delay, many times.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "dungeon/dg_container.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/saved_state.h"
#include "engine/base/memory.h"
#include "shell/save_file.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

struct Writer {
    const char* name;
    const char* file;                       // relative to the program folder
    std::function<void(uint32_t)> write;    // one write of version v
    std::function<bool(const std::string&, uint32_t*)> read;  // loads, giving the version
};

int64_t MonotonicUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

class KilledWriterTest : public PlayerFileTest {
protected:
    void SetUp() override {
        PlayerFileTest::SetUp();
        gOptions.flags = kDefaultOptionFlags;
        ResetSaveData();
        gPlaySeconds = 100;
        std::filesystem::create_directory(Path("DG"));
    }

    // Kills a child that keeps writing, `rounds` times, after delays spread over
    // about twice the time one write takes; checks the file after each kill.
    void Run(const Writer& w, int rounds) {
        const std::string path = Path(w.file);
        w.write(1);
        uint32_t version = 0;
        ASSERT_TRUE(w.read(path, &version)) << w.name << ": the first file does not load";
        const int64_t t0 = MonotonicUs();
        for (int i = 0; i < 3; ++i) w.write(1);
        const int64_t perWrite = (MonotonicUs() - t0) / 3;
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int64_t> delay(0, std::max<int64_t>(2 * perWrite, 200));
        uint32_t lastSeen = 1;
        for (int round = 0; round < rounds; ++round) {
            const uint32_t base = 1000u * uint32_t(round + 1);
            fflush(nullptr);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (uint32_t v = base;; ++v) w.write(v);
            }
            usleep(useconds_t(delay(rng)));
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << w.name << ": the writer ended by itself";
            ASSERT_TRUE(w.read(path, &version)) << w.name << ": no loadable file after kill " << round;
            // Either the last file of an earlier round or one this writer finished.
            EXPECT_TRUE(version == lastSeen || (version >= base && version < base + 1000))
                << w.name << ": version " << version << " after kill " << round;
            lastSeen = version;
        }
    }
};

TEST_F(KilledWriterTest, SaveFile) {
    Writer w{"save", "save_mq2_1.dat",
             [](uint32_t v) {
                 gDailyScore = int32_t(v);
                 if (WriteSaveGame() != 0) _exit(3);
             },
             [](const std::string& path, uint32_t* v) {
                 auto b = std::make_unique<SaveBlock>();
                 if (ReadSaveFile(path.c_str(), b.get()) != SaveStatus::Ok) return false;
                 *v = uint32_t(b->dailyScore);
                 return true;
             }};
    Run(w, 40);
}

TEST_F(KilledWriterTest, DgFile) {
    static DungeonImage image;
    BuildDungeonImage(&image);
    Writer w{"DG", "DG/k.DG",
             [this](uint32_t v) {
                 image.header.ghost = uint16_t(v & 0xFFFF);
                 image.header.randomNumber = v;
                 if (WriteDgFile(Path("DG/k.DG").c_str(), reinterpret_cast<const uint8_t*>(&image), image.header.name) != 1)
                     _exit(3);
             },
             [](const std::string& path, uint32_t* v) {
                 CMemBuffer out;
                 if (ReadDgFile(path.c_str(), &out) != 1) return false;
                 *v = reinterpret_cast<const DungeonImage*>(out.data)->header.randomNumber;
                 return true;
             }};
    Run(w, 40);
}

TEST_F(KilledWriterTest, OptionsFile) {
    Writer w{"options", "opt.sys",
             [](uint32_t v) {
                 gOptions.launchCount = v;
                 if (WriteOptions() != 0) _exit(3);
             },
             [](const std::string& path, uint32_t* v) {
                 const Bytes b = ReadAll(path);
                 if (b.size() != sizeof(OptionsRecord)) return false;
                 *v = GetAt<uint32_t>(b, 4);
                 return true;
             }};
    Run(w, 40);
}

}  // namespace
}  // namespace shell_test
