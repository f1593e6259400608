/*
 * Covers two record features through runSchemeCheck and checkCfg. The first is the --records
 * summary over a folder that appendRecord fills. The second is the [record] folder setting of
 * cfg.ini, which the checker resolves against the station folder and reports as off, ready,
 * missing or unusable, with a warning when no record could be written. Each case builds its folder
 * in a fresh CheckFixture and checks both the text and the JSON report. A missing folder the
 * checker reports must not be made by the checker.
 */
#include "records/RecordFile.h"
#include "schemecheck/CfgReport.h"
#include "schemecheck/tests/CheckFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The smallest cfg with no pitfall, so any warning comes from the [record] section a test appends.
const char *const kScheme = "[comm]\nselectlist=S\n[S]\nSysFPath=X:\\sys\nDelSysFPrefix=a\n";

// Parses the report and fails the running test on malformed JSON; in that case the returned object
// is empty.
QJsonObject parsedJson(const std::string &text)
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return root;
}

// Builds a job record ending at a fixed time. The COM port follows the fixture (fixture 1 is on
// COM 3), and a failed job blames the system-file delete step.
JobRecord jobRecord(int fixture, bool ok, int64_t durationMs)
{
    JobRecord record;
    record.endMs = 1'797'000'000'000; // one day's file for all of them
    record.startMs = record.endMs - durationMs;
    record.durationMs = durationMs;
    record.station = "line3-st07";
    record.fixture = fixture;
    record.comPort = fixture + 2;
    record.scheme = "Daily";
    record.ok = ok;
    record.failedStep = ok ? "" : kStepSystemDelete;
    return record;
}

} // namespace

TEST(RecordsSummary, theCheckerPrintsTheSummaryOfRecordsTheStationWrote)
{
    CheckFixture f;
    const std::string folder = (f.root() / "records").string();
    // Two jobs on fixture 1 (one ok, one failed) and one on fixture 2; an empty optional from
    // appendRecord is expected for each.
    for (const JobRecord &record : {jobRecord(1, true, 4000), jobRecord(1, false, 6000), jobRecord(2, true, 5000)})
        ASSERT_FALSE(appendRecord(folder, record).has_value());

    // A --records anywhere before --help or --version sends the whole argument list to
    // runRecordsSummary before the checker parses anything.
    EXPECT_EQ(f.run({"--records", folder}), 0) << f.err();
    EXPECT_EQ(f.err(), "");
    // rfind with position 0 only matches at the very start, so this pins the first two lines of
    // the report.
    EXPECT_EQ(f.out().rfind("Records in " + folder + ", all days\n1 day file, 3 records, 0 lines skipped\n", 0), 0u)
        << f.out();
    EXPECT_NE(f.out().find("most frequent failing step"), std::string::npos);
    EXPECT_NE(f.out().find("system-file delete (1)"), std::string::npos) << f.out();

    // --json may come first: the checker's own option, the summary's too.
    EXPECT_EQ(f.run({"--json", "--records", folder}), 0) << f.err();
    const QJsonObject root = parsedJson(f.out());
    // Three records, two of them ok; fixtures 1 and 2 make two groups.
    EXPECT_EQ(root["records"].toInt(), 3);
    EXPECT_EQ(root["allDays"]["total"]["ok"].toInt(), 2);
    EXPECT_EQ(root["allDays"]["groups"].toArray().size(), 2);
}

TEST(RecordsSummary, badRecordsArgumentsExitTwoWithTheUsage)
{
    CheckFixture f;
    f.writeCfg(kScheme);
    // --records with no folder is rejected by the summary's own argument check, which prints its
    // usage on err and leaves out empty.
    EXPECT_EQ(f.run({"--records"}), 2);
    EXPECT_NE(f.err().find("--records needs a value"), std::string::npos) << f.err();
    EXPECT_NE(f.err().find("usage: schemecheck --records FOLDER"), std::string::npos);
    EXPECT_EQ(f.out(), "");

    // A folder that does not exist also exits 2, and the message names it.
    EXPECT_EQ(f.run({"--records", (f.root() / "none").string()}), 2);
    EXPECT_NE(f.err().find("none"), std::string::npos) << f.err();

    // A scheme may be named --records: the value of --scheme is never an option.
    EXPECT_EQ(f.run({"--scheme", "--records", "--handset", f.root().string(), f.cfg()}), 2);
    EXPECT_EQ(f.err(), "schemecheck: \"--records\" is not in selectlist\n");

    // --help alone prints both usages and the exit statuses of the summary.
    EXPECT_EQ(f.run({"--help"}), 0);
    EXPECT_NE(f.out().find("usage: schemecheck --records FOLDER [--from DATE] [--to DATE] [--json]"),
              std::string::npos)
        << f.out();
    EXPECT_NE(f.out().find("Exit status: 0 when the summary is printed"), std::string::npos);
}

