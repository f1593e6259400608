/*
 * Tests the cfg.ini check itself: what checkCfg loads and warns about, and how runSchemeCheck
 * turns that into text, JSON and an exit status of 0, 1 or 2. A table of pitfalls pins the
 * section, key and part of the reason of each warning. Other tests cover a file with no usable
 * selectlist, a listed scheme without a section, scheme names stored as Windows-1252 bytes, --help
 * and --version, and each argument error. Most tests write a cfg into a fresh CheckFixture and
 * then call checkCfg directly or run the whole program.
 */
#include "schemecheck/CfgReport.h"
#include "schemecheck/tests/CheckFixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A file with no pitfall: two schemes, SchemeB preselected by Selected=1, fixture 1 enabled on COM
// 3 and fixture 2 disabled.
const char *const kClean =
    "[comm]\nSelected=1\nselectlist=SchemeA,SchemeB\n"
    "[f1_setting]\nenable=1\ncom=3\n[f2_setting]\nenable=0\ncom=4\n"
    "[SchemeA]\nSysFPath=X:\\sys\nCustomFPath=X:\\user1,X:\\user2\nDelSysFPrefix=abc,log_\n"
    "RemainSysF=keep\nDelCustomF=1\n"
    "[SchemeB]\nSysFPath=X:\\sys\nDelSysFPrefix=tmp\n";

// Returns the reasons of every warning on one section and key, in report order. Warnings about a
// scheme use the scheme's name as their section.
std::vector<std::string> reasonsFor(const CfgReport &report, const std::string &section,
                                    const std::string &key)
{
    std::vector<std::string> reasons;
    for (const CheckWarning &w : report.warnings) {
        if (w.section == section && w.key == key)
            reasons.push_back(w.reason);
    }
    return reasons;
}

} // namespace

TEST(SchemeCheck, aCleanFileLoadsAsTheToolLoadsItAndExitsZero)
{
    CheckFixture f;
    f.writeCfg(kClean);
    // Calling checkCfg alone exposes the parsed lists and the raw CustomFPath text without
    // printing anything.
    const CfgReport report = checkCfg(f.cfg());
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(report.exitStatus(), 0);
    ASSERT_EQ(report.schemes.size(), 2u);
    EXPECT_EQ(report.schemes[0].scheme.delSysFPrefix[1], "log_");
    EXPECT_EQ(report.schemes[0].customFPathRaw, "X:\\user1,X:\\user2");

    // The text report marks the preselected scheme with * followed by its index, here 1.
    EXPECT_EQ(f.run({f.cfg()}), 0);
    EXPECT_NE(f.out().find("  * 1 \"SchemeB\""), std::string::npos) << f.out();
    EXPECT_NE(f.out().find("Fixture 1: enabled, COM 3"), std::string::npos);
    EXPECT_NE(f.out().find("DelSysFPrefix  \"abc\", \"log_\""), std::string::npos);
}

