// ugf2sgf-cli's batch on the Win32 side of the platform: the system's scan, names in UTF-16, the
// save through a temporary file, the output names with backslashes, the UTF-8 output's edge bytes
// and a large tree. RunnerRun under wine here.
#include "cli/headless_run.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/file_table.h"
#include "conversion/code_page_932_to_utf8_table.h"
#include "conversion/convert_record.h"
#include "platform/translation.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

struct RunnerRun {
    explicit RunnerRun(std::vector<std::string_view> arguments) { exitCode = runHeadless(arguments, out, err); }
    std::ostringstream out;
    std::ostringstream err;
    int exitCode = -1;
};

fs::path utf8Path(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

void addAttributes(const fs::path& path, DWORD attributes)
{
    const DWORD before = ::GetFileAttributesW(path.c_str());
    ASSERT_NE(before, INVALID_FILE_ATTRIBUTES) << path;
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), before | attributes)) << path;
    ASSERT_EQ(::GetFileAttributesW(path.c_str()) & attributes, attributes) << path << ": the attribute did not hold";
}

// A handle that another program would hold: open with no sharing, so that no one else may open
// the file, rename over it or delete it while it lives.
class HeldOpen {
public:
    explicit HeldOpen(const fs::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen()
    {
        if (held()) {
            ::CloseHandle(handle_);
        }
    }
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

std::set<std::string> scannedNames()
{
    auto table = std::make_unique<FileTableArray>();
    const std::int32_t count = scanInputs(".", *table);
    std::set<std::string> names;
    for (std::int32_t n = 0; n < count; ++n) {
        names.emplace(nameInSlot((*table)[static_cast<std::size_t>(n)]));
    }
    return names;
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

// What the system's own search for "*.ugf" yields, filtered as the original filtered it: no
// hidden or system files, no folders.
std::set<std::string> systemSearchForRecords()
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found{};
    const win32::UniqueHandle<::FindClose> search(::FindFirstFileW(L"*.ugf", &found));
    if (!search.valid()) {
        return names;
    }
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
            const std::u8string name = fs::path(found.cFileName).u8string();
            names.emplace(name.begin(), name.end());
        }
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

// The system's message for the code, as a phrase (without its closing ".\r\n").
std::string systemMessage(DWORD code)
{
    std::wstring text(512, L'\0');
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                          text.data(), static_cast<DWORD>(text.size()), nullptr);
    text.resize(length);
    while (!text.empty() && std::wstring_view(L".\r\n ").find(text.back()) != std::wstring_view::npos) {
        text.pop_back();
    }
    const std::u8string utf8 = fs::path(text).u8string();
    return {utf8.begin(), utf8.end()};
}

constexpr std::string_view record = "[Header]\nPlayerB=\x83\x5C\x83\x5D\nPlayerW=Sato\n";

TEST(WindowsScan, TakesRecordsInAnyLetterCaseAndPassesOverHiddenSystemFilesAndFolders)
{
    testing::TemporaryFolder folder;
    for (const char* name : {"a.ugf", "B.UGF", "c.Ugf", "hidden.ugf", "system.ugf", "readonly.ugf", "archive.ugf", "notes.txt"}) {
        testing::writeFile(name, record);
    }
    fs::create_directory("folder.ugf");
    addAttributes("hidden.ugf", FILE_ATTRIBUTE_HIDDEN);
    addAttributes("system.ugf", FILE_ATTRIBUTE_SYSTEM);
    addAttributes("readonly.ugf", FILE_ATTRIBUTE_READONLY);
    addAttributes("archive.ugf", FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(scannedNames(), (std::set<std::string>{"B.UGF", "a.ugf", "archive.ugf", "c.Ugf", "readonly.ugf"}));
    ::SetFileAttributesW(L"readonly.ugf", FILE_ATTRIBUTE_NORMAL);
}

// The system's search for "*.ugf" also matches short 8.3 names (game.ugfx as GAME~1.UGF, an
// editor's game.ugf~ as GAME~2.UGF): the scan takes an entry by its long name alone.
TEST(WindowsScan, TakesAnEntryByItsLongNameNeverByItsShortName)
{
    testing::TemporaryFolder folder;
    for (const std::string_view name : {"game.ugf", "game.ugf~", "game.ugfx", "GAME2.UGFX", "x.ugf.txt", "a.b.ugf",
                                        "long name with spaces.UGF", "棋譜.ugf", "game.ug", "ugf"}) {
        testing::writeFile(utf8Path(name), record);
    }
    const std::set<std::string> records{"a.b.ugf", "game.ugf", "long name with spaces.UGF", "棋譜.ugf"};
    std::set<std::string> takenByShortName;
    std::ranges::set_difference(systemSearchForRecords(), records, std::inserter(takenByShortName, takenByShortName.end()));
    EXPECT_EQ(scannedNames(), records) << "the system's search also takes " << ::testing::PrintToString(takenByShortName);

    const RunnerRun run({});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(run.out.str(), "UGF Count = 4\nUGF ==> SGF OK\n");
    EXPECT_EQ(namesIn("SGF"), (std::set<std::string>{"a.b.sgf", "game.sgf", "long name with spaces.sgf", "棋譜.sgf"}));
}

TEST(WindowsNames, RecordsAndFoldersNamedOutsideAsciiKeepTheirNames)
{
    testing::TemporaryFolder folder;
    fs::create_directories(utf8Path("対局/二〇二〇年"));
    testing::writeFile(utf8Path("対局/二〇二〇年/棋譜 第1局.ugf"), record);
    testing::writeFile(utf8Path("対局/本因坊戦.UGF"), record);
    const RunnerRun run({"対局"});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(run.out.str(), "UGF Count = 1\nUGF ==> SGF OK\n");
    EXPECT_EQ(namesIn(utf8Path("対局/SGF")), std::set<std::string>{"本因坊戦.sgf"});

    const RunnerRun tree({"-r", "--utf8", "対局"});
    EXPECT_EQ(tree.exitCode, 0) << tree.err.str();
    EXPECT_EQ(namesIn(utf8Path("対局/二〇二〇年/SGF")), std::set<std::string>{"棋譜 第1局.sgf"});
    EXPECT_EQ(testing::readFile(utf8Path("対局/二〇二〇年/SGF/棋譜 第1局.sgf")),
              "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\nPB[ソゾ]\r\nPW[Sato]\r\n)");
}

TEST(WindowsNames, FailuresNameTheOutputWithBackslashesAndTheRecordInUtf8)
{
    testing::TemporaryFolder folder;
    fs::create_directories(utf8Path("対局/秋"));
    testing::writeFile(utf8Path("対局/秋/棋譜.ugf"), record);
    fs::create_directories(utf8Path("対局/秋/SGF/棋譜.sgf"));
    const RunnerRun tree({"-r", "対局"});
    EXPECT_EQ(tree.exitCode, 1);
    EXPECT_EQ(tree.err.str(), "対局\\秋\\棋譜.ugf: ﾌｧｲﾙ .\\SGF\\棋譜.sgf を作成できません.\n  Is a directory\n");

    fs::current_path(utf8Path("対局/秋"));
    const RunnerRun one({});
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(one.err.str(), "棋譜.ugf: ﾌｧｲﾙ .\\SGF\\棋譜.sgf を作成できません.\n  Is a directory\n");
}

// The exact conversions, for names, refuse text that is not UTF-16 or UTF-8 rather than alter
// it; the shown ones, for the window's texts, put U+FFFD in the place of each bad piece.
TEST(WindowsNames, TextThatIsNotUtf16OrUtf8IsRefusedNotAlteredAndShownMarked)
{
    struct FromWide {
        std::wstring wide;
        std::optional<std::string> exact;
        std::string shown;
    };
    const FromWide fromWide[] = {
        {L"棋譜 第1局.ugf", "棋譜 第1局.ugf", "棋譜 第1局.ugf"},
        {L"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {L"", "", ""},
        {std::wstring(L"a") + wchar_t(0xD800) + L".ugf", std::nullopt, "a\xEF\xBF\xBD.ugf"},  // a lone high surrogate
        {std::wstring(L"a") + wchar_t(0xDC00), std::nullopt, "a\xEF\xBF\xBD"},                 // a lone low one, at the end
    };
    for (const FromWide& c : fromWide) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(win32::utf8FromWide(c.wide), c.exact);
        EXPECT_EQ(win32::shownUtf8(c.wide), c.shown);
    }
    struct FromUtf8 {
        std::string utf8;
        std::optional<std::wstring> exact;
        std::wstring shown;
    };
    const FromUtf8 fromUtf8[] = {
        {"棋譜 第1局.ugf", L"棋譜 第1局.ugf", L"棋譜 第1局.ugf"},
        {"", L"", L""},
        {"a\x83\x5C.ugf", std::nullopt, L"a\xFFFD\\.ugf"},  // code page 932's ソ, not UTF-8
        {"end \xE6\xA3", std::nullopt, L"end \xFFFD"},       // a character cut short
    };
    for (const FromUtf8& c : fromUtf8) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(win32::wideFromUtf8(c.utf8), c.exact);
        EXPECT_EQ(win32::shownWide(c.utf8), c.shown);
    }
}

// Windows' paths stop at MAX_PATH (260) unless given whole with the "\\?\" prefix: a tree deeper
// than that converts all the same.
TEST(WindowsNames, RecordsDeeperThanMaxPathConvert)
{
    testing::TemporaryFolder folder;
    fs::path deep = "archive";
    for (int level = 0; level < 6; ++level) {
        deep /= std::string(50, static_cast<char>('a' + level));
    }
    const fs::path whole = L"\\\\?\\" + fs::absolute(deep).wstring();
    fs::create_directories(whole);
    testing::writeFile(whole / "game.ugf", record);
    ASSERT_GT(fs::absolute(deep / "SGF" / "game.sgf").wstring().size(), std::size_t{MAX_PATH});
    const RunnerRun run({"-r", "archive"});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(run.out.str(), "UGF Count = 1\nUGF ==> SGF: 1 converted, 0 failed, 0 passed over\n");
    EXPECT_TRUE(fs::exists(whole / "SGF" / "game.sgf"));
    // Removed here with the system's calls, level by level, which take the long path.
    ::DeleteFileW((whole / "SGF" / "game.sgf").c_str());
    ::RemoveDirectoryW((whole / "SGF").c_str());
    ::DeleteFileW((whole / "game.ugf").c_str());
    for (fs::path level = whole; level.filename() != "archive"; level = level.parent_path()) {
        ::RemoveDirectoryW(level.c_str());
    }
}

// The path of a name in the working folder in the "\\?\" form, which keeps a trailing dot or
// space that Windows' ordinary paths take off ("g." would be "g").
std::wstring wholePath(std::wstring_view relative)
{
    return L"\\\\?\\" + fs::current_path().wstring() + L"\\" + std::wstring(relative);
}

// Folders whose names end in a dot or a space beside the one without: each is its own folder,
// its records converted into its own SGF folder, as on Linux.
TEST(WindowsNames, NamesEndingInADotOrASpaceAreKeptAsListed)
{
    testing::TemporaryFolder folder;
    const std::pair<std::wstring_view, std::string_view> records[] = {
        {L"games\\g", "[Header]\nPlayerB=plain\n"},
        {L"games\\g.", "[Header]\nPlayerB=dot\n"},
        {L"games\\g ", "[Header]\nPlayerB=space\n"},
        {L"games\\g. .", "[Header]\nPlayerB=both\n"},
    };
    ASSERT_TRUE(::CreateDirectoryW(wholePath(L"games").c_str(), nullptr));
    for (const auto& [games, text] : records) {
        ASSERT_TRUE(::CreateDirectoryW(wholePath(games).c_str(), nullptr)) << fs::path(games);
        testing::writeFile(wholePath(std::wstring(games) + L"\\game.ugf"), text);
    }
    ASSERT_EQ(namesIn("games").size(), std::size(records)) << "the file system keeps no such names";

    const RunnerRun tree({"-r", "games"});
    EXPECT_EQ(tree.exitCode, 0) << tree.err.str();
    EXPECT_EQ(tree.out.str(), "UGF Count = 4\nUGF ==> SGF: 4 converted, 0 failed, 0 passed over\n");
    EXPECT_EQ(tree.err.str(), "");
    const RunnerRun one({"games\\g."});
    EXPECT_EQ(one.exitCode, 0) << one.err.str();
    for (const auto& [games, text] : records) {
        const std::wstring output = wholePath(std::wstring(games) + L"\\SGF\\game.sgf");
        const std::string_view player = text.substr(text.find('=') + 1, text.size() - text.find('=') - 2);
        EXPECT_EQ(testing::readFile(output), "(;GM[1]FF[1]SZ[19]\r\nPB[" + std::string(player) + "]\r\n)")
            << fs::path(games);
        // Removed here by the same whole paths, which the folder's own removal would shorten.
        ::DeleteFileW(output.c_str());
        ::RemoveDirectoryW(wholePath(std::wstring(games) + L"\\SGF").c_str());
        ::DeleteFileW(wholePath(std::wstring(games) + L"\\game.ugf").c_str());
        ::RemoveDirectoryW(wholePath(games).c_str());
    }
}

TEST(WindowsSave, ReplacesAnOldOutputWholeAndLeavesNoOtherFile)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", record);
    fs::create_directory("SGF");
    testing::writeFile("SGF/a.sgf", std::string(5000, 'o'));
    const RunnerRun run({"--utf8"});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(testing::readFile("SGF/a.sgf"), "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\nPB[ソゾ]\r\nPW[Sato]\r\n)");
    EXPECT_EQ(namesIn("SGF"), std::set<std::string>{"a.sgf"});
}

