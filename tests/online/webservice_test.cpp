// The local web service as the game's client sees it: the ranking's check and
// tables, the published dungeons (upload, list, download, counter) and the
// file names it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "dungeon/dg_file.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/load_check.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "online/http.h"
#include "online/service_settings.h"
#include "tests/online/service_fixture.h"

namespace {

using testing_support::BodyOf;
using testing_support::GetBody;
using testing_support::GetRaw;
using testing_support::LocalService;
using testing_support::ServiceTest;

// The ranking check with the client's parameters, in wrapping 64-bit arithmetic.
int64_t Check(int64_t id, int64_t score, int64_t key) {
    const int64_t* p = gServiceSettings.check;
    auto mul = [](int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); };
    auto add = [](int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); };
    const int64_t inner = add(add(add(mul(p[4], id), mul(p[5], score)), mul(p[6], key)), p[7]);
    int64_t v = add(add(add(add(mul(p[0], id), mul(p[1], score)), mul(p[2], key)), p[3]), inner % p[8]);
    return v < 0 ? int64_t(0 - uint64_t(v)) : v;
}

class WebServiceTest : public ServiceTest {
protected:
    std::vector<std::string> Options() const override { return {"--day", "20261219"}; }

    std::string Rank(int32_t dg, int32_t score, int32_t id, const std::string& name, int64_t chk, int32_t key = 77) {
        char path[512];
        snprintf(path, sizeof path, "/mq2/rankb.php?dg=%d&nan=0&sc=%d&id=%d&nm=%s&etc=0&chk=%lld&key=%d", dg, score, id,
                 name.c_str(), static_cast<long long>(chk), key);
        std::string raw;
        EXPECT_TRUE(GetRaw(path, &raw)) << path;
        return BodyOf(raw);
    }
    std::string Rank(int32_t dg, int32_t score, int32_t id, const std::string& name) {
        return Rank(dg, score, id, name, Check(id, score, 77));
    }

    // The whole answer of an upload; empty when the request failed.
    std::string Upload(const char* name, const std::string& bytes) {
        snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/upload.php", gServiceHost);
        CMemBuffer answer;
        EXPECT_EQ(answer.Alloc(2048), 0);
        int32_t n = 0;
        if (HttpConnect() == 0)
            n = HttpPostFile("upfile", name, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                             answer);
        HttpClose();
        return std::string(reinterpret_cast<const char*>(answer.data), n > 0 ? size_t(n) : 0);
    }
};

TEST_F(WebServiceTest, AWrongCheckGivesNoTable) {
    EXPECT_EQ(Rank(3, 500, 1234, "alice"), "$500,alice,P1");
    const std::string refused = Rank(3, 900, 1234, "alice", Check(1234, 900, 77) + 1);
    EXPECT_EQ(refused.find('$'), std::string::npos) << refused;
    EXPECT_EQ(Rank(3, 0, 1234, "alice"), "$500,alice,P1") << "the refused score was not stored";
}

TEST_F(WebServiceTest, TablesKeepEachPlayersBestAndRankTheSender) {
    Rank(5, 900, 2, "bob");
    Rank(5, 1200, 1, "alice");
    Rank(5, 900, 3, "carol");           // ties: the earlier entry first
    Rank(5, 100, 2, "bobby");           // not better: only the name changes
    EXPECT_EQ(Rank(5, 0, 3, "carol"), "$1200,alice,900,bobby,900,carol,P3");
    EXPECT_EQ(Rank(5, 0, 9, "nobody"), "$1200,alice,900,bobby,900,carol,P0") << "a score of 0 is not stored";
    EXPECT_EQ(Rank(6, 0, 1, "alice"), "$P0") << "each dungeon has its own table";
}

