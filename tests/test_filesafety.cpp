// SPDX-License-Identifier: MIT
// Every file the core writes, under the faults a desktop meets: a read-only folder, a
// folder where the file should be, a full disk, a save killed half-way, a write-protected
// file. And every reader, given a FIFO or a file far too large.
#include "files/ClipFile.h"
#include "files/FoodFile.h"
#include "files/SafeFile.h"
#include "files/SekkeiFile.h"
#include "files/SettingsFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zkt;
namespace fs = std::filesystem;

namespace {

struct Writer {
    const char* name;
    const char* file;
    std::function<FileStatus(const std::string& path)> write;
    rlim_t fullAt;       // a file size limit that stops this write half-way
    bool inPlace = false; // design records change the existing file, no temporary file
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const FoodTable& Library() {
    static const auto table = [] {
        auto t = std::make_unique<FoodTable>();
        for (int code = 1; code <= kFoods; ++code) {
            (*t)[code].FoodName = "feed " + std::to_string(code);
            for (int i = 1; i <= kFoodValues; ++i) (*t)[code].FoodValue[i] = 10.5f * i;
        }
        return t;
    }();
    return *table;
}

SekkeiDesign Design() {
    SekkeiDesign d = EmptySekkei();
    d.Title = "design";
    d.Kyuyo[20].Name = "hay";
    d.Kyuyo[20].Value[DM] = 86;
    return d;
}

const Writer kWriters[] = {
    {"settings", "zkt_win.ini",
     [](const std::string& path) { return WriteSettings(fs::path(path).parent_path().string(), FirstRunSettings("/a/long/enough/folder/")); },
     64},
    {"feed_file", "Food.zkf", [](const std::string& path) { return WriteFoodFile(path, Library()); }, 4096},
    {"new_design_file", "Sekkei.zkp", [](const std::string& path) { return MakeSekkeiFile(path); }, 100000},
    {"clip_file", "a.fwc", [](const std::string& path) { return WriteClipFile(path, ClipState{}); }, 100},
    // Design 300 ends the file; the limit falls inside it.
    {"design_record", "Sekkei.zkp", [](const std::string& path) { return WriteSekkei(path, 300, Design()); }, 566000, true},
};

// What lies in the file before the write: a design file for the record write, which needs
// one, and a short text for the others, which replace whatever was there.
std::string OldBytes(const Writer& w) {
    if (!w.inPlace) return "the old file\r\n";
    static const std::string fresh = [] {
        const std::string p = (fs::temp_directory_path() / ("zkt_fresh_" + std::to_string(::getpid()))).string();
        EXPECT_EQ(MakeSekkeiFile(p), FileStatus::Ok);
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(p, bytes, kMaxSekkeiFileBytes), FileStatus::Ok);
        fs::remove(p);
        return bytes;
    }();
    return fresh;
}

// Runs `f` in a child process and returns how it ended: its exit status, or -signal.
int InChild(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropRoot = 200;

class WriterFaults : public test::TempDirTest, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path = PathOf(GetParam().file);
        old = OldBytes(GetParam());
        Put(path, old);
    }
    FileStatus Write() const { return GetParam().write(path); }
    // The old file whole and nothing else in the folder.
    void ExpectUntouched() const {
        EXPECT_EQ(Get(path), old);
        EXPECT_EQ(Entries(), 1u);
    }
    std::string path, old;
};

TEST_P(WriterFaults, WriteProtectedFileIsRefused) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Write(), FileStatus::ReadOnly);
    ExpectUntouched();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0444));
}

TEST_P(WriterFaults, ReadOnlyFolder) {
    // Root may write anywhere; the write is tried as an ordinary user who owns the file but
    // not the folder.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(dir, fs::perms(0555));
    const int status = InChild([&] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return kCannotDropRoot;
        return static_cast<int>(Write());
    });
    fs::permissions(dir, fs::perms(0755));
    if (status == kCannotDropRoot) GTEST_SKIP() << "cannot run as an unprivileged user here";
    if (GetParam().inPlace) {
        // Changing a design in place needs no new file in the folder.
        EXPECT_EQ(status, static_cast<int>(FileStatus::Ok));
        EXPECT_EQ(Entries(), 1u);
        return;
    }
    EXPECT_EQ(status, static_cast<int>(FileStatus::WriteFailed));
    ExpectUntouched();
}