// A read-only old output, one that another program holds open and a folder in its place are all
// refused as the output that cannot be created, each with its reason; the old one stays as it
// was and no temporary file is left.
TEST(WindowsSave, RefusesAnOutputItCannotReplaceAndKeepsTheOldOne)
{
    enum class InTheWay { readOnlyFile, fileHeldOpen, folder };
    const std::pair<InTheWay, std::string_view> cases[] = {
        {InTheWay::readOnlyFile, "Permission denied"},
        {InTheWay::fileHeldOpen, "Permission denied"},  // MoveFileExW's refusal
        {InTheWay::folder, "Is a directory"},
    };
    for (const auto& [inTheWay, reason] : cases) {
        SCOPED_TRACE(static_cast<int>(inTheWay));
        testing::TemporaryFolder folder;
        testing::writeFile("a.ugf", record);
        fs::create_directory("SGF");
        std::unique_ptr<HeldOpen> held;
        if (inTheWay == InTheWay::folder) {
            fs::create_directory("SGF/a.sgf");
        } else {
            testing::writeFile("SGF/a.sgf", "old");
        }
        if (inTheWay == InTheWay::readOnlyFile) {
            addAttributes("SGF/a.sgf", FILE_ATTRIBUTE_READONLY);
        }
        if (inTheWay == InTheWay::fileHeldOpen) {
            held = std::make_unique<HeldOpen>("SGF/a.sgf");
            ASSERT_TRUE(held->held());
        }
        const RunnerRun run({});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out.str(), "UGF Count = 1\n");
        EXPECT_EQ(run.err.str(), "a.ugf: ﾌｧｲﾙ .\\SGF\\a.sgf を作成できません.\n  " + std::string(reason) + "\n");
        held.reset();
        if (inTheWay != InTheWay::folder) {
            EXPECT_EQ(testing::readFile("SGF/a.sgf"), "old");
        }
        EXPECT_EQ(namesIn("SGF"), std::set<std::string>{"a.sgf"});
        ::SetFileAttributesW(L"SGF\\a.sgf", FILE_ATTRIBUTE_NORMAL);
    }
}