TEST(SchemeCheck, warnsAboutEveryPitfallWithSchemeKeyAndReason)
{
    struct Case
    {
        const char *what;
        std::string cfg;
        const char *section;
        const char *key;
        const char *reasonPart;
    };
    // Shared pieces: one listed scheme S with a system folder; each row appends its own pitfall.
    const std::string comm = "[comm]\nselectlist=S\n";
    const std::string scheme = "[S]\nSysFPath=X:\\sys\n";
    // The limits the rows expect: 17 prefixes keep 16, 9 folders keep 8, and 17 names (S plus 16
    // empty ones after the commas) keep 16. A 64-character token is cut to 63, and a
    // 2100-character value to 2047. "C:\system" is 9 bytes before its NUL, while "com=7" has just
    // 1.
    const Case cases[] = {
        {"listed scheme without a section", comm, "S", "", "no section [S]"},
        {"empty token hides the tokens after it", comm + scheme + "DelSysFPrefix=abc,,log_\n",
         "S", "DelSysFPrefix", "never reaches \"log_\""},
        {"empty remain token hides", comm + scheme + "DelSysFPrefix=a\nRemainSysF=,keep\n",
         "S", "RemainSysF", "position 0"},
        {"blank after a comma", comm + scheme + "DelSysFPrefix=abc, log_\n",
         "S", "DelSysFPrefix", "\" log_\" has a blank"},
        {"blank in a scheme name", "[comm]\nselectlist=S, T\n" + scheme + "DelSysFPrefix=a\n[T]\nSysFPath=X:\\s\nDelSysFPrefix=a\n",
         "comm", "selectlist", "\" T\" has a blank"},
        {"custom folders while DelCustomF is 0", comm + scheme + "DelSysFPrefix=a\nCustomFPath=X:\\u\n",
         "S", "CustomFPath", "DelCustomF is 0"},
        {"empty delete-prefix list", comm + scheme, "S", "DelSysFPrefix", "list is empty"},
        {"Selected outside the list", "[comm]\nSelected=7\nselectlist=S\n" + scheme + "DelSysFPrefix=a\n",
         "comm", "Selected", "no scheme is preselected"},
        {"unreadable integer", comm + "[f2_setting]\ncom=two\n" + scheme + "DelSysFPrefix=a\n",
         "f2_setting", "com", "the default 2 is used"},
        {"unreadable flag", comm + scheme + "DelSysFPrefix=a\nDelCustomF=yes\n",
         "S", "DelCustomF", "\"yes\" is not a number"},
        {"too many prefixes", comm + scheme + "DelSysFPrefix=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q\n",
         "S", "DelSysFPrefix", "17 tokens: only the first 16"},
        {"too many folders", comm + scheme + "DelSysFPrefix=a\nDelCustomF=1\nCustomFPath=1,2,3,4,5,6,7,8,9\n",
         "S", "CustomFPath", "only the first 8"},
        {"too many names", "[comm]\nselectlist=S,,,,,,,,,,,,,,,,\n" + scheme + "DelSysFPrefix=a\n",
         "comm", "selectlist", "only the first 16"},
        {"a token over 63 characters", comm + scheme + "DelSysFPrefix=" + std::string(64, 'p') + "\n",
         "S", "DelSysFPrefix", "cut to its first 63"},
        {"a value over 2047 characters", comm + scheme + "DelSysFPrefix=a\nRemainSysF=" + std::string(2100, 'r') + "\n",
         "S", "RemainSysF", "only the first 2047"},
        {"a NUL byte in a value", comm + "[S]\nSysFPath=C:\\system" + std::string(1, '\0') + "\\..\\..\\x\nDelSysFPrefix=a\n",
         "S", "SysFPath", "holds a NUL byte after 9 byte(s): everything after it is ignored, so it reads as \"C:\\system\""},
        {"a NUL byte in a number", comm + "[f1_setting]\ncom=7" + std::string(1, '\0') + "9\n" + scheme + "DelSysFPrefix=a\n",
         "f1_setting", "com", "NUL byte after 1 byte(s)"},
    };
    // Every row must exit 1 and carry a warning on its section and key whose reason holds the
    // row's part.
    for (const Case &c : cases) {
        CheckFixture f;
        f.writeCfg(c.cfg);
        const CfgReport report = checkCfg(f.cfg());
        EXPECT_EQ(report.exitStatus(), 1) << c.what;
        const auto reasons = reasonsFor(report, c.section, c.key);
        const bool found = std::any_of(reasons.begin(), reasons.end(), [&](const std::string &r) {
            return r.find(c.reasonPart) != std::string::npos;
        });
        // On a miss, the failure message shows the first reason on that key, or "no warning".
        EXPECT_TRUE(found) << c.what << ": " << (reasons.empty() ? "no warning" : reasons.front());
    }
}

TEST(SchemeCheck, aFileWithoutSelectlistCannotBeUsed)
{
    // A comm section with no selectlist key and one with an empty selectlist both make the file
    // unusable.
    for (const char *content : {"[comm]\nSelected=0\n", "[comm]\nselectlist=\n"}) {
        CheckFixture f;
        f.writeCfg(content);
        EXPECT_EQ(f.run({f.cfg()}), 2) << content;
        EXPECT_NE(f.out().find("read config file fail [selectlist]"), std::string::npos);
    }
    CheckFixture none;
    // This fixture writes no cfg.ini, so the file is missing and the exit is 2.
    EXPECT_EQ(none.run({none.cfg()}), 2);
    // --scheme without --handset fails in argument parsing, before any cfg is looked for, and
    // prints the usage.
    EXPECT_EQ(none.run({"--scheme", "S"}), 2);
    EXPECT_NE(none.err().find("usage:"), std::string::npos);
}

