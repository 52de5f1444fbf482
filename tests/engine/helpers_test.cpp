// Random numbers, buffers, record lists, data paths, files and small helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/bits.h"
#include "engine/base/boxes.h"
#include "engine/base/dg_file_search.h"
#include "engine/base/files.h"
#include "engine/base/geometry.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "tests/support/program_folder.h"

namespace {

// --- random numbers -------------------------------------------------------

TEST(Random, KnownSequenceAfterSeedOne) {
    // The expected values are the well-known start of the Microsoft C runtime's rand() after
    // srand(1), so the generator has to keep that exact recurrence. The state is global, which is
    // why the seed is set again before RandomWide: its figure then depends on the seed alone and
    // not on the three draws above.
    SeedRandom(1);
    EXPECT_EQ(RandomNext(), 41);
    EXPECT_EQ(RandomNext(), 18467);
    EXPECT_EQ(RandomNext(), 6334);
    SeedRandom(1);
    EXPECT_EQ(RandomWide(), 10107838u);
}

// RandomState is compared before and after each call to tell whether a number was drawn. A bound
// of 0 has to return before touching the state, while a bound of 1 still advances it although 0 is
// the one possible result. Changing either would shift every later number of a seeded sequence.
TEST(Random, BelowZeroDrawsNothingBelowOneDrawsOnce) {
    SeedRandom(7);
    uint32_t s = RandomState();
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomState(), s);
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_NE(RandomState(), s);
}

TEST(Random, BetweenIsInclusiveEitherWayRound) {
    SeedRandom(12345);
    // Eight slots make index 7 valid. The range checks below are ASSERTs so that a value out of
    // range ends the test before it is used as an index. The fixed seed gives the same 1000 draws
    // on each run, so finding all five values from 3 to 7 doesn't depend on luck.
    bool seen[8] = {};
    for (int i = 0; i < 500; ++i) {
        int a = RandomBetween(7, 3), b = RandomBetween(3, 7);
        ASSERT_GE(a, 3);
        ASSERT_LE(a, 7);
        ASSERT_GE(b, 3);
        ASSERT_LE(b, 7);
        seen[a] = seen[b] = true;
    }
    for (int v = 3; v <= 7; ++v) EXPECT_TRUE(seen[v]) << v;
}

TEST(Random, ReseedFollowsTheCalendarClock) {
    headless::Reset(headless::Machine(), 5000);
    ReseedRandom();
    uint32_t a = RandomState();
    // The second reset puts the virtual clock back to the same starting value. Equal clocks must
    // give equal states, whatever the first reseed left behind.
    headless::Reset(headless::Machine(), 5000);
    ReseedRandom();
    EXPECT_EQ(RandomState(), a);
}

// --- buffers and record lists -----------------------------------------------

TEST(MemBuffer, AllocRoundsUpAndKeepsAnEqualBlock) {
    CMemBuffer b;
    // Alloc returns 0 on success. The size field keeps the requested 13 while the block itself
    // reaches at least 16 bytes, so the two must not be mixed up when filling memory.
    ASSERT_EQ(b.Alloc(13), 0);
    EXPECT_EQ(b.size, 13u);
    uint8_t* p = b.data;
    memset(p, 0xAB, 16);  // the rounded-up block is ours
    // Asking for the same size again must succeed without replacing the block: the pointer stays
    // equal and the 0xAB bytes written before are still there, so this call doesn't clear memory
    // either.
    ASSERT_EQ(b.Alloc(13), 0);
    EXPECT_EQ(b.data, p);
    EXPECT_EQ(b.data[12], 0xAB);
    b.FillFF();
    EXPECT_EQ(b.data[0], 0xFF);
}