// The SGF folder is entered only as a folder of its own: a file in its place, or a link to a
// folder elsewhere, fails the save as the output that cannot be created.
void expectTheOutputCannotBeCreated(std::string_view reason)
{
    const RunnerRun run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.str(), "UGF Count = 1\n");
    EXPECT_EQ(run.err.str(), "a.ugf: ﾌｧｲﾙ .\\SGF\\a.sgf を作成できません.\n  " + std::string(reason) + "\n");
}

TEST(WindowsSave, RefusesAFileInTheSgfFoldersPlace)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", record);
    testing::writeFile("SGF", "not a folder");
    expectTheOutputCannotBeCreated("SGF is not a folder");
    EXPECT_EQ(testing::readFile("SGF"), "not a folder");
}

bool isLink(const wchar_t* path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool underWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Runs a Unix command in the current folder as wine runs a Unix program: started, not waited for.
bool startedUnixCommand(std::wstring command)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    const win32::FileHandle process(started.hProcess);
    const win32::FileHandle thread(started.hThread);
    return true;
}

bool awaited(const std::function<bool()>& condition)
{
    for (int waited = 0; waited < 10'000 && !condition(); waited += 10) {
        ::Sleep(10);
    }
    return condition();
}

// SGF linked to the folder elsewhere for as long as it lives. Wine says that it made a link but
// makes none, and removing one it would follow; there the system's own ln and rm do both.
class SgfLinkedToElsewhere {
public:
    SgfLinkedToElsewhere()
    {
        if (underWine()) {
            made_ = startedUnixCommand(L"Z:\\bin\\ln -s elsewhere SGF") && awaited([] { return isLink(L"SGF"); });
        } else {
            made_ = ::CreateSymbolicLinkW(L"SGF", L"elsewhere",
                                          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
                    isLink(L"SGF");
        }
    }
    SgfLinkedToElsewhere(const SgfLinkedToElsewhere&) = delete;
    SgfLinkedToElsewhere& operator=(const SgfLinkedToElsewhere&) = delete;
    ~SgfLinkedToElsewhere()
    {
        if (made_ && underWine() && startedUnixCommand(L"Z:\\bin\\rm SGF")) {
            awaited([] { return ::GetFileAttributesW(L"SGF") == INVALID_FILE_ATTRIBUTES; });
        }
    }
    bool made() const { return made_; }

private:
    bool made_ = false;
};

// Nothing is written where the link leads.
TEST(WindowsSave, RefusesALinkInTheSgfFoldersPlace)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", record);
    fs::create_directory("elsewhere");
    const SgfLinkedToElsewhere link;
    if (!link.made()) {
        ASSERT_FALSE(underWine()) << "the system's ln made no link";
        GTEST_SKIP() << "this user may not make a symbolic link to a folder";
    }
    expectTheOutputCannotBeCreated("SGF is a link, not a folder");
    EXPECT_EQ(namesIn("elsewhere"), std::set<std::string>{});
}

