/*
 * Tests the configuration layer over ProfileFile: reading the scheme list, fixture settings,
 * schemes and record folder from a cfg.ini, and writing the selected index and fixture settings
 * back. Each test writes a TempCfg, opens a ProfileFile on its path and calls the Read and Write
 * functions, then checks the returned values and the file's exact bytes. The helpers turn
 * fixed-size string arrays and the split table into vectors, so expectations can be plain name
 * lists. splitToken takes no text, so it reads whatever the last SplitList call left, and the two
 * calls must stay paired.
 */
#include "config/Config.h"

#include "common/Exception.h"
#include "config/tests/TempCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

// Two schemes and two fixtures. SchemeB omits CustomFPath, RemainSysF and DelCustomF, so reading
// it after SchemeA shows whether absent keys fall back to their defaults.
const char *const kWorkedExample =
    "[comm]\n"
    "Selected=0\n"
    "selectlist=SchemeA,SchemeB\n"
    "[f1_setting]\n"
    "enable=1\n"
    "com=3\n"
    "[f2_setting]\n"
    "enable=0\n"
    "com=4\n"
    "[SchemeA]\n"
    "SysFPath=X:\\sys\n"
    "CustomFPath=X:\\user1,X:\\user2\n"
    "DelSysFPrefix=abc,log_\n"
    "RemainSysF=keep\n"
    "DelCustomF=1\n"
    "[SchemeB]\n"
    "SysFPath=X:\\sys\n"
    "DelSysFPrefix=tmp\n";

// Copies only the first listLength entries. Per schemeListsFollowTheirEndingRules, that count
// stops at the first empty slot, so a later filled slot is left out. Trailing unused slots never
// show up, whatever N is.
template <size_t N>
std::vector<std::string> listOf(const std::array<std::string, N> &list)
{
    return std::vector<std::string>(list.begin(), list.begin() + listLength(list));
}

std::vector<std::string> splitTable(const std::string &value)
{
    std::vector<std::string> tokens;
    // The count is never zero here: an empty value still yields one empty token, as splitListRules
    // expects.
    const int count = SplitList(value);
    for (int i = 0; i < count; ++i)
        tokens.emplace_back(splitToken(i));
    return tokens;
}

using Names = std::vector<std::string>;

} // namespace

// ReadScheme returns the raw CustomFPath text, or "" when the key is absent, besides filling the
// Scheme.
TEST(Config, theWorkedExampleLoadsAsTheJobUsesIt)
{
    TempCfg cfg(kWorkedExample);
    ProfileFile file(cfg.path());
    SchemeList list;
    ASSERT_TRUE(ReadSchemeList(file, list));
    EXPECT_EQ(list.names, (Names{"SchemeA", "SchemeB"}));
    EXPECT_EQ(list.selectedIndex, 0);

    const FixtureSettings fixtures = ReadFixtureSettings(file);
    EXPECT_TRUE(fixtures.enabled[0]);
    EXPECT_EQ(fixtures.comPort[0], 3);
    EXPECT_FALSE(fixtures.enabled[1]);
    EXPECT_EQ(fixtures.comPort[1], 4);

    Scheme a;
    // CustomFPath is the only value returned verbatim. The other lists are checked only after
    // splitting.
    EXPECT_EQ(ReadScheme(file, "SchemeA", a), "X:\\user1,X:\\user2");
    EXPECT_EQ(a.name, "SchemeA");
    EXPECT_EQ(a.sysFPath, "X:\\sys");
    EXPECT_EQ(listOf(a.customFPath), (Names{"X:\\user1", "X:\\user2"}));
    EXPECT_EQ(listOf(a.delSysFPrefix), (Names{"abc", "log_"}));
    EXPECT_EQ(listOf(a.remainSysF), (Names{"keep"}));
    EXPECT_TRUE(a.delCustomF);

    Scheme b = a; // a refill leaves nothing of the scheme before
    // b still holds SchemeA's lists, so each expectation below fails unless ReadScheme resets keys
    // SchemeB lacks.
    EXPECT_EQ(ReadScheme(file, "SchemeB", b), "");
    EXPECT_EQ(listOf(b.customFPath), Names{});
    EXPECT_EQ(listOf(b.delSysFPrefix), Names{"tmp"});
    EXPECT_EQ(listOf(b.remainSysF), Names{});
    EXPECT_FALSE(b.delCustomF);
}

