#pragma once

#include "schemecheck/SchemeCheck.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A temporary station folder: a cfg.ini and emulated handsets under handsets/.
class CheckFixture
{
public:
    CheckFixture() = default;
    // QTemporaryDir cannot remove a name that is not UTF-8 (a Windows-1252
    // folder on a handset), so the folder goes here first.
    ~CheckFixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(root(), ec);
    }
    CheckFixture(const CheckFixture &) = delete;
    CheckFixture &operator=(const CheckFixture &) = delete;

    std::filesystem::path root() const { return m_dir.path().toStdString(); }
    std::string cfg() const { return (root() / "cfg.ini").string(); }
    std::string handset() const { return (root() / "handsets" / "COM3").string(); }

    void writeCfg(const std::string &content) const { std::ofstream(cfg(), std::ios::binary) << content; }

    // A file on the handset, at a path below handsets/COM3 ("X/sys/abc1").
    void addFile(const std::string &relative) const
    {
        const std::filesystem::path file = std::filesystem::path(handset()) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    int run(std::vector<std::string> args)
    {
        std::ostringstream out, err;
        const int status = runSchemeCheck(args, out, err);
        m_out = out.str();
        m_err = err.str();
        return status;
    }
    const std::string &out() const { return m_out; }
    const std::string &err() const { return m_err; }

private:
    QTemporaryDir m_dir;
    std::string m_out;
    std::string m_err;
};