TEST(WindowsSave, ALaterRunRemovesTheTemporaryFilesAnEndedRunLeft)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", record);
    fs::create_directory("SGF");
    testing::writeFile("SGF/.ugf2sgf-Zq3kP0aB.tmp", "half an output");
    testing::writeFile("SGF/.ugf2sgf-InUse000.tmp", "another run's save under way");
    testing::writeFile("SGF/.ugf2sgf-notes.txt", "mine");
    const HeldOpen inUse("SGF/.ugf2sgf-InUse000.tmp");
    ASSERT_TRUE(inUse.held());
    const RunnerRun run({});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(namesIn("SGF"), (std::set<std::string>{".ugf2sgf-InUse000.tmp", ".ugf2sgf-notes.txt", "a.sgf"}));
}

TEST(WindowsRead, FailsToOpenARecordThatAnotherProgramHoldsOpen)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", record);
    const HeldOpen held("a.ugf");
    ASSERT_TRUE(held.held());
    const RunnerRun run({});
    EXPECT_EQ(run.exitCode, 1);
    // The system's own words for its reason, which POSIX has none for.
    EXPECT_EQ(run.err.str(), "a.ugf: ﾌｧｲﾙ a.ugf は開けません.\n  " + systemMessage(ERROR_SHARING_VIOLATION) + "\n");
}