TEST(Config, aFileWithLoneCrLineEndsLoadsAndKeepsThem)
{
    std::string cr = kWorkedExample;
    // Every line end becomes a lone CR, and the last line keeps one too.
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    TempCfg cfg(cr);
    ProfileFile file(cfg.path());
    SchemeList list;
    ASSERT_TRUE(ReadSchemeList(file, list));
    EXPECT_EQ(list.names, (Names{"SchemeA", "SchemeB"}));
    EXPECT_EQ(ReadFixtureSettings(file).comPort[1], 4);
    Scheme a;
    EXPECT_EQ(ReadScheme(file, "SchemeA", a), "X:\\user1,X:\\user2");
    EXPECT_EQ(listOf(a.remainSysF), (Names{"keep"}));
    EXPECT_TRUE(a.delCustomF);

    WriteSelectedIndex(file, 1);
    // 10 is the length of "Selected=0". Only that digit may differ, so the write must keep the
    // lone CR line ends.
    cr.replace(cr.find("Selected=0"), 10, "Selected=1");
    EXPECT_EQ(cfg.read(), cr);
}

TEST(Config, schemeListEdgeCases)
{
    // Each case is the body of a [comm] section, the expected return, the names and the selected
    // index.
    const struct
    {
        const char *comm;
        bool ok;
        Names names;
        int selected;
    } cases[] = {
        {"Selected=1\nselectlist=SchemeA,SchemeB", true, {"SchemeA", "SchemeB"}, 1},
        {"Selected=1", false, {""}, 1},
        {"selectlist=", false, {""}, 0},
        {"selectlist=   ", false, {""}, 0},
        {"selectlist=SchemeA,", true, {"SchemeA", ""}, 0},
        {"Selected=7\nselectlist=SchemeA,SchemeB", true, {"SchemeA", "SchemeB"}, 7},
        {"Selected=-1\nselectlist=a", true, {"a"}, -1},
        {"Selected=junk\nselectlist=a, b", true, {"a", " b"}, 0},
    };
    for (const auto &c : cases) {
        TempCfg cfg(std::string("[comm]\n") + c.comm + "\n");
        ProfileFile file(cfg.path());
        SchemeList list;
        EXPECT_EQ(ReadSchemeList(file, list), c.ok) << c.comm;
        EXPECT_EQ(list.names, c.names) << c.comm;
        EXPECT_EQ(list.selectedIndex, c.selected) << c.comm;
    }
    // With no file at all the read fails, and names still hold the single empty entry a split of
    // "" gives.
    TempCfg missing("", false);
    ProfileFile file(missing.path());
    SchemeList list;
    EXPECT_FALSE(ReadSchemeList(file, list));
    EXPECT_EQ(list.names, Names{""});
}

TEST(Config, fixtureSettingsEdgeCases)
{
    // Section and key names match without regard to case. "yes" is not an integer, so f1 stays
    // disabled. ENABLE=2 counts as enabled, and an empty com gives f2 its port 2.
    TempCfg cfg("[f1_setting]\nenable=yes\ncom=0x10\n[F2_SETTING]\nENABLE=2\nCom=\n");
    ProfileFile file(cfg.path());
    FixtureSettings s = ReadFixtureSettings(file);
    EXPECT_FALSE(s.enabled[0]);
    EXPECT_EQ(s.comPort[0], 16);
    EXPECT_TRUE(s.enabled[1]);
    EXPECT_EQ(s.comPort[1], 2);

    // The rewrite drops the f2 section entirely, and f2 still reads port 2. "$A" is hex, giving
    // 10.
    cfg.write("[f1_setting]\ncom=$A\n");
    s = ReadFixtureSettings(file);
    EXPECT_EQ(s.comPort[0], 10);
    EXPECT_EQ(s.comPort[1], 2);
}

TEST(Config, schemeListsFollowTheirEndingRules)
{
    // The section and keys differ in case from the names ReadScheme is given and still match.
    TempCfg cfg("[schemea]\n"
                "CUSTOMFPATH=X:\\user1,,X:\\user2\n"
                "DELSYSFPREFIX=abc,,log_\n"
                "RemainSysF=keep, tmp\n");
    ProfileFile file(cfg.path());
    Scheme s;
    ReadScheme(file, "SchemeA", s);
    // CustomFPath drops the empty entry between the two paths.
    EXPECT_EQ(listOf(s.customFPath), (Names{"X:\\user1", "X:\\user2"}));
    // DelSysFPrefix keeps the empty slot, so its list ends after "abc" although slot 2 still holds
    // "log_".
    EXPECT_EQ(listOf(s.delSysFPrefix), Names{"abc"});
    EXPECT_EQ(s.delSysFPrefix[2], "log_");
    EXPECT_EQ(listOf(s.remainSysF), (Names{"keep", " tmp"}));

    // An unknown scheme keeps the requested name and clears every field.
    ReadScheme(file, "NoSuchScheme", s);
    EXPECT_EQ(s.name, "NoSuchScheme");
    EXPECT_TRUE(s.sysFPath.empty());
    EXPECT_EQ(listOf(s.delSysFPrefix), Names{});
    EXPECT_FALSE(s.delCustomF);
}