TEST_F(WebServiceTest, YesterdaysDailyRankingIsTheTableOfTheDayBefore) {
    Rank(20261218, 700, 4, "dora");
    Rank(20261219, 800, 5, "emil");
    EXPECT_EQ(Rank(20160101, 1, 4, "dora"), "$700,dora,P1");
    ASSERT_TRUE(SetServiceDay(20261220));
    EXPECT_EQ(Rank(20160101, 1, 4, "dora"), "$800,emil,P0");
    EXPECT_EQ(Rank(20261219, 0, 5, "emil"), "$800,emil,P1") << "the probe's score 1 was not stored";
}

TEST_F(WebServiceTest, NamesArriveAsRawUtf8AndLoseTheReplySeparators) {
    // "迷宮" in UTF-8, as raw bytes and percent-encoded, and a name with separators.
    Rank(7, 300, 1, "\xe8\xbf\xb7\xe5\xae\xae");
    Rank(7, 200, 2, "%E8%BF%B7x");
    Rank(7, 100, 3, "a,b$c");
    // "ムぅ": bytes 0xA0 and 0x85, which a text split of the request line would take for blanks.
    Rank(7, 50, 4, "\xe3\x83\xa0\xe3\x81\x85");
    EXPECT_EQ(Rank(7, 0, 1, "q"),
              "$300,\xe8\xbf\xb7\xe5\xae\xae,200,\xe8\xbf\xb7x,100,abc,50,\xe3\x83\xa0\xe3\x81\x85,P1");
}

TEST_F(WebServiceTest, AnUploadIsListedAndDownloadsTheSameBytes) {
    std::string file;
    for (int i = 0; i < 5000; ++i) file += char(i * 7 % 256);
    // "迷宮.dg" in Shift-JIS, as the game names files; sent as UTF-8.
    EXPECT_EQ(BodyOf(Upload("\x96\xc0\x8b\x7b.dg", file)), "OK");
    EXPECT_EQ(BodyOf(Upload("second.DG", "xyz")), "OK");

    std::string list;
    ASSERT_TRUE(GetBody("/mq2/dl.txt", &list, 1));
    EXPECT_EQ(list, "2026/12/19,0,second.DG,3,2026/12/19,0,\x96\xc0\x8b\x7b.dg,5000,") << "newest first";

    std::string body;
    ASSERT_TRUE(GetBody("/mq2/dg/\x96\xc0\x8b\x7b.dg", &body));
    EXPECT_EQ(body, file);

    std::string raw;  // the counter's name goes as UTF-8 bytes
    ASSERT_TRUE(GetRaw("/mq2/dlcnt.php?f=\xe8\xbf\xb7\xe5\xae\xae.dg", &raw));
    EXPECT_EQ(BodyOf(raw), "OK");
    ASSERT_TRUE(GetBody("/mq2/dl.txt", &list, 1));
    EXPECT_NE(list.find("2026/12/19,1,\x96\xc0\x8b\x7b.dg,5000,"), std::string::npos) << list;

    // "ムーン.dg": its UTF-8 form holds the bytes 0xA0 and 0xBC.
    EXPECT_EQ(BodyOf(Upload("\x83\x80\x81\x5b\x83\x93.dg", "moon")), "OK");
    ASSERT_TRUE(GetBody("/mq2/dg/\x83\x80\x81\x5b\x83\x93.dg", &body));
    EXPECT_EQ(body, "moon");

    // The same name again replaces the file and keeps its count.
    EXPECT_EQ(BodyOf(Upload("\x96\xc0\x8b\x7b.dg", "new")), "OK");
    ASSERT_TRUE(GetBody("/mq2/dl.txt", &list, 1));
    EXPECT_EQ(list.find("2026/12/19,1,\x96\xc0\x8b\x7b.dg,3,"), 0u) << list;
}