// The system's code page 932 conversion maps 0x80 to U+0080 and refuses the pairs it does not
// define; the UTF-8 output is nonetheless the default output transcoded by the conversion's own
// table, U+FFFD for each byte or pair that code page 932 does not define.
TEST(WindowsUtf8, EdgeBytesComeOutAsTheTableGivesThem)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "PlayerB=edge \x80|\xA0|\xFD|\xFE|\xFF|\x85\x40|\xEB\xA0|\xF0\x40|\xFA\x40|\x87\x40|"
                                "\xA1\xDF|\x83\x5C\nPlayerW=end \x81");
    ASSERT_EQ(RunnerRun({}).exitCode, 0);
    const std::string codePage932 = testing::readFile("SGF/a.sgf");
    ASSERT_EQ(RunnerRun({"--utf8"}).exitCode, 0);
    std::string expected = "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\n";
    CodePage932ToUtf8Table table;
    table.transcode(std::string_view(codePage932).substr(sgfOpening.size()), expected);
    table.finish(expected);
    EXPECT_EQ(testing::readFile("SGF/a.sgf"), expected);
    EXPECT_NE(expected.find("PB[edge \xEF\xBF\xBD|\xEF\xBF\xBD|"), std::string::npos) << expected;
}

TEST(WindowsTree, ConvertsFifteenHundredRecordsOnTwoThreads)
{
    testing::TemporaryFolder folder;
    constexpr int folders = 30;
    constexpr int recordsPerFolder = 50;
    for (int f = 0; f < folders; ++f) {
        const fs::path games = fs::path("archive") / ("club" + std::to_string(f));
        fs::create_directories(games);
        for (int r = 0; r < recordsPerFolder; ++r) {
            testing::writeFile(games / ("game" + std::to_string(r) + ".ugf"),
                               "[Header]\nPlayerB=B" + std::to_string(f) + "\nPlayerW=W" + std::to_string(r) + "\n");
        }
    }
    const RunnerRun run({"-r", "-j", "2", "archive"});
    EXPECT_EQ(run.exitCode, 0) << run.err.str();
    EXPECT_EQ(run.out.str(), "UGF Count = 1500\nUGF ==> SGF: 1500 converted, 0 failed, 0 passed over\n");
    EXPECT_EQ(run.err.str(), "");
    for (int f = 0; f < folders; ++f) {
        const fs::path outputs = fs::path("archive") / ("club" + std::to_string(f)) / "SGF";
        ASSERT_EQ(namesIn(outputs).size(), static_cast<std::size_t>(recordsPerFolder)) << outputs;
        EXPECT_EQ(testing::readFile(outputs / "game7.sgf"),
                  "(;GM[1]FF[1]SZ[19]\r\nPB[B" + std::to_string(f) + "]\r\nPW[W7]\r\n)");
    }
}