TEST(SchemeCheck, jsonCarriesTheListsWarningsAndExitStatus)
{
    CheckFixture f;
    // Selected=-1 preselects nothing, abc,,log_ stops at the empty token, and Ghost has no
    // section: three warnings in all.
    f.writeCfg("[comm]\nSelected=-1\nselectlist=SchemeA,Ghost\n[SchemeA]\nSysFPath=X:\\sys\n"
               "DelSysFPrefix=abc,,log_\n");
    EXPECT_EQ(f.run({"--json", f.cfg()}), 1);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(f.out())).object();
    EXPECT_EQ(root["exitStatus"].toInt(), 1);
    EXPECT_TRUE(root["schemeList"]["preselected"].isNull());
    // Only abc loads; log_, after the empty token, never does.
    EXPECT_EQ(root["schemes"][0]["delSysFPrefix"].toArray(), QJsonArray{"abc"});
    EXPECT_FALSE(root["schemes"][1]["hasSection"].toBool());
    const QJsonArray warnings = root["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 3);
    // Warnings come with comm first and then the schemes in selectlist order; a comm warning has a
    // null scheme.
    EXPECT_EQ(warnings[0]["section"].toString(), "comm");
    EXPECT_TRUE(warnings[0]["scheme"].isNull());
    EXPECT_EQ(warnings[1]["scheme"].toString(), "SchemeA");
    EXPECT_EQ(warnings[1]["key"].toString(), "DelSysFPrefix");
    EXPECT_EQ(warnings[2]["scheme"].toString(), "Ghost");
}

