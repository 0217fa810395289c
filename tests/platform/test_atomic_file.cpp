#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"

namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("dorvik_atomic_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

TEST_F(AtomicFile, CreatesThenReplacesTheWholeFile) {
  const fs::path file = dir_ / "quote.dqf";
  WriteFileAtomic(file, "first version, long enough");
  EXPECT_EQ(Read(file), "first version, long enough");
  WriteFileAtomic(file, std::string("short\0binary", 12));
  EXPECT_EQ(Read(file), std::string("short\0binary", 12));
  EXPECT_EQ(Entries(), 1u) << "no temporary file may be left behind";
}

TEST_F(AtomicFile, KeepsThePermissionsOfTheReplacedFile) {
  const fs::path file = dir_ / "projman.xml";
  WriteFileAtomic(file, "a");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  WriteFileAtomic(file, "b");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFile, AnAdministratorsSaveKeepsTheOwnerAndGroupOfTheFile) {
  // Root saving an engineer's quote (mode 640) must not take the file over:
  // the engineer could no longer write, or with 640 even read, his quote.
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator may give a file away";
  const fs::path file = dir_ / "quote.dqf";
  WriteFileAtomic(file, "engineer's version");
  const uid_t engineer = 4321;
  const gid_t office = 8765;
  ASSERT_EQ(::chown(file.c_str(), engineer, office), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  WriteFileAtomic(file, "administrator's version");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, engineer);
  EXPECT_EQ(info.st_gid, office);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(file), "administrator's version");
}

TEST_F(AtomicFile, FailedRenameLeavesTheOldContentAndReports) {
  // A folder standing where the file should go: the rename must fail.
  const fs::path blocked = dir_ / "blocked";
  fs::create_directories(blocked / "inside");
  EXPECT_THROW(WriteFileAtomic(blocked, "new"), xError);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(Entries(), 1u) << "the temporary file must be removed";
}

TEST_F(AtomicFile, MissingFolderIsReportedWithTheFileName) {
  try {
    WriteFileAtomic(dir_ / "no" / "such" / "x.pdf", "data");
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_NE(std::string(e.what()).find("x.pdf"), std::string::npos) << e.what();
  }
}

std::string ErrorOf(const fs::path& file, const std::string& bytes) {
  try {
    WriteFileAtomic(file, bytes);
  } catch (const xError& e) {
    return e.what();
  }
  return "";
}

TEST_F(AtomicFile, AFileWithoutWritePermissionBitsIsNotReplaced) {
  // Refused by its bits, even for a user (such as an administrator) whom the
  // system would let write it.
  const fs::path file = dir_ / "approved.dqf";
  WriteFileAtomic(file, "approved revision");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(ErrorOf(file, "overwritten"),
            "Error writing file " + file.string() + ": the file is read-only.");
  EXPECT_EQ(Read(file), "approved revision");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFile, ASymbolicLinkStaysAndItsTargetGetsTheNewContent) {
  fs::create_directories(dir_ / "shared");
  const fs::path target = dir_ / "shared" / "Q1.dqf";
  const fs::path link = dir_ / "Q1.dqf";
  WriteFileAtomic(target, "old");
  fs::create_symlink("shared/Q1.dqf", link);
  WriteFileAtomic(link, "new");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Read(link), "new");
}

TEST_F(AtomicFile, AKilledSavesTemporaryCopyIsRemovedByTheNextSave) {
  const fs::path file = dir_ / "Q1.dqf";
  WriteFileAtomic(file, "saved");
  // What a save killed between writing and renaming leaves behind.
  std::ofstream(dir_ / ".Q1.dqf.a1B2c3") << "half a doc";
  // Another file's copy, and a name that only looks similar, are not ours.
  std::ofstream(dir_ / ".Q2.dqf.a1B2c3") << "other";
  std::ofstream(dir_ / ".Q1.dqf.notes") << "user's";
  WriteFileAtomic(file, "saved again");
  EXPECT_FALSE(fs::exists(dir_ / ".Q1.dqf.a1B2c3"));
  EXPECT_TRUE(fs::exists(dir_ / ".Q2.dqf.a1B2c3"));
  EXPECT_TRUE(fs::exists(dir_ / ".Q1.dqf.notes"));
}

TEST_F(AtomicFile, ACopyARunningSaveHoldsIsLeftAlone) {
  const fs::path copy = dir_ / ".Q1.dqf.x9Y8z7";
  std::ofstream(copy) << "being written";
  const int fd = ::open(copy.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  RemoveStaleTemporaries(dir_ / "Q1.dqf");
  EXPECT_TRUE(fs::exists(copy));
  ::close(fd);
  RemoveStaleTemporaries(dir_ / "Q1.dqf");
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(AtomicFile, ALongFileNameIsNotRefusedForItsTemporaryName) {
  // 250 characters fit a folder; the temporary name must fit as well.
  const fs::path file = dir_ / (std::string(246, 'q') + ".dqf");
  WriteFileAtomic(file, "long");
  EXPECT_EQ(Read(file), "long");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFile, FailuresSayWhatHappened) {
  fs::create_directories(dir_ / "folder");
  const fs::path tooLong = dir_ / (std::string(300, 'n') + ".dqf");
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {{dir_ / "folder", "this is a folder, not a file."},
               {tooLong, "the file name or path is too long."},
               {dir_ / "missing" / "x.dqf", "the file or its folder does not exist."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string().substr(0, 80));
    EXPECT_EQ(ErrorOf(c.file, "x"), "Error writing file " + c.file.string() + ": " + c.reason);
  }
  EXPECT_EQ(FileErrorText(EACCES), "permission denied.");
  EXPECT_EQ(FileErrorText(ENOSPC), "the disk is full.");
}

}  // namespace