TEST_F(WebServiceTest, FileNamesOutsideTheRuleAreRefused) {
    const char* const names[] = {".hidden.dg", "evil.txt", "a b.dg", "semi;colon.dg", "dg"};
    for (const char* name : names) EXPECT_EQ(BodyOf(Upload(name, "data")).rfind("NG", 0), 0u) << name;
    EXPECT_EQ(BodyOf(Upload("ok.dg", "")).rfind("NG", 0), 0u) << "an empty file";

    // A path in the upload's file name is reduced to its base name: it lands in the data folder only.
    EXPECT_EQ(BodyOf(Upload("../../escape.dg", "data")), "OK");
    EXPECT_TRUE(std::filesystem::exists(service().DataDir() + "/dg/escape.dg"));
    EXPECT_FALSE(std::filesystem::exists(service().Folder() + "/escape.dg"));

    // Requests naming a path outside the published files find nothing.
    std::string body;
    EXPECT_FALSE(GetBody("/mq2/dg/../service.sqlite3", &body));
    EXPECT_FALSE(GetBody("/mq2/dg/..%2Fservice.sqlite3", &body));
    EXPECT_FALSE(GetBody("/mq2/dg/..%2F..%2Fdata%2Fdg%2Fescape.dg", &body));
    std::string raw;
    ASSERT_TRUE(GetRaw("/mq2/dlcnt.php?f=../escape.dg", &raw));
    EXPECT_EQ(BodyOf(raw), "NG");
}

TEST(WebService, SeedsANewDataFolderOnly) {
    testing_support::ServiceSettingsGuard guard;
    char tmpl[] = "/tmp/morvane2-seed-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string seedDir = tmpl;
    std::ofstream(seedDir + "/one.dg", std::ios::binary) << "first";
    std::ofstream(seedDir + "/skip.txt", std::ios::binary) << "not a dungeon";
    {
        LocalService service({"--seed", seedDir, "--day", "20261219"});
        ASSERT_TRUE(service.Running());
        service.UseFromClient();
        std::string list;
        ASSERT_TRUE(GetBody("/mq2/dl.txt", &list));
        EXPECT_EQ(list, "2026/12/19,0,one.dg,5,");
    }
    std::filesystem::remove_all(seedDir);
}

// The sample dungeons of the build (build/webservice-seed), as the play
// command's service publishes them: listed under their Japanese and ASCII
// names, and each download a DG file the game loads.
class SeededService : public ServiceTest {
protected:
    static std::string SeedDir() { return std::string(MORVANE_BINARY_DIR) + "/webservice-seed"; }
    std::vector<std::string> Options() const override { return {"--seed", SeedDir(), "--day", "20261219"}; }
};

TEST_F(SeededService, SampleDungeonsAreListedAndLoad) {
    if (!std::filesystem::exists(SeedDir())) GTEST_SKIP() << "built without the data set";
    std::string list;
    ASSERT_TRUE(GetBody("/mq2/dl.txt", &list, 1));
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        std::string fields[4];
        for (std::string& f : fields) {
            const size_t comma = list.find(',', at);
            ASSERT_NE(comma, std::string::npos) << list;
            f = list.substr(at, comma - at);
            at = comma + 1;
        }
        EXPECT_EQ(fields[0], "2026/12/19");
        names.push_back(fields[2]);
    }
    ASSERT_GE(names.size(), 4u);
    EXPECT_NE(std::find(names.begin(), names.end(), "\x89\x8a\x82\xcc\x96\xc0\x8b\x7b.dg"), names.end())
        << "a Japanese name (炎の迷宮.dg)";
    EXPECT_NE(std::find(names.begin(), names.end(), "ten_invaders_rooms.dg"), names.end()) << "an ASCII name";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string file;
        ASSERT_TRUE(GetBody("/mq2/dg/" + name, &file));
        CMemBuffer image;
        ASSERT_EQ(ReadDgFile(nullptr, &image, reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size())), 1);
        LoadCheck check;
        CheckDungeonImage(*reinterpret_cast<const DungeonImage*>(image.data), &check);
        EXPECT_EQ(check.refusals, 0);
    }
}

}  // namespace