TEST(Config, splitListRules)
{
    // An empty value yields one empty token. A trailing comma adds an empty token, nothing is
    // trimmed, and a newline separates like a comma.
    EXPECT_EQ(splitTable(""), Names{""});
    EXPECT_EQ(splitTable("a,"), (Names{"a", ""}));
    EXPECT_EQ(splitTable("a,,b"), (Names{"a", "", "b"}));
    EXPECT_EQ(splitTable("a, b"), (Names{"a", " b"}));
    EXPECT_EQ(splitTable("a\nb"), (Names{"a", "b"}));
}

TEST(Config, valuesPastTheTablesAreCutNeverOverrun)
{
    std::string many;
    // Builds "0,1,...,69": 70 tokens, more than the table holds.
    for (int i = 0; i < 70; ++i)
        many += (i ? "," : "") + std::to_string(i);
    // The count is capped at kSplitSlots. Slot 63 holds "63" and index 64 reads as empty, so
    // tokens from the 65th on are dropped.
    EXPECT_EQ(SplitList(many), kSplitSlots);
    EXPECT_STREQ(splitToken(63), "63");
    EXPECT_STREQ(splitToken(64), "");

    const std::string longToken(100, 'x');
    EXPECT_EQ(SplitList(longToken + ",y"), 2);
    // A 100-character token is cut to its first 63 characters, and the next token still lands in
    // its own slot.
    EXPECT_EQ(std::string(splitToken(0)), longToken.substr(0, 63));
    EXPECT_STREQ(splitToken(1), "y");

    TempCfg cfg("[comm]\nselectlist=" + many + "\n[s]\nCustomFPath=" + many
                + "\nDelSysFPrefix=" + many + "\nRemainSysF=" + longToken + "\n");
    ProfileFile file(cfg.path());
    SchemeList list;
    ReadSchemeList(file, list);
    // Beyond the split cap, each list has its own smaller cap: 16 scheme names, 8 custom paths and
    // 16 prefixes, each keeping the first entries.
    ASSERT_EQ(list.names.size(), 16u);
    EXPECT_EQ(list.names.back(), "15");
    Scheme s;
    ReadScheme(file, "s", s);
    EXPECT_EQ(listLength(s.customFPath), 8);
    EXPECT_EQ(s.customFPath[7], "7");
    EXPECT_EQ(listLength(s.delSysFPrefix), 16);
    EXPECT_EQ(s.delSysFPrefix[15], "15");
    EXPECT_EQ(s.remainSysF[0], longToken.substr(0, 63));
}

TEST(Config, writesChangeOnlyTheirLinesInTheirOrder)
{
    // CRLF line ends, a leading comment, an extra key, a blank line and spaces around "=" all have
    // to survive the writes.
    const std::string before = "; station 3\r\n[comm]\r\nSelected=0\r\nselectlist=SchemeA,SchemeB\r\n"
                               "Note=x\r\n\r\n[f2_setting]\r\ncom = 4 \r\n";
    TempCfg cfg(before);
    ProfileFile file(cfg.path());
    WriteSelectedIndex(file, 1);
    std::string expected = before;
    expected.replace(expected.find("Selected=0"), 10, "Selected=1");
    EXPECT_EQ(cfg.read(), expected);

    FixtureSettings s;
    s.enabled[0] = true;
    s.comPort[0] = 3;
    s.comPort[1] = 7;
    // A default-constructed FixtureSettings leaves f2 disabled, so its enable key must be written
    // as 0.
    WriteFixtureSettings(file, s);
    // f2's com is replaced in place, keeping " = " and the trailing space. Its missing enable goes
    // after the section's last non-blank line. f1_setting, absent, is appended after a blank line,
    // with enable before com. Every added line ends with CRLF, as the file does.
    EXPECT_EQ(cfg.read(), "; station 3\r\n[comm]\r\nSelected=1\r\nselectlist=SchemeA,SchemeB\r\n"
                          "Note=x\r\n\r\n[f2_setting]\r\ncom = 7 \r\nenable=0\r\n"
                          "\r\n[f1_setting]\r\nenable=1\r\ncom=3\r\n");
}