TEST(SchemeCheck, aSchemeWithoutASectionFailsEveryJobAndBothPartsOfTheReportSaySo)
{
    CheckFixture f;
    f.writeCfg("[comm]\nselectlist=Ghost\n");
    f.addFile("X/sys/a");
    // Exit 1, not 2: the file is usable, but the sectionless scheme is warned of and its dry run
    // fails.
    EXPECT_EQ(f.run({"--scheme", "Ghost", "--handset", f.handset(), f.cfg()}), 1);
    const std::string &out = f.out();
    // No part of the report may claim success for this scheme.
    EXPECT_EQ(out.find("reports OK"), std::string::npos) << out;
    EXPECT_NE(out.find("warning: [Ghost]: listed in selectlist but there is no section [Ghost]: it loads as an "
                       "empty scheme, so the system-file pass has no folder to search and every job with it "
                       "ends \"Operation Fail\" having deleted nothing"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("System-file pass: FAILS"), std::string::npos);
    EXPECT_NE(out.find("Job: ends \"Operation Fail\""), std::string::npos);
}

TEST(SchemeCheck, aSchemeNameWrittenOnAWindowsStationIsFoundShownAndKeptAsItsBytes)
{
    const std::string name = "Sch\xe9ma";          // Windows-1252, as a Windows station writes it
    const std::string shown = "Sch\xc3\xa9ma";     // the same name in UTF-8
    CheckFixture f;
    // The system folder's name holds a Windows-1252 byte as well, so the report has to convert it
    // too.
    f.writeCfg("[comm]\nselectlist=" + name + ",Other\n[" + name + "]\nSysFPath=X:\\Donn\xe9" "es\nDelSysFPrefix=d\n"
               "[Other]\nSysFPath=X:\\sys\nDelSysFPrefix=a\n");
    f.addFile("X/Donn\xe9" "es/d1");
    // Both the raw bytes and the UTF-8 form find the scheme, because findScheme tries an exact
    // byte match first and then the display form.
    for (const std::string &argument : {name, shown}) {
        EXPECT_EQ(f.run({"--scheme", argument, "--handset", f.handset(), f.cfg()}), 0) << f.err();
        // The output stays valid UTF-8 even though the file holds Windows-1252 bytes.
        EXPECT_TRUE(isValidUtf8(f.out()));
        EXPECT_NE(f.out().find("  * 0 \"" + shown + "\" (Windows-1252 bytes)"), std::string::npos) << f.out();
        EXPECT_NE(f.out().find("Dry run of \"" + shown + "\""), std::string::npos);
        EXPECT_NE(f.out().find("search \"X:\\Donn\xc3\xa9" "es\"\n    delete  d1\n"), std::string::npos) << f.out();
    }

    // JSON gives the display form as name and keeps the exact stored bytes in nameBytes, so the
    // station's spelling is not lost.
    EXPECT_EQ(f.run({"--json", "--scheme", shown, "--handset", f.handset(), f.cfg()}), 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(f.out()), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root["schemeList"]["names"][0].toString(), QString::fromUtf8(shown.c_str()));
    EXPECT_EQ(root["schemes"][0]["name"].toString(), QString::fromUtf8(shown.c_str()));
    EXPECT_EQ(root["schemes"][0]["nameBytes"].toString(), "536368e96d61");
    EXPECT_EQ(root["schemes"][1]["nameBytes"].toString(), "4f74686572");
    EXPECT_EQ(root["dryRun"]["systemPass"]["folder"].toString(), QString::fromUtf8("X:\\Donn\xc3\xa9" "es"));

    // An ASCII spelling is neither the stored bytes nor the display form, so it is not found: exit
    // 2, with the argument quoted.
    EXPECT_EQ(f.run({"--scheme", "Schema", "--handset", f.handset(), f.cfg()}), 2);
    EXPECT_EQ(f.err(), "schemecheck: \"Schema\" is not in selectlist\n");
}

TEST(SchemeCheck, helpAndVersionPrintAndExitZero)
{
    CheckFixture f;
    EXPECT_EQ(f.run({"--help"}), 0);
    const std::string help = f.out();
    EXPECT_NE(help.find("usage: schemecheck [--json] [--scheme NAME --handset FOLDER] [CFG_INI]"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(f.err(), "");
    // A terminal of 80 columns shows every line whole.
    std::istringstream lines(help);
    // Every line of the help text is checked, including the usage of the records summary.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(f.run({"-h"}), 0);
    EXPECT_EQ(f.out(), help);

    // parse stops at --version, so a --json before it changes nothing.
    EXPECT_EQ(f.run({"--json", "--version"}), 0);
    const std::string version = f.out();
    // Only the shape of the version is fixed: three numbers separated by dots, then a newline.
    const QRegularExpression shape("^schemecheck [0-9]+\\.[0-9]+\\.[0-9]+\n$");
    EXPECT_TRUE(shape.match(QString::fromStdString(version)).hasMatch()) << version;
    EXPECT_EQ(f.run({"-V"}), 0);
    EXPECT_EQ(f.out(), version);
    // --help is taken as the scheme's value, the loop ends, and parse fails because --handset is
    // missing.
    EXPECT_EQ(f.run({"--scheme", "--help"}), 2) << "a value that looks like an option is still the value";
}

TEST(SchemeCheck, badArgumentsExitTwoWithTheUsage)
{
    CheckFixture f;
    f.writeCfg(kClean);
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--json", "--json", f.cfg()}, "--json is given twice"},
        {{"--scheme", "SchemeA", "--scheme", "SchemeB", "--handset", f.handset()}, "--scheme is given twice"},
        {{"--scheme", "SchemeA", "--handset", f.handset(), "--handset", f.handset()}, "--handset is given twice"},
        {{"--scheme"}, "--scheme needs a value"},
        {{"--scheme", "SchemeA", f.cfg()}, "--scheme and --handset go together"},
        {{"--bogus"}, "unexpected argument --bogus"},
        {{"-x"}, "unexpected argument -x"},
        {{f.cfg(), f.cfg()}, "unexpected argument " + f.cfg()},
    };
    // Each row must fail in parsing: exit 2, nothing on out, its message as the first line of err
    // and the usage after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(f.run(c.args), 2);
        EXPECT_EQ(f.out(), "");
        EXPECT_EQ(f.err().substr(0, f.err().find('\n')), "schemecheck: " + c.message);
        EXPECT_NE(f.err().find("usage: schemecheck [--json]"), std::string::npos);
    }
}