TEST_P(WriterFaults, FolderOrFifoWhereTheFileShouldBe) {
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_EQ(Write(), FileStatus::WriteFailed);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::is_empty(path));
    EXPECT_EQ(Entries(), 1u);
    // A FIFO is neither written into (which would wait for a reader) nor replaced.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    ::alarm(10);
    EXPECT_EQ(Write(), FileStatus::WriteFailed);
    ::alarm(0);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(Entries(), 1u);
}

TEST_P(WriterFaults, DiskFullHalfWay) {
    EXPECT_EQ(test::WithFileSizeLimit(GetParam().fullAt, [&] { return Write(); }), FileStatus::WriteFailed);
    ExpectUntouched();
}

TEST_P(WriterFaults, KilledSave) {
    // The file size limit kills the saving process half-way through its writing (SIGXFSZ),
    // as a crash or a kill at that moment would.
    const int end = InChild([&] {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small{GetParam().fullAt, GetParam().fullAt};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        Write();
        return 0;
    });
    ASSERT_EQ(end, -SIGXFSZ);
    if (GetParam().inPlace) {
        // A record write cannot be undone when it is killed: only the design written can
        // be torn, every other byte stays.
        const std::string now = Get(path);
        ASSERT_EQ(now.size(), old.size());
        EXPECT_EQ(now.substr(0, 565110), old.substr(0, 565110));
        EXPECT_EQ(Entries(), 1u);
        return;
    }
    EXPECT_EQ(Get(path), old);
    ASSERT_EQ(Entries(), 2u);
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != path) {
            EXPECT_TRUE(IsTempFileOf(GetParam().file, e.path().filename().string())) << e.path();
        }
    // The next save of the file clears what the killed one left.
    ASSERT_EQ(Write(), FileStatus::Ok);
    EXPECT_NE(Get(path), old);
    EXPECT_EQ(Entries(), 1u);
}