TEST(MemBuffer, BorrowedMemoryIsLeftAlone) {
    uint8_t local[4] = {1, 2, 3, 4};
    {
        CMemBuffer b;
        // Borrowed memory is marked by flags being exactly 0x8000. The first attachment is ended
        // by Free, which drops the pointer; the second is left to the destructor at the closing
        // brace. The stack array has to survive both ways out.
        b.AttachBorrowed(local, 4);
        EXPECT_EQ(b.flags, 0x8000);
        b.Free();
        EXPECT_EQ(b.data, nullptr);
        b.AttachBorrowed(local, 4);
    }
    EXPECT_EQ(local[3], 4);
}

// Reads key1 in list order up to the list's own count, so one vector comparison checks both the
// order and the number of records.
std::vector<int> Keys(const CSortList& l) {
    std::vector<int> v;
    for (int i = 0; i < l.count; ++i) v.push_back(int(l.records[i].key1));
    return v;
}

TEST(SortList, SortByKeysSortsTheFirstNPlusOneOrAll) {
    const int keys[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // The argument n is the index of the last record to sort, not a count. With n = 2 the records
    // 9, 8, 7 become 7, 8, 9 and the rest stay put. With n = 10 the range would reach past the ten
    // records, and with -1 it is open; both sort the whole list.
    struct Case {
        int n;
        std::vector<int> want;
    } cases[] = {{2, {7, 8, 9, 6, 5, 4, 3, 2, 1, 0}},
                 {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                 {-1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        CSortList l;
        ASSERT_EQ(l.Alloc(10), 0);
        for (int i = 0; i < 10; ++i) l.records[i].key1 = keys[i];
        l.SortByKeys(c.n);
        EXPECT_EQ(Keys(l), c.want) << c.n;
    }
}

TEST(SortList, TiesOnKey1AreBrokenByKey2) {
    CSortList l;
    ASSERT_EQ(l.Alloc(3), 0);
    // The fields are payload, key1, key2. Key1 = 4 puts payload 2 first; the two records with key1
    // = 5 are then ordered by key2, -1 before 3, which also needs a signed comparison.
    l.records[0] = {0, 5, 3};
    l.records[1] = {1, 5, -1};
    l.records[2] = {2, 4, 9};
    l.SortByKeys(-1);
    EXPECT_EQ(l.records[0].payload, 2u);
    EXPECT_EQ(l.records[1].payload, 1u);
    EXPECT_EQ(l.records[2].payload, 0u);
}

TEST(SortList, ReverseMovesPayloadAndKey1ButNotKey2) {
    CSortList l;
    ASSERT_EQ(l.Alloc(3), 0);
    l.records[0] = {5, 50, 500};
    l.records[1] = {6, 60, 600};
    l.records[2] = {7, 70, 700};
    // Key2 belongs to the position and not to the record here: {5, 50, 500} and {7, 70, 700} end
    // as {7, 70, 500} in front and {5, 50, 700} at the back. A swap of whole records would break
    // this.
    l.Reverse();
    EXPECT_EQ(l.records[0].payload, 7u);
    EXPECT_EQ(l.records[0].key1, 70);
    EXPECT_EQ(l.records[0].key2, 500);
    EXPECT_EQ(l.records[2].payload, 5u);
    EXPECT_EQ(l.records[2].key2, 700);
}

TEST(SortList, TextOrderHoldsRealPointers) {
    static const char* texts[] = {"ウ", "ア", "B", "ヴ", "エ"};
    CSortList l;
    ASSERT_EQ(l.Alloc(5), 0);
    for (int i = 0; i < 5; ++i) {
        // The payload takes the starting index before the text is set; the order is then judged by
        // the texts alone.
        l.records[i].payload = uintptr_t(i);
        l.records[i].SetText(texts[i]);
    }
    l.SortByText();
    std::vector<std::string> got;
    for (int i = 0; i < 5; ++i) got.push_back(l.records[i].Text());
    // The ASCII letter comes before the kana, and ヴ falls between ウ and エ although its character
    // code lies far from theirs. Collecting std::string values makes this a comparison of contents
    // rather than of pointers.
    EXPECT_EQ(got, (std::vector<std::string>{"B", "ア", "ウ", "ヴ", "エ"}));
}

struct KanaCase {
    const char* a;
    const char* b;
    // Exactly -1, 0 or 1, since the test compares for equality and not just for the sign.
    int want;
};

class KanaOrderTest : public ::testing::TestWithParam<KanaCase> {};

TEST_P(KanaOrderTest, ComparesAndIsAntisymmetric) {
    const KanaCase& c = GetParam();
    EXPECT_EQ(CompareKanaOrder(c.a, c.b), c.want) << c.a << " / " << c.b;
    // The swapped call must give the negated result, so each row of the table covers both
    // directions and equal texts must give 0 either way.
    EXPECT_EQ(CompareKanaOrder(c.b, c.a), -c.want) << c.b << " / " << c.a;
}

// ヴ sorts after ウ and before エ, yet compares equal to the small ェ. The end of a text ranks after
// ASCII letters but before kana: "A" comes before the empty text, "abc" before "ab", but "ab"
// before "abア". The last row has a lone lead byte meeting a complete two-byte character.
INSTANTIATE_TEST_SUITE_P(
    Texts, KanaOrderTest,
    ::testing::Values(KanaCase{"A", "ア", -1}, KanaCase{"z", "ア", -1}, KanaCase{"ウ", "ヴ", -1},
                      KanaCase{"ヴ", "エ", -1}, KanaCase{"ヴ", "ェ", 0}, KanaCase{"abc", "abc", 0},
                      KanaCase{"abd", "abc", 1}, KanaCase{"A", "", -1}, KanaCase{"", "", 0},
                      // The shorter text's end meets the other's next character by the same rules.
                      KanaCase{"ab", "abc", 1}, KanaCase{"ab", "abア", -1}, KanaCase{"\x82", "\x82\xA0", -1}));

// A null first text gives -1 against "a", so it has to be caught before any byte is compared.
TEST(KanaOrder, NullFirstTextSortsFirst) { EXPECT_EQ(CompareKanaOrder(nullptr, "a"), -1); }

// --- data paths and files -------------------------------------------------

struct PathCase {
    const char* name;
    // Mode 0 picks a subfolder from the ending; mode 1 puts the name straight into the program
    // folder.
    uint32_t mode;
    const char* want;  // after the program folder
};

class DataPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataPathTest, FolderIsChosenByTheWholeTextAfterTheFirstDot) {
    // DataPath reads the program folder from this global. The value ends in a slash because the
    // expected paths are plain joins of folder and name.
    strcpy(gExeDir, "/games/m2/");
    EXPECT_EQ(std::string(DataPath(GetParam().name, GetParam().mode)), std::string("/games/m2/") + GetParam().want);
}

// "a.b.DG" gets no subfolder because the text after its first dot is "b.DG", which isn't a known
// ending. Case counts as well: "DG" selects a folder and "dg" does not, whereas "le7" and "LE7"
// both lead to dt. Names without a known ending or without a dot stay in the program folder, and
// the last two rows show mode 1 skipping the choice.
INSTANTIATE_TEST_SUITE_P(
    Names, DataPathTest,
    ::testing::Values(PathCase{"dataf.le7", 0, "dt\\dataf.le7"}, PathCase{"data2.LE7", 0, "dt\\data2.LE7"},
                      PathCase{"tc.dll", 0, "dt\\tc.dll"}, PathCase{"dg1_01.DG", 0, "DG\\dg1_01.DG"},
                      PathCase{"x.dg", 0, "x.dg"}, PathCase{"save_mq2_1.dat", 0, "save_mq2_1.dat"},
                      PathCase{"a.b.DG", 0, "a.b.DG"}, PathCase{"nodot", 0, "nodot"},
                      PathCase{"t.csv", 0, "CSV\\t.csv"}, PathCase{"face.bmp", 0, "kao\\face.bmp"},
                      PathCase{"face.bmp", 1, "face.bmp"}, PathCase{"dataf.le7", 1, "dataf.le7"}));

TEST(DataPathLimits, LongFoldersAreNormalAndNeverOverflow) {
    // The folder is 1002 characters long, and "dt\dataf.le7" adds 12, so a path of 1014 characters
    // must come back whole.
    std::string longDir = "/" + std::string(1000, 'd') + "/";
    strcpy(gExeDir, longDir.c_str());
    EXPECT_EQ(std::string(DataPath("dataf.le7")), longDir + "dt\\dataf.le7");
    // A name of gPathBufferSize characters fills the buffer before the folder or the terminator is
    // counted, so it can't fit. The answer to that is an empty text.
    std::string tooLong(gPathBufferSize, 'n');
    EXPECT_STREQ(DataPath(tooLong.c_str(), 1), "");  // never a cut path
}

TEST(Files, WriteReadSizeSeekAndShortReadFails) {
    testing_support::ProgramFolder folder;
    std::string path = folder.Dir() + "/f.bin";
    CWinFile f;
    ASSERT_EQ(f.Open(path.c_str(), CWinFile::kWrite), 0);
    // Write and Read report success with a nonzero value, the opposite of Open, where 0 means
    // success.
    EXPECT_NE(f.Write("hello", 5), 0);
    f.Close();
    ASSERT_EQ(f.Open(path.c_str(), CWinFile::kRead), 0);
    EXPECT_EQ(f.Size(), 5u);
    // Zero filling supplies the terminator that the five bytes in the file don't have.
    char buf[8] = {};
    EXPECT_NE(f.Read(buf, 5), 0);
    EXPECT_STREQ(buf, "hello");
    // Seek returns the new position. From offset 1 of a five-byte file, a request for seven bytes
    // fails, but lastCount still tells how many arrived.
    EXPECT_EQ(f.Seek(1), 1);
    EXPECT_EQ(f.Read(buf, 7), 0);  // only four bytes were left
    EXPECT_EQ(f.lastCount, 4u);
    EXPECT_EQ(CWinFile::Exists(path.c_str()), 1);
    EXPECT_EQ(CWinFile::Exists((folder.Dir() + "/missing").c_str()), 0);
    // The file is still open for reading at this point. A failed Open leaves the object closed
    // rather than holding on to the earlier file.
    EXPECT_EQ(f.Open(path.c_str(), 3), -1);  // unknown mode
    EXPECT_FALSE(f.IsOpen());
}

TEST(Files, AtomicWriteReplacesOnlyWithACompleteFile) {
    testing_support::ProgramFolder folder;
    std::string path = folder.Dir() + "/save.dat";
    ASSERT_EQ(WriteFileAtomic(path.c_str(), "first", 5), 0);
    // The target exists by now, so this call checks replacement. The new text is longer than the
    // old one and must be read back complete, with no .tmp file left beside it.
    ASSERT_EQ(WriteFileAtomic(path.c_str(), "second", 6), 0);
    EXPECT_EQ(folder.Read("save.dat"), "second");
    EXPECT_FALSE(folder.Exists("save.dat.tmp"));
    EXPECT_EQ(WriteFileAtomic((folder.Dir() + "/no/such/dir/x").c_str(), "x", 1), -1);
}

TEST(Files, DungeonSearchSkipsLeadingDotNamesAndMatchesCase) {
    testing_support::ProgramFolder folder;
    folder.Write(".hidden.dg", "x");
    folder.Write("b.dg", "x");
    folder.Write("a.DG", "x");
    folder.Write("c.txt", "x");
    // First takes no argument: it reads the folder, with its closing slash, from gTextBuffer. The
    // buffer therefore has to be filled right before each search.
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s/", folder.Dir().c_str());
    CDgFileSearch s;
    ASSERT_EQ(s.First(), 0);
    // First already stands on a match, so its name is stored before Next is called; a loop on Next
    // alone would lose it. Both spellings of the ending match, and a.DG comes first although b.dg
    // was written earlier.
    std::vector<std::string> names{s.Name()};
    while (s.Next()) names.push_back(s.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a.DG", "b.dg"}));
    snprintf(gTextBuffer, sizeof gTextBuffer, "%s/none/", folder.Dir().c_str());
    EXPECT_EQ(s.First(), -1);
}

// --- boxes ----------------------------------------------------------------

TEST(Boxes, FlagsChooseButtonsAndIconsAndAnswersMap) {
    headless::Reset();
    // The answer has to be queued before AskBox, which returns with the user's choice. In the
    // flags, the low hex digit picks the buttons and the high one the icon: 0x21 is Yes/No with
    // the error icon. No maps to 1 and Cancel to -1; the two calls without a queued answer give 0.
    headless::QueueBoxAnswer(kPlatIdNo);
    EXPECT_EQ(AskBox(0x21, "q", "Morvane2"), 1);
    EXPECT_EQ(headless::Boxes().back().type, uint32_t(kPlatBoxYesNo | kPlatBoxIconError));
    headless::QueueBoxAnswer(kPlatIdCancel);
    EXPECT_EQ(AskBox(0x02, "q", "Morvane2"), -1);
    EXPECT_EQ(headless::Boxes().back().type, uint32_t(kPlatBoxOkCancel));
    EXPECT_EQ(AskBox(0x60, "q", "c"), 0);
    EXPECT_EQ(headless::Boxes().back().type, uint32_t(kPlatBoxOk | kPlatBoxIconWarning));
    EXPECT_EQ(AskBox(0x43, "q", "c"), 0);
    EXPECT_EQ(headless::Boxes().back().type, uint32_t(kPlatBoxYesNoCancel | kPlatBoxIconQuestion));
}

TEST(Boxes, ErrorBoxFormatsUnderTheCaption) {
    headless::Reset();
    // ErrorBox takes its caption from this global, so it must be set before the call. The
    // arguments are format and values as for printf, where %% prints one percent sign.
    gBoxCaption = "Morvane2";
    ErrorBox("%s has %d%%", "text", 5);
    EXPECT_EQ(headless::Boxes().back().text, "text has 5%");
    EXPECT_EQ(headless::Boxes().back().caption, "Morvane2");
}

// --- text helpers ---------------------------------------------------------

TEST(Text, LeadByteClasses) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        // The class is wider than the lead bytes of Shift-JIS: control characters and the space
        // count too. Bytes 161 to 223, the single-byte katakana, do not, and neither does ASCII
        // from 33 to 126.
        bool lead = c <= 32 || (c >= 127 && c <= 160) || c >= 224;
        EXPECT_EQ(IsSjisLeadByte(uint8_t(c)), lead ? 1 : 0) << c;
    }
    // The variant for running text takes space and newline out of the class but keeps 0 in it. A
    // loop that skips two bytes on a 1 has to test for the terminator first.
    EXPECT_EQ(IsSjisLeadByteInText(' '), 0);
    EXPECT_EQ(IsSjisLeadByteInText('\n'), 0);
    EXPECT_EQ(IsSjisLeadByteInText(0), 1);
}

TEST(Text, UpperAsciiSkipsTwoByteCharacters) {
    char a[] = "dataf\\font.v12";
    UpperAscii(a);
    EXPECT_STREQ(a, "DATAF\\FONT.V12");
    // The trail byte 0x61 must stay as it is, or the pair would turn into another character. The x
    // after it is a real letter and shows that scanning resumes at the right byte.
    char b[] = "\x82\x61x";  // a two-byte character whose second byte is 'a'
    UpperAscii(b);
    EXPECT_STREQ(b, "\x82\x61X");
    // Skipping two bytes here would jump over the terminator and go on into foreign memory, so the
    // scan has to stop at the 0 after a lone lead byte.
    char c[] = "a\x82";  // lead byte right before the terminator
    UpperAscii(c);
    EXPECT_STREQ(c, "A\x82");
}

TEST(Text, StripFileNameKeepsTheSeparatorAndIgnoresTrailBytes) {
    char a[] = "C:\\Games\\game.exe";
    // The result is the length that remains, here the nine characters of "C:\Games\", and the text
    // is cut in place.
    EXPECT_EQ(StripFileName(a), 9);
    EXPECT_STREQ(a, "C:\\Games\\");
    char b[] = "/home/u/\x95\x5C.exe";  // 表 ends in a backslash byte
    // A search by single bytes would take 0x5C for a separator and keep 10 bytes, half the file
    // name included. Stepping over whole characters finds the slash at index 7 and keeps 8.
    EXPECT_EQ(StripFileName(b), 8);
    EXPECT_STREQ(b, "/home/u/");
    char c[] = "game.exe";
    EXPECT_EQ(StripFileName(c), 0);
    EXPECT_STREQ(c, "");
}

TEST(Text, Utf8ConversionFailsInsteadOfReturningOldText) {
    EXPECT_NE(AnsiToUtf8("迷宮"), nullptr);
    EXPECT_STREQ(gUtf8Buffer, "\xE8\xBF\xB7\xE5\xAE\xAE");
    // The 200 bytes hold 100 characters, which need 300 bytes in UTF-8. The conversion refuses
    // them with a null pointer and also empties gUtf8Buffer, so the text of the earlier call can't
    // be taken for the result.
    std::string big(200, '\0');
    for (size_t i = 0; i < 200; i += 2) {
        big[i] = '\x96';
        big[i + 1] = '\xC0';  // 迷, three UTF-8 bytes each
    }
    EXPECT_EQ(AnsiToUtf8(big.c_str()), nullptr);
    EXPECT_STREQ(gUtf8Buffer, "");
    char out[8];
    EXPECT_EQ(Utf8ToAnsi("\xE8\xBF\xB7", out, sizeof out), 0);
    EXPECT_STREQ(out, "迷");
    // Four characters take eight bytes in Shift-JIS, and the terminator makes nine, one more than
    // out holds. The failure empties the output instead of leaving a shortened text.
    EXPECT_EQ(Utf8ToAnsi("\xE8\xBF\xB7\xE8\xBF\xB7\xE8\xBF\xB7\xE8\xBF\xB7", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
}

// --- numbers and geometry -------------------------------------------------

TEST(Numbers, AddTenPercentRoundsHalfUp) {
    // 15 gives 16.5 and becomes 17, 5 gives 5.5 and becomes 6, while 4 gives 4.4 and stays 4. The
    // last row guards the arithmetic: 214748364 times 11 is above the 32-bit signed limit,
    // although the result itself fits.
    const int cases[][2] = {{10, 11}, {15, 17}, {4, 4}, {5, 6}, {0, 0}, {214748364, 236223200}};
    for (const auto& c : cases) EXPECT_EQ(AddTenPercent(c[0]), c[1]) << c[0];
}

TEST(Numbers, BitsAreNumberedFromTheHighestBitOfByteZero) {
    uint8_t bits[2] = {};
    SetBit(bits, 0);
    // Bit 9 is bit 1 of byte 1 counted from the top, hence 0x40.
    SetBit(bits, 9);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(TestBit(bits, 9), 1);
    EXPECT_EQ(TestBit(bits, 8), 0);
    EXPECT_EQ(CountBits(0xF0F0u), 8);
    // The pair acts as one 64-bit value with high first. Shifting left by 2 moves the top two bits
    // of low, binary 10, into high: 1 becomes 4, plus 2 gives 6. Shifting right carries them back
    // and restores the start.
    PathPair p{0x1, 0x80000003u};
    ShiftPairLeft2(&p);
    EXPECT_EQ(p.high, 0x6u);
    EXPECT_EQ(p.low, 0x0000000Cu);
    ShiftPairRight2(&p);
    EXPECT_EQ(p.high, 0x1u);
    EXPECT_EQ(p.low, 0x80000003u);
}

TEST(Geometry, StepTowardFollowsTheMajorAxis) {
    // The longer axis moves by d and the other in proportion, with the fraction dropped: toward
    // (10, 3) with d = 4, y is 4 * 3 / 10 = 1. When start and target coincide there is no
    // direction, and the step goes down by d.
    struct {
        int x0, y0, x1, y1, d, x, y;
    } cases[] = {{0, 0, 10, 3, 4, 4, 1}, {0, 0, 0, 0, 4, 0, 4}, {0, 0, -10, 3, 4, -4, 1},
                 {5, 5, 6, -20, 5, 5, 0},  {0, 0, 3, 3, 2, 2, 2}};
    for (const auto& c : cases) {
        int32_t x, y;
        StepToward(c.x0, c.y0, c.x1, c.y1, c.d, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(Geometry, AngleToPointsDownAtZeroAndTurnsTowardMinusX) {
    // Zero points toward +y, and the angle grows through -x (pi / 2) and -y (pi) to +x (1.5 pi).
    // The results stay positive all the way round, so +x is 1.5 pi and not -pi / 2.
    const float pi = 3.14159265358979f;
    EXPECT_FLOAT_EQ(AngleTo(0, 0, 1, 0), 1.5f * pi);
    EXPECT_FLOAT_EQ(AngleTo(0, 0, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(AngleTo(0, 0, -1, 0), pi / 2);
    EXPECT_FLOAT_EQ(AngleTo(0, 0, 0, -1), pi);
    float diag = AngleTo(0, 0, -1, 1);
    EXPECT_NEAR(diag, pi / 4, 1e-6);
    float back = AngleTo(0, 0, 1, -1);
    EXPECT_NEAR(back, 1.25f * pi, 1e-5);
}

TEST(Geometry, PointTestsDifferOnTheFarEdges) {
    RectXYWH r{10, 20, 5, 5};
    EXPECT_TRUE(PointInRect(10, 20, r));
    // RectXYWH excludes its far edge: x = 10 with width 5 covers 10 to 14. ClipRect includes it,
    // so 15 is still inside there and 16 is the first value outside. Swapping the two tests moves
    // a border by one pixel.
    EXPECT_FALSE(PointInRect(15, 25, r));
    ClipRect c;
    c.x = 10;
    c.y = 20;
    c.width = 5;
    c.height = 5;
    EXPECT_TRUE(PointInClipRect(15, 25, c));
    EXPECT_FALSE(PointInClipRect(16, 25, c));
    EXPECT_TRUE(PointInFieldClip(32, 60));
    EXPECT_FALSE(PointInFieldClip(928, 60));
}

TEST(Geometry, ClipRectToCutsOrMovesInsideAndReportsTheOffset) {
    // The returned offset is the number of source pixels to skip when the top or left is cut: two
    // rows of the uncut width 20 plus five columns make 45. Mode 1 moves instead of cutting: x
    // goes from 95 to 80 so that the width 20 fits, and the height 200 is first limited to 100.
    const RectXYWH clip{0, 0, 100, 100};
    struct {
        RectXYWH in;
        int mode;
        RectXYWH out;
        int32_t offset;
    } cases[] = {
        {{-5, -2, 20, 10}, 0, {0, 0, 15, 8}, 2 * 20 + 5},  // cut at the top left: rows × width + columns
        {{95, 90, 20, 20}, 0, {95, 90, 5, 10}, 0},         // cut at the bottom right
        {{150, -50, 10, 10}, 0, {99, 0, 0, 0}, 0},         // no overlap: pinned to the clip, empty
        {{95, 95, 20, 200}, 1, {80, 0, 20, 100}, 0},       // moved inside, cut to the clip's size
    };
    for (const auto& c : cases) {
        // ClipRectTo changes the rectangle in place, so it works on a copy of the table row.
        RectXYWH r = c.in;
        EXPECT_EQ(ClipRectTo(clip, &r, c.mode), c.offset);
        EXPECT_EQ(r.x, c.out.x);
        EXPECT_EQ(r.y, c.out.y);
        EXPECT_EQ(r.w, c.out.w);
        EXPECT_EQ(r.h, c.out.h);
    }
}


}  // namespace