// The programs' texts come from the catalogue carried inside the program, in the language the
// environment names where it names one (LANGUAGE over the locale, but not under C), as on Linux.
TEST(WindowsCatalogue, GivesTheTextsInTheLanguageTheEnvironmentNames)
{
    struct Case {
        const char* language;  // LANGUAGE
        const char* lang;      // LANG
        std::string_view notAFolder;
        std::string_view leftOut;  // the plural text for 3
    };
    const Case cases[] = {
        {"", "ja_JP.UTF-8", "フォルダではありません: {folder}", "{folder} の棋譜があと {n} 個残っています: -r なしの実行では 500 個までです"},
        {"ja", "C.UTF-8", "フォルダではありません: {folder}", "{folder} の棋譜があと {n} 個残っています: -r なしの実行では 500 個までです"},
        {"ja", "C", "not a folder: {folder}", "{n} more records in {folder} were left out: a run without -r takes 500 at most"},
        {"", "en_US.UTF-8", "not a folder: {folder}", "{n} more records in {folder} were left out: a run without -r takes 500 at most"},
    };
    ASSERT_EQ(_putenv_s("LC_ALL", ""), 0);
    ASSERT_EQ(_putenv_s("LC_MESSAGES", ""), 0);
    for (const Case& c : cases) {
        ASSERT_EQ(_putenv_s("LANGUAGE", c.language), 0);
        ASSERT_EQ(_putenv_s("LANG", c.lang), 0);
        platform::useMessageCatalogue();
        EXPECT_EQ(std::string_view(platform::translated("not a folder: {folder}")), c.notAFolder) << c.language << " " << c.lang;
        EXPECT_EQ(std::string_view(platform::translatedPlural(
                      "{n} more record in {folder} was left out: a run without -r takes 500 at most",
                      "{n} more records in {folder} were left out: a run without -r takes 500 at most", 3)),
                  c.leftOut)
            << c.language << " " << c.lang;
    }
}

// A reason that only Windows has words for comes in the language of the programs' texts where
// the system has it, and is never empty nor a bare number.
TEST(WindowsReasons, AreInTheLanguageOfTheTextsWhereTheSystemHasIt)
{
    ASSERT_EQ(_putenv_s("LC_ALL", ""), 0);
    ASSERT_EQ(_putenv_s("LANGUAGE", ""), 0);
    ASSERT_EQ(_putenv_s("LANG", "en_US.UTF-8"), 0);
    platform::useMessageCatalogue();
    const std::string english = platform::systemError(ERROR_SHARING_VIOLATION).message();
    ASSERT_EQ(_putenv_s("LANG", "ja_JP.UTF-8"), 0);
    platform::useMessageCatalogue();
    const std::string japanese = platform::systemError(ERROR_SHARING_VIOLATION).message();
    for (const std::string& reason : {english, japanese}) {
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find("Windows error"), std::string::npos) << reason;
        EXPECT_FALSE(reason.ends_with(".") || reason.ends_with("。")) << reason << ": a phrase, as strerror's";
    }
    // Wine, as Windows with its Japanese language, has the message in both languages.
    EXPECT_EQ(english, "Sharing violation");
    EXPECT_NE(japanese, english);
}

}  // namespace
}  // namespace ugf2sgf