TEST_P(WriterFaults, ModeAndSymbolicLinkKept) {
    // The file lives elsewhere and is reached through a link: the link stays, its target is
    // replaced and keeps its mode.
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / GetParam().file;
    fs::rename(path, real);
    fs::create_symlink(real, path);
    fs::permissions(real, fs::perms(0640));
    ASSERT_EQ(Write(), FileStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), real);
    EXPECT_NE(Get(real.string()), old);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaults, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TempFiles, OnlyOurOwnPatternIsCleared) {
    const struct { const char* name; bool ours; } cases[] = {
        {"Food.zkf.zkt-Ab3xY9", true},   {"Food.zkf.zkt-000000", true},
        {"Food.zkf.zkt-Ab3xY", false},   {"Food.zkf.zkt-Ab3xY90", false},
        {"Food.zkf.zkt-Ab3_Y9", false},  {"Food.zkf.backup", false},
        {"Food.zkf.Ab3xY9", false},      {"Other.zkf.zkt-Ab3xY9", false},
        {"Food.zkf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTempFileOf("Food.zkf", c.name), c.ours) << c.name;
}

class LeftoverTest : public test::TempDirTest {};

TEST_F(LeftoverTest, SaveRemovesLeftoversOfThatFileOnly) {
    const char* kept[] = {"Food.zkf.backup", "Food.zkf.zkt-abc", "Other.zkf.zkt-Ab3xY9"};
    for (const char* name : kept) Put(PathOf(name), "keep");
    Put(PathOf("Food.zkf.zkt-Ab3xY9"), std::string(1000, 'x'));
    Put(PathOf("Food.zkf.zkt-ZZZZZZ"), "");
    fs::create_directory(PathOf("Food.zkf.zkt-folder")); // not a file of ours
    ASSERT_EQ(ReplaceFile(PathOf("Food.zkf"), "new"), FileStatus::Ok);
    EXPECT_EQ(Get(PathOf("Food.zkf")), "new");
    for (const char* name : kept) EXPECT_EQ(Get(PathOf(name)), "keep") << name;
    EXPECT_FALSE(fs::exists(PathOf("Food.zkf.zkt-Ab3xY9")));
    EXPECT_FALSE(fs::exists(PathOf("Food.zkf.zkt-ZZZZZZ")));
    EXPECT_TRUE(fs::is_directory(PathOf("Food.zkf.zkt-folder")));
    EXPECT_EQ(Entries(), 5u);
}

// Only temporaries older than the process go: a younger one may be a save of another copy
// of the program under way.
TEST_F(LeftoverTest, StaleTemporariesOfAFileInUseGoAtStart) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const char* stale[] = {"Sekkei.zkp.zkt-Ab3xY9", "Sekkei.zkp.zkt-000000"};
    const char* kept[] = {"Sekkei.zkp.zkt-abc", "Sekkei.zkp.zkt-Ab3xY90", "Other.zkp.zkt-Ab3xY9", "Sekkei.zkp.bak"};
    for (const char* name : stale) Put(PathOf(name), std::string(567000, 'x'));
    for (const char* name : kept) Put(PathOf(name), "keep");
    for (const char* name : stale) fs::last_write_time(PathOf(name), old);
    for (const char* name : kept) fs::last_write_time(PathOf(name), old);
    Put(PathOf("Sekkei.zkp.zkt-Young1"), "a save under way"); // younger than the process
    fs::create_directory(PathOf("Sekkei.zkp.zkt-folder"));
    fs::last_write_time(PathOf("Sekkei.zkp.zkt-folder"), old);
    Put(PathOf("target"), "not ours");
    fs::create_symlink(PathOf("target"), PathOf("Sekkei.zkp.zkt-Link00"));
    Put(PathOf("Sekkei.zkp"), "design");

    EXPECT_EQ(RemoveStaleTemporaries(PathOf("Sekkei.zkp")), 2);
    for (const char* name : stale) EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    for (const char* name : kept) EXPECT_EQ(Get(PathOf(name)), "keep") << name;
    EXPECT_EQ(Get(PathOf("Sekkei.zkp.zkt-Young1")), "a save under way");
    EXPECT_TRUE(fs::is_directory(PathOf("Sekkei.zkp.zkt-folder")));
    EXPECT_TRUE(fs::is_symlink(PathOf("Sekkei.zkp.zkt-Link00")));
    EXPECT_EQ(Get(PathOf("target")), "not ours");
    EXPECT_EQ(Get(PathOf("Sekkei.zkp")), "design");
    EXPECT_EQ(RemoveStaleTemporaries(""), 0);
}

struct Reader {
    const char* name;
    const char* file;
    std::function<FileStatus(const std::string& path)> read;
    std::size_t limit;
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

// The settings reader reports only whether it read; a file it cannot read is Unreadable.
FileStatus ReadSettingsAt(const std::string& path) {
    Settings s;
    switch (ReadSettings(fs::path(path).parent_path().string(), s)) {
    case SettingsRead::Read: return FileStatus::Ok;
    case SettingsRead::Missing: return FileStatus::NotFound;
    case SettingsRead::Unreadable: return FileStatus::ReadFailed;
    }
    return FileStatus::Ok;
}

const Reader kReaders[] = {
    {"settings", "zkt_win.ini", ReadSettingsAt, kMaxSettingsBytes},
    {"feed_file", "Food.zkf", [](const std::string& p) { auto t = std::make_unique<FoodTable>(); return ReadFoodFile(p, *t); },
     kMaxFoodFileBytes},
    {"design_titles", "Sekkei.zkp", [](const std::string& p) { SekkeiTitles t; return ReadSekkeiTitles(p, t); },
     kMaxSekkeiFileBytes},
    {"design", "Sekkei.zkp", [](const std::string& p) { SekkeiDesign d; return ReadSekkei(p, 1, d); }, kMaxSekkeiFileBytes},
    {"clip_file", "a.fwc", [](const std::string& p) { auto c = std::make_unique<ClipState>(); return ReadClipFile(p, *c); },
     kMaxClipFileBytes},
};

class ReaderLimits : public test::TempDirTest, public ::testing::WithParamInterface<Reader> {
protected:
    FileStatus Read() const { return GetParam().read(PathOf(GetParam().file)); }
    // The settings reader has one answer for every file it cannot read.
    FileStatus Expected(FileStatus s) const {
        return std::string(GetParam().name) == "settings" ? FileStatus::ReadFailed : s;
    }
};

TEST_P(ReaderLimits, FifoDoesNotBlock) {
    ASSERT_EQ(::mkfifo(PathOf(GetParam().file).c_str(), 0644), 0);
    ::alarm(10); // a reader that waits for a writer ends the test here
    EXPECT_EQ(Read(), Expected(FileStatus::OpenFailed));
    ::alarm(0);
}

TEST_P(ReaderLimits, FarTooLargeIsNotRead) {
    const std::string p = PathOf(GetParam().file);
    Put(p, "BW=1\r\n"); // a settings file with no known key is not read, whatever its size
    fs::resize_file(p, GetParam().limit + 1); // sparse: costs no disk
    EXPECT_EQ(Read(), Expected(FileStatus::TooLarge));
    fs::resize_file(p, GetParam().limit);
    EXPECT_NE(Read(), Expected(FileStatus::TooLarge));
}

// Nothing but a regular file of an ordinary file system is read: the kernel's files under
// /proc and /sys say they are regular, but /proc/kmsg blocks a reader (root's) for ever, and
// /proc/self/oom_score_adj ("0") would read as a feed file of one feed.
TEST_P(ReaderLimits, OnlyRegularFilesAreRead) {
    const std::string p = PathOf(GetParam().file);
    for (const char* target : {"/proc/self/status", "/proc/self/oom_score_adj", "/proc/kmsg",
                               "/sys/kernel/mm/transparent_hugepage/enabled", "/dev/null", "/dev/zero"}) {
        if (!fs::exists(target)) continue;
        SCOPED_TRACE(target);
        fs::remove(p);
        fs::create_symlink(target, p);
        ::alarm(10);
        EXPECT_EQ(Read(), Expected(FileStatus::OpenFailed));
        ::alarm(0);
        EXPECT_EQ(CheckRegularFile(p), FileStatus::OpenFailed);
    }
    // A link that leads round in a circle.
    fs::remove(p);
    fs::create_symlink(p, p);
    EXPECT_EQ(Read(), Expected(FileStatus::OpenFailed));
    EXPECT_EQ(CheckRegularFile(p), FileStatus::OpenFailed);
    fs::remove(p);
    Put(p, "");
    EXPECT_EQ(CheckRegularFile(p), FileStatus::Ok);
    EXPECT_EQ(CheckRegularFile(PathOf("none")), FileStatus::NotFound);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderLimits, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class BackupTest : public test::TempDirTest {};

} // namespace

// A backup takes the first free name and never replaces an earlier one; the file itself is
// not touched. A copy, not a second name for the file: changing the file in place (as the
// design file is written) leaves the backup as it was.
TEST_F(BackupTest, KeepsACopyUnderTheFirstFreeName) {
    const std::string p = PathOf("Food.zkf");
    std::string kept = "?";
    EXPECT_EQ(KeepBackup(p, kept), FileStatus::NotFound);
    EXPECT_EQ(kept, "");
    Put(p, "one");
    EXPECT_EQ(BackupName(p), p + ".bak");
    ASSERT_EQ(KeepBackup(p, kept), FileStatus::Ok);
    EXPECT_EQ(kept, p + ".bak");
    Put(p, "two");
    ASSERT_EQ(KeepBackup(p, kept), FileStatus::Ok);
    EXPECT_EQ(kept, p + ".bak2");
    EXPECT_EQ(Get(p + ".bak"), "one");
    EXPECT_EQ(Get(p + ".bak2"), "two");
    EXPECT_EQ(Get(p), "two");
    { std::ofstream(p, std::ios::binary | std::ios::in) << "T"; } // in place
    EXPECT_EQ(Get(p + ".bak2"), "two");

    // Replacing: the old file is kept first; a missing file is simply made.
    ASSERT_EQ(ReplaceFileKeepingOld(p, "three", kept), FileStatus::Ok);
    EXPECT_EQ(kept, p + ".bak3");
    EXPECT_EQ(Get(kept), "Two");
    EXPECT_EQ(Get(p), "three");
    ASSERT_EQ(ReplaceFileKeepingOld(PathOf("new.zkf"), "new", kept), FileStatus::Ok);
    EXPECT_EQ(kept, "");
    EXPECT_EQ(Entries(), 5u);

    // Something that is not a regular file is neither kept nor replaced.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0644), 0);
    EXPECT_EQ(ReplaceFileKeepingOld(PathOf("fifo"), "x", kept), FileStatus::OpenFailed);
    EXPECT_FALSE(fs::exists(PathOf("fifo.bak")));
}