TEST(RecordSetting, theCheckerReportsTheFolderAsTheToolResolvesItAndWarnsWhenNoRecordGetsIn)
{
    struct Case
    {
        const char *what;
        std::string section;                        // the [record] section, "" for none
        std::function<void(const fs::path &)> make; // what stands in the station folder
        std::string folder;                         // the folder the tool resolves, below the station folder
        const char *state;
        const char *text;   // part of the text report's records lines
        const char *reason; // part of the warning; nullptr for none
    };
    // Makes a folder and then sets its mode; the readOnly mode below has no write bit for anyone.
    const auto makeFolder = [](const char *name, fs::perms perms) {
        return [=](const fs::path &root) {
            fs::create_directories(root / name);
            fs::permissions(root / name, perms);
        };
    };
    // Puts a plain file where the record folder or its parent would go.
    const auto makeFile = [](const char *name) { return [=](const fs::path &root) { std::ofstream(root / name) << "x"; }; };
    const auto nothing = [](const fs::path &) {};
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Only the unusable rows carry a reason, so only they expect a warning and exit 1.
    const Case cases[] = {
        {"no section", "", nothing, "", "off", "Records: off", nullptr},
        {"an empty folder", "[record]\nfolder=\n", nothing, "", "off", "Records: off", nullptr},
        {"a writable folder", "[record]\nfolder=records/\n", makeFolder("records", fs::perms::owner_all), "records",
         "ready", "(folder=\"records/\")\n  the folder is there and can be written", nullptr},
        {"a missing folder the first record makes", "[record]\nfolder=records\n", nothing, "records", "missing",
         "the first record makes it", nullptr},
        {"a read-only parent", "[record]\nfolder=line/records\n", makeFolder("line", readOnly), "line/records",
         "unusable", "NO RECORD CAN BE WRITTEN",
         "is missing and the first record cannot make it in \"<root>/line\" (Permission denied)"},
        {"a read-only folder", "[record]\nfolder=records\n", makeFolder("records", readOnly), "records", "unusable",
         "NO RECORD CAN BE WRITTEN", "the folder \"<root>/records\" cannot be written (Permission denied)"},
        {"a file in the way", "[record]\nfolder=records\n", makeFile("records"), "records", "unusable",
         "NO RECORD CAN BE WRITTEN", "\"<root>/records\" is not a folder (Not a directory)"},
        {"a file where the parent belongs", "[record]\nfolder=share/records\n", makeFile("share"), "share/records",
         "unusable", "NO RECORD CAN BE WRITTEN", "cannot be made: \"<root>/share\" is not a folder"},
        {"a missing parent", "[record]\nfolder=mnt/line3/records\n", nothing, "mnt/line3/records", "unusable",
         "NO RECORD CAN BE WRITTEN", "is missing and so is its parent \"<root>/mnt/line3\": the tool makes the record "
                                     "folder but never its parents: every job keeps its verdict and its log says "
                                     "\"record not written\""},
    };
    for (const Case &c : cases) {
        CheckFixture f;
        // Made canonical so the expected paths match the resolved form the report prints, even
        // when the temporary folder lies behind a link.
        const fs::path root = fs::canonical(f.root());
        // Replaces each "<root>" (6 characters) in a reason with the canonical station path.
        const auto withRoot = [&](std::string text) {
            for (size_t at; (at = text.find("<root>")) != std::string::npos;)
                text.replace(at, 6, root.string());
            return text;
        };
        // Because kScheme is clean, the appended section is the only possible source of a warning.
        f.writeCfg(kScheme + c.section);
        c.make(root);
        // The full path the tool resolves below the station folder, or empty when records are off.
        const std::string folder = c.folder.empty() ? "" : (root / c.folder).string();
        // Exit 1 exactly when the row expects a warning.
        const int status = c.reason ? 1 : 0;

        EXPECT_EQ(f.run({f.cfg()}), status) << c.what;
        const std::string &text = f.out();
        if (!folder.empty()) {
            // With a folder set, the text report names it quoted, at the start of a line.
            EXPECT_NE(text.find("\nRecords: \"" + folder + "\""), std::string::npos) << c.what << "\n" << text;
        }
        EXPECT_NE(text.find(c.text), std::string::npos) << c.what << "\n" << text;
        // Only one record-folder warning is allowed, and its reason is searched in that line
        // alone, so text elsewhere cannot match it.
        const size_t warning = text.find("warning: [record] folder: ");
        EXPECT_EQ(warning != std::string::npos, c.reason != nullptr) << c.what << "\n" << text;
        if (c.reason && warning != std::string::npos) {
            const std::string line = text.substr(warning, text.find('\n', warning) - warning);
            EXPECT_NE(line.find(withRoot(c.reason)), std::string::npos) << c.what << "\n" << line;
        }

        // The JSON run must give the same status as the text run.
        EXPECT_EQ(f.run({"--json", f.cfg()}), status) << c.what;
        const QJsonObject json = parsedJson(f.out());
        const QJsonObject records = json["records"].toObject();
        EXPECT_EQ(records["state"].toString().toStdString(), c.state) << c.what;
        // An off setting gives a null folder; toString of null is empty, so the next check agrees
        // with it.
        EXPECT_EQ(records["folder"].isNull(), folder.empty()) << c.what;
        EXPECT_EQ(records["folder"].toString().toStdString(), folder) << c.what;
        const QJsonArray warnings = json["warnings"].toArray();
        ASSERT_EQ(warnings.size(), c.reason ? 1 : 0) << c.what;
        if (c.reason) {
            EXPECT_EQ(warnings[0]["section"].toString(), "record");
            EXPECT_EQ(warnings[0]["key"].toString(), "folder");
            // The warning belongs to no scheme, so its scheme field is null.
            EXPECT_TRUE(warnings[0]["scheme"].isNull());
            // The records block repeats the warning's reason as its problem.
            EXPECT_EQ(records["problem"].toString(), warnings[0]["reason"].toString());
        }

        // The checker only looks: nothing made where the first record would make the folder.
        if (std::string(c.state) == "missing") {
            EXPECT_FALSE(fs::exists(folder)) << c.what;
        }
        // Writable again, so the station folder goes with the fixture.
        std::error_code ec;
        // The first component of the folder ("line" for "line/records") gets owner write back. ec
        // absorbs the error when that component is a plain file or was never made, as with mnt.
        if (!c.folder.empty())
            fs::permissions(root / *fs::path(c.folder).begin(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

// An absolute folder is shown as written; a folder value holding a NUL byte is cut at that byte.
TEST(RecordSetting, anAbsoluteFolderStandsAsItIsAndAValueCutOrHoldingNulIsWarnedOf)
{
    CheckFixture f;
    const std::string elsewhere = (fs::canonical(f.root()) / "line3").string();
    fs::create_directory(elsewhere);
    f.writeCfg(std::string(kScheme) + "[record]\nfolder=" + elsewhere + "\n");
    // Exit 0: an existing absolute folder raises no warning.
    EXPECT_EQ(f.run({f.cfg()}), 0);
    EXPECT_NE(f.out().find("Records: \"" + elsewhere + "\" (folder=\"" + elsewhere + "\")"), std::string::npos) << f.out();

    // Everything from the NUL on is dropped, so /../../etc never takes effect and the folder
    // resolves to records beside cfg.ini.
    f.writeCfg(std::string(kScheme) + "[record]\nfolder=records" + std::string(1, '\0') + "/../../etc\n");
    const CfgReport report = checkCfg(f.cfg());
    EXPECT_EQ(report.records.setting.folder, (fs::canonical(f.root()) / "records").string());
    // The NUL gives the only warning, in section record.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].section, "record");
    EXPECT_NE(report.warnings[0].reason.find("NUL byte"), std::string::npos);
}