// Making the file read-only must not affect reads. Both writes throw, and the file keeps its
// original bytes.
TEST(Config, aReadOnlyFileReadsButRefusesTheSelectedIndex)
{
    TempCfg cfg(kWorkedExample);
    ::chmod(cfg.path().c_str(), 0444);
    ProfileFile file(cfg.path());
    EXPECT_EQ(ReadFixtureSettings(file).comPort[0], 3);
    EXPECT_THROW(WriteSelectedIndex(file, 1), Exception);
    FixtureSettings s;
    EXPECT_THROW(WriteFixtureSettings(file, s), Exception);
    EXPECT_EQ(cfg.read(), kWorkedExample);
}

TEST(Config, anUnreadableCurrentDirectoryReadsDefaultsAndRefusesWrites)
{
    // An empty folder gives an empty path rather than "/cfg.ini" or a bare relative name.
    EXPECT_EQ(cfgPath("/station"), "/station/cfg.ini");
    EXPECT_EQ(cfgPath(""), "");
    // Whether /cfg.ini already exists is recorded, so the check at the end holds on machines where
    // it does.
    const bool rootFileBefore = std::filesystem::exists("/cfg.ini");
    TempCfg cfg(kWorkedExample);
    const std::string removed = cfg.folder() + "/removed";
    // The folder is removed under the running tool: in a child, whose current directory it is.
    EXPECT_EQ(inChild([&] {
                  if (::mkdir(removed.c_str(), 0755) != 0 || ::chdir(removed.c_str()) != 0
                      || ::rmdir(removed.c_str()) != 0)
                      return 2;
                  if (!currentDirectory().empty())
                      return 3;
                  ProfileFile file(cfgPath(currentDirectory()));
                  // Must not throw on the empty path, or the child would exit with 98.
                  file.finishInterruptedWrites();
                  SchemeList list;
                  const FixtureSettings settings = ReadFixtureSettings(file);
                  // Reads on the empty path give defaults: no scheme list, and port 2 for f2.
                  if (ReadSchemeList(file, list) || list.names != Names{""} || settings.comPort[1] != 2)
                      return 4;
                  const auto refused = [](const std::function<void()> &write) {
                      try {
                          write();
                      } catch (const Exception &e) {
                          // The message names cfg.ini even though the path is empty.
                          return std::string(e.what()) == "Unable to write to cfg.ini";
                      }
                      return false;
                  };
                  if (!refused([&] { WriteSelectedIndex(file, 1); })
                      || !refused([&] { WriteFixtureSettings(file, settings); }))
                      return 5;
                  return 0;
              }),
              0);
    // No file may be created or removed at the filesystem root, and the parent's cfg.ini stays as
    // it was.
    EXPECT_EQ(std::filesystem::exists("/cfg.ini"), rootFileBefore);
    EXPECT_EQ(cfg.read(), kWorkedExample);
}

TEST(Config, theRecordFolderIsTakenFromTheStartDirectoryWhenRelative)
{
    struct Case
    {
        const char *behaviour;
        std::string cfg;
        std::string startDirectory;
        std::string value;
        std::string folder;
    };
    const std::string scheme = "[comm]\nselectlist=A\n";
    // Names match without regard to case, and the value is trimmed and unquoted. A relative value
    // is joined to the start directory without a trailing slash or a doubled "/". An absolute
    // value is kept as is. A relative value with no start directory keeps its value but gives no
    // folder. High-bit bytes pass through unchanged.
    const Case cases[] = {
        {"no section: records are off", scheme, "/station", "", ""},
        {"an empty folder: records are off", scheme + "[record]\nfolder=\n", "/station", "", ""},
        {"blanks only", scheme + "[record]\nfolder=   \n", "/station", "", ""},
        {"relative", scheme + "[Record]\nFOLDER = records\n", "/station", "records", "/station/records"},
        {"relative, two levels, trailing slash", scheme + "[record]\nfolder=line3/records/\n", "/station",
         "line3/records/", "/station/line3/records"},
        {"relative to the root folder", scheme + "[record]\nfolder=records\n", "/", "records", "/records"},
        {"absolute", scheme + "[record]\nfolder=\"/srv/line 3/records\"\n", "/station", "/srv/line 3/records",
         "/srv/line 3/records"},
        {"relative without a start directory: off", scheme + "[record]\nfolder=records\n", "", "records", ""},
        {"8-bit bytes kept", scheme + "[record]\nfolder=Protokolle \xe9t\xe9\n", "/station",
         "Protokolle \xe9t\xe9", "/station/Protokolle \xe9t\xe9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        TempCfg cfg(c.cfg);
        ProfileFile file(cfg.path());
        const RecordSetting setting = ReadRecordSetting(file, c.startDirectory);
        EXPECT_EQ(setting.value, c.value);
        EXPECT_EQ(setting.folder, c.folder);
    }
}
